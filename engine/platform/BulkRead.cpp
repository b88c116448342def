// Linux implementation of the bulk read: getdents64 for the names, statx per entry relative to the
// folder's descriptor for the attributes.
#include "platform/BulkRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quarrow::platform {

namespace {

struct LinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

constexpr std::size_t kDirentHeader = offsetof(LinuxDirent64, d_name);
// The fixed part of the largest record we write: length, returned attributes, error, name reference,
// object type, modification time, file identity, link count, allocated size.
constexpr std::size_t kMaxFixedRecord = 4 + 20 + 4 + 8 + 4 + 16 + 8 + 4 + 8;
constexpr std::size_t roundUp8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

// Our record for a name of length L is at most roundUp8(kMaxFixedRecord + L + 1) bytes; getdents64's is
// at least roundUp8(kDirentHeader + L + 1). Reading at most bufferSize / kMaxGrowth bytes of dirents per
// call therefore always fits the records it yields, so the descriptor's own offset keeps our place.
constexpr std::size_t kMaxGrowth = 4;
static_assert(roundUp8(kMaxFixedRecord + 1 + 1) <= kMaxGrowth * roundUp8(kDirentHeader + 1 + 1));
static_assert(roundUp8(kMaxFixedRecord + 5 + 1) <= kMaxGrowth * roundUp8(kDirentHeader + 5 + 1));

std::uint32_t objectType(std::uint32_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return VREG;
    case S_IFDIR: return VDIR;
    case S_IFBLK: return VBLK;
    case S_IFCHR: return VCHR;
    case S_IFLNK: return VLNK;
    case S_IFSOCK: return VSOCK;
    case S_IFIFO: return VFIFO;
    default: return 0;
    }
}

class RecordWriter {
public:
    explicit RecordWriter(char* at) : start_(at), cursor_(at + 4) {}

    template <class T> void put(T value)
    {
        std::memcpy(cursor_, &value, sizeof value);
        cursor_ += sizeof value;
    }
    char* reserve(std::size_t n)
    {
        char* p = cursor_;
        cursor_ += n;
        return p;
    }
    // Appends the name's bytes and its terminating zero when the name was asked for, fills in its reference
    // and the record length.
    std::size_t finish(char* nameRef, const char* name, std::size_t nameLength)
    {
        if (nameRef) writeName(nameRef, name, nameLength);
        const std::size_t total = roundUp8(static_cast<std::size_t>(cursor_ - start_));
        std::memset(cursor_, 0, total - static_cast<std::size_t>(cursor_ - start_));
        const auto recordLength = static_cast<std::uint32_t>(total);
        std::memcpy(start_, &recordLength, 4);
        return total;
    }

private:
    void writeName(char* nameRef, const char* name, std::size_t nameLength)
    {
        char* nameAt = cursor_;
        std::memcpy(nameAt, name, nameLength);
        nameAt[nameLength] = '\0';
        cursor_ += nameLength + 1;
        const auto offset = static_cast<std::int32_t>(nameAt - nameRef);
        const auto length = static_cast<std::uint32_t>(nameLength + 1);
        std::memcpy(nameRef, &offset, 4);
        std::memcpy(nameRef + 4, &length, 4);
    }

    char* start_;
    char* cursor_;
};

}  // namespace

int getattrlistbulk(int dirFD, const AttrList& attrs, void* buffer, std::size_t bufferSize,
                    std::uint64_t /*options*/)
{
    if (attrs.bitmapcount != ATTR_BIT_MAP_COUNT || !(attrs.commonattr & ATTR_CMN_RETURNED_ATTRS)) {
        errno = EINVAL;
        return -1;
    }
    // Records are written into the caller's buffer; each is at most kMaxGrowth times the dirent it comes
    // from, so reading at most a quarter of the buffer's size in dirents always fits. A couple of hundred
    // entries per call keep the part of each scan worker's buffer and stack that ever becomes resident
    // small, while a large folder needs only one call more per couple of hundred statx calls.
    alignas(8) char dirents[8192];
    const std::size_t direntBytes = std::min(sizeof dirents, bufferSize / kMaxGrowth);
    if (direntBytes < kDirentHeader + 256 + 8) {
        errno = EINVAL;
        return -1;
    }
    char* out = static_cast<char*>(buffer);

    const std::uint32_t common = attrs.commonattr & (ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_ERROR | ATTR_CMN_NAME |
                                                     ATTR_CMN_OBJTYPE | ATTR_CMN_MODTIME | ATTR_CMN_FILEID);
    const std::uint32_t file = attrs.fileattr & (ATTR_FILE_LINKCOUNT | ATTR_FILE_ALLOCSIZE);
    const unsigned statxMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_MTIME | STATX_BLOCKS;

    for (;;) {
        const long n = syscall(SYS_getdents64, dirFD, dirents, direntBytes);
        if (n < 0) return -1;
        if (n == 0) return 0;

        int count = 0;
        std::size_t written = 0;
        for (long pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(dirents + pos);
            pos += d->d_reclen;
            const std::size_t nameLength = std::strlen(d->d_name);
            if ((nameLength == 1 && d->d_name[0] == '.') ||
                (nameLength == 2 && d->d_name[0] == '.' && d->d_name[1] == '.'))
                continue;

            struct statx st;
            std::uint32_t error = 0;
            if (statx(dirFD, d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statxMask, &st) != 0) {
                // Removed since the names were read (a cache, a build, /tmp): it is no entry of the folder
                // any more, as a listing made a moment later would show, and not one that could not be read.
                if (errno == ENOENT) continue;
                error = static_cast<std::uint32_t>(errno);
            }

            RecordWriter w(out + written);
            const std::uint32_t type = error ? 0 : objectType(st.stx_mode);
            const bool fileAttrs = !error && type != VDIR;
            std::uint32_t returnedCommon = common;
            if (error) returnedCommon &= ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_ERROR | ATTR_CMN_NAME;
            const std::uint32_t returnedFile = fileAttrs ? file : 0;
            w.put(returnedCommon);
            w.put(std::uint32_t{0});
            w.put(std::uint32_t{0});
            w.put(returnedFile);
            w.put(std::uint32_t{0});
            if (returnedCommon & ATTR_CMN_ERROR) w.put(error);
            char* nameRef = (returnedCommon & ATTR_CMN_NAME) ? w.reserve(8) : nullptr;
            if (returnedCommon & ATTR_CMN_OBJTYPE) w.put(type);
            if (returnedCommon & ATTR_CMN_MODTIME) {
                w.put(static_cast<std::int64_t>(st.stx_mtime.tv_sec));
                w.put(static_cast<std::int64_t>(st.stx_mtime.tv_nsec));
            }
            if (returnedCommon & ATTR_CMN_FILEID) w.put(static_cast<std::uint64_t>(st.stx_ino));
            if (returnedFile & ATTR_FILE_LINKCOUNT) w.put(static_cast<std::uint32_t>(st.stx_nlink));
            if (returnedFile & ATTR_FILE_ALLOCSIZE) w.put(static_cast<std::int64_t>(st.stx_blocks) * 512);
            written += w.finish(nameRef, d->d_name, nameLength);
            ++count;
        }
        if (count > 0) return count;
        // A batch that held only "." and "..", or only entries removed since: read on.
    }
}

}  // namespace quarrow::platform
