// The order of found-file lists.
#include "analysis/FoundFile.h"

#include <algorithm>

namespace quarrow {

void sortFoundFiles(std::vector<FoundFile>& entries, std::size_t limit)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FoundFile& a, const FoundFile& b) { return a.size > b.size; });
    if (entries.size() > limit) entries.resize(limit);
}

} // namespace quarrow
