#include "analysis/Squarify.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace quarrow::Squarify {

namespace {

struct Pair {
    int index;
    double area;  // square points
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The worst aspect ratio of the row's items when laid along `side`; areas of 0 do not count.
double worstRatio(std::span<const Pair> row, double sum, double side)
{
    if (sum <= 0 || side <= 0) return kInfinity;
    const double thickness = sum / side;
    double worst = -kInfinity;
    for (const Pair& p : row) {
        if (p.area <= 0) continue;
        const double length = p.area / thickness;
        worst = std::max({worst, length / thickness, thickness / length});
    }
    return worst == -kInfinity ? kInfinity : worst;
}

// Places the row at the left edge (a column) of a free rectangle at least as wide as tall, else along its
// top edge (a band), and returns the free rectangle that is left.
Rect placeRow(std::span<const Pair> row, double sum, Rect free, std::vector<Item>& items)
{
    const bool column = free.width >= free.height;
    const double side = column ? free.height : free.width;
    const double thickness = side > 0 ? sum / side : 0;
    double offset = 0;
    for (const Pair& p : row) {
        const double length = sum > 0 ? p.area / sum * side : 0;
        const Rect rect = column ? Rect{free.minX, free.minY + offset, thickness, length}
                                 : Rect{free.minX + offset, free.minY, length, thickness};
        items.push_back({p.index, rect});
        offset += length;
    }
    if (column) return {free.minX + thickness, free.minY, std::max(0.0, free.width - thickness), free.height};
    return {free.minX, free.minY + thickness, free.width, std::max(0.0, free.height - thickness)};
}

}  // namespace

std::vector<Item> layout(std::span<const double> sizes, Rect rect)
{
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    if (sizes.empty() || !(total > 0) || !(rect.width > 0) || !(rect.height > 0)) return {};

    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });

    const double scale = rect.width * rect.height / total;
    std::vector<Pair> work;
    work.reserve(order.size());
    for (int i : order) work.push_back({i, std::max(sizes[i], 0.0) * scale});

    std::vector<Item> items;
    items.reserve(work.size());
    Rect free = rect;
    std::size_t next = 0;
    while (next < work.size()) {
        const double side = std::min(free.height, free.width);
        const std::size_t first = next++;
        double sum = work[first].area;
        // A candidate joins while the row's worst ratio does not get worse; ties join.
        while (next < work.size()) {
            const std::span<const Pair> row(&work[first], next - first);
            const std::span<const Pair> grown(&work[first], next - first + 1);
            if (worstRatio(grown, sum + work[next].area, side) > worstRatio(row, sum, side)) break;
            sum += work[next++].area;
        }
        free = placeRow(std::span<const Pair>(&work[first], next - first), sum, free, items);
    }
    return items;
}

}  // namespace quarrow::Squarify
