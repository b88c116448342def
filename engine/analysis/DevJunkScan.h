// Finds developer junk in a scanned tree: large node_modules folders anywhere in it, and the caches of a
// fixed catalogue of tools under the home folder. Reads the tree only; touches nothing on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileNode.h"

namespace quarrow {

struct DevJunkItem {
    // What the user may do with a finding: remove it (ticked in advance or not), or only read about it.
    struct Action {
        enum class Kind { trashable, advisory };
        Kind kind = Kind::advisory;
        bool defaultSelected = false;  // meaningful for trashable only

        static constexpr Action trashable(bool defaultSelected) { return {Kind::trashable, defaultSelected}; }
        static constexpr Action advisory() { return {Kind::advisory, false}; }
        friend bool operator==(const Action&, const Action&) = default;
    };

    std::string id;  // always equal to path
    std::string title;
    std::string path;
    std::int64_t bytes = 0;
    std::string note;
    Action action;

    friend bool operator==(const DevJunkItem&, const DevJunkItem&) = default;
};

namespace DevJunkScan {

// node_modules folders larger than this are listed, and only folders larger than this are searched.
inline constexpr std::int64_t kNodeModulesMinimum = 50'000'000;
// Catalogue folders larger than this are listed.
inline constexpr std::int64_t kCatalogueMinimum = 10'000'000;

// Findings largest first; equal sizes keep node_modules findings (in walk order) before catalogue entries
// (in catalogue order). `scanPath` is the path `root` was scanned from; `homeRoot` is the home folder's node
// inside the same tree, or nullptr when the tree does not hold it; `homePath` has no trailing slash. Nothing in
// the user's Trash is listed: those bytes are the Trash's.
std::vector<DevJunkItem> find(const FileNode& root, std::string_view scanPath, const FileNode* homeRoot,
                              std::string_view homePath);

}  // namespace DevJunkScan
}  // namespace quarrow
