#include "platform/FolderWalk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits.h>

#include <algorithm>
#include <atomic>

namespace quarrow::platform {

namespace {

std::atomic<WalkReopenHook> g_reopenHook{nullptr};

}  // namespace

bool folderIdentity(int fd, dev_t& device, ino_t& inode) noexcept
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

UniqueFd reopenAncestor(int fd, std::size_t levels, dev_t device, ino_t inode, std::string_view path) noexcept
{
    if (const WalkReopenHook hook = g_reopenHook.load(std::memory_order_relaxed)) hook(path);
    // Descriptors that only open what lies below: the folders have been listed already. Each step climbs
    // as many levels as one path of ".." components may hold.
    constexpr std::size_t kStep = (PATH_MAX - 1) / 3;
    UniqueFd up;
    std::string climb;
    for (std::size_t left = levels; left > 0;) {
        const std::size_t n = std::min(left, kStep);
        climb.clear();
        for (std::size_t i = 0; i < n; ++i) climb += i == 0 ? ".." : "/..";
        UniqueFd next(::openat(up.valid() ? up.get() : fd, climb.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next.valid()) return UniqueFd();
        up = std::move(next);
        left -= n;
    }
    dev_t d = 0;
    ino_t i = 0;
    if (!up.valid() || !folderIdentity(up.get(), d, i) || d != device || i != inode) return UniqueFd();
    return up;
}

WalkReopenHook setWalkReopenHookForTesting(WalkReopenHook hook) noexcept { return g_reopenHook.exchange(hook); }

}  // namespace quarrow::platform
