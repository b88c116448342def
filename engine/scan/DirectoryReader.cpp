/*
 * Lists one open folder and turns what the system reports into tree nodes. readFolder repeats the
 * bulk read into the caller's buffer until it returns no more entries, and decodeRecords cuts each
 * filled buffer into records and hands them on as RawEntry values. The scanners' callbacks pass
 * these to applyEntryRules, which drops, counts or makes a node. Entry names point into the
 * buffer, so each entry must be used up before the next read overwrites it.
 */
#include "scan/DirectoryReader.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/BulkRead.h"

namespace quarrow {

namespace {

using namespace platform;

constexpr AttrList kRequest = [] {
    AttrList a;
    a.commonattr = ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_ERROR | ATTR_CMN_FILEID | ATTR_CMN_MODTIME |
                   ATTR_CMN_OBJTYPE | ATTR_CMN_NAME;
    a.fileattr = ATTR_FILE_LINKCOUNT | ATTR_FILE_ALLOCSIZE;
    return a;
}();
// decodeRecord has one read for each requested field, in the order the records hold them. A bit
// added here without a matching read there would shift the fields after it.
static_assert(kRequest.commonattr == 0xA2000409u && kRequest.fileattr == 0x5u);

// Atomic because parallel workers load it while a test may exchange it.
std::atomic<BulkReadFunction> g_bulkRead{&platform::getattrlistbulk};

// Reads fixed-size fields from one record, never past its end.
class RecordCursor {
public:
    RecordCursor(const std::byte* record, std::size_t length) : at_(record), end_(record + length) {}

    template <class T> bool read(T& out)
    {
        if (static_cast<std::size_t>(end_ - at_) < sizeof(T)) return false;
        // Copied rather than cast, since a field in the record need not be aligned for its type.
        std::memcpy(&out, at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool skip(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - at_) < n) return false;
        at_ += n;
        return true;
    }
    const std::byte* position() const { return at_; }

private:
    const std::byte* at_;
    const std::byte* end_;
};

// Decodes one record of `length` bytes; false when a field or the name lies outside it.
bool decodeRecord(const std::byte* record, std::uint32_t length, RawEntry& e)
{
    RecordCursor c(record, length);
    std::uint32_t recordLength = 0;
    std::uint32_t masks[ATTR_BIT_MAP_COUNT] = {};
    if (!c.read(recordLength)) return false;
    for (auto& m : masks)
        if (!c.read(m)) return false;
    // Only fields whose bit is set in the returned masks are present, so each read below depends
    // on its bit; an absent field keeps RawEntry's default.
    const std::uint32_t common = masks[0];
    const std::uint32_t file = masks[3];

    if (common & ATTR_CMN_ERROR && !c.read(e.errorCode)) return false;
    if (common & ATTR_CMN_NAME) {
        const std::byte* ref = c.position();
        std::int32_t offset = 0;
        std::uint32_t nameLength = 0;
        if (!c.read(offset) || !c.read(nameLength)) return false;
        // The offset counts from the name reference itself, not from the record. With no error
        // code the reference is at 4 + 20 = 24, so an offset of 44 puts the name at byte 68.
        const std::ptrdiff_t start = (ref - record) + offset;
        // nameLength is checked against length first, so that the unsigned subtraction cannot
        // wrap.
        if (offset < 0 || start < 0 || nameLength > length || static_cast<std::size_t>(start) > length - nameLength)
            return false;
        const char* name = reinterpret_cast<const char*>(record + start);
        // The length includes the terminating zero; the name ends at the first zero byte.
        const std::size_t n = nameLength == 0 ? 0 : strnlen(name, nameLength);
        e.name = std::string_view(name, n);
    }
    if (common & ATTR_CMN_OBJTYPE && !c.read(e.objType)) return false;
    if (common & ATTR_CMN_MODTIME) {
        std::int64_t seconds = 0;
        // The nanoseconds are skipped, not kept, so that the file ID is read from its right place.
        if (!c.read(seconds) || !c.skip(8)) return false;
        e.modTime = seconds;
    }
    if (common & ATTR_CMN_FILEID && !c.read(e.fileID)) return false;
    if (file & ATTR_FILE_LINKCOUNT && !c.read(e.linkCount)) return false;
    if (file & ATTR_FILE_ALLOCSIZE && !c.read(e.allocSize)) return false;
    return true;
}

}  // namespace

BulkReadFunction setBulkReadForTesting(BulkReadFunction fn) noexcept
{
    return g_bulkRead.exchange(fn ? fn : &platform::getattrlistbulk);
}

bool decodeRecords(const std::byte* buffer, std::size_t bufferSize, int count,
                   const std::function<void(const RawEntry&)>& onEntry)
{
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (bufferSize - pos < sizeof length) return false;
        std::memcpy(&length, buffer + pos, sizeof length);
        // The minimum covers the length and the masks, so pos advances with every record; the
        // upper bound keeps pos within bufferSize and the subtractions from wrapping.
        if (length < sizeof length + 4 * ATTR_BIT_MAP_COUNT || length > bufferSize - pos) return false;
        RawEntry entry;
        if (!decodeRecord(buffer + pos, length, entry)) return false;
        onEntry(entry);
        pos += length;
    }
    return true;
}

bool isSkipped(std::string_view folderPath, std::string_view name, const std::vector<std::string>& skips)
{
    const std::size_t length = folderPath.size() + 1 + name.size();
    for (const std::string& s : skips) {
        // The path is folderPath + "/" + name; compare against the prefix without building it.
        if (s.size() > length) continue;
        const std::string_view prefix(s);
        auto charAt = [&](std::size_t i) {
            return i < folderPath.size() ? folderPath[i] : i == folderPath.size() ? '/' : name[i - folderPath.size() - 1];
        };
        bool same = true;
        for (std::size_t i = 0; i < prefix.size() && same; ++i) same = charAt(i) == prefix[i];
        // A match must end at a component boundary: the prefix "/a/b" matches "/a/b" and "/a/b/c",
        // but not "/a/bc".
        if (same && (prefix.size() == length || charAt(prefix.size()) == '/')) return true;
    }
    return false;
}

std::string childPath(std::string_view folderPath, std::string_view name)
{
    std::string path;
    path.reserve(folderPath.size() + 1 + name.size());
    path.append(folderPath);
    path.push_back('/');
    path.append(name);
    return path;
}

EntryResult applyEntryRules(const RawEntry& entry, std::string_view folderPath, const FolderDevice& device,
                            const std::vector<std::string>& skips, LinkedSizes& linked, ScanStats& stats,
                            Arena& arena)
{
    if (entry.errorCode != 0 || entry.name.empty()) {
        ++stats.skippedCount;
        return {EntryResult::Kind::skipped, nullptr};
    }
    if (entry.objType == VDIR) {
        if (!skips.empty() && isSkipped(folderPath, entry.name, skips)) return {EntryResult::Kind::dropped, nullptr};
        return {EntryResult::Kind::folder, arena.makeNode(entry.name, true, 0, entry.modTime)};
    }
    std::int64_t size = entry.allocSize;
    // The first name met for a hard-linked file carries its size, later ones 0: two names for 4096
    // bytes add 2 files and 4096 bytes. This holds within one `linked` map; the parallel scan
    // subtracts repeats between workers when it merges.
    if (entry.objType == VREG && entry.linkCount > 1 && entry.fileID != 0) {
        const auto [it, inserted] = linked.try_emplace(FileIdentity{device.get(), entry.fileID}, entry.allocSize);
        if (!inserted) size = 0;
    }
    ++stats.fileCount;
    stats.totalBytes += size;
    return {EntryResult::Kind::file, arena.makeNode(entry.name, false, size, entry.modTime)};
}

bool readFolder(int dirFD, std::byte* buffer, std::size_t bufferSize,
                const std::function<void(const RawEntry&)>& onEntry)
{
    const BulkReadFunction bulkRead = g_bulkRead.load(std::memory_order_relaxed);
    for (;;) {
        // Cleared before each read, because the callbacks may have left errno set and a negative
        // count is a failure only with a non-zero errno.
        errno = 0;
        const int count = bulkRead(dirFD, kRequest, buffer, bufferSize, 0);
        if (count == 0) return false;
        if (count < 0) return errno != 0;
        if (!decodeRecords(buffer, bufferSize, count, onEntry)) return true;
    }
}

std::uint64_t folderDevice(int dirFD) noexcept
{
    struct stat st;
    return ::fstat(dirFD, &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
}

}  // namespace quarrow
