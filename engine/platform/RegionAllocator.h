// Memory for the scanned tree, handed out in slices of large regions that the system may back with large
// pages (2 MiB on x86-64 Linux), so that a tree of millions of nodes is built and released with a few
// dozen page faults and unmaps instead of one per 4 KiB page.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace quarrow::platform {

class RegionAllocator {
public:
    RegionAllocator() = default;
    RegionAllocator(const RegionAllocator&) = delete;
    RegionAllocator& operator=(const RegionAllocator&) = delete;
    // Releases every region; nothing handed out may be used afterwards.
    ~RegionAllocator();

    // `bytes` of fresh, zeroed memory aligned to 16 bytes. Any thread may call it. Throws std::bad_alloc.
    void* allocate(std::size_t bytes);

private:
    struct Region {
        void* base;
        std::size_t size;
    };
    void addRegion(std::size_t atLeast);

    std::mutex mutex_;
    std::vector<Region> regions_;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextSize_ = 0;
};

}  // namespace quarrow::platform
