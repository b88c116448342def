// The user's home folder, as the platform reports it.
#pragma once

#include <string>

namespace quarrow::platform {

// $HOME when it is set and not empty, else the password database's entry for the real user; empty when
// neither is known. Trailing slashes are dropped; otherwise the result is returned as found: callers that
// rely on it must check it is usable.
std::string homeFolder();

}  // namespace quarrow::platform
