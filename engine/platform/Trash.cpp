#include "platform/Trash.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "SystemError.h"
#include "platform/HomeFolder.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// Enough variants for any Trash a person keeps; the bound only guarantees that the search ends.
constexpr int kMaxVariants = 1'000'000;
// A name and its info file's suffix must both fit the file system's limit.
constexpr std::size_t kNameRoom = NAME_MAX - kInfoSuffix.size();

// The part of `path` below the home folder when that folder is usable and `path` is it or lies inside it.
std::optional<std::string_view> belowHome(std::string_view path, std::string_view home)
{
    return isUsableHomeFolder(home) ? pathBelow(path, home) : std::nullopt;
}

struct TrashFolders {
    UniqueFd folder;
    UniqueFd files;
    UniqueFd info;
    TrashPlace place;
};

constexpr int kFolderLookup = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

UniqueFd duplicate(int fd)
{
    UniqueFd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy.valid()) throw SystemError(errno);
    return copy;
}

// One folder of the way to the Trash, never a link; made first when `create` is set.
UniqueFd step(int folderFD, const std::string& name, bool create)
{
    if (create && ::mkdirat(folderFD, name.c_str(), 0700) != 0 && errno != EEXIST) throw SystemError(errno);
    UniqueFd fd(::openat(folderFD, name.c_str(), kFolderLookup));
    if (!fd.valid()) {
        const int error = errno;
        struct stat st;
        if (::fstatat(folderFD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            throw TrashRefusal(kTrashLinkMessage);
        throw SystemError(error);
    }
    return fd;
}

// The folder `path` (standardised), reached from the home folder when it lies there, from "/" otherwise,
// one real folder at a time.
UniqueFd openFolder(int homeFD, const std::string& homePath, const std::string& path)
{
    const std::optional<std::string_view> below = belowHome(path, homePath);
    UniqueFd folder = below ? duplicate(homeFD) : UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) throw SystemError(errno);
    for (const std::string_view part : pathComponents(below.value_or(path)))
        folder = step(folder.get(), std::string(part), false);
    return folder;
}

std::string userNumber()
{
    return std::to_string(::getuid());
}

TrashPlace placeAt(std::string folder, std::string top)
{
    return {folder, folder + "/files", folder + "/info", std::move(top)};
}

// The files and info folders of the Trash `folderFD`, made when `create` is set.
TrashFolders completeTrash(UniqueFd folder, TrashPlace place, bool create)
{
    TrashFolders trash;
    trash.files = step(folder.get(), "files", create);
    trash.info = step(folder.get(), "info", create);
    trash.folder = std::move(folder);
    trash.place = std::move(place);
    return trash;
}

TrashPlace homeTrashPlace(const std::string& homePath)
{
    return placeAt(deletingLastPathComponent(trashFolder(homePath)), {});
}

// The home Trash, reached from the home folder when it lies inside it (so that nothing above the home
// folder is walked again) and from "/" otherwise.
TrashFolders openHomeTrash(int homeFD, const std::string& homePath, bool create)
{
    TrashPlace place = homeTrashPlace(homePath);
    const std::optional<std::string_view> below = belowHome(place.folder, homePath);
    const bool inHome = below && !below->empty();
    UniqueFd folder = inHome ? duplicate(homeFD) : UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) throw SystemError(errno);
    for (const std::string_view part : pathComponents(inHome ? *below : std::string_view(place.folder)))
        folder = step(folder.get(), std::string(part), create);
    return completeTrash(std::move(folder), std::move(place), create);
}

// The file system the home Trash lies on, or would lie on once made: that of its deepest folder that exists.
dev_t homeTrashDevice(int homeFD, const std::string& homePath)
{
    const TrashPlace place = homeTrashPlace(homePath);
    const std::optional<std::string_view> below = belowHome(place.folder, homePath);
    const bool inHome = below && !below->empty();
    UniqueFd folder = inHome ? duplicate(homeFD) : UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) throw SystemError(errno);
    for (const std::string_view part : pathComponents(inHome ? *below : std::string_view(place.folder))) {
        UniqueFd next(::openat(folder.get(), std::string(part).c_str(), kFolderLookup));
        if (!next.valid() && errno == ENOENT) break;
        if (!next.valid()) next = step(folder.get(), std::string(part), false); // says why, a link included
        folder = std::move(next);
    }
    struct stat st;
    if (::fstat(folder.get(), &st) != 0) throw SystemError(errno);
    return st.st_dev;
}

// A Trash folder of a file system's own: a real folder of this user's.
void checkOwnTrash(int folderFD)
{
    struct stat st;
    if (::fstat(folderFD, &st) != 0) throw SystemError(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) throw TrashRefusal(kNoTrashMessage);
}

// The Trash of the file system that begins at `top`: "<top>/.Trash/<uid>" when "<top>/.Trash" is a real
// folder with the sticky bit (an administrator's shared Trash), else "<top>/.Trash-<uid>".
TrashFolders openVolumeTrash(int topFD, const std::string& topPath, bool create)
{
    const std::string uid = userNumber();
    struct stat shared;
    if (::fstatat(topFD, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0) {
        try {
            UniqueFd sharedFD = step(topFD, ".Trash", false);
            UniqueFd mine = step(sharedFD.get(), uid, create);
            checkOwnTrash(mine.get());
            return completeTrash(std::move(mine), placeAt(topPath + "/.Trash/" + uid, topPath), create);
        } catch (const EngineError&) {
            // The shared Trash cannot be used: this user's own folder of the file system is the next choice.
        }
    }
    try {
        UniqueFd mine = step(topFD, ".Trash-" + uid, create);
        checkOwnTrash(mine.get());
        return completeTrash(std::move(mine), placeAt(topPath + "/.Trash-" + uid, topPath), create);
    } catch (const TrashRefusal&) {
        throw;
    } catch (const EngineError&) {
        throw TrashRefusal(kNoTrashMessage);
    }
}

// The Trash at `place` as trashHolding found it, never made.
TrashFolders openTrashAt(const TrashPlace& place, int homeFD, const std::string& homePath)
{
    if (place.top.empty()) return openHomeTrash(homeFD, homePath, false);
    UniqueFd folder = openFolder(homeFD, homePath, place.folder);
    checkOwnTrash(folder.get());
    return completeTrash(std::move(folder), place, false);
}

// The folder where the file system of the item's folder `parentPath` (on `device`) begins, when that is
// the home folder or a folder inside it: walked down from the home folder, the deepest folder whose file
// system differs from its parent's.
std::optional<std::pair<UniqueFd, std::string>> volumeTop(int homeFD, const std::string& homePath,
                                                          const std::string& parentPath, dev_t device)
{
    struct stat st, above;
    if (::fstat(homeFD, &st) != 0) throw SystemError(errno);
    const UniqueFd up(::openat(homeFD, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!up.valid() || ::fstat(up.get(), &above) != 0) throw SystemError(errno);
    std::optional<std::pair<UniqueFd, std::string>> top;
    if (st.st_dev == device && above.st_dev != st.st_dev) top.emplace(duplicate(homeFD), homePath);
    const std::optional<std::string_view> below = pathBelow(parentPath, homePath);
    if (!below) return std::nullopt;
    dev_t previous = st.st_dev;
    UniqueFd folder = duplicate(homeFD);
    std::string path = homePath;
    for (const std::string_view part : pathComponents(*below)) {
        folder = step(folder.get(), std::string(part), false);
        path.append("/").append(part);
        if (::fstat(folder.get(), &st) != 0) throw SystemError(errno);
        if (st.st_dev != previous) {
            if (st.st_dev == device)
                top.emplace(duplicate(folder.get()), path);
            else
                top.reset();
        }
        previous = st.st_dev;
    }
    if (previous != device) return std::nullopt;
    return top;
}

// The Trash that takes the entry `name` of `parentFD`: the home Trash for an item on its file system, else
// the Trash of the item's own file system.
TrashFolders trashServing(int parentFD, const std::string& name, const std::string& originalPath, int homeFD,
                          const std::string& homePath)
{
    struct stat item, parent;
    if (::fstatat(parentFD, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(parentFD, &parent) != 0)
        throw SystemError(errno);
    // An item that is itself where a file system begins cannot be moved at all; the home Trash's move says so.
    if (item.st_dev != parent.st_dev || item.st_dev == homeTrashDevice(homeFD, homePath))
        return openHomeTrash(homeFD, homePath, true);
    auto top = volumeTop(homeFD, homePath, deletingLastPathComponent(originalPath), item.st_dev);
    if (!top) throw TrashRefusal(kNoTrashMessage);
    return openVolumeTrash(top->first.get(), top->second, true);
}

// Cuts `text` to at most `bytes` without splitting a UTF-8 sequence.
std::string_view cutToBytes(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The name itself for 1; "report.pdf" → "report 2.pdf" for 2, and ".profile" and "notes" take the number at
// the end. The stem is shortened when the name and its info file's suffix would not fit.
std::string variant(const std::string& name, int number)
{
    if (number == 1 && name.size() <= kNameRoom) return name;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && dot > 0 && dot + 1 < name.size() && name.size() - dot <= kNameRoom / 2;
    const std::string_view stem(name.data(), hasExtension ? dot : name.size());
    const std::string_view extension = hasExtension ? std::string_view(name).substr(dot) : std::string_view();
    const std::string suffix = number == 1 ? std::string() : " " + std::to_string(number);
    std::string result(cutToBytes(stem, kNameRoom - suffix.size() - extension.size()));
    result.append(suffix).append(extension);
    return result;
}

std::string infoName(const std::string& candidate)
{
    return candidate + std::string(kInfoSuffix);
}

bool taken(int infoFD, const std::string& name, int number)
{
    struct stat st;
    return ::fstatat(infoFD, infoName(variant(name, number)).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// The lowest free number above `taken` (known to be in use), found in steps that double and then halve, so
// that a Trash holding a thousand items of one name costs a score of lookups, not a thousand.
int firstFreeAbove(int infoFD, const std::string& name, int low)
{
    int step = 1;
    int high = low + 1;
    while (high <= kMaxVariants && taken(infoFD, name, high)) {
        low = high;
        step *= 2;
        high = low + step;
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (taken(infoFD, name, middle) ? low : high) = middle;
    }
    return high;
}

// The number each name last took in each Trash, so that the next item of that name goes straight to the one
// after it. Only a guess: the exclusive creation of the info file decides.
class NumberHints {
public:
    int get(const std::string& key)
    {
        const std::lock_guard lock(mutex_);
        const auto it = last_.find(key);
        return it == last_.end() ? 0 : it->second;
    }
    void put(const std::string& key, int number)
    {
        const std::lock_guard lock(mutex_);
        if (last_.size() >= kMaxNames) last_.clear();
        last_[key] = number;
    }
    void forget(const std::string& key)
    {
        const std::lock_guard lock(mutex_);
        last_.erase(key);
    }

private:
    static constexpr std::size_t kMaxNames = 4096;
    std::mutex mutex_;
    std::unordered_map<std::string, int> last_;
};

NumberHints& numberHints()
{
    static NumberHints hints;
    return hints;
}

// The number to try after `number` was found taken: straight after the one this name took last, else the
// first free one found by looking.
int nextNumber(int infoFD, const std::string& name, int number, const std::string& hintKey)
{
    if (number == 1)
        if (const int hint = numberHints().get(hintKey); hint >= 2) return hint + 1;
    return firstFreeAbove(infoFD, name, number);
}

std::string localDeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text, length);
}

// 0, or the errno of the failed write.
int writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int systemNoReplaceRename(int fromFD, const char* from, int toFD, const char* to)
{
    return ::renameat2(fromFD, from, toFD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

std::atomic<NoReplaceRenameFunction> g_noReplaceRename{&systemNoReplaceRename};

// Renames without ever replacing what is at the target; 0 or the errno.
int renameWithoutReplacing(int fromFD, const std::string& from, int toFD, const std::string& to)
{
    const int error = g_noReplaceRename.load(std::memory_order_relaxed)(fromFD, from.c_str(), toFD, to.c_str());
    if (error != EINVAL && error != ENOSYS) return error;
    // The file system does not take the flag. A plain rename would replace what is there, so the target must be
    // free first. Into the Trash, the info file created beforehand already holds the name, as the desktop's
    // Trash is meant to work; on the way back, only something made at the original place in the instant between
    // the look and the rename could be replaced.
    struct stat st;
    if (::fstatat(toFD, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::renameat(fromFD, from.c_str(), toFD, to.c_str()) == 0 ? 0 : errno;
}

int percentValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = percentValue(text[i + 1]);
        const int low = percentValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The original place an info file records, made absolute against the top of its file system when it is
// written relative to it (as a volume's Trash may hold it); nothing when it cannot be read.
std::optional<std::string> recordedPath(int infoFD, const std::string& infoFile, const TrashPlace& place)
{
    const UniqueFd fd(::openat(infoFD, infoFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    // Far more than any record: an original path of many thousand bytes, each written as three.
    constexpr std::size_t kMaxRecord = 1 << 20;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMaxRecord) return std::nullopt;
    }
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (line.starts_with('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        if (!inGroup || !line.starts_with("Path=")) continue;
        std::optional<std::string> path = percentDecoded(line.substr(5));
        if (!path || path->empty()) return std::nullopt;
        if (path->front() != '/') {
            if (place.top.empty()) return std::nullopt;
            return place.top + "/" + *path;
        }
        return path;
    }
    return std::nullopt;
}

} // namespace

std::string trashFolder(std::string_view home)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string base =
        dataHome && dataHome[0] == '/' ? std::string(dataHome) : std::string(home) + "/.local/share";
    return standardizedFileURLPath(base + "/Trash/files");
}

std::string trashFolderInside(std::string_view home)
{
    const std::string folder = trashFolder(home);
    return std::string(belowHome(folder, home).value_or(std::string_view()));
}

std::optional<TrashPlace> trashHolding(std::string_view path, std::string_view home)
{
    if (!isUsableHomeFolder(home)) return std::nullopt;
    const std::string standardized = standardizedFileURLPath(path);
    const auto holds = [&](const TrashPlace& place) {
        return standardized == place.folder || standardized == place.files || standardized == place.info ||
               isInsideFolder(standardized, place.files) || isInsideFolder(standardized, place.info);
    };
    if (TrashPlace place = homeTrashPlace(std::string(home)); holds(place)) return place;
    const std::optional<std::string_view> below = pathBelow(standardized, home);
    if (!below) return std::nullopt;
    // The components below the home folder; a volume's Trash is "<top>/.Trash-<uid>" or "<top>/.Trash/<uid>".
    const std::string uid = userNumber();
    const std::string own = ".Trash-" + uid;
    const std::vector<std::string_view> parts = pathComponents(*below);
    std::string top(home);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<TrashPlace> place;
        if (parts[i] == own)
            place = placeAt(top + "/" + own, top);
        else if (parts[i] == ".Trash" && i + 1 < parts.size() && parts[i + 1] == uid)
            place = placeAt(top + "/.Trash/" + uid, top);
        if (place && holds(*place)) return place;
        top.append("/").append(parts[i]);
    }
    return std::nullopt;
}

bool isTrashItem(std::string_view path, std::string_view home)
{
    const std::optional<TrashPlace> place = trashHolding(path, home);
    return place && (isInsideFolder(path, place->files) || isInsideFolder(path, place->info));
}

std::vector<std::string> userTrashFolders(std::string_view home)
{
    std::vector<std::string> folders{trashFolder(home)};
    if (!isUsableHomeFolder(home)) return folders;
    // The mount table lists real places; the home folder may be written below a link.
    char* real = ::realpath(std::string(home).c_str(), nullptr);
    const std::string realHome = real ? std::string(real) : std::string(home);
    std::free(real);
    const std::string uid = userNumber();
    for (const Mount& mount : mountTable()) {
        const std::optional<std::string_view> below = pathBelow(mount.mountPoint, realHome);
        if (!below) continue;
        const std::string top = below->empty() ? std::string(home) : std::string(home) + "/" + std::string(*below);
        for (const std::string& files : {top + "/.Trash/" + uid + "/files", top + "/.Trash-" + uid + "/files"})
            if (std::find(folders.begin(), folders.end(), files) == folders.end()) folders.push_back(files);
    }
    return folders;
}

std::optional<std::string> moveToTrash(int parentFD, const std::string& name, const std::string& originalPath,
                                       int homeFD, const std::string& homePath)
{
    // The system refuses to move a folder into itself: say why before anything is made.
    if (isInsideFolder(homeTrashPlace(homePath).folder, originalPath)) throw TrashRefusal(kHoldsTrashMessage);
    const TrashFolders trash = trashServing(parentFD, name, originalPath, homeFD, homePath);
    // Likewise a disk's shared ".Trash", which holds the Trash that serves what lies on that disk.
    if (isInsideFolder(trash.place.folder, originalPath)) throw TrashRefusal(kHoldsTrashMessage);

    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    struct stat item, parent, folder, files, info;
    if (::fstatat(parentFD, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(parentFD, &parent) != 0 ||
        ::fstat(trash.folder.get(), &folder) != 0 || ::fstat(trash.files.get(), &files) != 0 ||
        ::fstat(trash.info.get(), &info) != 0)
        throw SystemError(errno);
    // An item of the Trash would only take a new name there and leave its info file behind; an info file
    // would leave its item without one.
    if (same(parent, files) || same(parent, info)) throw TrashRefusal(kAlreadyInTrashMessage);
    // The info folder would take the record of every item in the Trash with it.
    if (same(item, info) || same(item, files) || same(item, folder)) throw TrashRefusal(kTrashPartMessage);

    // Escaped as the desktop reads it (RFC 2396, "/" kept), so that a name that is not UTF-8, or one holding a
    // line break, survives the round trip and cannot add a line.
    const std::string record =
        "[Trash Info]\nPath=" + percentEncoded(originalPath, "/") + "\nDeletionDate=" + localDeletionDate() + "\n";
    const std::string hintKey = trash.place.files + '\0' + name;
    for (int number = 1;; number = nextNumber(trash.info.get(), name, number, hintKey)) {
        if (number > kMaxVariants) throw SystemError(EEXIST);
        const std::string candidate = variant(name, number);
        const std::string info = infoName(candidate);
        // Creating the info file is what reserves the name: whoever creates it first owns it.
        const UniqueFd fd(
            ::openat(trash.info.get(), info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            throw SystemError(errno);
        }
        if (const int error = writeAll(fd.get(), record); error != 0) {
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            throw SystemError(error);
        }
        if (const int error = renameWithoutReplacing(parentFD, name, trash.files.get(), candidate); error != 0) {
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            // An entry without an info file holds the name in files/: take the next one.
            if (error == EEXIST) continue;
            throw SystemError(error);
        }
        // A free plain name means the Trash was emptied of this name: the numbers start afresh.
        if (number > 1)
            numberHints().put(hintKey, number);
        else
            numberHints().forget(hintKey);
        return trash.place.files + "/" + candidate;
    }
}

void moveBackFromTrash(const std::string& trashPath, int homeFD, const std::string& homePath, int parentFD,
                       const std::string& name, const std::string& originalPath,
                       const std::optional<FileIdentity>& identity)
{
    const std::optional<TrashPlace> place = trashHolding(trashPath, homePath);
    if (!place || !isInsideFolder(trashPath, place->files)) throw TrashRefusal(kNotInTrashMessage);
    // The entry as written: one behind a doubled slash names no item of the Trash.
    const std::string entry = trashPath.substr(place->files.size() + 1);
    if (entry.find('/') != std::string::npos || entry.find('\0') != std::string::npos || entry == "." || entry == "..")
        throw TrashRefusal(kNotInTrashMessage);

    const TrashFolders trash = openTrashAt(*place, homeFD, homePath);
    // What holds the name now must be what was moved there: the desktop may have put that item back
    // elsewhere and given its name to another one since.
    struct stat st;
    if (::fstatat(trash.files.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) throw SystemError(errno);
    if (identity && identityOf(st) != *identity) throw TrashRefusal(kNotInTrashMessage);
    if (recordedPath(trash.info.get(), infoName(entry), trash.place) != originalPath)
        throw TrashRefusal(kNotInTrashMessage);
    if (const int error = renameWithoutReplacing(trash.files.get(), entry, parentFD, name); error != 0)
        throw SystemError(error);
    // The item is back; an info file that cannot be removed only leaves the desktop a stale entry.
    ::unlinkat(trash.info.get(), infoName(entry).c_str(), 0);
}

void forgetTrashInfo(int parentFD, const std::string& path, int homeFD, const std::string& homePath)
{
    try {
        const std::optional<TrashPlace> place = trashHolding(path, homePath);
        if (!place || deletingLastPathComponent(path) != place->files) return;
        const TrashFolders trash = openTrashAt(*place, homeFD, homePath);
        struct stat parent, files;
        if (::fstat(parentFD, &parent) != 0 || ::fstat(trash.files.get(), &files) != 0) return;
        if (parent.st_dev != files.st_dev || parent.st_ino != files.st_ino) return;
        ::unlinkat(trash.info.get(), infoName(std::string(lastPathComponent(path))).c_str(), 0);
    } catch (const EngineError&) {
        // No Trash, or one behind a link: there is no info file of ours to forget.
    }
}

NoReplaceRenameFunction setNoReplaceRenameForTesting(NoReplaceRenameFunction fn) noexcept
{
    return g_noReplaceRename.exchange(fn ? fn : &systemNoReplaceRename);
}

} // namespace quarrow::platform
