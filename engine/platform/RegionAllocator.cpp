// Linux: anonymous mappings aligned to the large-page size and advised for large pages. Where the system
// gives none (the setting is "never", or no large page is free), the same regions are backed by small
// pages, and only the pages written to become resident either way.
#include "platform/RegionAllocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace quarrow::platform {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Regions start small, for the many small trees, and double up to a bound, for the few huge ones.
constexpr std::size_t kFirstRegion = std::size_t{8} << 20;
constexpr std::size_t kLargestRegion = std::size_t{256} << 20;

constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

RegionAllocator::~RegionAllocator()
{
    for (const Region& r : regions_) ::munmap(r.base, r.size);
}

void* RegionAllocator::allocate(std::size_t bytes)
{
    bytes = roundUp(std::max<std::size_t>(bytes, 1), 16);
    std::lock_guard lock(mutex_);
    if (static_cast<std::size_t>(end_ - cursor_) < bytes) addRegion(bytes);
    void* p = cursor_;
    cursor_ += bytes;
    return p;
}

void RegionAllocator::addRegion(std::size_t atLeast)
{
    nextSize_ = nextSize_ == 0 ? kFirstRegion : std::min(nextSize_ * 2, kLargestRegion);
    const std::size_t size = roundUp(std::max(atLeast, nextSize_), kLargePage);
    regions_.reserve(regions_.size() + 1);
    // Mapped with room to spare, then trimmed to a range that starts and ends on a large-page boundary.
    void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundUp(start, kLargePage);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::size_t tail = kLargePage - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* base = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(base, size, MADV_HUGEPAGE);
#endif
    regions_.push_back({base, size});
    cursor_ = base;
    end_ = base + size;
}

}  // namespace quarrow::platform
