/*
 * Reads folder entries in large batches straight from the system call, and builds on that a list
 * of subfolder names. Both functions append to the caller's vector and return 0 or an errno value;
 * what was read before a failure stays in the vector.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/UniqueFd.h"

namespace quarrow::platform {

int readFolderEntries(int folderFD, std::vector<FolderEntry>& entries)
{
    constexpr std::size_t kBufferSize = 64 * 1024;
    // Left uninitialised: only what getdents64 writes is ever read.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    for (;;) {
        const ssize_t got = ::getdents64(folderFD, buffer.get(), kBufferSize);
        if (got == 0) return 0;
        if (got < 0) {
            // Interrupted by a signal before anything was read, so the call is repeated.
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t pos = 0; pos < got;) {
            dirent64 record;
            const char* at = buffer.get() + pos;
            // Copies just the fixed header; the name has variable length and is read from the
            // buffer, so record.d_name must not be used.
            std::memcpy(&record, at, offsetof(dirent64, d_name));
            const char* name = at + offsetof(dirent64, d_name);
            pos += record.d_reclen;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            entries.push_back({name, record.d_type});
        }
    }
}

int readSubfolderNames(const std::string& path, std::vector<std::string>& names)
{
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return errno;
    std::vector<FolderEntry> entries;
    const int error = readFolderEntries(folder.get(), entries);
    for (FolderEntry& entry : entries) {
        bool isFolder = entry.type == DT_DIR;
        // A link counts by what it points to, as a chooser goes through it; some file systems report no type.
        if (entry.type == DT_LNK || entry.type == DT_UNKNOWN) {
            struct stat target {};
            // Flags of 0 follow links; a broken link fails here and is left out.
            isFolder = ::fstatat(folder.get(), entry.name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        if (isFolder) names.push_back(std::move(entry.name));
    }
    // Names found before a read error are delivered along with it.
    return error;
}

}  // namespace quarrow::platform
