// The user's home folder, as the platform reports it.
#pragma once

#include <string>
#include <string_view>

namespace quarrow::platform {

// $HOME when it is set and not empty, else the password database's entry for the real user; empty when
// neither is known. Trailing slashes are dropped; otherwise the result is returned as found: callers that
// rely on it must check it is usable.
std::string homeFolder();

// Whether `home` can stand for a home folder that things lie inside: absolute and not "/". An empty one
// would hold every absolute path, a relative one every relative path, and "/" the whole disk.
bool isUsableHomeFolder(std::string_view home) noexcept;

}  // namespace quarrow::platform
