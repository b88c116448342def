// The treemap screen's state: the folder shown (the drill stack over the scan root), the layout requests that
// turn its largest items into painted tiles, the tile under the pointer and the selected one, and what the
// detail bar says and does about it. Lives on the main thread and reads the tree only there; the geometry
// alone runs on a background thread, from plain entry values, holding its own reference to the tree.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FileNode.h"
#include "analysis/Rect.h"
#include "analysis/TreemapLayout.h"
#include "state/AppState.h"
#include "state/RemovalRequest.h"

namespace quarrow {

class TreemapModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quarrow::AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY canvasSizeChanged)
    Q_PROPERTY(bool isLayingOut READ isLayingOut NOTIFY isLayingOutChanged)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY laidOutChanged)
    Q_PROPERTY(int stackDepth READ stackDepth NOTIFY stackChanged)
    // The breadcrumb's texts: the scan root's, then one per drilled folder.
    Q_PROPERTY(QStringList crumbs READ crumbs NOTIFY crumbsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    // {rect, depth, name, path}; empty without a selection.
    Q_PROPERTY(QVariantMap selectedTile READ selectedTile NOTIFY selectedChanged)
    // What the detail bar shows for the selection: {name, isDirectory, sizeAndShare, description, path,
    // canLookInside, removalAllowed, trashAllowed (removable and not in the Trash already),
    // trashHelp, deleteHelp}; empty without a selection.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY selectedChanged)
    Q_PROPERTY(bool hasHover READ hasHover NOTIFY hoveredChanged)
    // {rect, depth, name, size, path}; empty while nothing is hovered.
    Q_PROPERTY(QVariantMap hoveredTile READ hoveredTile NOTIFY hoveredChanged)
    // The hovered tile gets the white highlight: it is not the selected one.
    Q_PROPERTY(bool hoverHighlighted READ hoverHighlighted NOTIFY hoveredChanged)
    Q_PROPERTY(QPointF hoverPoint READ hoverPoint NOTIFY hoverPointChanged)
    Q_PROPERTY(QPointF tooltipPosition READ tooltipPosition NOTIFY hoverPointChanged)

  public:
    // One painted tile.
    struct LaidOutNode {
        FileNode* node = nullptr; // valid while the model holds the tree it came from
        std::string path;         // absolute, raw bytes as the tree holds them
        Rect rect;                // canvas coordinates, top-left origin, exactly as the layout returns it
        QColor color;
        int depth = 0; // 0 for an item of the current folder, 1 for a child of one
        bool labelVisible = false;
        // At depth 1, the item of the current folder that holds `node`, as the tree links them: what lies
        // beneath a child tile on the canvas may be nothing at all while a new layout runs.
        FileNode* parent = nullptr;
    };

    // The entries of one folder, the node and path behind every entry identifier, and for every child entry
    // the folder item it belongs to.
    struct Snapshot {
        std::vector<TreemapLayout::Entry> entries;
        std::unordered_map<std::int64_t, std::pair<FileNode*, std::string>> nodes;
        std::unordered_map<std::int64_t, FileNode*> parents;
    };

    struct Hsb {
        double hue, saturation, brightness;
    };
    static constexpr std::array<Hsb, 9> palette = {{
        {0.72, 0.55, 0.54},
        {0.48, 0.70, 0.38},
        {0.095, 0.77, 0.45},
        {0.90, 0.53, 0.51},
        {0.60, 0.63, 0.53},
        {0.39, 0.64, 0.39},
        {0.035, 0.67, 0.51},
        {0.66, 0.50, 0.55},
        {0.82, 0.45, 0.48},
    }};

    static constexpr int kItemLimit = 60;
    static constexpr int kChildLimit = 24;
    static constexpr std::chrono::milliseconds kLayoutWait{35};
    // A canvas must be larger than this in both directions to be laid out.
    static constexpr double kSmallestCanvas = 10;

    using Geometry =
        std::function<std::vector<TreemapLayout::Tile>(std::span<const TreemapLayout::Entry>, Rect, std::stop_token)>;

    explicit TreemapModel(QObject* parent = nullptr);
    // Stops the request in flight; its geometry ends at its next check, on its own thread.
    ~TreemapModel() override;

    static bool isBundle(std::string_view name);
    // The fill of a tile: its palette row, shaded at depth 1 by its tint index.
    static QColor tileColor(int paletteIndex, int depth, int tintIndex);
    static bool labelVisible(const Rect& rect, int depth);
    // The entries of `folder`, whose absolute path is `path`: its largest items and, inside folders that are
    // not bundles, their largest children, numbered from 0 in pre-order.
    static Snapshot buildSnapshot(const FileNode& folder, const std::string& path);
    // Where the tooltip's top-left corner goes for the pointer at `hover` in an area of `area`.
    static QPointF tooltipOrigin(QPointF hover, QSizeF area);
    // "<bytes> · <share>% of this view"
    static QString sizeAndShare(std::int64_t size, std::optional<std::int64_t> currentFolderSize);

    AppState* state() const { return state_; }
    void setState(AppState* state);
    // Tests count and hold layouts through this; it runs on the background thread.
    void setGeometry(Geometry geometry);

    FileNode* current() const;
    // The current folder's absolute path, raw bytes.
    std::string currentPath() const;
    const std::vector<FileNode*>& stack() const { return stack_; }
    const std::vector<LaidOutNode>& laidOut() const { return laidOut_; }
    const std::optional<LaidOutNode>& selected() const { return selected_; }
    const std::optional<LaidOutNode>& hovered() const { return hovered_; }
    const std::optional<std::string>& snapshotKey() const { return snapshotKey_; }
    const std::optional<RemovalRequest>& removalRequest() const { return removalRequest_; }
    QUuid layoutRequest() const { return layoutRequest_; }

    QSizeF canvasSize() const { return canvasSize_; }
    void setCanvasSize(QSizeF size);
    bool isLayingOut() const { return isLayingOut_; }
    int tileCount() const { return static_cast<int>(laidOut_.size()); }
    int stackDepth() const { return static_cast<int>(stack_.size()); }
    QStringList crumbs() const;
    bool hasSelection() const { return selected_.has_value(); }
    QVariantMap selectedTile() const;
    QVariantMap detail() const;
    bool hasHover() const { return hovered_.has_value(); }
    QVariantMap hoveredTile() const;
    bool hoverHighlighted() const;
    QPointF hoverPoint() const { return hoverPoint_; }
    QPointF tooltipPosition() const { return tooltipOrigin(hoverPoint_, canvasSize_); }

    // The tile painted last among those whose rectangle holds `point`; a child before the folder beneath it.
    const LaidOutNode* hitTest(QPointF point) const { return hitTest(laidOut_, point); }
    static const LaidOutNode* hitTest(std::span<const LaidOutNode> tiles, QPointF point);

    // Cancels the running request and starts a new one.
    Q_INVOKABLE void relayout();
    // Cuts the stack at the first folder that is no longer a child of the one before it.
    void validateStack();

    // The pointer over the canvas.
    Q_INVOKABLE void hover(QPointF point);
    Q_INVOKABLE void endHover();
    Q_INVOKABLE void click(QPointF point);
    Q_INVOKABLE void doubleClick(QPointF point);
    // Into a folder tile (a child tile's folder first, from the tree), or, for anything that cannot be looked
    // into, reveals it.
    void drill(const LaidOutNode& tile);

    // The toolbar and the breadcrumb.
    Q_INVOKABLE void back();
    // Keeps the first `depth` drilled folders: 0 returns to the scan root.
    Q_INVOKABLE void popTo(int depth);

    // The detail bar's actions on the selected tile.
    Q_INVOKABLE void lookInside();
    Q_INVOKABLE void revealSelected();
    // Both removal buttons hand the same one-item request to the sheet, which offers both ways.
    Q_INVOKABLE void requestRemoval();
    Q_INVOKABLE void clearSelection();

    // The screen is no longer shown: nothing of a request still in flight reaches it, and nothing new starts.
    Q_INVOKABLE void leave();

  signals:
    void stateChanged();
    void canvasSizeChanged();
    void isLayingOutChanged();
    void laidOutChanged();
    void stackChanged();
    void crumbsChanged();
    // The folder shown is another one; emitted while the old tiles are still laid out, before the new request.
    void currentChanged();
    void selectedChanged();
    void hoveredChanged();
    void hoverPointChanged();
    // The pointer moved onto another tile, or off every tile, or onto one from none.
    void hoveredPathChanged();
    void left();

  private:
    struct Request;

    void setLayingOut(bool value);
    void setSelected(std::optional<LaidOutNode> tile);
    void setHovered(const LaidOutNode* tile);
    void setStack(std::vector<FileNode*> stack);
    // Notes a change of the current folder's identity: the selection goes and a new layout starts.
    void noteCurrent();
    void onRootChanged();
    void onScanDateChanged();
    void onTreeVersionChanged();
    void runRequest(const std::shared_ptr<Request>& request);
    void adopt(const std::shared_ptr<Request>& request, std::vector<TreemapLayout::Tile> tiles);
    void fail(const std::shared_ptr<Request>& request);
    std::optional<LaidOutNode> convert(const TreemapLayout::Tile& tile) const;
    RemovalRequest removalRequestFor(const LaidOutNode& tile) const;
    bool removalAllowed(const LaidOutNode& tile) const;

    AppState* state_ = nullptr;
    // Every node the model keeps (stack, snapshot, tiles, selection) belongs to this tree, which a new scan
    // would otherwise free while the model still points into it.
    std::shared_ptr<FileTree> tree_;
    Geometry geometry_;

    bool isLayingOut_ = true;
    QUuid layoutRequest_ = QUuid::createUuid();
    std::shared_ptr<std::stop_source> layoutTask_;
    std::optional<std::string> snapshotKey_;
    Snapshot snapshot_;
    std::vector<FileNode*> stack_;
    std::vector<LaidOutNode> laidOut_;
    QSizeF canvasSize_;
    bool canvasSizeSeen_ = false;
    std::optional<LaidOutNode> hovered_;
    QPointF hoverPoint_;
    std::optional<LaidOutNode> selected_;
    std::optional<RemovalRequest> removalRequest_;
    FileNode* lastCurrent_ = nullptr;
    bool shown_ = true;
};

} // namespace quarrow
