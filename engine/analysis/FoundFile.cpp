// The order of found-file lists.
#include "analysis/FoundFile.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quarrow {

void sortFoundFiles(std::vector<FoundFile>& entries, std::size_t limit)
{
    if (entries.size() <= limit) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const FoundFile& a, const FoundFile& b) { return a.size > b.size; });
        return;
    }
    // Only the first `limit` of a long list are kept: select them by size and walk position, which orders them
    // exactly as a stable sort would, without moving the entries that go.
    struct Key {
        std::int64_t size;
        std::size_t position;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys.push_back({entries[i].size, i});
    std::partial_sort(
        keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(limit), keys.end(),
        [](const Key& a, const Key& b) { return a.size != b.size ? a.size > b.size : a.position < b.position; });
    std::vector<FoundFile> kept;
    kept.reserve(limit);
    for (std::size_t i = 0; i < limit; ++i)
        kept.push_back(std::move(entries[keys[i].position]));
    entries = std::move(kept);
}

LargestFoundFiles::LargestFoundFiles(std::size_t limit) : limit_(limit)
{
    entries_.reserve(2 * limit_);
    largest_.reserve(limit_);
}

bool LargestFoundFiles::mayKeep(std::int64_t size) const noexcept
{
    if (limit_ == 0) return false;
    return largest_.size() < limit_ || size > largest_.front();
}

void LargestFoundFiles::keep(FoundFile entry)
{
    if (!mayKeep(entry.size)) return;
    if (largest_.size() == limit_) {
        std::pop_heap(largest_.begin(), largest_.end(), std::greater<>());
        largest_.pop_back();
    }
    largest_.push_back(entry.size);
    std::push_heap(largest_.begin(), largest_.end(), std::greater<>());
    entries_.push_back(std::move(entry));
    // Sizes that rise along the walk pass mayKeep() every time. Cutting back to `limit` (in the found-file
    // order, so that later entries still come after the kept ones of equal size) keeps the list bounded.
    if (entries_.size() == 2 * limit_) sortFoundFiles(entries_, limit_);
}

std::vector<FoundFile> LargestFoundFiles::take() &&
{
    sortFoundFiles(entries_, limit_);
    return std::move(entries_);
}

} // namespace quarrow
