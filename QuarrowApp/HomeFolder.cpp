#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quarrow {

namespace {

// Paths built from the home folder append "/" and a name, so it must not end in a slash of its own.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string homeFolderPath()
{
    if (const char* home = std::getenv("HOME"); home && *home) return withoutTrailingSlash(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return withoutTrailingSlash(entry->pw_dir);
    return {};
}

}  // namespace quarrow
