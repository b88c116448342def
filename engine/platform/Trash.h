// The user's Trash: the desktop's own home Trash, or for an item on another disk inside the home folder that
// disk's own Trash, so that the file manager lists, restores and empties what Quarrow moves there. Items go
// to "files/", each with a "NAME.trashinfo" in "info/" beside it that records where it came from. Every folder
// on the way is reached through descriptors without following a link, and items move in and out with a
// rename that never replaces anything: nothing is copied, overwritten or lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EngineError.h"
#include "platform/FileIdentity.h"

namespace quarrow::platform {

inline constexpr const char* kTrashLinkMessage =
    "Your Trash folder passes through a symbolic link, so nothing was moved.";
inline constexpr const char* kNotInTrashMessage = "This item isn’t in your Trash any more.";
inline constexpr const char* kAlreadyInTrashMessage = "This item is already in your Trash.";
inline constexpr const char* kTrashPartMessage = "This is part of your Trash — empty the Trash to reclaim its space.";
inline constexpr const char* kHoldsTrashMessage = "This folder holds your Trash, so it can’t go into the Trash.";
inline constexpr const char* kNoTrashMessage =
    "This item’s disk has no Trash that Quarrow can use, so nothing was moved.";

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

// Where a Trash keeps its items and their records.
struct TrashPlace {
    std::string folder; // the Trash itself, which holds "files" and "info"
    std::string files;  // folder + "/files"
    std::string info;   // folder + "/info"
    // For the Trash of a file system other than the home Trash's: the folder where that file system begins
    // (the home folder or a folder inside it). Empty for the home Trash.
    std::string top;
};

// The Trash that `path` belongs to: the home Trash when `path` is its folder, its files or info folder or
// lies inside one of them, or the Trash of a file system mounted at or inside `home` ("<top>/.Trash-<uid>" or
// "<top>/.Trash/<uid>", <uid> being this user's number) on the same terms. Only the string is looked at, so a
// folder of that name anywhere inside the home folder counts; nothing for any other path.
std::optional<TrashPlace> trashHolding(std::string_view path, std::string_view home);

// Whether the standardised `path` is an item of one of those Trash folders or lies inside one: an entry of its
// files or info folder, or anything below. The folders themselves are not items.
bool isTrashItem(std::string_view path, std::string_view home);

// The files folders of every Trash that may hold this user's items within the home folder: the home Trash's,
// then, for each file system mounted at or inside `home` (from the mount table, read now), the two places its
// Trash may have. Paths are written under `home` as given, even when it lies below a symbolic link.
std::vector<std::string> userTrashFolders(std::string_view home);

// Moves the entry `name` of the open folder `parentFD` into the Trash that serves it, creating the Trash's
// folders (mode 0700) when they are missing. That is the home Trash of `homePath` (open as `homeFD`) when
// the item lies on the home Trash's file system; otherwise the Trash of the item's own file system, which
// must begin at or below the home folder: "<top>/.Trash/<uid>" when "<top>/.Trash" is a real folder with
// the sticky bit, else "<top>/.Trash-<uid>". `originalPath` is the item's absolute, standardised path below
// `homePath`, recorded in its info file. The item keeps its name or, when that is taken, becomes "name 2",
// "name 3"… (before the extension when there is one). Returns the item's new path in the Trash. Throws
// TrashRefusal when a link lies on the way to the Trash, the item is part of the Trash or holds it, or no
// Trash can be used on the item's file system; SystemError when a folder cannot be made or the move fails;
// the item then stays where it was and no info file is left behind.
std::optional<std::string> moveToTrash(int parentFD, const std::string& name, const std::string& originalPath,
                                       int homeFD, const std::string& homePath);

// Moves the Trash's item at `trashPath` (a path that moveToTrash returned) back as `name` into the open
// folder `parentFD`, never over anything that is there now, then removes the item's info file. Only the
// item that was moved there goes back: its info file must still name `originalPath` (standardised), and,
// when `identity` is given, the entry must still be that file. The Trash is reached from `homeFD` (the open
// folder `homePath`) without following a link. Throws TrashRefusal or SystemError when the item cannot go
// back; the item and its info file then stay in the Trash.
void moveBackFromTrash(const std::string& trashPath, int homeFD, const std::string& homePath, int parentFD,
                       const std::string& name, const std::string& originalPath,
                       const std::optional<FileIdentity>& identity);

// After the entry `path` (in the open folder `parentFD`) was removed for good: when that folder is the files
// folder of a Trash (trashHolding), removes the entry's info file too, so that the desktop lists no item that
// is gone. Does nothing for any other folder, or when the Trash cannot be reached without following a link.
void forgetTrashInfo(int parentFD, const std::string& path, int homeFD, const std::string& homePath);

// The rename that never replaces anything, as the Trash's moves use it: returns 0 or the errno. Where a
// file system refuses the no-replace flag (EINVAL, as NFS, CIFS and FUSE servers without rename2 do), the
// moves check that the target is free and rename plainly. Tests replace it to stand for such a file
// system; passing nullptr restores the system's. Returns the previous one.
using NoReplaceRenameFunction = int (*)(int fromFD, const char* from, int toFD, const char* to);
NoReplaceRenameFunction setNoReplaceRenameForTesting(NoReplaceRenameFunction fn) noexcept;

} // namespace quarrow::platform
