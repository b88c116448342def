#include "removal/FolderChain.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/HomeFolder.h"
#include "platform/Paths.h"

namespace quarrow {

namespace {

// The number of components of `home` when `path` is `home` or lies inside it, else 0.
std::size_t homeDepth(std::string_view path, std::string_view home)
{
    if (!platform::isUsableHomeFolder(home) || !platform::isFolderOrInside(path, home)) return 0;
    return platform::pathComponents(home).size();
}

constexpr int kLookupFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

// Why `name` in `parentFD` could not be opened as a folder, in the order the rule asks: cannot be
// inspected, a symbolic link, not a folder.
void FolderChain::stopAt(int parentFD, const std::string& name, int openError)
{
    struct stat st;
    if (::fstatat(parentFD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error_ = errno;
        refusal_ = cannotInspectMessage(error_);
    } else if (S_ISLNK(st.st_mode)) {
        refusal_ = kSymbolicLinkMessage;
    } else if (!S_ISDIR(st.st_mode)) {
        refusal_ = kNotFolderMessage;
    } else {
        refusal_ = cannotInspectMessage(openError);
    }
}

std::string cannotInspectMessage(int error) { return std::string(kCannotInspectPrefix) + std::strerror(error) + "."; }

FolderChain FolderChain::walk(std::string_view folderPath, std::string_view home)
{
    FolderChain chain;
    if (folderPath.empty() || folderPath.front() != '/') {
        chain.refusal_ = cannotInspectMessage(EINVAL);
        return chain;
    }
    const std::vector<std::string_view> parts = platform::pathComponents(folderPath);
    const std::size_t homeStep = homeDepth(folderPath, home);
    std::size_t first = 0;
    if (homeStep > 0) {
        if (!chain.reachHome(home)) return chain;
        first = homeStep;
    } else {
        chain.folder_.reset(::open("/", kLookupFlags));
        if (!chain.folder_.valid()) {
            chain.refusal_ = cannotInspectMessage(errno);
            return chain;
        }
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (parts[i] == "." || parts[i] == "..") {
            // Never reached with a standardised path; a ".." step would leave the checked folders.
            chain.refusal_ = kParentStepMessage;
            return chain;
        }
        const std::string name(parts[i]);
        platform::UniqueFd next(::openat(chain.folder_.get(), name.c_str(), kLookupFlags));
        if (!next.valid()) {
            chain.stopAt(chain.folder_.get(), name, errno);
            return chain;
        }
        chain.folder_ = std::move(next);
    }
    return chain;
}

bool FolderChain::reachHome(std::string_view home)
{
    // The folders above the home folder are the machine's, not the user's: on an image-based system
    // /home is a link to /var/home. They are resolved once, to the real folder that holds the home
    // folder; from the home folder itself down, every step must be a real folder.
    const std::string above = platform::deletingLastPathComponent(home);
    const std::string name(platform::lastPathComponent(home));
    char* real = ::realpath(above.c_str(), nullptr);
    int error = errno;
    platform::UniqueFd holder;
    if (real) {
        holder.reset(::open(real, kLookupFlags));
        error = errno;
        std::free(real);
    }
    if (!holder.valid()) {
        // A file where a folder above the home folder should be is refused as the rule refuses any
        // non-folder on the way, not as a location that could not be inspected.
        refusal_ = error == ENOTDIR ? kNotFolderMessage : cannotInspectMessage(error);
        if (error != ENOTDIR) error_ = error;
        return false;
    }
    folder_.reset(::openat(holder.get(), name.c_str(), kLookupFlags));
    if (!folder_.valid()) {
        stopAt(holder.get(), name, errno);
        return false;
    }
    home_.reset(::fcntl(folder_.get(), F_DUPFD_CLOEXEC, 0));
    return true;
}

}  // namespace quarrow
