// Keeps the scanned tree in step with the disk after removals and restores, without a rescan, and finds
// nodes by path. Meant for the thread that owns the tree; a walk on another thread meanwhile sees each
// folder's children as they were before a change or after it, never half-way, because every change
// publishes a new child array (kept in the tree's main arena until the tree goes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileNode.h"

namespace quarrow::TreeSurgery {

// A node cut out of the tree, with its whole subtree and sizes, kept so that it can be put back. The
// node stays valid for as long as its tree lives.
struct Removed {
    std::string parentPath;  // the removed path without its last component
    FileNode* node = nullptr;

    std::string originalPath() const;
};

struct RemoveResult {
    std::vector<Removed> removed;
    std::int64_t bytes = 0;  // the sum of the cut nodes' sizes
};

// The nodes from `root` down to the node at `path` (compared exactly, not standardised), or nothing.
// With the scan path "/", the root adds no prefix: its children are "/" + name.
std::optional<std::vector<FileNode*>> chain(std::string_view path, FileNode* root, std::string_view scanPath);

// Cuts the nodes at `paths` out of their folders and lowers every folder above each by its size. The
// scan root itself, paths not in the tree and paths inside a node cut earlier in the same call are
// skipped.
RemoveResult remove(const std::vector<std::string>& paths, FileTree& tree, std::string_view scanPath);

// Appends each node at the end of its parent's children again and raises the folders above.
void reattach(const std::vector<Removed>& removed, FileTree& tree, std::string_view scanPath);

// Puts back the nodes whose original path is among `originalPaths` and whose place is still free;
// returns the bytes put back.
std::int64_t reattachRestored(const std::vector<Removed>& removed, const std::vector<std::string>& originalPaths,
                              FileTree& tree, std::string_view scanPath);

// Adds `delta` bytes to the node of the Trash folder of `homePath` (platform::trashFolder; never below 0) and
// to every node above it. For bytes that went into the Trash, the folders of its path that the tree lacks are
// added, empty, as the move made them on disk. Nothing happens when the Trash folder lies outside the tree.
void adjustTrash(std::int64_t delta, FileTree& tree, std::string_view scanPath, std::string_view homePath);
// The same for the Trash whose items are in the folder `trashFiles` (a disk's own Trash, say).
void adjustTrashFolder(std::int64_t delta, FileTree& tree, std::string_view scanPath, std::string_view trashFiles);

}  // namespace quarrow::TreeSurgery
