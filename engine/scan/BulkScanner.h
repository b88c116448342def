// The sequential depth-first scanner: builds a tree on the calling thread with the same bulk reads and
// entry rules as the parallel scanner, each folder listed whole before the folders inside it are opened,
// relative to it. Not shared between threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/DirectoryReader.h"
#include "FileNode.h"
#include "scan/ScanStats.h"
#include "platform/MountTable.h"

namespace quarrow {

class BulkScanner {
public:
    struct Options {
        std::vector<std::string> skipPrefixes;
        // Called with the running file count and byte total; may be called from any thread.
        std::function<void(std::int64_t files, std::int64_t bytes)> onProgress;
        std::int64_t progressInterval = 8192;
    };

    BulkScanner();
    explicit BulkScanner(Options options);

    // The folders never scanned when the whole disk ("/" exactly) is scanned; empty for other paths. For
    // "/", the fixed roots of other volumes, devices and the kernel, then every mount point of `mounts`
    // (this process's mount table, read now, when not given) whose files are not on a local disk.
    static std::vector<std::string> defaultRootSkips(std::string_view path);
    static std::vector<std::string> defaultRootSkips(std::string_view path, const std::vector<platform::Mount>& mounts);

    // Scans the tree under `path` into this scanner's tree and returns its root; raises ScanError.
    // Counters and hard-link identities carry over between calls.
    FileNode* scan(const std::string& path);

    const ScanStats& stats() const noexcept { return stats_; }
    const LinkedSizes& linkedSizes() const noexcept { return linkedSizes_; }
    const std::shared_ptr<FileTree>& tree() const noexcept { return tree_; }

private:
    class Walk;

    ScanStats stats_;
    LinkedSizes linkedSizes_;
    Options options_;
    std::int64_t sinceProgress_ = 0;
    std::shared_ptr<FileTree> tree_;
    Arena* arena_;
};

}  // namespace quarrow
