// The entries of the flat lists of single files and folders found anywhere in a tree (the largest files, the
// name search): the depth-first walk that collects them and the order every such list is shown in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// Visits the tree below `root`, whose path is `rootPath`, in pre-order and hands `take` every child for which
// `matches` holds (asked of files and folders alike, before `descend`), as a FoundFile, in walk order; walks into
// a folder only when `descend` holds for it (asked once per folder). The root itself is never listed; with the
// root path "/" a child's path is "/" and its name. Reads names, sizes, folder flags and child lists only, takes
// no lock and may run on any thread, as long as the caller keeps the tree alive: each folder's children are read
// once, so a tree surgery meanwhile is seen either whole or not at all. Allocates one path buffer and a stack as
// deep as the tree, and the entries it hands over, nothing per node visited.
template <class Descend, class Matches, class Take>
void walkEntries(const FileNode& root, std::string_view rootPath, Descend&& descend, Matches&& matches, Take&& take)
{
    struct Folder {
        std::span<FileNode* const> children;
        std::size_t next;
        std::size_t pathLength; // of the folder's own path in `path`
    };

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
        if (listed) take(FoundFile{path, std::string(child.name()), child.size(), child.isDirectory()});
        // `folder` may dangle after this push; it is not used again in this round.
        if (enter) stack.push_back({child.children(), 0, path.size()});
    }
}

// walkEntries(), the entries listed in walk order.
template <class Descend, class Matches>
std::vector<FoundFile> collectEntries(const FileNode& root, std::string_view rootPath, Descend&& descend,
                                      Matches&& matches)
{
    std::vector<FoundFile> found;
    walkEntries(root, rootPath, std::forward<Descend>(descend), std::forward<Matches>(matches),
                [&found](FoundFile&& entry) { found.push_back(std::move(entry)); });
    return found;
}

// The order of every found-file list: by size, largest first; equal sizes keep walk order. Then only the
// first `limit` entries are kept.
void sortFoundFiles(std::vector<FoundFile>& entries, std::size_t limit);

// The first `limit` entries of a found-file list, gathered while a walk meets them: of the entries handed to
// keep() in walk order, take() returns what sorting them all and keeping the first `limit` would. It never
// holds more than twice `limit` entries, whatever order the sizes come in: entries that can no longer be shown
// are let go as the walk goes on.
class LargestFoundFiles {
  public:
    explicit LargestFoundFiles(std::size_t limit);

    // Whether an entry of `size` met now could still be among the first `limit`: not once `limit` entries at
    // least as large were kept, since of equal sizes the one met first comes first. Cheap, so a walk can ask
    // it before it looks at a name.
    bool mayKeep(std::int64_t size) const noexcept;
    // An entry met now; one that mayKeep() refuses is let go.
    void keep(FoundFile entry);
    // The entries held now (at most twice `limit`).
    std::size_t held() const noexcept { return entries_.size(); }
    // The kept entries in the found-file order, at most `limit`.
    std::vector<FoundFile> take() &&;

  private:
    std::size_t limit_;
    std::vector<FoundFile> entries_;
    // The sizes of the `limit` largest entries kept so far, smallest on top.
    std::vector<std::int64_t> largest_;
};

} // namespace quarrow
