/*
 * Checks how a treemap places weighted entries, and one level of their children, in a rectangle.
 * The tests build a small tree of ids, sizes and children, hand it to layout with a rectangle and
 * examine the flat list of tiles that comes back. That list is in order of placement, with an
 * entry's tile ahead of its children's, so tests that look at tiles by position first assert the
 * ids or the count.
 */
#include <gtest/gtest.h>

#include "EngineError.h"
#include "analysis/TreemapLayout.h"

namespace quarrow {

namespace TreemapLayout {
// GoogleTest finds this by argument-dependent lookup when it prints a tile, so it has to stay in
// the namespace of Tile.
void PrintTo(const Tile& t, std::ostream* os)
{
    *os << "{id " << t.id << " (" << t.rect.minX << ", " << t.rect.minY << ", " << t.rect.width << ", " << t.rect.height
        << ") depth " << t.depth << " palette " << t.paletteIndex << " tint " << t.tintIndex << "}";
}
}  // namespace TreemapLayout

namespace {

using TreemapLayout::Entry;
using TreemapLayout::Tile;

std::vector<std::int64_t> ids(const std::vector<Tile>& tiles)
{
    std::vector<std::int64_t> out;
    for (const Tile& t : tiles) out.push_back(t.id);
    return out;
}

TEST(TreemapLayoutTest, EntryWithTwoChildren)
{
    // The entry's tile is inset by 2 on each side. Its children share x 6 to 394 and y 42 to 294:
    // the width of 388 splits 3 to 1 into 291 and 97, and 1.5 off each side leaves 288 and 94. The
    // children's sizes need not add up to 100, as only their ratio counts.
    const std::vector<Entry> entries = {{7, 100, {{70, 3, {}}, {71, 1, {}}}}};
    EXPECT_EQ(TreemapLayout::layout(entries, Rect{0, 0, 400, 300}), (std::vector<Tile>{
                                                                        {7, Rect{2, 2, 396, 296}, 0, 0, 0},
                                                                        {70, Rect{7.5, 43.5, 288, 249}, 1, 0, 0},
                                                                        {71, Rect{298.5, 43.5, 94, 249}, 1, 0, 1},
                                                                    }));
}

TEST(TreemapLayoutTest, NothingToLayOut)
{
    EXPECT_TRUE(TreemapLayout::layout({}, Rect{0, 0, 400, 300}).empty());
    // Entry 2 has a child of positive size, but its own size of -5 drops the whole branch.
    const std::vector<Entry> zeros = {{1, 0, {}}, {2, -5, {{3, 10, {}}}}};
    EXPECT_TRUE(TreemapLayout::layout(zeros, Rect{0, 0, 400, 300}).empty());
    EXPECT_TRUE(TreemapLayout::layout(std::vector<Entry>{{1, 5, {}}}, Rect{0, 0, 0, 300}).empty());
}

TEST(TreemapLayoutTest, IndicesCountOnlyEntriesOfPositiveSize)
{
    const std::vector<Entry> entries = {
        {10, 0, {}},
        {11, 600, {{110, 0, {}}, {111, 2, {}}, {112, -1, {}}, {113, 1, {}}}},
        {12, -3, {}},
        {13, 400, {}},
    };
    const auto tiles = TreemapLayout::layout(entries, Rect{0, 0, 1000, 400});
    ASSERT_EQ(ids(tiles), (std::vector<std::int64_t>{11, 111, 113, 13}));
    EXPECT_EQ(tiles[0].paletteIndex, 0);
    EXPECT_EQ(tiles[1].paletteIndex, 0);
    EXPECT_EQ(tiles[1].tintIndex, 0);
    EXPECT_EQ(tiles[2].tintIndex, 1);
    // Entry 13 stands at index 3, but 10 and 12 are not counted, so only 11 comes before it.
    EXPECT_EQ(tiles[3].paletteIndex, 1);  // one lower than its position in the list given
    EXPECT_EQ(tiles[3].depth, 0);
}

// Indices are positions in the lists given, not in the order of placement, which is largest first.
TEST(TreemapLayoutTest, IndicesFollowTheGivenOrderNotThePlacement)
{
    const std::vector<Entry> entries = {
        {20, 100, {}},
        {21, 300, {{210, 1, {}}, {211, 3, {}}}},
    };
    const auto tiles = TreemapLayout::layout(entries, Rect{0, 0, 800, 400});
    ASSERT_EQ(ids(tiles), (std::vector<std::int64_t>{21, 211, 210, 20}));
    // Entry 21 is placed first but stands second in the list, hence palette 1; its child 211 gets
    // tint 1 for the same reason.
    const std::vector<std::pair<int, int>> indices = {{1, 0}, {1, 1}, {1, 0}, {0, 0}};  // palette, tint
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(std::make_pair(tiles[i].paletteIndex, tiles[i].tintIndex), indices[i]) << tiles[i].id;
}

TEST(TreemapLayoutTest, InsetThresholds)
{
    struct Case {
        Rect rect;  // the one entry fills it
        std::size_t tiles;  // its own tile and one per child
    };
    // The inset takes 4 off the width and the height. A tile needs more than 3 left each way, and
    // children need more than 110 × 76: 114 - 4 = 110 gives none, 114.5 - 4 = 110.5 does.
    const Case cases[] = {
        {Rect{0, 0, 7, 50}, 0},  // inset 3 wide: too small
        {Rect{0, 0, 7.01, 50}, 1},    {Rect{0, 0, 50, 7}, 0}, {Rect{0, 0, 3, 3}, 0},  // the inset turns inside out
        {Rect{0, 0, 114, 104}, 1},  // inset 110 × 100: no children
        {Rect{0, 0, 200, 80}, 1},  // inset 196 × 76: no children
        {Rect{0, 0, 114.5, 80.5}, 2},  // inset 110.5 × 76.5: children
    };
    const std::vector<Entry> entries = {{1, 10, {{2, 10, {}}}}};
    for (const Case& c : cases)
        EXPECT_EQ(TreemapLayout::layout(entries, c.rect).size(), c.tiles) << c.rect.width << " × " << c.rect.height;
}

TEST(TreemapLayoutTest, SmallChildTilesAreSkippedAndGrandchildrenIgnored)
{
    const std::vector<Entry> entries = {{1, 100, {{2, 10'000, {{3, 5, {}}}}, {4, 1, {}}}}};
    // Child 4 gets a sliver far thinner than the smallest child tile.
    const auto tiles = TreemapLayout::layout(entries, Rect{0, 0, 400, 300});
    EXPECT_EQ(ids(tiles), (std::vector<std::int64_t>{1, 2}));
}

TEST(TreemapLayoutTest, EachEntryPrecedesItsChildren)
{
    std::vector<Entry> entries;
    // Sizes fall from 100 to 95, so placement follows the list and an entry's id equals its
    // palette index. Child ids leave their parent's id modulo 100.
    for (int i = 0; i < 6; ++i) entries.push_back({i, 100 - i, {{100 + i, 5, {}}, {200 + i, 3, {}}}});
    const auto tiles = TreemapLayout::layout(entries, Rect{0, 0, 1200, 800});
    ASSERT_EQ(tiles.size(), 18u);
    int parentPalette = -1;
    for (const Tile& t : tiles) {
        if (t.depth == 0) {
            parentPalette = t.paletteIndex;
            continue;
        }
        EXPECT_EQ(t.paletteIndex, parentPalette) << t.id;
        EXPECT_EQ(t.id % 100, entries[static_cast<std::size_t>(parentPalette)].id);
    }
}

TEST(TreemapLayoutTest, CancelledLayoutThrows)
{
    std::stop_source source;
    source.request_stop();
    const std::vector<Entry> entries = {{1, 10, {}}};
    EXPECT_THROW(TreemapLayout::layout(entries, Rect{0, 0, 400, 300}, source.get_token()), Cancelled);
    // Without entries there is nothing to lay out, yet a requested stop still throws.
    EXPECT_THROW(TreemapLayout::layout({}, Rect{0, 0, 400, 300}, source.get_token()), Cancelled);
}

}  // namespace
}  // namespace quarrow
