// The one modal sheet every removal goes through: it lists a screen's request, moves the items to the Trash at
// one press or removes them for good once the confirmation text is typed, runs the batch off the main thread,
// brings the state up to date, tells the screen what went and reports it in a toast. QML lays it out; every rule
// of it lives here, so that tests drive it without a window.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVariantList>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "removal/RemovalBatch.h"
#include "state/RemovalRequest.h"

namespace quarrow {

class AppState;

class RemovalConfirmationSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application's state owns the one removal sheet")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // The window the sheet shows in: the one that had the keyboard focus when the request was presented, so that
    // of several windows only the one the user acted in shows it. Null when no window had the focus: then every
    // window shows it rather than none.
    Q_PROPERTY(QWindow* hostWindow READ hostWindow NOTIFY presentedChanged)

    // The sheet's own state; it starts afresh with every presentation.
    Q_PROPERTY(bool confirmingPermanent READ confirmingPermanent NOTIFY changed)
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY changed)

    // What the request shows.
    // [{id, name, size, sizeText}] in request order.
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY presentedChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY presentedChanged)
    Q_PROPERTY(QString confirmationText READ confirmationText NOTIFY presentedChanged)
    Q_PROPERTY(bool contentsOnly READ contentsOnly NOTIFY presentedChanged)

    // Texts and rules derived from the state.
    Q_PROPERTY(bool matches READ matches NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY presentedChanged)
    Q_PROPERTY(QString confirmationAccessibleName READ confirmationAccessibleName NOTIFY presentedChanged)
    Q_PROPERTY(bool showsTypedConfirmation READ showsTypedConfirmation NOTIFY changed)
    Q_PROPERTY(QString outcomeSummary READ outcomeSummary NOTIFY changed)
    Q_PROPERTY(QString outcomeFailures READ outcomeFailures NOTIFY changed)
    Q_PROPERTY(QString cancelTitle READ cancelTitle NOTIFY changed)
    Q_PROPERTY(bool cancelEnabled READ cancelEnabled NOTIFY changed)
    Q_PROPERTY(bool removePermanentlyEnabled READ removePermanentlyEnabled NOTIFY changed)
    Q_PROPERTY(bool moveToTrashEnabled READ moveToTrashEnabled NOTIFY changed)
    // Why "Move to Trash" does nothing: empty, unless every item lies in the Trash already.
    Q_PROPERTY(QString moveToTrashHelp READ moveToTrashHelp NOTIFY presentedChanged)

  public:
    using OnRemoved = std::function<void(const std::vector<std::string>& removedPaths)>;
    // Runs one batch; called on a background thread, so it must share nothing with the main thread.
    using BatchRunner =
        std::function<RemovalBatch::Result(const std::vector<RemovalBatch::Target>&, RemovalBatch::Method)>;

    explicit RemovalConfirmationSheet(AppState& state, QObject* parent = nullptr);
    // An empty runner is RemovalBatch::perform.
    RemovalConfirmationSheet(AppState& state, BatchRunner runner, QObject* parent = nullptr);
    // Waits for a batch that still runs: it cannot be stopped halfway, and it must not report to a sheet that
    // has gone. Its result is then dropped.
    ~RemovalConfirmationSheet() override;

    // Shows the sheet for `request`, afresh; `onRemoved` is called once after a batch that removed something,
    // with the removed paths, after the state has applied the removal and before the toast. A screen that may
    // be gone by then guards what its callback captures (a QPointer, for example).
    // One batch at a time, and each result is seen: while a batch runs, or its failures are still shown, the
    // sheet is not taken over. The request is refused (false) and the window showing the sheet comes to the
    // front, so that the user sees why; once that sheet is closed, the request can be made again.
    // When the window that shows it is closed, the sheet goes with it, except while a batch runs: then the
    // window does not close, and should it go all the same, the sheet stays on in every other window until its
    // result is in.
    bool present(RemovalRequest request, OnRemoved onRemoved = {});
    // A batch runs, or its failures wait to be read: a new request would take them away.
    bool busy() const { return working_ || outcome_.has_value(); }
    bool presented() const { return request_.has_value(); }
    QWindow* hostWindow() const { return hostWindow_; }
    const std::optional<RemovalRequest>& request() const { return request_; }

    bool confirmingPermanent() const { return confirmingPermanent_; }
    const QString& typed() const { return typed_; }
    void setTyped(const QString& typed);
    bool working() const { return working_; }
    bool hasOutcome() const { return outcome_.has_value(); }
    // The result of a batch that had failures.
    const std::optional<RemovalBatch::Result>& outcome() const { return outcome_; }

    // The typed text is the request's confirmation text, which is not empty: the same characters in the same
    // case, once both are canonically composed, so that an accent typed as one key matches a name stored as a
    // letter and a combining mark. Nothing is trimmed.
    bool matches() const;
    static bool confirmationMatches(const QString& typed, const QString& expected);
    // The sum of the rows' sizes, an item inside another listed one counted once (RemovalRequest::countedBytes).
    qint64 selectedBytes() const;
    QString confirmationText() const { return request_ ? request_->confirmationText : QString(); }
    bool contentsOnly() const { return request_ && request_->contentsOnly; }

    QString title() const;
    // "<n> selected · <bytes> at last scan"
    QString summary() const;
    QString confirmationAccessibleName() const;
    bool showsTypedConfirmation() const { return confirmingPermanent_ && !outcome_; }
    // "<removed> removed. <failed> could not be removed.", empty without an outcome.
    QString outcomeSummary() const;
    // Every failure text of the outcome, one a line.
    QString outcomeFailures() const;
    // "Cancel", or "Close" once an outcome is shown.
    QString cancelTitle() const;
    bool cancelEnabled() const { return presented() && !working_; }
    bool removePermanentlyEnabled() const;
    // Not for items that are all in the Trash already: the move could only fail.
    bool moveToTrashEnabled() const { return presented() && !working_ && !outcome_ && moveToTrashHelp().isEmpty(); }
    QString moveToTrashHelp() const;

    // "Cancel" or "Close", and the cancel key: closes the sheet, except while a batch runs.
    Q_INVOKABLE void cancel();
    // The first press asks for the typed confirmation; once it matches, a press removes for good.
    Q_INVOKABLE void removePermanently();
    Q_INVOKABLE void moveToTrash();

    static QString trashToast(std::size_t removed);
    static QString permanentToast(std::size_t removed);
    static QString nothingFoundToast();

  signals:
    void presentedChanged();
    void changed();

  private:
    QVariantList rowsValue() const;
    void perform(RemovalBatch::Method method);
    // On the main thread, with the result of the batch that `presentation` started.
    void finish(std::uint64_t presentation, RemovalBatch::Method method, const OnRemoved& onRemoved,
                RemovalBatch::Result result);
    void close();
    // Begins a new presentation of `request` in `window` (no request: the sheet is closed) with the sheet's own
    // state afresh; a batch of the one before no longer changes that state when it ends.
    void start(std::optional<RemovalRequest> request, OnRemoved onRemoved, QWindow* window);
    void host(QWindow* window);
    // The host window was hidden or destroyed.
    void hostGone();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& state_;
    BatchRunner runner_;
    std::optional<RemovalRequest> request_;
    OnRemoved onRemoved_;
    // Counts presentations, so that a batch whose sheet was replaced meanwhile leaves the new one alone.
    std::uint64_t presentation_ = 0;
    bool confirmingPermanent_ = false;
    QString typed_;
    bool working_ = false;
    std::optional<RemovalBatch::Result> outcome_;
    QPointer<QWindow> hostWindow_;
    QMetaObject::Connection hostHidden_;
    QMetaObject::Connection hostGone_;

    QThreadPool batches_;
};

} // namespace quarrow
