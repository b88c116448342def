#include "state/RemovalConfirmationSheet.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QStringList>
#include <QVariantMap>

#include <utility>

#include "state/AppState.h"
#include "state/Formatting.h"
#include "state/RemovalOffer.h"

namespace quarrow {

RemovalConfirmationSheet::RemovalConfirmationSheet(AppState& state, QObject* parent)
    : RemovalConfirmationSheet(state, BatchRunner(), parent)
{
}

RemovalConfirmationSheet::RemovalConfirmationSheet(AppState& state, BatchRunner runner, QObject* parent)
    : QObject(parent), state_(state), runner_(runner ? std::move(runner) : BatchRunner(&RemovalBatch::perform))
{
}

RemovalConfirmationSheet::~RemovalConfirmationSheet()
{
    // The batch's queued result dies with this object once the wait is over.
    batches_.waitForDone();
}

bool RemovalConfirmationSheet::present(RemovalRequest request, OnRemoved onRemoved)
{
    if (busy()) {
        // Only another window can ask now: the sheet is modal in its own. Show the user where it is.
        if (hostWindow_) {
            hostWindow_->raise();
            hostWindow_->requestActivate();
        }
        return false;
    }
    start(std::move(request), std::move(onRemoved), QGuiApplication::focusWindow());
    return true;
}

void RemovalConfirmationSheet::close()
{
    start(std::nullopt, nullptr, nullptr);
}

void RemovalConfirmationSheet::start(std::optional<RemovalRequest> request, OnRemoved onRemoved, QWindow* window)
{
    ++presentation_;
    request_ = std::move(request);
    onRemoved_ = std::move(onRemoved);
    host(window);
    confirmingPermanent_ = false;
    typed_.clear();
    working_ = false;
    outcome_.reset();
    emit presentedChanged();
    emit changed();
}

void RemovalConfirmationSheet::host(QWindow* window)
{
    disconnect(hostHidden_);
    disconnect(hostGone_);
    if (hostWindow_) hostWindow_->removeEventFilter(this);
    hostWindow_ = window;
    if (!window) return;
    // Closing a window hides it; either way its sheet is gone, and nothing else could dismiss it.
    hostHidden_ = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) hostGone();
    });
    hostGone_ = connect(window, &QObject::destroyed, this, [this] { hostGone(); });
    // Closing the window would dismiss the sheet, which a running batch forbids.
    window->installEventFilter(this);
}

void RemovalConfirmationSheet::hostGone()
{
    if (!working_) {
        close();
        return;
    }
    // The batch cannot be stopped and its result must reach the user: whatever window is left shows the sheet.
    host(nullptr);
    emit presentedChanged();
}

bool RemovalConfirmationSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && working_ && watched == hostWindow_) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RemovalConfirmationSheet::setTyped(const QString& typed)
{
    // The field is disabled while a batch runs; what it held then is what the batch was confirmed with.
    if (typed_ == typed || working_) return;
    typed_ = typed;
    emit changed();
}

// MARK: derived values

bool RemovalConfirmationSheet::matches() const
{
    return request_ && confirmationMatches(typed_, request_->confirmationText);
}

bool RemovalConfirmationSheet::confirmationMatches(const QString& typed, const QString& expected)
{
    // Composition changes no letter and no case: only the canonical form of what the user can see.
    return RemovalBatch::confirmationMatches(typed.normalized(QString::NormalizationForm_C).toStdString(),
                                             expected.normalized(QString::NormalizationForm_C).toStdString());
}

qint64 RemovalConfirmationSheet::selectedBytes() const
{
    return request_ ? request_->countedBytes() : 0;
}

QVariantList RemovalConfirmationSheet::rowsValue() const
{
    QVariantList rows;
    if (!request_) return rows;
    for (const RemovalRequest::Row& row : request_->rows)
        rows.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("size"), row.size},
                                {QStringLiteral("sizeText"), fmtBytes(row.size)}});
    return rows;
}

QString RemovalConfirmationSheet::title() const
{
    return confirmingPermanent_ ? QStringLiteral("Confirm permanent removal")
                                : QStringLiteral("How would you like to remove these items?");
}

QString RemovalConfirmationSheet::summary() const
{
    const qint64 count = request_ ? qint64(request_->rows.size()) : 0;
    return QString::fromUtf8("%1 selected · %2 at last scan").arg(groupedCount(count), fmtBytes(selectedBytes()));
}

QString RemovalConfirmationSheet::confirmationAccessibleName() const
{
    return QStringLiteral("Type %1 to confirm permanent removal").arg(confirmationText());
}

QString RemovalConfirmationSheet::outcomeSummary() const
{
    if (!outcome_) return {};
    return QStringLiteral("%1 removed. %2 could not be removed.")
        .arg(groupedCount(qint64(outcome_->removedPaths.size())), groupedCount(qint64(outcome_->failures.size())));
}

QString RemovalConfirmationSheet::outcomeFailures() const
{
    if (!outcome_) return {};
    QStringList lines;
    // Failure texts carry paths as the file system gave them; bytes that are not UTF-8 show as replacement marks.
    for (const std::string& failure : outcome_->failures)
        lines.append(QString::fromStdString(failure));
    return lines.join(u'\n');
}

QString RemovalConfirmationSheet::cancelTitle() const
{
    return outcome_ ? QStringLiteral("Close") : QStringLiteral("Cancel");
}

bool RemovalConfirmationSheet::removePermanentlyEnabled() const
{
    return presented() && !working_ && !outcome_ && (!confirmingPermanent_ || matches());
}

QString RemovalConfirmationSheet::trashToast(std::size_t removed)
{
    // Plain digits, and "items" for every count.
    return QStringLiteral("Moved %1 items to the Trash. Empty Trash later to reclaim space.").arg(removed);
}

QString RemovalConfirmationSheet::permanentToast(std::size_t removed)
{
    return QStringLiteral("Permanently removed %1 items.").arg(removed);
}

QString RemovalConfirmationSheet::nothingFoundToast()
{
    return QStringLiteral("No remaining items were found in this selection.");
}

// MARK: the buttons

void RemovalConfirmationSheet::cancel()
{
    if (!presented() || working_) return;
    close();
}

void RemovalConfirmationSheet::removePermanently()
{
    if (!removePermanentlyEnabled()) return;
    if (!confirmingPermanent_) {
        confirmingPermanent_ = true;
        typed_.clear();
        emit changed();
        return;
    }
    perform(RemovalBatch::Method::permanently);
}

void RemovalConfirmationSheet::moveToTrash()
{
    if (!moveToTrashEnabled()) return;
    perform(RemovalBatch::Method::trash);
}

QString RemovalConfirmationSheet::moveToTrashHelp() const
{
    return request_ && RemovalOffer::allInTrash(request_->targets) ? RemovalOffer::inTrashHelp() : QString();
}

void RemovalConfirmationSheet::perform(RemovalBatch::Method method)
{
    if (!request_ || working_ || outcome_ || request_->targets.empty()) return;
    if (method == RemovalBatch::Method::permanently && !(confirmingPermanent_ && matches())) return;

    working_ = true;
    emit changed();
    // The task gets its own copies of what it reads; the result comes back as a queued call on this object.
    batches_.start([this, runner = runner_, targets = request_->targets, method, presentation = presentation_,
                    onRemoved = onRemoved_] {
        RemovalBatch::Result result = runner(targets, method);
        QMetaObject::invokeMethod(
            this,
            [this, presentation, method, onRemoved, result = std::move(result)]() mutable {
                finish(presentation, method, onRemoved, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void RemovalConfirmationSheet::finish(std::uint64_t presentation, RemovalBatch::Method method,
                                      const OnRemoved& onRemoved, RemovalBatch::Result result)
{
    // What went is gone from the disk whether or not this presentation is still shown: the state, the screen and
    // the toast learn of it either way. Only the sheet's own state belongs to the presentation.
    if (presentation == presentation_) {
        working_ = false;
        emit changed();
    }

    if (!result.removedPaths.empty()) {
        const bool toTrash = method == RemovalBatch::Method::trash;
        state_.applyRemoval(result.removedPaths, toTrash, result.trashedItems);
        if (onRemoved) onRemoved(result.removedPaths);
        if (toTrash) {
            std::optional<std::vector<TrashService::TrashedItem>> undo;
            if (!result.trashedItems.empty()) undo = result.trashedItems;
            state_.showToast(trashToast(result.removedPaths.size()), std::move(undo));
        } else {
            state_.showToast(permanentToast(result.removedPaths.size()), std::nullopt);
        }
    }

    // Checked again: the screen's callback may have presented another request.
    if (presentation != presentation_) return;
    if (!result.failures.empty()) {
        outcome_ = std::move(result);
        emit changed();
        return;
    }
    if (result.removedPaths.empty()) state_.showToast(nothingFoundToast(), std::nullopt);
    close();
}

} // namespace quarrow
