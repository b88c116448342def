// The engine's single gate to destructive work: the removal safety rule, moves to the user's Trash and
// back, and removal for good. Nothing here keeps state; every operation may be called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EngineError.h"
#include "platform/FileIdentity.h"
#include "platform/Trash.h"

namespace quarrow::TrashService {

struct Verdict {
    enum class Kind { refused, allowed };
    Kind kind = Kind::refused;
    std::string message;  // for `refused`: the sentence shown to the user

    static Verdict refused(std::string message) { return {Kind::refused, std::move(message)}; }
    static Verdict allowed() { return {Kind::allowed, {}}; }
    bool isAllowed() const noexcept { return kind == Kind::allowed; }
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// One item moved to the Trash: where it was, and where it is now (a path inside the Trash).
struct TrashedItem {
    TrashedItem() = default;
    TrashedItem(std::string originalPath, std::string trashURL,
                std::optional<platform::FileIdentity> identity = std::nullopt)
        : originalPath(std::move(originalPath)), trashURL(std::move(trashURL)), identity(identity)
    {
    }

    std::string originalPath;
    std::string trashURL;
    // The file that was moved, read from it at the move: the way back takes only that file, not whatever
    // holds its name in the Trash by then. Absent for an item described only by its two places.
    std::optional<platform::FileIdentity> identity;

    // The same item in the same place, whether or not its identity was recorded.
    friend bool operator==(const TrashedItem& a, const TrashedItem& b)
    {
        return a.originalPath == b.originalPath && a.trashURL == b.trashURL;
    }
};

struct RestoreResult {
    std::vector<std::string> restoredPaths;  // in input order
    std::vector<TrashedItem> failedItems;    // unchanged, in input order
    std::vector<std::string> failures;       // "<originalPath>: <system message>", in input order
};

// The safety rule refused a path; what() is the rule's sentence.
class TrashError : public EngineError {
public:
    explicit TrashError(const std::string& message) : EngineError(message) {}
    static TrashError refused(const std::string& message) { return TrashError(message); }
};

// Folders directly inside the home folder's Library whose trees are never removed, apart from the
// cleanable root that lies inside "Application Support". Built once, then only read.
const std::set<std::string, std::less<>>& protectedLibraryDirs();

// Paths relative to the home folder's Library that may go whole or in part, tried in this order (before
// the protected folders, so that the device backups stay removable).
inline constexpr std::array<std::string_view, 4> cleanableLibraryRoots = {
    "Caches", "Logs", "Developer", "Application Support/MobileSync/Backup"};

// Whether `path` may be removed, judged on its standardised form against `home` (taken as given). Only
// the string is looked at: a home folder that is empty, relative or "/" refuses everything. A Trash's own
// folders and its records (the home Trash's, or a disk's inside the home folder) are refused too, so that the
// desktop's Trash stays whole.
Verdict verdict(std::string_view forTrashing, std::string_view home);

// Whether `path` lies in one of the user's Trash folders (the home Trash, or the Trash of a disk mounted inside
// the home folder: platform::isTrashItem): it is an entry of that Trash's files or info folder, or lies inside
// one. Moving such an item to the Trash can only fail; removing it for good frees its space (and takes its info
// file with it). The path is standardised as for verdict(); nothing on disk is looked at.
bool isInTrash(std::string_view path, std::string_view home);

// Moves the item at `path` to the user's Trash and returns its new location, or nothing when the
// platform does not report one. Acts on exactly the standardised path that the rule judged, reached
// through descriptors from "/" without following any link. Throws TrashError when the rule or that walk
// refuses or a link lies on the way to the Trash, SystemError when the move fails or the path holds a NUL;
// nothing is touched then.
std::optional<std::string> trash(std::string_view path);
// The same move, giving the item as the way back needs it: the path that was judged, the new location and
// the identity of the file that was moved. Nothing when the platform reports no location.
std::optional<TrashedItem> trashReporting(std::string_view path);

// Removes the item at `path` for good, a folder with everything inside it, under the same rule and walk
// as trash(). Throws TrashError, or SystemError when something stayed (for a folder removed in part,
// each entry that stayed is listed in the error).
void deleteForever(std::string_view path);

// Moves each item back to its original path, never over anything that is there now, under the same rule
// and walk as trash(): a link on the way to the original folder or to the Trash fails that item, which then
// stays in the Trash, and so does an item whose entry in the Trash no longer is the file that was moved or
// whose info file no longer names its original path. A failure text is "<originalPath>: <message>", with the
// system's message when the original folder cannot be reached. Never throws.
RestoreResult restoreReporting(const std::vector<TrashedItem>& items);
// The number of items moved back.
std::int64_t restore(const std::vector<TrashedItem>& items);

struct TrashContentsResult {
    std::vector<TrashedItem> trashed;
    std::int64_t failed = 0;
};
// Moves every entry of the folder at `folderPath` to the Trash, each under the rule.
TrashContentsResult trashContents(std::string_view of);

// The move into the Trash that trash() performs; tests replace it to stand for a platform that does not
// report where the item went. Passing nullptr restores the platform's. Returns the previous one.
using TrashMoveFunction = std::optional<std::string> (*)(int parentFD, const std::string& name,
                                                         const std::string& originalPath, int homeFD,
                                                         const std::string& homePath);
TrashMoveFunction setTrashMoveForTesting(TrashMoveFunction fn) noexcept;

}  // namespace quarrow::TrashService
