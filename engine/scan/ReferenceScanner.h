// A counting scanner built on the plain directory enumerator and lstat, independent of the bulk reads:
// the yardstick the tree-building scanners are checked against.
#pragma once

#include <string>

#include "scan/ScanStats.h"

namespace quarrow::ReferenceScanner {

// Counts the tree under `path`. Raises nothing: a path that cannot be examined is one skipped entry.
ScanStats scan(const std::string& path);

}  // namespace quarrow::ReferenceScanner
