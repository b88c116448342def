// The System Data report: nine fixed rows that explain the hidden part of the home folder, each with a
// safety level and the folders a cleanup or a review concerns. Reads the tree only, plus one system
// command for the local snapshot count.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "FileNode.h"

namespace quarrow {

struct SystemDataReport {
    struct Row {
        enum class Safety { safe, review, leaveIt };

        std::string id;
        std::string title;
        std::string explanation;
        std::optional<std::int64_t> bytes;  // absent only for the snapshots, which the tree cannot measure
        std::optional<std::string> detail;  // shown in place of the explanation when present
        Safety safety = Safety::leaveIt;
        std::vector<std::string> cleanRoots;  // folders whose contents a cleanup of this row may remove
        std::optional<std::string> reviewPath;

        // Where the user is sent to look at the row: its first clean root, else its review path.
        std::optional<std::string> revealPath() const;
        // Names a contents-only cleanup of this row must spare: the browser caches for "app-caches", which
        // have a row of their own; nothing for the other rows.
        std::vector<std::string> cleanExcludingNames() const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    std::vector<Row> rows;  // always the nine rows, in their fixed order
    std::int64_t totalBytes = 0;  // over all rows, an absent figure counting as 0
    std::int64_t safeBytes = 0;  // over the rows that are safe to clean
};

namespace SystemDataScan {

// The folders browsers keep inside Library/Caches.
const std::unordered_set<std::string_view>& browserCacheDirNames();

inline constexpr const char* kSnapshotCommand = "/usr/bin/tmutil";
// A command that takes longer is given up on, so that a hung command never freezes its caller.
inline constexpr std::chrono::milliseconds kSnapshotTimeLimit{3000};

// The number of local Time Machine snapshots of the startup volume, from `command listlocalsnapshots /`;
// absent when the command cannot run, fails, or does not finish within `timeLimit`.
std::optional<int> localSnapshotCount(const std::string& command = kSnapshotCommand,
                                      std::chrono::milliseconds timeLimit = kSnapshotTimeLimit);

// Builds the report from the home folder's node; `homePath` has no trailing slash. Blocks while the
// snapshot count is taken (by `countSnapshots`, or by the system command). `trashPath` is the path of the
// user's Trash folder below the home folder (empty when it lies elsewhere): the Trash is shown on its own,
// so the hidden tool folder that holds it does not count its bytes.
SystemDataReport build(const FileNode& homeRoot, std::string_view homePath);
SystemDataReport build(const FileNode& homeRoot, std::string_view homePath,
                       const std::function<std::optional<int>()>& countSnapshots, std::string_view trashPath = {});

}  // namespace SystemDataScan
}  // namespace quarrow
