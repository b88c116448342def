// The tree's memory: blocks from many threads at once never overlap, are aligned and zeroed, and a
// block larger than any region still comes whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/RegionAllocator.h"

namespace quarrow::platform {
namespace {

TEST(RegionAllocatorTest, BlocksFromManyThreadsAreDisjointAlignedAndZeroed)
{
    RegionAllocator regions;
    constexpr int kThreads = 8;
    constexpr int kBlocks = 2000;
    std::vector<std::vector<std::pair<std::uintptr_t, std::size_t>>> blocks(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kBlocks; ++i) {
                    // Sizes from a byte to past a large page, so that regions run out and new ones follow.
                    const std::size_t size = i % 500 == 0 ? (std::size_t{3} << 20) : 1 + (i * 37 + t) % 5000;
                    auto* p = static_cast<unsigned char*>(regions.allocate(size));
                    const bool zeroed = std::all_of(p, p + size, [](unsigned char c) { return c == 0; });
                    EXPECT_TRUE(zeroed);
                    std::memset(p, 0xA5, size);
                    blocks[t].emplace_back(reinterpret_cast<std::uintptr_t>(p), size);
                }
            });
        }
    }
    std::vector<std::pair<std::uintptr_t, std::size_t>> all;
    for (const auto& list : blocks) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first % 16, 0u);
        if (i > 0) {
            ASSERT_GE(all[i].first, all[i - 1].first + all[i - 1].second) << "blocks overlap";
        }
    }
}

TEST(RegionAllocatorTest, ABlockLargerThanARegionComesWhole)
{
    RegionAllocator regions;
    const std::size_t size = std::size_t{300} << 20;
    auto* p = static_cast<unsigned char*>(regions.allocate(size));
    p[0] = 1;
    p[size - 1] = 2;
    auto* next = static_cast<unsigned char*>(regions.allocate(16));
    EXPECT_TRUE(next + 16 <= p || next >= p + size);
}

}  // namespace
}  // namespace quarrow::platform
