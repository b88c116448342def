/*
 * Shows the developer junk findings as a flat list read straight from the application state, so no
 * copy of them can go stale here. Ticks are kept apart from the rows, by finding id in the
 * selection object, which calls back into the model for a removal request. A changed list resets
 * the rows and leaves the ticks alone, while a new scan date is what brings in new defaults.
 * Changes to the ticks come back as one signal that refreshes the ticked role and the totals.
 */
#include "storage/ReclaimableModel.h"

#include <QDateTime>
#include <QVariant>

#include <utility>

#include "platform/Paths.h"
#include "state/Formatting.h"
#include "state/RemovalRequest.h"

namespace quarrow {

namespace {

// Looks at the kind alone, whereas seedSelection compares the whole action with trashable(true): a
// finding can be open to ticking without being ticked by default.
bool isTrashable(const DevJunkItem& item)
{
    return item.action.kind == DevJunkItem::Action::Kind::trashable;
}

} // namespace

ReclaimableModel::ReclaimableModel(QObject* parent)
    : QAbstractListModel(parent), selection_([this] { return requestForSelection(); })
{
    connect(&selection_, &TickedSelection::changed, this, [this] {
        // The signal names no row, so the whole list is refreshed, but for this one role only. An
        // empty list has no last row to name: index(-1) would be invalid.
        if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {TickedRole});
        emit selectionChanged();
    });
}

void ReclaimableModel::setAppState(AppState* state)
{
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    // Rows are read through state_, so the row count can change at the assignment itself; it has
    // to happen inside the reset.
    beginResetModel();
    state_ = state;
    endResetModel();
    if (state_) {
        connect(state_, &AppState::devJunkItemsChanged, this, &ReclaimableModel::rebuild);
        // Queued: a new scan's date is stored before its findings, and the defaults are those of the new list.
        connect(state_, &AppState::scanDateChanged, this, &ReclaimableModel::seedSelection, Qt::QueuedConnection);
    }
    emit appStateChanged();
    emit countChanged();
    // The screen is coming into view.
    seedSelection();
    emit selectionChanged();
}

const std::vector<DevJunkItem>& ReclaimableModel::items() const
{
    // A lasting empty list, so that a reference can be returned while there is no state.
    static const std::vector<DevJunkItem> none;
    return state_ ? state_->devJunkItems() : none;
}

const DevJunkItem* ReclaimableModel::itemAt(int row) const
{
    const std::vector<DevJunkItem>& list = items();
    // An invalid index carries row -1 and ends here, as does a row past the end of a list that has
    // shrunk.
    if (row < 0 || std::size_t(row) >= list.size()) return nullptr;
    return &list[std::size_t(row)];
}

int ReclaimableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items().size());
}

QVariant ReclaimableModel::data(const QModelIndex& index, int role) const
{
    const DevJunkItem* item = itemAt(index.row());
    if (!item || index.parent().isValid()) return {};
    switch (role) {
    case TitleRole:
        return QString::fromStdString(item->title);
    case NoteRole:
        return QString::fromStdString(item->note);
    case PathTextRole:
        return abbreviateHome(QString::fromStdString(item->path));
    case BytesTextRole:
        return fmtBytes(item->bytes);
    case TrashableRole:
        return isTrashable(*item);
    case TickedRole:
        // The kind is checked again because ticked ids outlive the list they were set in.
        return isTrashable(*item) && selection_.isTicked(item->id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ReclaimableModel::roleNames() const
{
    return {{TitleRole, "title"},         {NoteRole, "note"},           {PathTextRole, "pathText"},
            {BytesTextRole, "bytesText"}, {TrashableRole, "trashable"}, {TickedRole, "ticked"}};
}

std::vector<DevJunkItem> ReclaimableModel::selectedItems() const
{
    return selection_.tickedOf(items());
}

qint64 ReclaimableModel::selectedBytes() const
{
    return selection_.bytes();
}

QString ReclaimableModel::reclaimText() const
{
    return QStringLiteral("Reclaim ") + fmtBytes(selectedBytes());
}

void ReclaimableModel::seedSelection()
{
    if (!state_) return;
    std::set<std::string> defaults;
    for (const DevJunkItem& item : items())
        if (item.action == DevJunkItem::Action::trashable(true)) defaults.insert(item.id);
    // Once per scan date; before the first scan there is none, and nothing to tick.
    const QDateTime scanDate = state_->scanDate();
    // A QVariant holding an invalid date would itself count as valid, so a missing scan date is
    // passed as an empty QVariant.
    selection_.tickDefaults(scanDate.isValid() ? QVariant(scanDate) : QVariant(), std::move(defaults));
}

void ReclaimableModel::setTicked(int row, bool ticked)
{
    const DevJunkItem* item = itemAt(row);
    if (item && isTrashable(*item)) selection_.setTicked(item->id, ticked);
}

void ReclaimableModel::review(int row)
{
    const DevJunkItem* item = itemAt(row);
    if (!item || !state_) return;
    // The path is stored before the section changes, so whatever reacts to the switch finds it in
    // place.
    state_->setBrowsePathBytes(item->path);
    state_->setSection(AppState::Section::browse);
}

RemovalRequest ReclaimableModel::requestForSelection() const
{
    const std::vector<DevJunkItem> chosen = selectedItems();
    RemovalRequest request;
    for (const DevJunkItem& item : chosen)
        // Whole folders, by the raw path the tree gave them.
        request.add({QString::fromStdString(item.id), QString::fromStdString(item.title), item.bytes},
                    {{item.path, false, {}}});
    // One finding is confirmed by its folder's name, several by a fixed word: a single path ending
    // in "build" gives "build", two findings give "DELETE". An empty selection also takes the
    // fixed word, so front() is reached only when there is an element.
    request.confirmationText =
        chosen.size() == 1 ? QString::fromStdString(std::string(platform::lastPathComponent(chosen.front().path)))
                           : QStringLiteral("DELETE");
    // Agrees with the false given to each target above.
    request.contentsOnly = false;
    return request;
}

void ReclaimableModel::prepareRemoval()
{
    if (state_) selection_.present(*state_->removalSheet());
}

void ReclaimableModel::rebuild()
{
    // The state's list has changed already when this runs; the empty reset makes views read every
    // row again.
    beginResetModel();
    endResetModel();
    emit countChanged();
    // Ticks of findings that are gone stop counting; those still listed count again.
    emit selectionChanged();
}

} // namespace quarrow
