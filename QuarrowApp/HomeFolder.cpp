#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quarrow {

std::string homeFolderPath()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace quarrow
