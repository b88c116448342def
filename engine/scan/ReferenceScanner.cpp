/*
 * Adds up allocated space rather than file lengths: the root is examined first, then a callback
 * sorts each enumerated entry into folder, file or skipped.
 */
#include "scan/ReferenceScanner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unordered_set>

#include "scan/DirectoryReader.h"
#include "platform/DirectoryEnumerator.h"

namespace quarrow::ReferenceScanner {

ScanStats scan(const std::string& path)
{
    ScanStats stats;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        stats.skippedCount = 1;
        return stats;
    }
    // lstat does not follow links, so a symbolic link given as the root ends here as one file.
    if (!S_ISDIR(st.st_mode)) {
        stats.fileCount = 1;
        stats.totalBytes = static_cast<std::int64_t>(st.st_blocks) * 512;
        return stats;
    }
    stats.directoryCount = 1;
    std::unordered_set<FileIdentity, FileIdentityHash> seen;
    platform::enumerateDirectory(path, [&](int folderFD, const std::string&, const std::string& name) {
        struct stat s;
        if (::fstatat(folderFD, name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
            ++stats.skippedCount;
            return;
        }
        // A folder's own blocks are left out of totalBytes.
        if (S_ISDIR(s.st_mode)) {
            ++stats.directoryCount;
            return;
        }
        // Two hard links to one 4096-byte file add 2 to fileCount but 4096 to totalBytes, since
        // the second insert fails.
        std::int64_t size = static_cast<std::int64_t>(s.st_blocks) * 512;
        // Identities carry the device: inode numbers of different file systems collide.
        if (S_ISREG(s.st_mode) && s.st_nlink > 1 &&
            !seen.insert(platform::identityOf(s))
                 .second)
            size = 0;
        ++stats.fileCount;
        stats.totalBytes += size;
    });
    return stats;
}

}  // namespace quarrow::ReferenceScanner
