/*
 * Serves a vector of found files to a list view and changes it in two ways: setFiles() replaces
 * everything under a model reset, while dropRemoved() takes out single rows so that the view keeps
 * the rest. A removal goes from requestRemoval() to the state's sheet, whose callback hands the
 * removed paths to dropRemoved(). Removal verdicts are not stored but asked for by path at each
 * use.
 */
#include "storage/FoundFileListModel.h"

#include <QPointer>

#include <unordered_set>

#include "platform/Paths.h"
#include "state/AppState.h"
#include "state/Formatting.h"
#include "state/RemovalRequest.h"
#include "state/Reveal.h"

namespace quarrow {

FoundFileListModel::FoundFileListModel(QObject* parent) : QAbstractListModel(parent) {}

QString FoundFileListModel::trashToolTip()
{
    return QStringLiteral("Moves to the Trash");
}

QString FoundFileListModel::deleteToolTip()
{
    return QString::fromUtf8("Remove permanently — cannot be undone");
}

void FoundFileListModel::setFiles(std::vector<FoundFile> files)
{
    // The collection after a removal usually finds what the list already shows once the removed rows were
    // dropped: the rows, and where the user scrolled to, stay.
    if (files == files_) return;
    // Compared before the move below replaces the old list. A new list of the same length resets
    // the rows without announcing a count.
    const bool countChanges = files.size() != files_.size();
    beginResetModel();
    files_ = std::move(files);
    endResetModel();
    if (countChanges) emit countChanged();
}

void FoundFileListModel::dropRemoved(const std::vector<std::string>& removedPaths)
{
    const std::unordered_set<std::string> removed(removedPaths.begin(), removedPaths.end());
    bool dropped = false;
    // Runs from the last row up, so that an erase shifts only rows already checked: with B and D
    // removed from A, B, C, D, row 3 goes first and row 1 is still B.
    for (int row = count() - 1; row >= 0; --row) {
        if (!removed.contains(files_[static_cast<std::size_t>(row)].path)) continue;
        beginRemoveRows({}, row, row);
        files_.erase(files_.begin() + row);
        endRemoveRows();
        dropped = true;
    }
    // Sent once after the whole pass, however many rows went.
    if (dropped) emit countChanged();
}

void FoundFileListModel::reveal(int row) const
{
    if (row < 0 || row >= count()) return;
    Reveal::reveal(files_[static_cast<std::size_t>(row)].path);
}

void FoundFileListModel::requestRemoval(int row)
{
    if (!state_ || row < 0 || row >= count()) return;
    const FoundFile& file = files_[static_cast<std::size_t>(row)];
    // QML can call this for any row, so the verdict is asked here too and does not rest on a
    // disabled button.
    if (!offer(file).removable) return;

    // The answer may come after this model is destroyed, hence the guarded pointer. It names
    // paths, not rows, because the list may have changed in the meantime.
    state_->removalSheet()->present(
        RemovalRequest::forItem(file.path, file.name, file.size), [self = QPointer<FoundFileListModel>(this)](const std::vector<std::string>& removedPaths) {
            if (self) self->dropRemoved(removedPaths);
        });
}

int FoundFileListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FoundFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const FoundFile& file = files_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return displayText(file.name);
    case FolderRole:
        return abbreviateHome(displayText(platform::deletingLastPathComponent(file.path)));
    case SizeTextRole:
        return fmtBytes(file.size);
    case IsDirectoryRole:
        return file.isDirectory;
    // The verdict is asked only here, so only for the rows the view builds.
    case RemovableRole:
        return offer(file).removable;
    case TrashableRole:
        return offer(file).trashable;
    case TrashToolTipRole:
        return offer(file).trashHelp(trashToolTip());
    case DeleteToolTipRole:
        return offer(file).deleteHelp(deleteToolTip());
    default:
        return {};
    }
}

QHash<int, QByteArray> FoundFileListModel::roleNames() const
{
    return {{NameRole, "name"},
            {FolderRole, "folder"},
            {SizeTextRole, "sizeText"},
            {IsDirectoryRole, "isDirectory"},
            {RemovableRole, "removable"},
            {TrashableRole, "trashable"},
            {TrashToolTipRole, "trashToolTip"},
            {DeleteToolTipRole, "deleteToolTip"}};
}

} // namespace quarrow
