/*
 * Opens folders by path or relative to a parent's descriptor, with one set of flags so both refuse
 * the same things.
 */
#include "platform/Folders.h"

#include <fcntl.h>

namespace quarrow::platform {

int folderOpenFlags() noexcept { return O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC; }

int openFolderAt(int parentFD, const char* name) noexcept
{
    return ::openat(parentFD, name, folderOpenFlags());
}

int openFolder(const std::string& path) noexcept
{
    return ::open(path.empty() ? "/" : path.c_str(), folderOpenFlags());
}

}  // namespace quarrow::platform
