// A plain recursive directory enumerator: every entry below a folder, depth first, without following
// symbolic links, carrying on past folders it cannot read.
#pragma once

#include <functional>
#include <string>

namespace quarrow::platform {

// Calls `onItem` with the full path of every entry below `root` (never `root` itself).
void enumerateDirectory(const std::string& root, const std::function<void(const std::string& path)>& onItem);

}  // namespace quarrow::platform
