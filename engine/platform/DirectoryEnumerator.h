// A plain recursive directory enumerator: every entry below a folder, depth first, without following
// symbolic links, carrying on past folders it cannot read, however deep the tree.
#pragma once

#include <functional>
#include <string>

namespace quarrow::platform {

// Calls `onItem` for every entry below `root` (never `root` itself) with the open folder that holds it,
// that folder's path (empty for "/") and the entry's name: the full path is folderPath + "/" + name, but
// below the longest path the system opens only the folder's descriptor reaches the entry.
using EnumeratedItem = std::function<void(int folderFD, const std::string& folderPath, const std::string& name)>;
void enumerateDirectory(const std::string& root, const EnumeratedItem& onItem);

}  // namespace quarrow::platform
