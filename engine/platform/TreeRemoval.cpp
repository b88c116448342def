#include "platform/TreeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/FolderListing.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {

namespace {

// Folders kept open on the way down. A tree may be deeper than the process may open files, so only the
// innermost levels keep their descriptors; a folder whose descriptor was closed is opened again from
// its child on the way back up, and must then be the very folder that was left.
constexpr std::size_t kOpenLevels = 16;

std::atomic<ReopenHook> g_reopenHook{nullptr};

// One folder being emptied: its descriptor (while it is one of the innermost levels), its identity, its
// listing, and how far the removal has got in it.
struct Level {
    UniqueFd fd;
    std::string name;  // in the folder above
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<FolderEntry> entries;
    std::size_t next = 0;
    bool incomplete = false;  // something inside stayed, and has been reported
};

class Remover {
public:
    Remover(int topParentFD, dev_t device) : topParentFD_(topParentFD), device_(device) {}

    // Empties and removes the folder `name` of `parentFD`. Returns 0 when it is gone, or the errno of
    // its own removal; `opened` tells whether the folder could be opened at all.
    int removeFolder(int parentFD, const std::string& name, const std::string& path, bool& opened)
    {
        opened = false;
        if (const int error = enter(parentFD, name, path)) return error;
        opened = true;
        int topError = 0;
        while (!stack_.empty()) {
            Level& level = stack_.back();
            if (level.next < level.entries.size()) {
                removeChild(stack_.size() - 1);
                continue;
            }
            const int error = leave();
            if (stack_.empty()) topError = error;
        }
        return topError;
    }

    std::vector<std::string> takeFailures() { return std::move(failures_); }

private:
    // Opens a folder as a new level. ELOOP or ENOTDIR: it is not a folder (any more); EXDEV: it is the
    // root of another mount.
    int enter(int parentFD, const std::string& name, std::string path)
    {
        UniqueFd fd(::openat(parentFD, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid()) return errno;
        struct statx sx;
        if (::statx(fd.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &sx) != 0) return errno;
        const bool mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                               (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        if (mountRoot || ::makedev(sx.stx_dev_major, sx.stx_dev_minor) != device_) return EXDEV;

        Level level{std::move(fd), name, std::move(path), device_, static_cast<ino_t>(sx.stx_ino), {}, 0, false};
        if (const int error = readFolderEntries(level.fd.get(), level.entries)) {
            // Whatever was listed still goes; the folder itself will stay.
            fail(level.path, error);
            level.incomplete = true;
        }
        stack_.push_back(std::move(level));
        // Every entry of the folders above has been listed already; their descriptors are needed again
        // only to remove what they hold, on the way back up.
        if (stack_.size() > kOpenLevels) stack_[stack_.size() - 1 - kOpenLevels].fd.reset();
        return 0;
    }

    // Opens the closed folder above the innermost level again, through that level's "..", and checks that
    // it is the folder that was left on the way down. False when it is not (a folder on the way was moved
    // meanwhile): nothing more may be removed through it.
    bool reopenParent()
    {
        const Level& level = stack_.back();
        Level& parent = stack_[stack_.size() - 2];
        if (const ReopenHook hook = g_reopenHook.load(std::memory_order_relaxed)) hook(parent.path);
        UniqueFd up(::openat(level.fd.get(), "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (!up.valid() || ::fstat(up.get(), &st) != 0 || st.st_dev != parent.device || st.st_ino != parent.inode)
            return false;
        parent.fd = std::move(up);
        return true;
    }

    void removeChild(std::size_t at)
    {
        const FolderEntry entry = std::move(stack_[at].entries[stack_[at].next]);
        ++stack_[at].next;
        const int dirFD = stack_[at].fd.get();

        bool isFolder = entry.type == DT_DIR;
        if (entry.type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirFD, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) failChild(at, entry.name, errno);
                return;
            }
            isFolder = S_ISDIR(st.st_mode);
        }
        if (!isFolder) {
            if (::unlinkat(dirFD, entry.name.c_str(), 0) == 0 || errno == ENOENT) return;
            if (errno != EISDIR) {
                failChild(at, entry.name, errno);
                return;
            }
            // Replaced by a folder since the listing: remove it as one.
        }
        const int error = enter(dirFD, entry.name, stack_[at].path + "/" + entry.name);
        if (error == 0 || error == ENOENT) return;
        if (error == ELOOP || error == ENOTDIR) {
            // No longer a folder (a link may have been swapped in): remove the entry itself, never what
            // it points to.
            if (::unlinkat(dirFD, entry.name.c_str(), 0) == 0 || errno == ENOENT) return;
            failChild(at, entry.name, errno);
            return;
        }
        failChild(at, entry.name, error);
    }

    // Closes the innermost level and removes its folder. Returns the errno of that removal, or 0.
    int leave()
    {
        if (stack_.size() > 1 && !stack_[stack_.size() - 2].fd.valid() && !reopenParent()) return abandon();
        Level level = std::move(stack_.back());
        stack_.pop_back();
        level.fd.reset();
        const int parentFD = stack_.empty() ? topParentFD_ : stack_.back().fd.get();
        if (::unlinkat(parentFD, level.name.c_str(), AT_REMOVEDIR) == 0) return 0;
        const int error = errno;
        if (!stack_.empty()) {
            if (error == ENOENT) return 0;
            // A folder that stayed because of its contents has been reported through them.
            if (!level.incomplete) fail(level.path, error);
            stack_.back().incomplete = true;
        }
        return error;
    }

    // The folder above the innermost level is no longer the one the removal came down through: the
    // removal stops there, and every folder from that one up stays.
    int abandon()
    {
        fail(stack_[stack_.size() - 2].path, ESTALE);
        stack_.clear();
        return ESTALE;
    }

    void failChild(std::size_t at, const std::string& name, int error)
    {
        fail(stack_[at].path + "/" + name, error);
        stack_[at].incomplete = true;
    }

    void fail(const std::string& path, int error) { failures_.push_back(path + ": " + std::strerror(error)); }

    int topParentFD_;
    dev_t device_;
    std::vector<Level> stack_;
    std::vector<std::string> failures_;
};

}  // namespace

RemovalOutcome removeEntry(int parentFD, const std::string& name, const std::string& path)
{
    RemovalOutcome outcome;
    struct statx parent;
    if (::statx(parentFD, "", AT_EMPTY_PATH, STATX_TYPE, &parent) != 0) {
        outcome.error = errno;
        return outcome;
    }
    struct stat st;
    if (::fstatat(parentFD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        outcome.error = errno;
        return outcome;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(parentFD, name.c_str(), 0) == 0) return outcome;
        if (errno != EISDIR) {
            outcome.error = errno;
            return outcome;
        }
    }
    Remover remover(parentFD, ::makedev(parent.stx_dev_major, parent.stx_dev_minor));
    bool opened = false;
    outcome.error = remover.removeFolder(parentFD, name, path, opened);
    if (!opened && (outcome.error == ELOOP || outcome.error == ENOTDIR)) {
        // Swapped for a link or a file after the check above: the entry goes as itself. Once the folder
        // has been emptied, whatever stands at its name is no longer what was chosen, and stays.
        outcome.error = ::unlinkat(parentFD, name.c_str(), 0) == 0 ? 0 : errno;
    }
    outcome.entryFailures = remover.takeFailures();
    return outcome;
}

ReopenHook setReopenHookForTesting(ReopenHook hook) noexcept { return g_reopenHook.exchange(hook); }

}  // namespace quarrow::platform
