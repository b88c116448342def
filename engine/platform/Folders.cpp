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

int openByComponents(std::string_view path) noexcept
{
    if (path.empty() || path.front() != '/') {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = ::open("/", folderOpenFlags());
    if (fd < 0) return -1;
    std::string component;
    std::size_t pos = 1;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > pos) {
            component.assign(path.substr(pos, end - pos));
            const int next = openFolderAt(fd, component.c_str());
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
