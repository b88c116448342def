// Real temporary folders for tests: files with real allocated sizes, links, deep and odd names.
// Removed on destruction, deep trees included.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace quarrow::testing {

class TempTree {
public:
    TempTree();
    // Inside `base` instead of the temporary folder ($TMPDIR, else /tmp).
    explicit TempTree(const std::string& base);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The folder's real path (no symbolic link among its ancestors).
    const std::string& path() const { return path_; }
    std::string at(const std::string& relative) const { return path_ + "/" + relative; }

    // Creates the folder and its missing parents.
    void mkdir(const std::string& relative) const;
    // Creates a file with `bytes` of real allocated space (fallocate), parents included.
    void file(const std::string& relative, std::int64_t bytes = 0) const;
    void symlink(const std::string& target, const std::string& relative) const;
    void hardlink(const std::string& existing, const std::string& relative) const;
    void chmod(const std::string& relative, mode_t mode) const;

    // Creates `levels` nested folders named `component` inside the folder `relative` (made when missing),
    // through descriptors, since their paths may be far longer than the system opens. `atLevel` runs in
    // every folder of the chain, open as `fd`, from `relative` itself (level 0) down to the innermost one
    // (level `levels`).
    void chain(const std::string& relative, int levels, const std::string& component,
               const std::function<void(int fd, int level)>& atLevel = {}) const;
    // Creates the file `name` in the open folder `dirFD` with `bytes` of allocated space; returns the
    // allocated bytes as the file system reports them.
    static std::int64_t fileAt(int dirFD, const std::string& name, std::int64_t bytes = 0);

    // Allocated bytes of an entry as the file system reports them (st_blocks × 512).
    static std::int64_t allocated(const std::string& path);

private:
    std::string path_;
};

// A folder in memory (/dev/shm) where one may be written, else the temporary folder: for trees of
// thousands of folders, which a disk that discards the blocks it frees removes slowly.
std::string inMemoryBase();

// Removes a tree of any depth through descriptors, never following links.
void removeTree(const std::string& path);

// Runs `body` in a child process that has dropped to an unprivileged user (when running as root) and
// returns its exit status; the body reports failures through its exit code.
int runUnprivileged(const std::function<int()>& body);

}  // namespace quarrow::testing
