// The entries of the flat lists of single files and folders found anywhere in a tree (the largest files, the
// name search): the depth-first walk that collects them and the order every such list is shown in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileNode.h"

namespace quarrow {

// One entry: a copy of what the walk read, with no reference into the tree. `path` holds the raw bytes of the
// scan path and the nodes' names, exactly as the tree holds them, and is the entry's identity.
struct FoundFile {
    std::string path;
    std::string name;
    std::int64_t size = 0; // at the time of the walk; for a folder the sum over its subtree
    bool isDirectory = false;

    const std::string& id() const noexcept { return path; }
    friend bool operator==(const FoundFile&, const FoundFile&) = default;
};

// Visits the tree below `root`, whose path is `rootPath`, in pre-order and lists every child for which
// `matches` holds (asked of files and folders alike, before `descend`); walks into a folder only when
// `descend` holds for it (asked once per folder). The root itself is never listed; with the root path "/" a
// child's path is "/" and its name. Reads names, sizes, folder flags and child lists only, takes no lock and
// may run on any thread, as long as the caller keeps the tree alive: each folder's children are read once, so
// a tree surgery meanwhile is seen either whole or not at all. Allocates the result, one path buffer and a
// stack as deep as the tree, nothing per node visited.
template <class Descend, class Matches>
std::vector<FoundFile> collectEntries(const FileNode& root, std::string_view rootPath, Descend&& descend,
                                      Matches&& matches)
{
    struct Folder {
        std::span<FileNode* const> children;
        std::size_t next;
        std::size_t pathLength; // of the folder's own path in `path`
    };

    std::vector<FoundFile> found;
    std::string path(rootPath == "/" ? std::string_view() : rootPath);
    path.reserve(path.size() + 1024);
    std::vector<Folder> stack;
    stack.reserve(64);
    stack.push_back({root.children(), 0, path.size()});

    // An explicit stack instead of recursion: a scan follows folders deeper than any thread's stack allows.
    while (!stack.empty()) {
        Folder& folder = stack.back();
        if (folder.next == folder.children.size()) {
            stack.pop_back();
            continue;
        }
        const FileNode& child = *folder.children[folder.next++];
        const bool listed = matches(child);
        const bool enter = child.isDirectory() && descend(child);
        // Most children are neither listed nor entered: their paths are never written out.
        if (!listed && !enter) continue;
        path.resize(folder.pathLength);
        path += '/';
        path += child.name();
        if (listed) found.push_back({path, std::string(child.name()), child.size(), child.isDirectory()});
        // `folder` may dangle after this push; it is not used again in this round.
        if (enter) stack.push_back({child.children(), 0, path.size()});
    }
    return found;
}

// The order of every found-file list: by size, largest first; equal sizes keep walk order. Then only the
// first `limit` entries are kept.
void sortFoundFiles(std::vector<FoundFile>& entries, std::size_t limit);

} // namespace quarrow
