// The user's home folder, as the rest of the application must see it.
#pragma once

#include <string>

namespace quarrow {

// $HOME when set and not empty, else the password database's entry, without a trailing slash; empty when
// neither exists.
std::string homeFolderPath();

}  // namespace quarrow
