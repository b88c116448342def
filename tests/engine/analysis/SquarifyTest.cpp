/*
 * Checks the division of a rectangle into smaller ones whose areas are proportional to a list of
 * sizes. Squarify::layout returns Items, each pairing a Rect with the index of its size in the
 * input, because the output runs from the largest size to the smallest. Layouts are compared
 * exactly where the numbers allow it and through expectNear where divisions round. The last test
 * checks area and bounds on longer lists instead of fixed positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Squarify.h"

namespace quarrow {

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.minX << ", " << r.minY << ", " << r.width << ", " << r.height << ")";
}

namespace Squarify {
// Has to be in Squarify, the namespace of Item, for GoogleTest to find it.
void PrintTo(const Item& i, std::ostream* os)
{
    *os << i.index << "@";
    quarrow::PrintTo(i.rect, os);
}
}  // namespace Squarify

namespace {

using Squarify::Item;

void expectNear(const std::vector<Item>& actual, const std::vector<Item>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].index, expected[i].index);
        EXPECT_NEAR(actual[i].rect.minX, expected[i].rect.minX, 1e-9);
        EXPECT_NEAR(actual[i].rect.minY, expected[i].rect.minY, 1e-9);
        EXPECT_NEAR(actual[i].rect.width, expected[i].rect.width, 1e-9);
        EXPECT_NEAR(actual[i].rect.height, expected[i].rect.height, 1e-9);
    }
}

TEST(RectTest, InsetThatTurnsInsideOutIsEmpty)
{
    // An inset of 2 takes 4 from each dimension. A width of 4 becomes 0 and keeps its position;
    // 3.9 would become -0.1, which gives the all-zero Rect.
    const std::pair<Rect, Rect> cases[] = {
        {Rect{0, 0, 10, 8}.insetBy(2), Rect{2, 2, 6, 4}},
        {Rect{0, 0, 4, 8}.insetBy(2), Rect{2, 2, 0, 4}},
        {Rect{0, 0, 3.9, 8}.insetBy(2), Rect{}},
        {Rect{0, 0, 8, 3.9}.insetBy(2), Rect{}},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(SquarifyTest, NothingToLayOut)
{
    const std::pair<std::vector<double>, Rect> cases[] = {
        {{}, Rect{0, 0, 10, 10}}, {{0, 0}, Rect{0, 0, 10, 10}}, {{-3, 2}, Rect{0, 0, 10, 10}},
        {{1}, Rect{0, 0, 0, 10}}, {{1}, Rect{0, 0, 10, 0}},     {{1}, Rect{0, 0, -5, 10}},
    };
    for (const auto& [sizes, rect] : cases) EXPECT_TRUE(Squarify::layout(sizes, rect).empty());
}

TEST(SquarifyTest, OneSizeFillsTheRectangle)
{
    EXPECT_EQ(Squarify::layout(std::vector<double>{42}, Rect{5, 6, 70, 30}),
              (std::vector<Item>{{0, Rect{5, 6, 70, 30}}}));
}

TEST(SquarifyTest, TwoEqualSizesDoNotShareAColumn)
{
    // Each size gets an area of 10000. Sharing a column would make two 100 by 50 pieces; a column
    // each makes two squares.
    EXPECT_EQ(Squarify::layout(std::vector<double>{1, 1}, Rect{0, 0, 200, 100}),
              (std::vector<Item>{{0, Rect{0, 0, 100, 100}}, {1, Rect{100, 0, 100, 100}}}));
}

TEST(SquarifyTest, ClassicExample)
{
    // The sizes add up to 24, the area of 6 by 4, so each size is its own area. 6 + 6 fill a
    // column 12 / 4 = 3 wide; 4 + 3 fill a row 7 / 3 high across the remaining width of 3; 2, 2
    // and 1 share the last 5 / 3.
    expectNear(Squarify::layout(std::vector<double>{6, 6, 4, 3, 2, 2, 1}, Rect{0, 0, 6, 4}),
               {
                   {0, Rect{0, 0, 3, 2}},
                   {1, Rect{0, 2, 3, 2}},
                   {2, Rect{3, 0, 12.0 / 7, 7.0 / 3}},
                   {3, Rect{3 + 12.0 / 7, 0, 9.0 / 7, 7.0 / 3}},
                   {4, Rect{3, 7.0 / 3, 1.2, 5.0 / 3}},
                   {5, Rect{4.2, 7.0 / 3, 1.2, 5.0 / 3}},
                   {6, Rect{5.4, 7.0 / 3, 0.6, 5.0 / 3}},
               });
}

TEST(SquarifyTest, LargestFirstAndEqualSizesInInputOrder)
{
    std::vector<int> order;
    for (const Item& item : Squarify::layout(std::vector<double>{2, 5, 2, 9, 5}, Rect{0, 0, 30, 20}))
        order.push_back(item.index);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(SquarifyTest, SizeOfZeroJoinsTheRowWithNoLength)
{
    EXPECT_EQ(Squarify::layout(std::vector<double>{1, 0}, Rect{0, 0, 200, 100}),
              (std::vector<Item>{{0, Rect{0, 0, 200, 100}}, {1, Rect{0, 100, 200, 0}}}));
}

// Sizes too small to change the total leave no free space after the first column; what remains still gets
// items, all in one last row of thickness 0 at the edge of the used space.
TEST(SquarifyTest, PairsLeftForAnExhaustedRectangleShareOneEmptyRow)
{
    // 1 + 1e-20 rounds to 1 in a double, so the first item takes the whole square.
    EXPECT_EQ(Squarify::layout(std::vector<double>{1, 1e-20, 1e-20}, Rect{0, 0, 1, 1}),
              (std::vector<Item>{{0, Rect{0, 0, 1, 1}}, {1, Rect{1, 0, 0, 0}}, {2, Rect{1, 0, 0, 0}}}));
}

TEST(SquarifyTest, AreasFollowTheSizesAndStayInside)
{
    const std::vector<std::vector<double>> lists = {
        {100, 80, 60, 40, 20, 10, 5, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1000, 1}, {3, 7, 7, 2, 9, 4, 4, 4, 1}};
    // The origin is not 0, so a layout that forgot the offset would fail the bounds below.
    const Rect rect{10, 20, 640, 360};
    for (const std::vector<double>& sizes : lists) {
        const auto items = Squarify::layout(sizes, rect);
        ASSERT_EQ(items.size(), sizes.size());
        double total = 0;
        for (double s : sizes) total += s;
        for (const Item& item : items) {
            const Rect& r = item.rect;
            // Looked up through item.index, as items are not in input order. In {1000, 1} the
            // smaller gets 230400 / 1001, about 230.2.
            EXPECT_NEAR(r.width * r.height, sizes[item.index] / total * rect.width * rect.height, 1e-6);
            EXPECT_GE(r.minX, rect.minX - 1e-9);
            EXPECT_GE(r.minY, rect.minY - 1e-9);
            EXPECT_LE(r.minX + r.width, rect.minX + rect.width + 1e-9);
            EXPECT_LE(r.minY + r.height, rect.minY + rect.height + 1e-9);
        }
    }
}

}  // namespace
}  // namespace quarrow
