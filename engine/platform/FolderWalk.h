// Walking the folders below an open folder depth first, each opened by name relative to its parent's
// descriptor: a tree of any depth costs one open per folder, never a path longer than the system opens,
// and only a bounded number of descriptors.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Folders.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {

// Folders kept open on the way down. A tree may be deeper than the process may open files, so only the
// innermost levels keep their descriptors; a folder whose descriptor was closed is opened again from its
// child on the way back up, and must then be the very folder that was left.
inline constexpr std::size_t kWalkOpenLevels = 16;

// A subfolder waiting to be opened: its name in its parent and what the caller keeps with it.
template <class Data> struct WalkFolder {
    std::string name;
    Data data;
};

// The identity of an open folder; false when it cannot be read.
bool folderIdentity(int fd, dev_t& device, ino_t& inode) noexcept;

// Opens the folder `levels` levels above the open folder `fd` again, through "..", and returns it only
// when it is the folder `device`/`inode` (else an invalid descriptor): a folder on the way may have been
// moved since it was left. `path` is that folder's path, for the test hook.
UniqueFd reopenAncestor(int fd, std::size_t levels, dev_t device, ino_t inode, std::string_view path) noexcept;

// Called with the path of a folder whose descriptor was closed, right before it is opened again on the
// way back up; tests use it to move folders at that moment. nullptr calls nothing. Returns the previous.
using WalkReopenHook = void (*)(std::string_view folderPath);
WalkReopenHook setWalkReopenHookForTesting(WalkReopenHook hook) noexcept;

// Walks the subfolders `subfolders` of the open folder `topFD` (which stays the caller's) and everything
// below them, depth first, in the order the visitor lists them. `path` is the top folder's path (empty for
// "/"); while a folder is listed it holds that folder's path, and it is the top's again on return.
//
// The visitor is called, on this thread:
//   bool stopped()                        before each folder is opened; true ends the walk
//   void list(int fd, Data&, const std::string& path, std::vector<WalkFolder<Data>>& subfolders)
//                                         a folder opened as `fd`: list it and add its subfolders
//   void unopened(Data&)                  a subfolder that could not be opened (errno tells why)
//   void finished(Data&)                  a listed folder everything below which has been walked
//   void unlisted(Data&, bool lost)       a subfolder never opened, because the walk stopped (lost false)
//                                         or because the way back up to its parent was lost (lost true:
//                                         its parent was moved meanwhile, so it is passed over rather than
//                                         reached through another folder)
// Every subfolder gets exactly one of list (then finished), unopened or unlisted.
template <class Data, class Visitor>
void walkBelow(int topFD, std::string& path, std::vector<WalkFolder<Data>> subfolders, Visitor& visitor)
{
    struct Level {
        UniqueFd fd;  // invalid for the top (the caller's) and for a level closed to keep the bound
        Data data;
        std::vector<WalkFolder<Data>> subfolders;
        std::size_t next = 0;
        std::size_t pathLength = 0;  // of the folder above, restored when this level is left
        dev_t device = 0;
        ino_t inode = 0;
        bool identified = false;
    };
    std::vector<Level> levels;
    levels.push_back(Level{UniqueFd(), Data{}, std::move(subfolders), 0, path.size()});
    const auto descriptor = [&](std::size_t at) { return at == 0 ? topFD : levels[at].fd.get(); };

    // Leaves every level from the innermost up to (not including) `keep`, passing over what they still hold.
    const auto abandon = [&](std::size_t keep, bool lost) {
        while (levels.size() > keep) {
            Level& level = levels.back();
            for (std::size_t i = level.next; i < level.subfolders.size(); ++i)
                visitor.unlisted(level.subfolders[i].data, lost);
            if (levels.size() > 1) visitor.finished(level.data);
            path.resize(level.pathLength);
            levels.pop_back();
        }
    };

    while (!levels.empty()) {
        const std::size_t depth = levels.size() - 1;
        if (levels[depth].next < levels[depth].subfolders.size()) {
            if (visitor.stopped()) {
                abandon(0, false);
                break;
            }
            WalkFolder<Data>& sub = levels[depth].subfolders[levels[depth].next++];
            UniqueFd fd(openFolderAt(descriptor(depth), sub.name.c_str()));
            if (!fd.valid()) {
                visitor.unopened(sub.data);
                continue;
            }
            Level level{std::move(fd), std::move(sub.data), {}, 0, path.size()};
            path += '/';
            path += sub.name;
            visitor.list(level.fd.get(), level.data, path, level.subfolders);
            levels.push_back(std::move(level));
            if (levels.size() > kWalkOpenLevels + 1) {
                Level& outer = levels[levels.size() - 1 - kWalkOpenLevels];
                // Only a folder with subfolders left is ever opened again, and needs its identity. One closed on
                // an earlier way down, and opened again since only below it, keeps the identity it had.
                if (outer.fd.valid()) {
                    if (outer.next < outer.subfolders.size())
                        outer.identified = folderIdentity(outer.fd.get(), outer.device, outer.inode);
                    outer.fd.reset();
                }
            }
            continue;
        }
        if (depth == 0) break;
        visitor.finished(levels[depth].data);
        if (depth == 1 || levels[depth - 1].fd.valid()) {
            path.resize(levels[depth].pathLength);
            levels.pop_back();
            continue;
        }
        // The folder above is closed, and so is every one above it but the top (only the innermost
        // levels are open). Those with nothing left to open are finished without being opened again; the
        // first that still has subfolders is opened again from here, and must be the folder that was left.
        UniqueFd climber = std::move(levels[depth].fd);
        path.resize(levels[depth].pathLength);
        levels.pop_back();
        while (levels.size() > 1 && levels.back().next == levels.back().subfolders.size()) {
            visitor.finished(levels.back().data);
            path.resize(levels.back().pathLength);
            levels.pop_back();
        }
        if (levels.size() == 1) continue;
        Level& target = levels.back();
        const std::size_t climb = depth - (levels.size() - 1);
        UniqueFd up = target.identified ? reopenAncestor(climber.get(), climb, target.device, target.inode, path)
                                        : UniqueFd();
        if (!up.valid()) {
            // Every level from the lost one up to the top could be reached only through the lost one: all of
            // them are passed over. The top, the caller's, goes on.
            abandon(1, true);
            continue;
        }
        target.fd = std::move(up);
    }
    if (!levels.empty()) path.resize(levels.front().pathLength);
}

}  // namespace quarrow::platform
