// The tiles of the two-level treemap: one per entry, and inside every tile large enough, one per child.
// Works on plain values only, so it may run on any thread while the tree changes.
#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

#include "analysis/Rect.h"

namespace quarrow::TreemapLayout {

struct Entry {
    std::int64_t id = 0;  // copied into the entry's tile; never interpreted
    std::int64_t size = 0;
    std::vector<Entry> children;  // laid out inside the entry's tile; their own children are ignored
};

struct Tile {
    std::int64_t id = 0;
    Rect rect;  // insets applied, in the coordinates of the rectangle given to layout()
    int depth = 0;  // 0 for an entry, 1 for a child
    int paletteIndex = 0;  // the top-level entry's position among the entries of positive size
    int tintIndex = 0;  // 0 at depth 0; at depth 1 the child's position among its parent's positive children

    friend bool operator==(const Tile&, const Tile&) = default;
};

inline constexpr double kTileInset = 2;
inline constexpr double kSmallestTile = 3;  // an inset tile must be wider and taller than this
inline constexpr double kChildrenMinimumWidth = 110;
inline constexpr double kChildrenMinimumHeight = 76;
inline constexpr double kChildInset = 1.5;
inline constexpr double kSmallestChildTile = 6;

// Tiles in paint order: each entry's tile before its children's. Checks `stop` at the start, before each
// entry and before each child; when a stop was requested it throws Cancelled and returns nothing.
std::vector<Tile> layout(std::span<const Entry> entries, Rect rect, std::stop_token stop = {});

}  // namespace quarrow::TreemapLayout
