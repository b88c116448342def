/*
 * Builds real folder trees for tests and takes them down again. A constructor makes a fresh folder
 * and keeps its resolved path in path_, which the member functions put in front of the relative
 * names they are given; chain and fileAt go on from open descriptors instead. Failures while
 * building throw, whereas removal ignores them, since it runs in the destructor. The free
 * functions at the end need no TempTree: they choose a base folder, remove a tree or run a body in
 * a child process.
 */
#include "TempTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace quarrow::testing {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Takes over dirFD, which closedir closes along with the stream. Each entry is first tried as a
// file; unlinkat without AT_REMOVEDIR refuses a folder, which is then made accessible, emptied by
// recursion and removed. Opening each child from its parent's descriptor keeps path length out of
// it.
void removeContents(int dirFD)
{
    DIR* dir = ::fdopendir(dirFD);
    if (!dir) {
        ::close(dirFD);
        return;
    }
    // Names are gathered before anything is deleted, because deleting during the readdir loop can
    // make it miss entries.
    std::vector<std::string> names;
    while (const dirent* d = ::readdir(dir))
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    for (const std::string& name : names) {
        if (::unlinkat(dirFD, name.c_str(), 0) == 0) continue;
        ::fchmodat(dirFD, name.c_str(), 0700, 0);
        const int child = ::openat(dirFD, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (child >= 0) removeContents(child);
        ::unlinkat(dirFD, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

}  // namespace

TempTree::TempTree() : TempTree(std::string()) {}

TempTree::TempTree(const std::string& under)
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = (!under.empty() ? under : std::string(base && *base ? base : "/tmp")) + "/quarrow-test-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
    if (!::mkdtemp(tmpl.data())) fail("mkdtemp");
    char* real = ::realpath(tmpl.c_str(), nullptr);
    path_ = real ? real : tmpl;
    std::free(real);
    // Traversable by the unprivileged user of runUnprivileged().
    ::chmod(path_.c_str(), 0755);
}

TempTree::~TempTree() { removeTree(path_); }

void TempTree::mkdir(const std::string& relative) const
{
    // For "a/b" the first pass makes path_/a and sets pos to 2, the second makes path_/a/b and
    // sets pos to 4, past the size of 3, which ends the loop.
    std::string p = path_;
    std::size_t pos = 0;
    while (pos <= relative.size()) {
        const std::size_t slash = relative.find('/', pos);
        const std::size_t end = slash == std::string::npos ? relative.size() : slash;
        p += "/" + relative.substr(pos, end - pos);
        if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) fail("mkdir " + p);
        pos = end + 1;
    }
}

void TempTree::file(const std::string& relative, std::int64_t bytes) const
{
    const std::size_t slash = relative.rfind('/');
    if (slash != std::string::npos) mkdir(relative.substr(0, slash));
    const std::string p = at(relative);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("create " + p);
    // Reserved blocks count as allocated, which a merely extended, sparse file would not show.
    // Zero is left out because posix_fallocate rejects an empty length.
    if (bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0) {
        ::close(fd);
        fail("fallocate " + p);
    }
    ::close(fd);
}

void TempTree::symlink(const std::string& target, const std::string& relative) const
{
    // The target is stored as given, not joined to path_, and may point nowhere. Missing parents
    // are not created here.
    if (::symlink(target.c_str(), at(relative).c_str()) != 0) fail("symlink " + relative);
}

void TempTree::hardlink(const std::string& existing, const std::string& relative) const
{
    const std::size_t slash = relative.rfind('/');
    if (slash != std::string::npos) mkdir(relative.substr(0, slash));
    if (::link(at(existing).c_str(), at(relative).c_str()) != 0) fail("link " + relative);
}

void TempTree::chmod(const std::string& relative, mode_t mode) const
{
    if (::chmod(at(relative).c_str(), mode) != 0) fail("chmod " + relative);
}

void TempTree::chain(const std::string& relative, int levels, const std::string& component,
                     const std::function<void(int fd, int level)>& atLevel) const
{
    mkdir(relative);
    int fd = ::open(at(relative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open " + relative);
    // With levels at 2, atLevel runs for 0, 1 and 2 but only two folders are made. The descriptor
    // is lent to atLevel and closed here afterwards. Since only equality ends the loop, levels
    // must not be negative.
    for (int level = 0;; ++level) {
        if (atLevel) atLevel(fd, level);
        if (level == levels) break;
        if (::mkdirat(fd, component.c_str(), 0755) != 0) fail("mkdir level " + std::to_string(level + 1));
        const int next = ::openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (next < 0) fail("open level " + std::to_string(level + 1));
        fd = next;
    }
    ::close(fd);
}

std::int64_t TempTree::fileAt(int dirFD, const std::string& name, std::int64_t bytes)
{
    const int fd = ::openat(dirFD, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("create " + name);
    struct stat st;
    if ((bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0) || ::fstat(fd, &st) != 0) {
        ::close(fd);
        fail("fallocate " + name);
    }
    ::close(fd);
    // st_blocks counts units of 512 bytes whatever the file system's block size: 5000 bytes in two
    // 4096-byte blocks give 16 units, so 8192.
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

std::int64_t TempTree::allocated(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) fail("lstat " + path);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

std::string inMemoryBase()
{
    struct statfs fs;
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::string();
}

void removeTree(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) removeContents(fd);
    ::rmdir(path.c_str());
}

int runUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // _exit keeps the child from running the parent's exit handlers.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(120);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A body killed by signal 11 yields 139. Only the low eight bits of an exit status arrive, so
    // a body returning 256 reads as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace quarrow::testing
