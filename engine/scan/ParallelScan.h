// The scanner the application uses: a pool of workers sharing one last-in-first-out stack of folders,
// each folder read with the bulk request and entry rules of DirectoryReader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "FileNode.h"
#include "scan/ScanStats.h"

namespace quarrow::ParallelScan {

struct Result {
    std::shared_ptr<FileTree> tree;  // owns every node; root == tree->root()
    FileNode* root = nullptr;
    ScanStats stats;
};

// Files and bytes found so far; called on worker threads, possibly overlapping.
using Progress = std::function<void(std::int64_t files, std::int64_t bytes)>;

// Files a worker counts between two progress reports, reported only between folders.
inline constexpr std::int64_t kProgressInterval = 16384;

// Scans the tree under `path` and blocks until it is complete. `skipPrefixes` absent means the default
// skips of the path; an empty list skips nothing. A stop request ends the scan early with a partial
// tree. Raises ScanError when `path` cannot be examined.
Result scan(const std::string& path, const std::optional<std::vector<std::string>>& skipPrefixes = std::nullopt,
            const Progress& onProgress = {}, std::stop_token stop = {});

// max(4, 2 × active processors).
int workerCount(int activeProcessors) noexcept;

}  // namespace quarrow::ParallelScan
