/*
 * Lists the largest children of one folder of the scanned tree and lets the user walk down and
 * back up. The place is a stack of node pointers from the root to the open folder; the rows are
 * derived from it, and paths, crumbs and header are worked out from both on demand. Each move sets
 * the stack first and then refreshes the rows. The pointers belong to the tree held in tree_, so a
 * replaced tree has to stay alive until stack and rows have both left it.
 */
#include "storage/BrowserModel.h"

#include <algorithm>
#include <utility>

#include "removal/TreeSurgery.h"
#include "state/Formatting.h"
#include "state/RemovalOffer.h"
#include "state/RemovalRequest.h"
#include "state/Reveal.h"
#include "storage/Bundles.h"

namespace quarrow {

namespace {


qint64 childCount(const FileNode& node)
{
    return qint64(node.children().size());
}

} // namespace

BrowserModel::BrowserModel(QObject* parent) : QAbstractListModel(parent) {}

void BrowserModel::setState(AppState* state)
{
    if (state_ == state) return;
    // Drops every connection from the old state to this model, so that its later signals can't
    // move the stack.
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    if (state_) {
        connect(state_, &AppState::browsePathChanged, this, &BrowserModel::resolveEntry);
        connect(state_, &AppState::scanDateChanged, this, &BrowserModel::resolveEntry);
        connect(state_, &AppState::treeVersionChanged, this, &BrowserModel::onTreeChanged);
    }
    emit stateChanged();
    resolveEntry();
}

// MARK: the stack

void BrowserModel::setStack(std::vector<FileNode*> stack)
{
    // Compares pointers, so stackChanged is emitted only when the place really changes.
    if (stack == stack_) return;
    stack_ = std::move(stack);
    emit stackChanged();
}

// Goes to the state's browse path if it leads to a node. If it doesn't, an existing stack stays
// where it is, and only an empty one starts at the root. Without a root, stack and rows are
// emptied before the tree is released, since they point into it.
void BrowserModel::resolveEntry()
{
    FileNode* root = state_ ? state_->root() : nullptr;
    if (!root) {
        setStack({});
        refreshRows();
        tree_.reset();
        return;
    }
    const std::optional<std::string>& browsePath = state_->browsePathBytes();
    std::optional<std::vector<FileNode*>> chain;
    if (browsePath) chain = TreeSurgery::chain(*browsePath, root, state_->treePath());
    // The rows of the old stack stay valid until they are replaced below.
    const std::shared_ptr<FileTree> keep = tree_;
    if (chain) {
        tree_ = state_->tree();
        setStack(std::move(*chain));
    } else if (stack_.empty()) {
        tree_ = state_->tree();
        setStack({root});
    }
    refreshRows();
}

// Keeps the part of the stack that is still linked to the current root and cuts it at the first
// folder that isn't. With root, A and B open, removing B leaves root and A; a wholly new tree
// leaves just its root.
void BrowserModel::validateStack()
{
    FileNode* root = state_ ? state_->root() : nullptr;
    if (!root) return;
    std::vector<FileNode*> linked{root};
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        const FileNode* last = linked.back();
        if (!last->hasChildren()) break;
        const auto children = last->children();
        // By identity: a folder of the same name in a newer tree is another folder.
        if (std::find(children.begin(), children.end(), stack_[i]) == children.end()) break;
        linked.push_back(stack_[i]);
    }
    tree_ = state_->tree();
    setStack(std::move(linked));
}

void BrowserModel::onTreeChanged()
{
    // validateStack() replaces tree_ while rows_ still points into the old tree; this reference
    // keeps those nodes alive until refreshRows() has replaced them.
    const std::shared_ptr<FileTree> keep = tree_;
    validateStack();
    refreshRows();
    emit treeRebuilt();
}

std::vector<FileNode*> BrowserModel::listedRows(const FileNode* folder)
{
    if (!folder) return {};
    // Only this folder's children: positive sizes, largest first, equal sizes in stored order.
    return folder->largestChildren(kRowLimit);
}

void BrowserModel::refreshRows()
{
    // rows_ may change only between these two calls, which tell attached views to drop their
    // indexes and read again.
    beginResetModel();
    rows_ = listedRows(current());
    endResetModel();
    emit rowsChanged();
}

void BrowserModel::activate(int row)
{
    if (!validRow(row)) return;
    FileNode* node = rows_[std::size_t(row)];
    // A row that can't be entered, as Bundles decides, is shown in the file manager instead.
    if (!Bundles::canEnter(*node)) {
        revealRow(row);
        return;
    }
    // Works on a copy, because setStack() compares with stack_: pushing onto stack_ itself would
    // make the two equal and suppress the signal.
    std::vector<FileNode*> deeper = stack_;
    deeper.push_back(node);
    setStack(std::move(deeper));
    refreshRows();
}

void BrowserModel::goBack()
{
    if (stack_.size() > 1) setStack({stack_.begin(), stack_.end() - 1});
    refreshRows();
}

void BrowserModel::goToCrumb(int index)
{
    if (index < 0 || std::size_t(index) >= stack_.size()) return;
    // The crumb's own folder is kept, hence the + 1: index 0 leaves the root alone, index 1 leaves
    // two entries.
    setStack({stack_.begin(), stack_.begin() + index + 1});
    refreshRows();
}

// MARK: rules


double BrowserModel::barWidth(qint64 size, qint64 maxSize, double trackWidth)
{
    // A size of 50 against a maximum of 200 on a track of 120 gives 30. The maximum counts as at
    // least 1 to avoid dividing by zero, and small results are raised to kMinBarWidth.
    return std::max(double(size) * trackWidth / double(std::max<qint64>(maxSize, 1)), kMinBarWidth);
}

std::string BrowserModel::currentPath() const
{
    if (stack_.empty() || !state_) return {};
    const std::string& treePath = state_->treePath();
    // A tree path of "/" starts as an empty string, so the first name gives "/usr" and not
    // "//usr". The root folder itself then yields an empty path, which showInFinder() turns back
    // into "/".
    std::string path = treePath == "/" ? std::string() : treePath;
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        path += '/';
        path += stack_[i]->name();
    }
    return path;
}

std::string BrowserModel::rowPath(int row) const
{
    if (!validRow(row)) return {};
    std::string path = currentPath();
    path += '/';
    path += rows_[std::size_t(row)]->name();
    return path;
}

QStringList BrowserModel::crumbs() const
{
    QStringList labels;
    for (std::size_t i = 0; i < stack_.size(); ++i)
        labels.append(i == 0 ? abbreviateHome(displayText(state_->treePath())) : displayText(stack_[i]->name()));
    return labels;
}

QString BrowserModel::currentPathText() const
{
    return displayText(currentPath());
}

QString BrowserModel::header() const
{
    const FileNode* folder = current();
    if (!folder) return {};
    return fmtBytes(folder->size()) + QString::fromUtf8(" · ") + groupedCount(childCount(*folder)) +
           QStringLiteral(" items, biggest first");
}

qint64 BrowserModel::hiddenCount() const
{
    const FileNode* folder = current();
    if (!folder || !folder->hasChildren()) return 0;
    // Counts what the row limit cuts off and also children without a positive size, which are
    // never listed: 240 children with 200 rows give 40.
    return childCount(*folder) - qint64(rows_.size());
}

QString BrowserModel::footer() const
{
    const qint64 hidden = hiddenCount();
    if (hidden <= 0) return {};
    return QStringLiteral("+ ") + groupedCount(hidden) + QStringLiteral(" smaller items not shown");
}

qint64 BrowserModel::maxSize() const
{
    // Rows are sorted largest first, so the front one has the maximum; 1 stands in for an empty
    // list.
    return rows_.empty() ? 1 : rows_.front()->size();
}

// MARK: actions

void BrowserModel::revealRow(int row)
{
    if (validRow(row)) Reveal::reveal(rowPath(row));
}

void BrowserModel::showInFinder()
{
    if (!hasCurrent()) return;
    const std::string path = currentPath();
    Reveal::reveal(path.empty() ? std::string("/") : path);
}

void BrowserModel::requestRemoval(int row)
{
    if (!validRow(row) || !state_) return;
    const FileNode& node = *rows_[std::size_t(row)];
    const std::string path = rowPath(row);
    // Tests removable and not trashable, because an item already in the Trash can still be deleted
    // for good.
    if (!RemovalOffer::of(path).removable) return;

    // The change of the tree version that every removal makes refreshes the rows.
    state_->removalSheet()->present(RemovalRequest::forItem(path, node.name(), node.size()));
}

// MARK: the list model

int BrowserModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: Qt asks with a valid parent for the children of a row, and there are none.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row())) return {};
    const FileNode& node = *rows_[std::size_t(index.row())];
    // Computed as the row is drawn: only the rows in view pay for them.
    switch (role) {
    case NameRole:
        return displayText(node.name());
    case IsDirectoryRole:
        return node.isDirectory();
    case SizeRole:
        return qint64(node.size());
    case SizeTextRole:
        return fmtBytes(node.size());
    case DescriptionRole:
        return plainDescription(displayText(node.name()), node.isDirectory(), childCount(node),
                                displayText(rowPath(index.row())));
    case PathRole:
        return displayText(rowPath(index.row()));
    case CanDrillRole:
        return Bundles::canEnter(node);
    case RemovableRole:
        return RemovalOffer::of(rowPath(index.row())).removable;
    case TrashableRole:
        return RemovalOffer::of(rowPath(index.row())).trashable;
    case TrashHelpRole: {
        // The browser explains no refusal of the rule; only why an item in the Trash cannot go there again.
        const RemovalOffer offer = RemovalOffer::of(rowPath(index.row()));
        return offer.removable && !offer.trashable ? RemovalOffer::inTrashHelp() : QString();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error.
    return {{NameRole, "name"},          {IsDirectoryRole, "isDirectory"}, {SizeRole, "size"},
            {SizeTextRole, "sizeText"},  {DescriptionRole, "description"}, {PathRole, "path"},
            {CanDrillRole, "canDrill"},  {RemovableRole, "removable"},     {TrashableRole, "trashable"},
            {TrashHelpRole, "trashHelp"}};
}

} // namespace quarrow
