// The user's Trash: the folder ".Trash" in the home folder, created on demand and open to the user
// alone. Items move in and out with a rename that never replaces anything, so nothing is ever copied,
// overwritten or lost on the way.
#pragma once

#include <optional>
#include <string>

namespace quarrow::platform {

inline constexpr const char* kTrashFolderName = ".Trash";

// Moves the entry `name` of the open folder `parentFD` into the Trash of the open home folder `homeFD`
// (whose path is `homePath`), under its own name or, when that is taken, "name 2", "name 3"… (before the
// extension when there is one). Returns the item's new path. Throws SystemError when the Trash cannot be
// opened or the move fails, for example across file systems; the item then stays where it was.
std::optional<std::string> moveToTrash(int parentFD, const std::string& name, int homeFD,
                                       const std::string& homePath);

// Moves the item at `from` to `to`, failing rather than replacing whatever is at `to`. Returns 0 or the
// errno of the failure.
int moveBack(const std::string& from, const std::string& to);

}  // namespace quarrow::platform
