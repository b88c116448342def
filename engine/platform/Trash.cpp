#include "platform/Trash.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "SystemError.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {

namespace {

// Enough variants for any Trash a person keeps; the bound only guarantees that the search ends.
constexpr int kMaxVariants = 100000;

UniqueFd openTrash(int homeFD)
{
    if (::mkdirat(homeFD, kTrashFolderName, 0700) != 0 && errno != EEXIST) throw SystemError(errno);
    // A ".Trash" that is a link is refused: the Trash must be the home folder's own.
    UniqueFd fd(::openat(homeFD, kTrashFolderName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) throw SystemError(errno);
    return fd;
}

// Cuts `text` to at most `bytes` without splitting a UTF-8 sequence.
std::string_view cutToBytes(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// "report.pdf" → "report 2.pdf"; ".profile" and "notes" take the number at the end. The name is
// shortened when the variant would not fit the file system's limit.
std::string variant(const std::string& name, int number)
{
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    const std::string_view stem(name.data(), hasExtension ? dot : name.size());
    const std::string_view extension = hasExtension ? std::string_view(name).substr(dot) : std::string_view();
    const std::string suffix = " " + std::to_string(number);
    const std::size_t fixed = suffix.size() + extension.size();
    const std::size_t room = NAME_MAX > fixed ? NAME_MAX - fixed : 0;
    std::string result(cutToBytes(stem, room));
    result.append(suffix).append(extension);
    return result;
}

}  // namespace

std::optional<std::string> moveToTrash(int parentFD, const std::string& name, int homeFD,
                                       const std::string& homePath)
{
    const UniqueFd trash = openTrash(homeFD);
    std::string candidate = name;
    for (int number = 2;; ++number) {
        if (::renameat2(parentFD, name.c_str(), trash.get(), candidate.c_str(), RENAME_NOREPLACE) == 0)
            return homePath + "/" + kTrashFolderName + "/" + candidate;
        if (errno != EEXIST || number > kMaxVariants) throw SystemError(errno);
        candidate = variant(name, number);
    }
}

int moveBack(const std::string& from, const std::string& to)
{
    // The system would stop reading either path at a NUL and move something other than what was named.
    if (from.find('\0') != std::string::npos || to.find('\0') != std::string::npos) return EINVAL;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

}  // namespace quarrow::platform
