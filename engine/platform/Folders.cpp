#include "platform/Folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quarrow::platform {

int folderOpenFlags() noexcept { return O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC; }

int openFolderAt(int parentFD, const char* name) noexcept
{
    return ::openat(parentFD, name, folderOpenFlags());
}

namespace {

// Opens `path` the way open() would, one component at a time: the ancestors are followed when they are
// symbolic links, as open() follows them (the caller's path may run through one, such as /lib on a
// merged-/usr system), and only the last component is never followed.
int openByComponents(std::string_view path) noexcept
{
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const bool absolute = path.front() == '/';
    int fd = ::open(absolute ? "/" : ".", folderOpenFlags());
    if (fd < 0) return -1;
    std::string component;
    std::size_t pos = absolute ? 1 : 0;
    while (pos < path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const bool last = path.find_first_not_of('/', end) == std::string_view::npos;
        if (end > pos) {
            component.assign(path.substr(pos, end - pos));
            const int flags = last ? folderOpenFlags() : folderOpenFlags() & ~O_NOFOLLOW;
            const int next = ::openat(fd, component.c_str(), flags);
            const int saved = errno;
            ::close(fd);
            if (next < 0) {
                errno = saved;
                return -1;
            }
            fd = next;
        }
        pos = end + 1;
    }
    return fd;
}

}  // namespace

int openFolder(const std::string& path) noexcept
{
    const int fd = ::open(path.empty() ? "/" : path.c_str(), folderOpenFlags());
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    return openByComponents(path);
}

}  // namespace quarrow::platform
