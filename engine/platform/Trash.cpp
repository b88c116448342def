#include "platform/Trash.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "SystemError.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// Enough variants for any Trash a person keeps; the bound only guarantees that the search ends.
constexpr int kMaxVariants = 1'000'000;
// A name and its info file's suffix must both fit the file system's limit.
constexpr std::size_t kNameRoom = NAME_MAX - kInfoSuffix.size();

bool usableHome(std::string_view home)
{
    return !home.empty() && home.front() == '/' && home != "/";
}

bool isInside(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
}

struct TrashFolders {
    UniqueFd files;
    UniqueFd info;
    std::string filesPath;
};

// One folder of the way to the Trash, never a link; made first when `create` is set.
UniqueFd step(int folderFD, const std::string& name, bool create)
{
    if (create && ::mkdirat(folderFD, name.c_str(), 0700) != 0 && errno != EEXIST) throw SystemError(errno);
    UniqueFd fd(::openat(folderFD, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        const int error = errno;
        struct stat st;
        if (::fstatat(folderFD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            throw TrashRefusal(kTrashLinkMessage);
        throw SystemError(error);
    }
    return fd;
}

// The Trash's two folders, reached from the home folder when the Trash lies inside it (so that nothing
// above the home folder is walked again) and from "/" otherwise.
TrashFolders openTrash(int homeFD, const std::string& homePath, bool create)
{
    TrashFolders trash;
    trash.filesPath = trashFolder(homePath);
    const std::string trashPath = deletingLastPathComponent(trash.filesPath);
    const bool inHome = usableHome(homePath) && isInside(trashPath, homePath);
    UniqueFd folder(inHome ? ::fcntl(homeFD, F_DUPFD_CLOEXEC, 0) : ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) throw SystemError(errno);
    const std::string_view below = inHome ? std::string_view(trashPath).substr(homePath.size() + 1) : trashPath;
    for (const std::string_view part : pathComponents(below))
        folder = step(folder.get(), std::string(part), create);
    trash.files = step(folder.get(), "files", create);
    trash.info = step(folder.get(), "info", create);
    return trash;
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

// RFC 2396 escaping as the desktop reads it: every byte but the unreserved ones and "/" as %XX, so that a
// name that is not UTF-8, or one holding a line break, survives the round trip and cannot add a line.
std::string percentEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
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
    return usableHome(home) && isInside(folder, home) ? folder.substr(home.size() + 1) : std::string();
}

std::optional<std::string> moveToTrash(int parentFD, const std::string& name, const std::string& originalPath,
                                       int homeFD, const std::string& homePath)
{
    const TrashFolders trash = openTrash(homeFD, homePath, true);

    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    struct stat item, parent, files, info;
    if (::fstatat(parentFD, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(parentFD, &parent) != 0 ||
        ::fstat(trash.files.get(), &files) != 0 || ::fstat(trash.info.get(), &info) != 0)
        throw SystemError(errno);
    // An item of the Trash would only take a new name there and leave its info file behind; an info file
    // would leave its item without one.
    if (same(parent, files) || same(parent, info)) throw TrashRefusal(kAlreadyInTrashMessage);
    // The system refuses to move the Trash or a folder above it into the Trash, but not its info folder,
    // which would take the record of every item in the Trash with it.
    if (same(item, info)) throw SystemError(EINVAL);

    const std::string record =
        "[Trash Info]\nPath=" + percentEncoded(originalPath) + "\nDeletionDate=" + localDeletionDate() + "\n";
    const std::string hintKey = trash.filesPath + '\0' + name;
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
        if (::renameat2(parentFD, name.c_str(), trash.files.get(), candidate.c_str(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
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
        return trash.filesPath + "/" + candidate;
    }
}

void moveBackFromTrash(const std::string& trashPath, int homeFD, const std::string& homePath, int parentFD,
                       const std::string& name)
{
    const std::string files = trashFolder(homePath);
    if (!isInside(trashPath, files)) throw TrashRefusal(kNotInTrashMessage);
    const std::string entry = trashPath.substr(files.size() + 1);
    if (entry.find('/') != std::string::npos || entry.find('\0') != std::string::npos || entry == "." || entry == "..")
        throw TrashRefusal(kNotInTrashMessage);

    const TrashFolders trash = openTrash(homeFD, homePath, false);
    if (::renameat2(trash.files.get(), entry.c_str(), parentFD, name.c_str(), RENAME_NOREPLACE) != 0)
        throw SystemError(errno);
    // The item is back; an info file that cannot be removed only leaves the desktop a stale entry.
    ::unlinkat(trash.info.get(), infoName(entry).c_str(), 0);
}

void forgetTrashInfo(int parentFD, const std::string& name, int homeFD, const std::string& homePath)
{
    try {
        const TrashFolders trash = openTrash(homeFD, homePath, false);
        struct stat parent, files;
        if (::fstat(parentFD, &parent) != 0 || ::fstat(trash.files.get(), &files) != 0) return;
        if (parent.st_dev != files.st_dev || parent.st_ino != files.st_ino) return;
        ::unlinkat(trash.info.get(), infoName(name).c_str(), 0);
    } catch (const EngineError&) {
        // No Trash, or one behind a link: there is no info file of ours to forget.
    }
}

} // namespace quarrow::platform
