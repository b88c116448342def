#include "removal/TrashService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "removal/FolderChain.h"
#include "SystemError.h"
#include "platform/FolderListing.h"
#include "platform/HomeFolder.h"
#include "platform/Paths.h"
#include "platform/Trash.h"
#include "platform/TreeRemoval.h"
#include "platform/UniqueFd.h"

namespace quarrow::TrashService {

namespace {

constexpr const char* kHomeFolderMessage = "That's your entire user folder.";
constexpr const char* kLibraryMessage =
    "Your Library folder keeps your Mac working — Quarrow never touches it whole.";
constexpr const char* kProtectedMessage = "This folder holds settings and account data your apps depend on.";
constexpr const char* kTopLevelLibraryMessage = "Top-level Library folders stay — clean inside them instead.";

std::atomic<TrashMoveFunction> g_trashMove{&platform::moveToTrash};

// A Trash's folder, its files and info folders (the home Trash's, or a volume's inside the home folder) and the
// records in its info folder: removing one would leave the desktop listing items that are gone, or hide items
// that it could then never empty. The items in the Trash may go, and take their records with them.
bool isTrashPart(std::string_view path, std::string_view home)
{
    const std::optional<platform::TrashPlace> place = platform::trashHolding(path, home);
    return place && (path == place->folder || path == place->files || path == place->info ||
                     platform::deletingLastPathComponent(path) == place->info);
}

// The rule on a path that is already standardised.
Verdict judgeStandardized(std::string_view path, std::string_view home)
{
    // Without a usable home folder nothing lies inside it: an empty one would otherwise admit every
    // absolute path, a relative one every relative path.
    if (!platform::isUsableHomeFolder(home)) return Verdict::refused(kOutsideHomeMessage);
    const std::optional<std::string_view> below = platform::pathBelow(path, home);
    if (!below) return Verdict::refused(kOutsideHomeMessage);

    const std::vector<std::string_view> parts = platform::pathComponents(*below);
    if (parts.empty()) return Verdict::refused(kHomeFolderMessage);
    if (isTrashPart(path, home)) return Verdict::refused(platform::kTrashPartMessage);
    if (parts[0] != "Library") return Verdict::allowed();
    if (parts.size() == 1) return Verdict::refused(kLibraryMessage);
    for (std::string_view root : cleanableLibraryRoots) {
        const std::vector<std::string_view> rootParts = platform::pathComponents(root);
        if (rootParts.size() < parts.size() && std::equal(rootParts.begin(), rootParts.end(), parts.begin() + 1))
            return Verdict::allowed();
    }
    if (protectedLibraryDirs().contains(parts[1])) return Verdict::refused(kProtectedMessage);
    if (parts.size() == 2) return Verdict::refused(kTopLevelLibraryMessage);
    return Verdict::allowed();
}

// Where an item that the rule allows is, reached through descriptors.
struct Location {
    std::string home;
    std::string path;  // the standardised path that was judged
    std::string name;
    FolderChain parent;
};

// On the way back (`restoring`), an original folder that is gone is reported with the system's message.
Location locate(std::string_view path, bool restoring = false)
{
    // The system reads a path only up to its first NUL, so the rule would judge one path and the walk
    // and the move would act on another (".../Library\0x/Preferences" is judged outside Library).
    if (path.find('\0') != std::string_view::npos) throw SystemError(EINVAL);
    const std::string home = platform::homeFolder();
    std::string standardized = platform::standardizedPath(path, home);
    if (const Verdict v = judgeStandardized(standardized, home); !v.isAllowed()) throw TrashError::refused(v.message);
    FolderChain parent = FolderChain::walk(platform::deletingLastPathComponent(standardized), home);
    if (!parent.ok() && restoring && parent.missingError() != 0) throw SystemError(parent.missingError());
    if (!parent.ok()) throw TrashError::refused(parent.refusal());
    std::string name(platform::lastPathComponent(standardized));
    return {home, std::move(standardized), std::move(name), std::move(parent)};
}

}  // namespace

const std::set<std::string, std::less<>>& protectedLibraryDirs()
{
    static const std::set<std::string, std::less<>> names = {
        "Keychains", "Preferences", "Mail", "Messages", "Mobile Documents", "CloudStorage", "Containers",
        "Group Containers", "Application Support", "Accounts", "Autosave Information", "Biome",
        "Daemon Containers",
    };
    return names;
}

Verdict verdict(std::string_view forTrashing, std::string_view home)
{
    return judgeStandardized(platform::standardizedPath(forTrashing, platform::homeFolder()), home);
}

bool isInTrash(std::string_view path, std::string_view home)
{
    return platform::isTrashItem(platform::standardizedPath(path, platform::homeFolder()), home);
}

std::optional<std::string> trash(std::string_view path)
{
    std::optional<TrashedItem> item = trashReporting(path);
    if (!item) return std::nullopt;
    return std::move(item->trashURL);
}

std::optional<TrashedItem> trashReporting(std::string_view path)
{
    const Location item = locate(path);
    // The file itself, taken from it just before it moves: renaming keeps it, and no other file has it.
    const platform::UniqueFd moving(::openat(item.parent.fd(), item.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!moving.valid() || ::fstat(moving.get(), &st) != 0) throw SystemError(errno);
    std::optional<std::string> location;
    try {
        location = g_trashMove.load(std::memory_order_relaxed)(item.parent.fd(), item.name, item.path,
                                                               item.parent.homeFd(), item.home);
    } catch (const platform::TrashRefusal& refusal) {
        throw TrashError::refused(refusal.what());
    }
    if (!location) return std::nullopt;
    return TrashedItem{
        item.path, std::move(*location),
        platform::identityOf(st)};
}

void deleteForever(std::string_view path)
{
    const Location item = locate(path);
    platform::RemovalOutcome outcome = platform::removeEntry(item.parent.fd(), item.name, item.path);
    if (outcome.error != 0 || !outcome.entryFailures.empty())
        throw SystemError(outcome.error != 0 ? outcome.error : ENOTEMPTY, std::move(outcome.entryFailures));
    // An item of the Trash removed for good takes its record with it.
    platform::forgetTrashInfo(item.parent.fd(), item.path, item.parent.homeFd(), item.home);
}

RestoreResult restoreReporting(const std::vector<TrashedItem>& items)
{
    RestoreResult result;
    for (const TrashedItem& item : items) {
        try {
            // The way back is checked as the way in was: the rule again, and the original folder reached
            // without following a link, so that a folder swapped for a link since cannot redirect the item.
            const Location place = locate(item.originalPath, true);
            platform::moveBackFromTrash(item.trashURL, place.parent.homeFd(), place.home, place.parent.fd(), place.name,
                                        place.path, item.identity);
            result.restoredPaths.push_back(item.originalPath);
        } catch (const EngineError& error) {
            result.failedItems.push_back(item);
            result.failures.push_back(item.originalPath + ": " + error.what());
        }
    }
    return result;
}

std::int64_t restore(const std::vector<TrashedItem>& items)
{
    return static_cast<std::int64_t>(restoreReporting(items).restoredPaths.size());
}

TrashContentsResult trashContents(std::string_view of)
{
    TrashContentsResult result;
    const std::string folder(of);
    std::vector<platform::FolderEntry> entries;
    // A folder path with a NUL cannot be listed: the system would list the part before the NUL.
    const platform::UniqueFd fd(folder.find('\0') == std::string::npos
                                    ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                    : -1);
    if (!fd.valid() || platform::readFolderEntries(fd.get(), entries) != 0) {
        result.failed = 1;
        return result;
    }
    for (const platform::FolderEntry& entry : entries) {
        const std::string child = folder + "/" + entry.name;
        try {
            if (std::optional<TrashedItem> item = trashReporting(child))
                result.trashed.push_back({child, std::move(item->trashURL), item->identity});
        } catch (const EngineError&) {
            ++result.failed;
        }
    }
    return result;
}

TrashMoveFunction setTrashMoveForTesting(TrashMoveFunction fn) noexcept
{
    return g_trashMove.exchange(fn ? fn : &platform::moveToTrash);
}

}  // namespace quarrow::TrashService
