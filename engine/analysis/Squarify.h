// Divides a rectangle among a list of sizes by the squarified treemap algorithm: rows laid along the
// shorter side of the free space, each row grown while that does not worsen its worst aspect ratio.
#pragma once

#include <span>
#include <vector>

#include "analysis/Rect.h"

namespace quarrow::Squarify {

struct Item {
    int index = 0;  // position of the size in the list given to layout()
    Rect rect;  // in the coordinates of the rectangle given to layout()

    friend bool operator==(const Item&, const Item&) = default;
};

// One item per size, in placement order (largest first; equal sizes in input order). Empty when there is
// no size, the sizes do not add up to more than 0, or the rectangle has no area. A size of 0 or below gets
// an item with no area. Coordinates are not rounded.
std::vector<Item> layout(std::span<const double> sizes, Rect rect);

}  // namespace quarrow::Squarify
