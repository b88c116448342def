#include "platform/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace quarrow::platform {

namespace {

// "/Users/ann/" and "/Users/ann" name one folder; the safety rule compares paths exactly, so the home
// folder is given without trailing slashes ("/" stays "/").
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string fromPasswordDatabase()
{
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? found->pw_dir : std::string();
}

}  // namespace

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return withoutTrailingSlashes(home && *home ? std::string(home) : fromPasswordDatabase());
}

bool isUsableHomeFolder(std::string_view home) noexcept
{
    return !home.empty() && home.front() == '/' && home != "/";
}

}  // namespace quarrow::platform
