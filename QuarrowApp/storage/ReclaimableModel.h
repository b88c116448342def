// The developer junk screen's rules: which findings are ticked (the defaults once per scan, then the user's
// ticks), what the ticked ones add up to, and the one removal request they become. Reads the findings from the
// application state; the screen lays out the rows and forwards presses here. Lives on the main thread.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/DevJunkScan.h"
#include "state/AppState.h"
#include "state/RemovalRequest.h"
#include "storage/TickedSelection.h"

namespace quarrow {

class ReclaimableModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Set once, by the screen that shows the model.
    Q_PROPERTY(quarrow::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    // "Reclaim <bytes>" over the ticked findings.
    Q_PROPERTY(QString reclaimText READ reclaimText NOTIFY selectionChanged)
    Q_PROPERTY(bool canClean READ canClean NOTIFY selectionChanged)

  public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        NoteRole,
        PathTextRole, // the path as the user reads it, "~/…" below the home folder
        BytesTextRole,
        TrashableRole, // false for a finding that is only advice: no checkbox, never ticked
        TickedRole,
    };
    Q_ENUM(Role)

    explicit ReclaimableModel(QObject* parent = nullptr);

    AppState* appState() const { return state_; }
    void setAppState(AppState* state);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    // The ticked identifiers (the findings' raw paths), some of which may match no finding any more.
    const std::set<std::string>& selected() const { return selection_.ids(); }
    // The listed findings whose identifiers are ticked, in list order.
    std::vector<DevJunkItem> selectedItems() const;
    qint64 selectedBytes() const;
    QString reclaimText() const;
    bool canClean() const { return !selectedItems().empty(); }

    // Ticks the defaults of the current scan, unless they were ticked for this scan date already.
    void seedSelection();
    // Ticks or unticks a removable finding; a finding that is only advice stays unticked.
    Q_INVOKABLE void setTicked(int row, bool ticked);
    // Opens the finding's folder in the folder browser.
    Q_INVOKABLE void review(int row);
    // Presents the ticked findings on the removal sheet, as whole folders; nothing when none is ticked.
    Q_INVOKABLE void prepareRemoval();

  signals:
    void appStateChanged();
    void countChanged();
    void selectionChanged();

  private:
    const std::vector<DevJunkItem>& items() const;
    const DevJunkItem* itemAt(int row) const;
    // The one removal request of the ticked findings, which the total shown before it also counts from.
    RemovalRequest requestForSelection() const;
    void rebuild();

    QPointer<AppState> state_;
    TickedSelection selection_;
};

} // namespace quarrow
