/*
 * Turns the current folder of a scanned tree into coloured, labelled tiles and keeps the drill
 * stack, hover and selection in step with them. A change of folder, tree or canvas size ends in
 * relayout(), which drops the old tiles, waits briefly and lets runRequest() read the tree into a
 * snapshot on the main thread. The geometry then runs on a pool thread over copied entries, and
 * adopt() or fail() brings the outcome back to the main thread. Entry identifiers are the link
 * between the two sides: tiles carry only a number, which convert() resolves through the snapshot.
 * A request counts only while its identifier is still the model's latest, so late results are
 * ignored.
 */
#include "storage/TreemapModel.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "EngineError.h"
#include "state/Formatting.h"
#include "state/RemovalOffer.h"
#include "state/Reveal.h"
#include "storage/BackgroundRunner.h"
#include "storage/Bundles.h"

namespace quarrow {

namespace {


QRectF toQRect(const Rect& r)
{
    return {r.minX, r.minY, r.width, r.height};
}

// As the platform's rectangles contain a point: the minimum edges inside, the maximum edges outside.
bool contains(const Rect& r, QPointF p)
{
    // With half-open edges, a point on the border shared by two neighbouring tiles belongs to just
    // one of them.
    return p.x() >= r.minX && p.x() < r.minX + r.width && p.y() >= r.minY && p.y() < r.minY + r.height;
}

} // namespace

// One layout request: what the task carries from relayout() to its end.
struct TreemapModel::Request {
    QUuid id;
    // Tree version and folder path, joined as in "7:/data/work"; it tells whether the stored
    // snapshot still fits this request.
    std::string key;
    FileNode* node = nullptr;
    std::string path;
    QSizeF size;
    int treeVersion = 0;
    std::shared_ptr<FileTree> tree; // keeps `node` alive whatever the state publishes meanwhile
    // The same source as the model's layoutTask_, so stopping that one stops this request.
    std::shared_ptr<std::stop_source> stop;
};

TreemapModel::TreemapModel(QObject* parent) : QObject(parent)
{
    // The default geometry; setGeometry() can replace it, and each run takes its own copy.
    geometry_ = [](std::span<const TreemapLayout::Entry> entries, Rect rect, std::stop_token stop) {
        return TreemapLayout::layout(entries, rect, std::move(stop));
    };
}

TreemapModel::~TreemapModel()
{
    if (layoutTask_) layoutTask_->request_stop();
}

// MARK: rules

bool TreemapModel::isBundle(std::string_view name) { return Bundles::isBundle(name); }

// Picks a palette row by wrapping the index, with negative indices counted as 0, and shades only
// depth 1. With palette index 10, depth 1 and tint index 2, row 10 % 9 = 1 has saturation 0.70 and
// brightness 0.38; these become 0.70 × 0.84 = 0.588 and 0.38 × 0.96 = 0.365. Hue is left alone, so
// a child keeps the colour family of its row.
QColor TreemapModel::tileColor(int paletteIndex, int depth, int tintIndex)
{
    const Hsb row = palette[static_cast<std::size_t>(std::max(paletteIndex, 0) % int(palette.size()))];
    double saturation = row.saturation;
    double brightness = row.brightness;
    if (depth == 1) {
        const int t = std::max(tintIndex, 0) % 3;
        saturation *= 0.94 - 0.05 * t;
        brightness *= 0.90 + 0.03 * t;
    }
    return QColor::fromHsvF(float(row.hue), float(saturation), float(brightness), 1.0f);
}

bool TreemapModel::labelVisible(const Rect& rect, int depth)
{
    // The limits are strict: a top-level tile exactly 64 wide gets no label.
    if (depth == 0) return rect.width > 64 && rect.height > 22;
    return rect.width > 68 && rect.height > 26;
}

// The numbering follows the reading order: if the first item is a folder with two children and the
// second a plain file, the first item is 0, its children are 1 and 2, and the file is 3. Only
// children get an entry in `parents`, which is how convert() later leaves the parent of a
// top-level tile null. The nodes are raw pointers, so the snapshot is usable only while the tree
// is held.
TreemapModel::Snapshot TreemapModel::buildSnapshot(const FileNode& folder, const std::string& path)
{
    Snapshot snapshot;
    std::int64_t next = 0;
    for (FileNode* child : folder.largestChildren(kItemLimit)) {
        const std::int64_t id = next++;
        std::string childPath = path + "/" + std::string(child->name());
        TreemapLayout::Entry entry{id, child->size(), {}};
        // A bundle is shown as one solid item, so its contents are not listed as children.
        if (child->isDirectory() && !isBundle(child->name())) {
            for (FileNode* grandchild : child->largestChildren(kChildLimit)) {
                const std::int64_t grandchildId = next++;
                snapshot.nodes.emplace(grandchildId,
                                       std::pair{grandchild, childPath + "/" + std::string(grandchild->name())});
                snapshot.parents.emplace(grandchildId, child);
                entry.children.push_back({grandchildId, grandchild->size(), {}});
            }
        }
        // The path is moved out only here, after the loop above has used it for the children's
        // paths.
        snapshot.nodes.emplace(id, std::pair{child, std::move(childPath)});
        snapshot.entries.push_back(std::move(entry));
    }
    return snapshot;
}

QPointF TreemapModel::tooltipOrigin(QPointF hover, QSizeF area)
{
    // The corner sits 14 points right of and below the pointer, unless that would leave less than
    // 180 points of width or 56 of height. In an area 400 by 100, a pointer at (390, 90) gives
    // (220, 44). In an area lower than 56 the vertical position stops at 0.
    return {std::min(hover.x() + 14, area.width() - 180), std::min(hover.y() + 14, std::max(area.height() - 56, 0.0))};
}

QString TreemapModel::sizeAndShare(std::int64_t size, std::optional<std::int64_t> currentFolderSize)
{
    const std::int64_t total = currentFolderSize.value_or(1);
    // A folder size of zero gives a share of 0 instead of a division by zero; 512 bytes out of
    // 2048 give "25.0".
    const double share = total > 0 ? static_cast<double>(size) / static_cast<double>(total) * 100 : 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.1f", share);
    return fmtBytes(size) + QString::fromUtf8(" · ") + QString::fromLatin1(digits) + QStringLiteral("% of this view");
}

// MARK: the state it follows

void TreemapModel::setState(AppState* state)
{
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    if (state_) {
        connect(state_, &AppState::rootChanged, this, &TreemapModel::onRootChanged);
        connect(state_, &AppState::scanDateChanged, this, &TreemapModel::onScanDateChanged);
        connect(state_, &AppState::treeVersionChanged, this, &TreemapModel::onTreeVersionChanged);
        connect(state_, &AppState::treePathChanged, this, &TreemapModel::crumbsChanged);
        connect(state_->removalSheet(), &RemovalConfirmationSheet::presentedChanged, this, [this] {
            // The request is kept only while the sheet is up; once the sheet reports that it is
            // closed, the copy goes.
            if (!state_->removalSheet()->presented()) removalRequest_.reset();
        });
        tree_ = state_->tree();
    }
    // The first layout waits for the canvas's first size.
    lastCurrent_ = current();
    emit stateChanged();
    emit crumbsChanged();
}

void TreemapModel::setGeometry(Geometry geometry)
{
    // Takes effect with the next run; a geometry already handed to the pool keeps its own copy.
    geometry_ = std::move(geometry);
}

FileNode* TreemapModel::current() const
{
    if (!stack_.empty()) return stack_.back();
    return state_ ? state_->root() : nullptr;
}

std::string TreemapModel::currentPath() const
{
    std::string path;
    // A scan root of "/" contributes nothing, because every name is added with its own leading
    // slash. Otherwise a folder below it would come out as "//Users" instead of "/Users".
    if (state_ && state_->treePath() != "/") path = state_->treePath();
    for (const FileNode* folder : stack_)
        path += "/" + std::string(folder->name());
    return path;
}

void TreemapModel::setCanvasSize(QSizeF size)
{
    const bool changed = size != canvasSize_;
    // The first call goes through even if the size equals the initial one, since it is what
    // triggers the first layout.
    if (!changed && canvasSizeSeen_) return;
    canvasSizeSeen_ = true;
    canvasSize_ = size;
    if (changed) emit canvasSizeChanged();
    relayout();
}

// Folders are compared by identity, so calling this again without a change does nothing. The
// signal goes out before relayout() clears the tiles, which lets a listener still capture the old
// picture.
void TreemapModel::noteCurrent()
{
    FileNode* now = current();
    if (now == lastCurrent_) return;
    emit currentChanged();
    lastCurrent_ = now;
    setSelected(std::nullopt);
    relayout();
}

// Another tree is published, and the old one goes with the state's last reference to it. Before the model
// lets go of its own, nothing it keeps may point into it: tiles, hover, selection and entries are dropped,
// and the stack, whose folders are no children of the new root, is cut to nothing without reading them (the
// requests still in flight keep the old tree for themselves).
void TreemapModel::onRootChanged()
{
    setSelected(std::nullopt);
    setHovered(nullptr);
    if (!laidOut_.empty()) {
        laidOut_.clear();
        emit laidOutChanged();
    }
    snapshot_ = {};
    snapshotKey_.reset();
    tree_ = state_->tree();
    validateStack();
    // Needed when the stack was empty already: validateStack() then changes nothing, and only this
    // call notices the new root. If the stack was cut, setStack() has done the work and this
    // returns at once.
    noteCurrent();
}

void TreemapModel::onScanDateChanged()
{
    setStack({});
    setSelected(std::nullopt);
    // Requested explicitly, because setStack() starts a layout only if the current folder changed,
    // which it does not when the root was already shown.
    relayout();
}

void TreemapModel::onTreeVersionChanged()
{
    validateStack();
    setSelected(std::nullopt);
    // The folder may be the same object with different contents. The new version changes the
    // snapshot key, so the next run reads the tree again.
    relayout();
}

// Looks for each stacked pointer among the children of the folder before it and reads through it
// only after it has been found there. A pointer to a removed folder is therefore compared but not
// followed. With A, B, C stacked and B gone, only A is kept.
void TreemapModel::validateStack()
{
    FileNode* parent = state_ ? state_->root() : nullptr;
    std::vector<FileNode*> kept;
    for (FileNode* node : stack_) {
        if (!parent || !parent->hasChildren()) break;
        const auto children = parent->children();
        if (std::find(children.begin(), children.end(), node) == children.end()) break;
        kept.push_back(node);
        parent = node;
    }
    // An intact stack is left alone, so no signals are sent and no layout starts from here.
    if (kept.size() < stack_.size()) setStack(std::move(kept));
}

// Every change of the stack passes through here, so that the breadcrumb and the current folder
// follow it.
void TreemapModel::setStack(std::vector<FileNode*> stack)
{
    stack_ = std::move(stack);
    emit stackChanged();
    emit crumbsChanged();
    noteCurrent();
}

// MARK: layout requests

void TreemapModel::relayout()
{
    if (!shown_) return;
    if (layoutTask_) layoutTask_->request_stop();
    layoutTask_.reset();
    // The stop request lets running work end early; the new identifier makes a result that is
    // already on its way back count as outdated. The identifier is renewed even when no layout
    // follows below, so an old result cannot fill a canvas that should stay empty.
    layoutRequest_ = QUuid::createUuid();
    // Hover goes with the tiles, but the selection stays: adopt() looks it up again among the new
    // ones.
    setHovered(nullptr);
    if (!laidOut_.empty()) {
        laidOut_.clear();
        emit laidOutChanged();
    }

    FileNode* folder = current();
    // Written as "not larger than", so a canvas exactly at the limit is refused, and so is a size
    // that is not a number.
    if (!folder || !(canvasSize_.width() > kSmallestCanvas) || !(canvasSize_.height() > kSmallestCanvas)) {
        setLayingOut(false);
        return;
    }
    setLayingOut(true);

    auto request = std::make_shared<Request>();
    request->id = layoutRequest_;
    request->path = currentPath();
    request->treeVersion = state_->treeVersion();
    request->key = std::to_string(request->treeVersion) + ":" + request->path;
    request->node = folder;
    // Size, path and tree are fixed now; the request does not pick up later changes, which start
    // requests of their own.
    request->size = canvasSize_;
    request->tree = tree_;
    request->stop = std::make_shared<std::stop_source>();
    layoutTask_ = request->stop;

    // Each newer trigger stops this wait before it reads the tree, so a burst of them ends in one layout.
    state_->clock()->sleep(kLayoutWait, [self = QPointer<TreemapModel>(this), request] {
        if (self && !request->stop->stop_requested()) self->runRequest(request);
    });
}

void TreemapModel::runRequest(const std::shared_ptr<Request>& request)
{
    if (layoutRequest_ != request->id) return;
    // Resizing the canvas within the same folder and tree version gives the same key, so the
    // stored snapshot is reused and only the geometry runs again.
    if (snapshotKey_ != request->key) {
        snapshot_ = buildSnapshot(*request->node, request->path);
        snapshotKey_ = request->key;
    }

    // The geometry reads nothing but its own copies; what it finds comes back to the main thread, where the
    // model may be gone by then.
    sharedPoolRunner()(
        [self = QPointer<TreemapModel>(this), request, entries = snapshot_.entries, geometry = geometry_] {
            const Rect area{0, 0, request->size.width(), request->size.height()};
            try {
                std::vector<TreemapLayout::Tile> tiles = geometry(entries, area, request->stop->get_token());
                onMainThread([self, request, tiles = std::move(tiles)]() mutable {
                    if (self) self->adopt(request, std::move(tiles));
                });
            } catch (...) {
                onMainThread([self, request] {
                    if (self) self->fail(request);
                });
            }
        });
}

void TreemapModel::adopt(const std::shared_ptr<Request>& request, std::vector<TreemapLayout::Tile> tiles)
{
    // A dropped result changes nothing: the newer request owns the laying-out state.
    if (request->stop->stop_requested() || layoutRequest_ != request->id || !state_ ||
        state_->treeVersion() != request->treeVersion)
        return;
    // The identifiers can be resolved against snapshot_ because only a run with the latest request
    // identifier replaces it, and this request has just been found to be the latest.
    std::vector<LaidOutNode> laidOut;
    laidOut.reserve(tiles.size());
    for (const TreemapLayout::Tile& tile : tiles)
        if (std::optional<LaidOutNode> node = convert(tile)) laidOut.push_back(std::move(*node));
    laidOut_ = std::move(laidOut);
    emit laidOutChanged();

    // The selection is a copy with the old rectangle, so it is replaced by the new tile with the
    // same path. If the folder is now laid out without that item, for example because it fell
    // below the item limit, the selection is cleared.
    if (selected_) {
        const auto same = std::find_if(laidOut_.begin(), laidOut_.end(),
                                       [&](const LaidOutNode& tile) { return tile.path == selected_->path; });
        setSelected(same == laidOut_.end() ? std::nullopt : std::optional<LaidOutNode>(*same));
    }
    setLayingOut(false);
}

void TreemapModel::fail(const std::shared_ptr<Request>& request)
{
    // The tiles were cleared when the request began, so after a failure the canvas stays empty. A
    // failure of an older request is ignored, as the newer one is still laying out.
    if (layoutRequest_ == request->id) setLayingOut(false);
}

std::optional<TreemapModel::LaidOutNode> TreemapModel::convert(const TreemapLayout::Tile& tile) const
{
    const auto found = snapshot_.nodes.find(tile.id);
    // A tile whose identifier the snapshot does not know is left out rather than shown without a
    // node.
    if (found == snapshot_.nodes.end()) return std::nullopt;
    const auto parent = snapshot_.parents.find(tile.id);
    return LaidOutNode{found->second.first,
                       found->second.second,
                       tile.rect,
                       tileColor(tile.paletteIndex, tile.depth, tile.tintIndex),
                       tile.depth,
                       labelVisible(tile.rect, tile.depth),
                       parent == snapshot_.parents.end() ? nullptr : parent->second};
}

void TreemapModel::setLayingOut(bool value)
{
    if (isLayingOut_ == value) return;
    isLayingOut_ = value;
    emit isLayingOutChanged();
}

// Two barriers: the new identifier makes adopt() and fail() ignore work in flight, and the cleared
// flag makes later calls of relayout() return at once.
void TreemapModel::leave()
{
    if (layoutTask_) layoutTask_->request_stop();
    layoutTask_.reset();
    layoutRequest_ = QUuid::createUuid();
    shown_ = false;
    emit left();
}

// MARK: the pointer

const TreemapModel::LaidOutNode* TreemapModel::hitTest(std::span<const LaidOutNode> tiles, QPointF point)
{
    // Tiles are painted in order, children over their parents, so searching from the back finds
    // the topmost one. The result points into the given tiles and is valid only until they are
    // replaced.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it)
        if (contains(it->rect, point)) return &*it;
    return nullptr;
}

// Two signals with different reach: a tile with the same path but another rectangle or node
// updates the hover data only, while a different path also reports that the pointer is on another
// tile.
void TreemapModel::setHovered(const LaidOutNode* tile)
{
    const bool samePath = (!tile && !hovered_) || (tile && hovered_ && tile->path == hovered_->path);
    const bool same = samePath && (!tile || (tile->rect == hovered_->rect && tile->node == hovered_->node));
    if (same) return;
    hovered_ = tile ? std::optional<LaidOutNode>(*tile) : std::nullopt;
    emit hoveredChanged();
    if (!samePath) emit hoveredPathChanged();
}

void TreemapModel::setSelected(std::optional<LaidOutNode> tile)
{
    // Only clearing an empty selection is skipped; selecting the same tile again still signals,
    // since its rectangle or node may have changed.
    if (!tile && !selected_) return;
    selected_ = std::move(tile);
    emit selectedChanged();
    // Whether the hover gets its highlight depends on the selection.
    emit hoveredChanged();
}

void TreemapModel::hover(QPointF point)
{
    if (hoverPoint_ != point) {
        hoverPoint_ = point;
        emit hoverPointChanged();
    }
    setHovered(hitTest(point));
}

void TreemapModel::endHover()
{
    setHovered(nullptr);
}

void TreemapModel::click(QPointF point)
{
    const LaidOutNode* tile = hitTest(point);
    // A click that hits no tile clears the selection.
    setSelected(tile ? std::optional<LaidOutNode>(*tile) : std::nullopt);
}

void TreemapModel::doubleClick(QPointF point)
{
    // Passes a copy, because drilling clears the laid-out tiles this pointer refers to.
    if (const LaidOutNode* tile = hitTest(point)) drill(LaidOutNode(*tile));
}

void TreemapModel::drill(const LaidOutNode& tile)
{
    if (!tile.node || !Bundles::canEnter(*tile.node)) {
        Reveal::reveal(tile.path);
        return;
    }
    // The new stack is built aside and set in one step, so drilling two levels through a child
    // tile causes one change of folder and one layout.
    std::vector<FileNode*> stack = stack_;
    // A child tile's folder goes first, so that Back returns to it and every path below keeps it.
    if (tile.depth == 1) {
        if (!tile.parent) return;
        stack.push_back(tile.parent);
    }
    stack.push_back(tile.node);
    setHovered(nullptr);
    setStack(std::move(stack));
}

// MARK: toolbar and breadcrumb

void TreemapModel::back()
{
    if (stack_.empty()) return;
    std::vector<FileNode*> stack = stack_;
    stack.pop_back();
    setStack(std::move(stack));
}

void TreemapModel::popTo(int depth)
{
    // The depth matches the breadcrumb's position, with 0 for the scan root. With three folders
    // stacked, 1 keeps the first; 3 names the folder already shown and is ignored, as are negative
    // values.
    if (depth < 0 || static_cast<std::size_t>(depth) >= stack_.size()) return;
    setStack(std::vector<FileNode*>(stack_.begin(), stack_.begin() + depth));
}

QStringList TreemapModel::crumbs() const
{
    QStringList texts;
    texts << abbreviateHome(state_ ? displayText(state_->treePath()) : QString());
    for (const FileNode* folder : stack_)
        texts << displayText(folder->name());
    return texts;
}

// MARK: selection and the detail bar

QVariantMap TreemapModel::selectedTile() const
{
    if (!selected_) return {};
    return {{QStringLiteral("rect"), toQRect(selected_->rect)},
            {QStringLiteral("depth"), selected_->depth},
            {QStringLiteral("name"), displayText(selected_->node->name())},
            {QStringLiteral("path"), displayText(selected_->path)}};
}

QVariantMap TreemapModel::hoveredTile() const
{
    if (!hovered_) return {};
    return {{QStringLiteral("rect"), toQRect(hovered_->rect)},
            {QStringLiteral("depth"), hovered_->depth},
            {QStringLiteral("name"), displayText(hovered_->node->name())},
            {QStringLiteral("size"), fmtBytes(hovered_->node->size())},
            {QStringLiteral("path"), displayText(hovered_->path)}};
}

bool TreemapModel::hoverHighlighted() const
{
    // Compares paths, so the answer holds even if the two copies have different rectangles.
    return hovered_ && (!selected_ || selected_->path != hovered_->path);
}

bool TreemapModel::removalAllowed(const LaidOutNode& tile) const
{
    return RemovalOffer::of(tile.path).removable;
}

// The share is measured against the folder shown, not the scan root. Removal offers are worked out
// from the raw path, while the path in the result is shortened for display and not meant for file
// operations.
QVariantMap TreemapModel::detail() const
{
    if (!selected_) return {};
    const FileNode& node = *selected_->node;
    const FileNode* folder = current();
    const RemovalOffer offer = RemovalOffer::of(selected_->path);
    return {
        {QStringLiteral("name"), displayText(node.name())},
        {QStringLiteral("isDirectory"), node.isDirectory()},
        {QStringLiteral("sizeAndShare"),
         sizeAndShare(node.size(), folder ? std::optional<std::int64_t>(folder->size()) : std::nullopt)},
        {QStringLiteral("size"), fmtBytes(node.size())},
        {QStringLiteral("description"),
         plainDescription(displayText(node.name()), node.isDirectory(), qint64(node.children().size()))},
        {QStringLiteral("path"), abbreviateHome(displayText(selected_->path))},
        {QStringLiteral("canLookInside"), Bundles::canEnter(node)},
        {QStringLiteral("removalAllowed"), offer.removable},
        {QStringLiteral("trashAllowed"), offer.trashable},
        {QStringLiteral("trashHelp"), offer.trashHelp(QString::fromUtf8("Moves to the Trash — undo available"))},
        {QStringLiteral("deleteHelp"), offer.deleteHelp(QString::fromUtf8("Skips the Trash — cannot be undone"))},
    };
}

void TreemapModel::lookInside()
{
    // Passes a copy, because changing the folder clears selected_ while drill() is still using its
    // argument.
    if (selected_) drill(LaidOutNode(*selected_));
}

void TreemapModel::revealSelected()
{
    if (selected_) Reveal::reveal(selected_->path);
}

void TreemapModel::clearSelection()
{
    setSelected(std::nullopt);
}

RemovalRequest TreemapModel::removalRequestFor(const LaidOutNode& tile) const
{
    return RemovalRequest::forItem(tile.path, tile.node->name(), tile.node->size());
}

void TreemapModel::requestRemoval()
{
    // Whether the item may be removed is worked out again here, independently of what the detail
    // bar displayed.
    if (!selected_ || !state_ || !removalAllowed(*selected_)) return;
    removalRequest_ = removalRequestFor(*selected_);
    state_->removalSheet()->present(*removalRequest_,
                                    [self = QPointer<TreemapModel>(this)](const std::vector<std::string>&) {
                                        // The sheet may call back after the model is gone, hence
                                        // the guarded pointer.
                                        if (self) self->setSelected(std::nullopt);
                                    });
}

} // namespace quarrow
