// The user's Trash: the desktop's own home Trash, so that the file manager lists, restores and empties what
// Quarrow moves there. Items go to "files/", each with a "NAME.trashinfo" in "info/" beside it that records
// where it came from. Every folder on the way is reached through descriptors without following a link, and
// items move in and out with a rename that never replaces anything: nothing is copied, overwritten or lost.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "EngineError.h"

namespace quarrow::platform {

inline constexpr const char* kTrashLinkMessage =
    "Your Trash folder passes through a symbolic link, so nothing was moved.";
inline constexpr const char* kNotInTrashMessage = "This item isn’t in your Trash any more.";
inline constexpr const char* kAlreadyInTrashMessage = "This item is already in your Trash.";

// The Trash could not be used as it stands (a link on its way, an item that is not in it); what() is the
// sentence for the user.
class TrashRefusal : public EngineError {
public:
    explicit TrashRefusal(const std::string& message) : EngineError(message) {}
};

// The folder that holds the items of the Trash of `home`: "$XDG_DATA_HOME/Trash/files" when XDG_DATA_HOME is
// an absolute path, else "<home>/.local/share/Trash/files"; repeated slashes, "." and ".." steps and a
// trailing slash taken out. Its info folder is "info" beside it.
std::string trashFolder(std::string_view home);

// The Trash folder's path below `home` ("" when it does not lie inside the home folder).
std::string trashFolderInside(std::string_view home);

// Moves the entry `name` of the open folder `parentFD` into the Trash of `homePath` (open as `homeFD`),
// creating the Trash's folders (mode 0700) when they are missing. `originalPath` is the item's absolute path,
// recorded in its info file. The item keeps its name or, when that is taken, becomes "name 2", "name 3"…
// (before the extension when there is one). Returns the item's new path in the Trash. Throws TrashRefusal
// when a link lies on the way to the Trash or the item is one of the Trash's own entries, SystemError when a
// folder cannot be made or the move fails (for
// example across file systems); the item then stays where it was and no info file is left behind.
std::optional<std::string> moveToTrash(int parentFD, const std::string& name, const std::string& originalPath,
                                       int homeFD, const std::string& homePath);

// Moves the Trash's item at `trashPath` (a path that moveToTrash returned) back as `name` into the open
// folder `parentFD`, never over anything that is there now, then removes the item's info file. The Trash is
// reached from `homeFD` (the open folder `homePath`) without following a link. Throws TrashRefusal or
// SystemError when the item cannot go back; the item and its info file then stay in the Trash.
void moveBackFromTrash(const std::string& trashPath, int homeFD, const std::string& homePath, int parentFD,
                       const std::string& name);

// After the entry `name` of the open folder `parentFD` was removed for good: when that folder is the Trash's
// files folder, removes the entry's info file too, so that the desktop lists no item that is gone. Does nothing
// for any other folder, or when the Trash cannot be reached without following a link.
void forgetTrashInfo(int parentFD, const std::string& name, int homeFD, const std::string& homePath);

} // namespace quarrow::platform
