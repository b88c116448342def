#include "platform/FolderListing.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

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
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t pos = 0; pos < got;) {
            dirent64 record;
            const char* at = buffer.get() + pos;
            std::memcpy(&record, at, offsetof(dirent64, d_name));
            const char* name = at + offsetof(dirent64, d_name);
            pos += record.d_reclen;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            entries.push_back({name, record.d_type});
        }
    }
}

}  // namespace quarrow::platform
