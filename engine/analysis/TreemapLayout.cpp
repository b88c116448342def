/*
 * Lays out entries as tiles, then lays out the children of each large enough tile inside it by the
 * same squarified algorithm. Entries without a positive size are filtered out first, so the
 * indices that come back count the kept entries and are mapped back through Kept. A stop request
 * ends the work by an exception, so no partial list is returned.
 */
#include "analysis/TreemapLayout.h"

#include "EngineError.h"
#include "analysis/Squarify.h"

namespace quarrow::TreemapLayout {

namespace {

void checkStop(const std::stop_token& stop)
{
    if (stop.stop_requested()) throw Cancelled();
}

// The entries of positive size, in their order, and those sizes for the squarified layout.
struct Kept {
    // Parallel to sizes: position k in both is the same entry. The pointers refer to the caller's
    // entries, which must outlive this object.
    std::vector<const Entry*> entries;
    std::vector<double> sizes;

    explicit Kept(std::span<const Entry> all)
    {
        for (const Entry& e : all) {
            if (e.size <= 0) continue;
            entries.push_back(&e);
            sizes.push_back(static_cast<double>(e.size));
        }
    }
};

// Below the header band that the screen draws inside a tile that shows its children.
Rect childrenArea(const Rect& tile) { return {tile.minX + 4, tile.minY + 40, tile.width - 8, tile.height - 44}; }

}  // namespace

std::vector<Tile> layout(std::span<const Entry> entries, Rect rect, std::stop_token stop)
{
    checkStop(stop);
    const Kept kept(entries);
    std::vector<Tile> tiles;
    for (const Squarify::Item& item : Squarify::layout(kept.sizes, rect)) {
        checkStop(stop);
        const Entry& entry = *kept.entries[static_cast<std::size_t>(item.index)];
        const Rect tile = item.rect.insetBy(kTileInset);
        // Skipping a small tile skips its children too.
        if (!(tile.width > kSmallestTile && tile.height > kSmallestTile)) continue;
        tiles.push_back({entry.id, tile, 0, item.index, 0});

        if (!(tile.width > kChildrenMinimumWidth && tile.height > kChildrenMinimumHeight)) continue;
        const Kept children(entry.children);
        for (const Squarify::Item& childItem : Squarify::layout(children.sizes, childrenArea(tile))) {
            checkStop(stop);
            const Rect childTile = childItem.rect.insetBy(kChildInset);
            if (!(childTile.width > kSmallestChildTile && childTile.height > kSmallestChildTile)) continue;
            // The parent's index is passed on, so children share its palette index.
            tiles.push_back({children.entries[static_cast<std::size_t>(childItem.index)]->id, childTile, 1, item.index,
                             childItem.index});
        }
    }
    return tiles;
}

}  // namespace quarrow::TreemapLayout
