// The record decoder against crafted buffers, the entry rules, and the bulk read on real folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>

#include "scan/DirectoryReader.h"
#include "TempTree.h"
#include "platform/BulkRead.h"

namespace quarrow {
namespace {

using namespace platform;

// Writes records in the documented bulk-read layout, independently of the platform stand-in.
class RecordBuilder {
public:
    // The defaults describe a complete regular file, and a test overrides just what it cares
    // about. Clearing a bit in common or file leaves that attribute out of the record altogether.
    struct Fields {
        std::uint32_t common = ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_ERROR | ATTR_CMN_NAME | ATTR_CMN_OBJTYPE |
                               ATTR_CMN_MODTIME | ATTR_CMN_FILEID;
        std::uint32_t file = ATTR_FILE_LINKCOUNT | ATTR_FILE_ALLOCSIZE;
        std::uint32_t error = 0;
        std::string name = "entry";
        std::uint32_t objType = VREG;
        std::int64_t modSeconds = 1700000000;
        std::uint64_t fileID = 42;
        std::uint32_t linkCount = 1;
        std::int64_t allocSize = 4096;
    };

    // Returns the offset of the record in the buffer.
    std::size_t add(const Fields& f)
    {
        // Offsets below are relative to this point. The length takes 4 bytes and the five
        // attribute words 20, so the optional attributes begin at offset 24.
        const std::size_t start = bytes_.size();
        put(std::uint32_t{0});  // length, patched below
        put(f.common);
        // The volume and directory words stay zero, as does the fork word after the file word, but
        // they must be written because the five words have fixed positions.
        put(std::uint32_t{0});
        put(std::uint32_t{0});
        put(f.file);
        put(std::uint32_t{0});
        // The error comes ahead of the name. With it present, the name reference sits at offset
        // 28, which the damage cases further down rely on.
        if (f.common & ATTR_CMN_ERROR) put(f.error);
        std::size_t nameRef = 0;
        if (f.common & ATTR_CMN_NAME) {
            // Remembers where the reference is, because the name's bytes follow the fixed
            // attributes and their position is not known yet. The two zeros hold the places of
            // offset and length.
            nameRef = bytes_.size();
            put(std::int32_t{0});
            put(std::uint32_t{0});
        }
        if (f.common & ATTR_CMN_OBJTYPE) put(f.objType);
        if (f.common & ATTR_CMN_MODTIME) {
            // The time is a pair of seconds and nanoseconds, 16 bytes in all; the decoder is
            // expected to report the seconds.
            put(f.modSeconds);
            put(std::int64_t{123456789});
        }
        if (f.common & ATTR_CMN_FILEID) put(f.fileID);
        if (f.file & ATTR_FILE_LINKCOUNT) put(f.linkCount);
        // Attributes are packed without gaps: in a full record this 8-byte value starts at offset
        // 68, which is not a multiple of 8.
        if (f.file & ATTR_FILE_ALLOCSIZE) put(f.allocSize);
        if (f.common & ATTR_CMN_NAME) {
            // The offset counts from the reference itself, not from the start of the record. In a
            // full record the name begins at 76, so the stored offset is 76 - 28 = 48.
            patch(nameRef, static_cast<std::int32_t>(bytes_.size() - nameRef));
            // The stored length includes the terminating zero, so "entry" is recorded as 6.
            patch(nameRef + 4, static_cast<std::uint32_t>(f.name.size() + 1));
            for (char c : f.name) bytes_.push_back(static_cast<std::byte>(c));
            bytes_.push_back(std::byte{0});
        }
        while (bytes_.size() % 8) bytes_.push_back(std::byte{0});
        // The length includes the padding, so adding it to the start gives the next record. With
        // "entry" the data ends at 82 and the record is 88 long.
        patch(start, static_cast<std::uint32_t>(bytes_.size() - start));
        return start;
    }

    // Nothing checks the range: at plus the size of T must lie within the bytes already written.
    // The type of the argument sets how many bytes are replaced, which is why callers spell it
    // out.
    template <class T> void patch(std::size_t at, T value) { std::memcpy(bytes_.data() + at, &value, sizeof value); }
    std::vector<std::byte>& bytes() { return bytes_; }

private:
    template <class T> void put(T value)
    {
        const auto* p = reinterpret_cast<const std::byte*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    std::vector<std::byte> bytes_;
};

struct Decoded {
    bool ok = false;
    std::vector<RawEntry> entries;
    std::vector<std::string> names;  // copies: entry names point into the buffer
};

// The count is what the caller claims the buffer holds and may differ from what is there. Entries
// delivered before a failure stay in the result, so a test can see how far decoding got.
Decoded decode(std::vector<std::byte>& buffer, int count)
{
    Decoded d;
    d.ok = decodeRecords(buffer.data(), buffer.size(), count, [&](const RawEntry& e) {
        d.entries.push_back(e);
        d.names.emplace_back(e.name);
    });
    return d;
}

TEST(RecordDecoderTest, ReadsEveryAttributeInOrder)
{
    RecordBuilder b;
    b.add({.name = "photo.jpg", .objType = VREG, .modSeconds = 1600000000, .fileID = 77, .linkCount = 3,
           .allocSize = 8192});
    b.add({.name = "Folder", .objType = VDIR, .fileID = 78});
    const Decoded d = decode(b.bytes(), 2);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.names[0], "photo.jpg");
    EXPECT_EQ(d.entries[0].objType, VREG);
    EXPECT_EQ(d.entries[0].modTime, 1600000000);
    EXPECT_EQ(d.entries[0].fileID, 77u);
    EXPECT_EQ(d.entries[0].linkCount, 3u);
    EXPECT_EQ(d.entries[0].allocSize, 8192);
    EXPECT_EQ(d.names[1], "Folder");
    EXPECT_EQ(d.entries[1].objType, VDIR);
}

TEST(RecordDecoderTest, AbsentAttributesTakeTheirDefaults)
{
    RecordBuilder b;
    // With file set to 0, neither link count nor allocated size is written, and only the name
    // follows the attribute words.
    b.add({.common = ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_NAME, .file = 0, .name = "bare"});
    // Carries no attributes beyond the returned set, so the record is just its 24 fixed bytes.
    b.add({.common = ATTR_CMN_RETURNED_ATTRS, .file = 0});
    const Decoded d = decode(b.bytes(), 2);
    ASSERT_TRUE(d.ok);
    const RawEntry& e = d.entries[0];
    EXPECT_EQ(d.names[0], "bare");
    EXPECT_EQ(e.objType, 0u);
    EXPECT_EQ(e.modTime, 0);
    EXPECT_EQ(e.fileID, 0u);
    // The default is 1 and not 0: an entry whose link count is unknown is treated as having a
    // single link.
    EXPECT_EQ(e.linkCount, 1u);
    EXPECT_EQ(e.allocSize, 0);
    EXPECT_EQ(e.errorCode, 0u);
    EXPECT_TRUE(d.names[1].empty());
}

TEST(RecordDecoderTest, NamesKeepTheirRawBytes)
{
    RecordBuilder b;
    // Not valid UTF-8: C3 needs a continuation byte after it, and FF and FE never occur in that
    // encoding. The name must come through byte for byte.
    const std::string invalid = "bad\xC3(\xFF\xFE.txt";
    b.add({.name = invalid});
    const Decoded d = decode(b.bytes(), 1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.names[0], invalid);
}

TEST(RecordDecoderTest, MalformedRecordsEndTheListingAfterTheGoodOnes)
{
    struct Case {
        const char* what;
        std::function<void(RecordBuilder&, std::size_t second)> damage;
        int count = 2;
    };
    // Each damage hits the second record, with offsets taken from a full record. A length of 12 is
    // below the 24 fixed bytes; 40 ends right after the object type, before the time. A name
    // offset of -40 from 28 points 12 bytes before the record, into the first one. The name length
    // 0xFFFFFFF0 would wrap round if added to an offset in 32 bits.
    const Case cases[] = {
        {"zero length", [](RecordBuilder& b, std::size_t at) { b.patch(at, std::uint32_t{0}); }},
        {"length shorter than the attribute sets", [](RecordBuilder& b, std::size_t at) { b.patch(at, std::uint32_t{12}); }},
        {"length past the buffer", [](RecordBuilder& b, std::size_t at) { b.patch(at, std::uint32_t{1 << 20}); }},
        {"name offset past the record",
         [](RecordBuilder& b, std::size_t at) { b.patch(at + 28, std::int32_t{4000}); }},
        {"negative name offset", [](RecordBuilder& b, std::size_t at) { b.patch(at + 28, std::int32_t{-40}); }},
        {"name length past the record",
         [](RecordBuilder& b, std::size_t at) { b.patch(at + 32, std::uint32_t{0xFFFFFFF0}); }},
        {"length that cuts the fixed attributes", [](RecordBuilder& b, std::size_t at) { b.patch(at, std::uint32_t{40}); }},
        {"more records announced than the buffer holds", [](RecordBuilder&, std::size_t) {}, 3},
    };
    for (const Case& c : cases) {
        RecordBuilder b;
        b.add({.name = "good"});
        const std::size_t second = b.add({.name = "second"});
        c.damage(b, second);
        const Decoded d = decode(b.bytes(), c.count);
        EXPECT_FALSE(d.ok) << c.what;
        ASSERT_GE(d.names.size(), 1u) << c.what;
        EXPECT_EQ(d.names[0], "good") << c.what;
        // In the case that announces three records both real ones are intact, so only the other
        // cases must stop after one name.
        if (c.count == 2) {
            EXPECT_EQ(d.names.size(), 1u) << c.what;
        }
    }
}

TEST(RecordDecoderTest, NameWithoutTerminatorStaysInsideItsRecord)
{
    RecordBuilder b;
    const std::size_t at = b.add({.name = "abc"});
    // Overwrite the terminator: the name may not run into the padding or the next record.
    auto& bytes = b.bytes();
    std::int32_t offset = 0;
    std::memcpy(&offset, bytes.data() + at + 28, 4);
    // For this record the byte is 28 + 48 + 3 = 79, the last of its 80 bytes. The stored length of
    // 4 still ends the name, and the fourth byte now counts as part of it.
    bytes[at + 28 + static_cast<std::size_t>(offset) + 3] = std::byte{'d'};
    const Decoded d = decode(bytes, 1);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.names[0], "abcd");
}

// ---- entry rules

struct RuleFixture {
    // Declared before arena, which is created from it; members are initialised in order of
    // declaration.
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    Arena& arena = tree->newArena();
    // Shared by successive apply calls, so a hard link met twice in one fixture is recognised, and
    // a fresh fixture starts without memory of earlier files.
    LinkedSizes linked;
    ScanStats stats;
    std::vector<std::string> skips;

    EntryResult apply(const RawEntry& e, std::string_view folder = "/base", std::uint64_t device = 1)
    {
        return applyEntryRules(e, folder, device, skips, linked, stats, arena);
    }
};

// The name is kept as a view, so the caller's text must outlive the entry. The time is always 99,
// a value the folder test looks for.
RawEntry entry(std::string_view name, std::uint32_t type, std::int64_t size = 0, std::uint32_t links = 1,
               std::uint64_t id = 0)
{
    RawEntry e;
    e.name = name;
    e.objType = type;
    e.allocSize = size;
    e.linkCount = links;
    e.fileID = id;
    e.modTime = 99;
    return e;
}

TEST(EntryRulesTest, ErrorsAndEmptyNamesAreSkipped)
{
    RuleFixture f;
    RawEntry failed = entry("x", VREG, 10);
    failed.errorCode = EACCES;
    EXPECT_EQ(f.apply(failed).kind, EntryResult::Kind::skipped);
    EXPECT_EQ(f.apply(entry("", VDIR)).kind, EntryResult::Kind::skipped);
    // The fields are files, folders, skipped entries and bytes: two skips, and the 10 bytes of the
    // failed entry are not added.
    EXPECT_EQ(f.stats, (ScanStats{0, 0, 2, 0}));
}

TEST(EntryRulesTest, FoldersStartEmptyAndUnlisted)
{
    RuleFixture f;
    const EntryResult r = f.apply(entry("Docs", VDIR, 4096));
    ASSERT_EQ(r.kind, EntryResult::Kind::folder);
    EXPECT_TRUE(r.node->isDirectory());
    // The 4096 bytes the folder itself occupies are ignored; its size starts at 0.
    EXPECT_EQ(r.node->size(), 0);
    EXPECT_EQ(r.node->modTime(), 99);
    EXPECT_FALSE(r.node->hasChildren());
    // Finding a folder does not count it: the folder count is still 0 at this point.
    EXPECT_EQ(f.stats, ScanStats{});
}

TEST(EntryRulesTest, SkipPrefixesMatchWholeComponentsOfFolders)
{
    struct Case {
        std::string_view folder;
        std::string_view name;
        std::uint32_t type;
        EntryResult::Kind expected;
    };
    // The path tested is folder + "/" + name, so an empty folder stands for the root: "" and
    // "Volumes" give "/Volumes".
    const Case cases[] = {
        {"", "Volumes", VDIR, EntryResult::Kind::dropped},       // child of the root "/"
        {"", "Volumes2", VDIR, EntryResult::Kind::folder},       // a sibling that merely starts the same
        {"", "Volume", VDIR, EntryResult::Kind::folder},
        {"/System", "Volumes", VDIR, EntryResult::Kind::dropped},
        {"/System/Volumes", "Data", VDIR, EntryResult::Kind::dropped},  // below a prefix
        {"/System", "VolumesX", VDIR, EntryResult::Kind::folder},
        {"", "Volumes", VREG, EntryResult::Kind::file},           // files are never skipped
        {"", "dev", VLNK, EntryResult::Kind::file},
    };
    for (const Case& c : cases) {
        RuleFixture f;
        f.skips = {"/Volumes", "/System/Volumes", "/dev"};
        EXPECT_EQ(f.apply(entry(c.name, c.type), c.folder).kind, c.expected) << c.folder << "/" << c.name;
    }
}

TEST(EntryRulesTest, HardLinksCountOncePerFileIdentity)
{
    // One fixture for all the calls, whose order matters: the first registers file 7 on device 1,
    // and the later ones are judged against it.
    RuleFixture f;
    EXPECT_EQ(f.apply(entry("a", VREG, 4096, 2, 7)).node->size(), 4096);
    EXPECT_EQ(f.apply(entry("b", VREG, 4096, 2, 7)).node->size(), 0);            // repeat
    EXPECT_EQ(f.apply(entry("c", VREG, 4096, 2, 7), "/x", 2).node->size(), 4096);  // same inode, other device
    EXPECT_EQ(f.apply(entry("d", VREG, 4096, 1, 7)).node->size(), 4096);          // single link: no rule
    EXPECT_EQ(f.apply(entry("e", VREG, 4096, 2, 0)).node->size(), 4096);          // no identity
    EXPECT_EQ(f.apply(entry("f", VLNK, 4096, 2, 7)).node->size(), 4096);          // not a regular file
    // The repeat still counts as a file, but its size does not: six files and five times 4096
    // bytes.
    EXPECT_EQ(f.stats, (ScanStats{6, 0, 0, 5 * 4096}));
}

// ---- the bulk read on real folders

TEST(BulkReadTest, ListsEveryEntryOnceAcrossManyCalls)
{
    testing::TempTree t;
    std::set<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        // Up to 39 extra letters vary the record lengths, so records do not fill each buffer in
        // the same way. The number keeps every name unique.
        const std::string name = "file-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'n');
        t.file(name);
        expected.insert(name);
    }
    t.mkdir("sub");
    expected.insert("sub");

    const int fd = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::vector<std::byte> buffer(8192);  // small, so the listing takes many calls
    // A multiset keeps duplicates. The set comparison below would hide an entry listed twice; the
    // comparison of sizes reveals it.
    std::multiset<std::string> seen;
    const bool failed = readFolder(fd, buffer.data(), buffer.size(), [&](const RawEntry& e) {
        // Copied at once, since the name points into the buffer that the next call fills again.
        seen.emplace(e.name);
        EXPECT_EQ(e.errorCode, 0u);
        EXPECT_EQ(e.objType, e.name == "sub" ? VDIR : VREG) << e.name;
    });
    ::close(fd);
    EXPECT_FALSE(failed);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), expected);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST(BulkReadTest, RecordsCarryTheAttributesOfTheEntry)
{
    testing::TempTree t;
    t.file("data.bin", 1 << 20);
    t.hardlink("data.bin", "again.bin");
    t.symlink("data.bin", "link");
    t.mkdir("folder");

    const int fd = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::vector<std::byte> buffer(kBulkReadBufferSize);
    std::map<std::string, RawEntry> byName;
    // The key is a copy, but the name inside the stored entry still points into the buffer, so
    // only the numeric fields are used afterwards.
    readFolder(fd, buffer.data(), buffer.size(), [&](const RawEntry& e) { byName[std::string(e.name)] = e; });
    ::close(fd);

    // Two names for one file, the symbolic link and the folder. Stopping here on a mismatch
    // matters because byName[] would quietly insert an empty entry for a missing name.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_EQ(byName["data.bin"].allocSize, testing::TempTree::allocated(t.at("data.bin")));
    EXPECT_GE(byName["data.bin"].allocSize, 1 << 20);
    EXPECT_EQ(byName["data.bin"].linkCount, 2u);
    EXPECT_EQ(byName["data.bin"].fileID, byName["again.bin"].fileID);
    EXPECT_NE(byName["data.bin"].fileID, 0u);
    // The link is reported as itself, not as the file it points to.
    EXPECT_EQ(byName["link"].objType, VLNK);
    EXPECT_EQ(byName["folder"].objType, VDIR);
    EXPECT_GT(byName["folder"].modTime, 1600000000);
}

TEST(BulkReadTest, RefusesABufferTooSmallForOneRecord)
{
    testing::TempTree t;
    t.file("a");
    const int fd = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::vector<std::byte> buffer(256);
    AttrList attrs;
    attrs.commonattr = ATTR_CMN_RETURNED_ATTRS | ATTR_CMN_NAME;
    // Calls the platform function directly, without readFolder in between, so that its return
    // value and errno can be seen.
    EXPECT_EQ(platform::getattrlistbulk(fd, attrs, buffer.data(), buffer.size(), 0), -1);
    // Read before close, which could change errno.
    EXPECT_EQ(errno, EINVAL);
    ::close(fd);
}

}  // namespace
}  // namespace quarrow
