// The one modal sheet every removal goes through: it lists a screen's request, moves the items to the Trash at
// one press or removes them for good once the confirmation text is typed, runs the batch off the main thread,
// brings the state up to date, tells the screen what went and reports it in a toast. QML lays it out.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/RemovalRequest.h"

namespace quarrow {

class AppState;

class RemovalConfirmationSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application's state owns the one removal sheet")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
public:
    using OnRemoved = std::function<void(const std::vector<std::string>& removedPaths)>;

    explicit RemovalConfirmationSheet(AppState& state, QObject* parent = nullptr);

    // Shows the sheet for `request`, afresh; `onRemoved` is called once after a batch that removed something,
    // with the removed paths, after the state has applied the removal and before the toast.
    void present(RemovalRequest request, OnRemoved onRemoved = {});
    bool presented() const { return request_.has_value(); }
    const std::optional<RemovalRequest>& request() const { return request_; }

signals:
    void presentedChanged();

private:
    AppState& state_;
    std::optional<RemovalRequest> request_;
    OnRemoved onRemoved_;
};

}  // namespace quarrow
