// The ticks of a screen whose ticked rows are removed together (the developer junk findings, the System Data rows):
// kept by the rows' identifiers, the defaults ticked once per occasion, the total, and none left once the removal
// they became has removed something. The rows and what they become are the holder's. Lives on the main thread,
// held by the model that shows the ticks.
#pragma once

#include <QObject>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "state/RemovalRequest.h"

namespace quarrow {

class RemovalConfirmationSheet;

class TickedSelection : public QObject {
    Q_OBJECT

  public:
    // The holder's one removal request of the rows that are ticked now.
    using RequestOfTicks = std::function<RemovalRequest()>;

    explicit TickedSelection(RequestOfTicks requestOfTicks, QObject* parent = nullptr);

    // The ticked identifiers, some of which may name no row any more.
    const std::set<std::string>& ids() const { return ids_; }
    bool isTicked(const std::string& id) const { return ids_.contains(id); }
    // The elements of `rows` (anything with an `id`) that are ticked, in their order: a tick whose row has gone
    // counts for nothing, and counts again should the row come back.
    template <class Row> std::vector<Row> tickedOf(const std::vector<Row>& rows) const
    {
        std::vector<Row> ticked;
        for (const Row& row : rows)
            if (isTicked(row.id)) ticked.push_back(row);
        return ticked;
    }

    void setTicked(const std::string& id, bool ticked);
    // Ticks `defaults` and nothing else, unless the defaults were ticked last for an equal `occasion`. Before the
    // first time, that last occasion is a null QVariant, so that a null occasion then ticks nothing.
    void tickDefaults(const QVariant& occasion, std::set<std::string> defaults);

    // What the request of the ticks concerns, as the sheet will count it: an item inside another ticked one
    // counts once.
    qint64 bytes() const;
    // Presents the request of the ticks on `sheet`, unless it lists nothing. Once its batch has removed
    // something, nothing is ticked, whatever failed beside it.
    void present(RemovalConfirmationSheet& sheet);

  signals:
    // The ticked identifiers changed.
    void changed();

  private:
    void replace(std::set<std::string> ids);

    RequestOfTicks requestOfTicks_;
    std::set<std::string> ids_;
    QVariant defaultsTickedFor_;
};

} // namespace quarrow
