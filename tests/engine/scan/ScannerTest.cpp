// Both tree-building scanners against real folders: they must agree with each other and with the
// independent count of the reference scanner.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

#include "scan/BulkScanner.h"
#include "scan/ParallelScan.h"
#include "scan/ReferenceScanner.h"
#include "SyntheticTree.h"
#include "TempTree.h"
#include "platform/BulkRead.h"
#include "platform/Paths.h"

namespace quarrow {
namespace {

using testing::nodeAt;
using testing::TempTree;

// What either scanner returns, in one shape. The tree travels with the raw root pointer because
// the scanner that built it may be a local that is gone by the time the test reads the nodes.
struct Outcome {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
    ScanStats stats;
};

struct Scanner {
    const char* name;
    std::function<Outcome(const std::string& path, const std::vector<std::string>& skips)> scan;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter of a failing
// test; without it the parameter would appear as a dump of raw bytes.
void PrintTo(const Scanner& s, std::ostream* os) { *os << s.name; }

const Scanner kBulk{"Bulk", [](const std::string& path, const std::vector<std::string>& skips) {
                        // A new scanner for each call: one instance keeps its counters and the
                        // hard links it has met from scan to scan, so reusing it would spoil the
                        // exact counts the tests compare.
                        BulkScanner s(BulkScanner::Options{skips, {}, 8192});
                        FileNode* root = s.scan(path);
                        return Outcome{s.tree(), root, s.stats()};
                    }};
const Scanner kParallel{"Parallel", [](const std::string& path, const std::vector<std::string>& skips) {
                            ParallelScan::Result r = ParallelScan::scan(path, skips);
                            return Outcome{r.tree, r.root, r.stats};
                        }};

class TreeScannerTest : public ::testing::TestWithParam<Scanner> {
protected:
    Outcome scan(const std::string& path, const std::vector<std::string>& skips = {})
    {
        return GetParam().scan(path, skips);
    }
};

// The sum of sizes of a folder's children, checked at every folder below `node`.
void expectFolderSums(const FileNode* node, const std::string& path)
{
    // False for files and for folders that were not listed. A folder listed and found empty passes
    // this check with no children, so its size must be 0.
    if (!node->hasChildren()) return;
    std::int64_t total = 0;
    for (const FileNode* c : node->children()) {
        total += c->size();
        expectFolderSums(c, path + "/" + std::string(c->name()));
    }
    // Use this only on trees without hard links across folders: there the root may count a file
    // once while two of its children both count it, and the sum would not match.
    EXPECT_EQ(node->size(), total) << path;
}

TEST_P(TreeScannerTest, SizesAreAllocatedBytesAndFoldersSumTheirChildren)
{
    TempTree t;
    t.file("a.bin", 100000);
    t.file("empty.txt");
    t.file("docs/report.pdf", 250000);
    t.file("docs/deep/er/notes.txt", 5000);
    t.mkdir("docs/empty-folder");

    const Outcome o = scan(t.path());
    ASSERT_TRUE(o.root->isDirectory());
    EXPECT_EQ(nodeAt(o.root, "a.bin")->size(), TempTree::allocated(t.at("a.bin")));
    EXPECT_EQ(nodeAt(o.root, "docs/report.pdf")->size(), TempTree::allocated(t.at("docs/report.pdf")));
    // A listed empty folder has children, just none of them; a folder that could not be opened
    // answers false here. The two lines together tell these states apart.
    EXPECT_TRUE(nodeAt(o.root, "docs/empty-folder")->hasChildren());
    EXPECT_TRUE(nodeAt(o.root, "docs/empty-folder")->children().empty());
    expectFolderSums(o.root, t.path());
    EXPECT_EQ(o.stats, ReferenceScanner::scan(t.path()));
    EXPECT_EQ(o.stats.fileCount, 4);
    // The root, docs, docs/deep, docs/deep/er and docs/empty-folder: the root counts as a folder
    // too.
    EXPECT_EQ(o.stats.directoryCount, 5);
    EXPECT_EQ(o.root->size(), o.stats.totalBytes);
    EXPECT_EQ(o.root->name(), platform::lastPathComponent(t.path()));
}

TEST_P(TreeScannerTest, HardLinksCountOnceInTheTotalAndTheRoot)
{
    TempTree t;
    t.file("one/original", 64 * 1024);
    t.hardlink("one/original", "one/same-folder");
    t.hardlink("one/original", "two/other-folder");
    const std::int64_t size = TempTree::allocated(t.at("one/original"));

    const Outcome o = scan(t.path());
    // Every name counts as a file, so three links make 3, while the bytes behind them count once.
    EXPECT_EQ(o.stats.fileCount, 3);
    EXPECT_EQ(o.stats.totalBytes, size);
    EXPECT_EQ(o.root->size(), size);
    // Within one folder the file counts at most once; between folders met by different workers it may
    // count in both, which only the root and the total correct.
    const std::int64_t one = nodeAt(o.root, "one")->size();
    const std::int64_t two = nodeAt(o.root, "two")->size();
    EXPECT_LE(one, size);
    // If size is 65536, the pair may be (65536, 0) or (0, 65536) when the second folder already
    // knew the file, or (65536, 65536) when two workers each met it first. Which one comes out
    // depends on timing, so the test must accept them all.
    EXPECT_TRUE(one + two == size || one + two == 2 * size) << one << " + " << two;
    EXPECT_EQ(o.stats, ReferenceScanner::scan(t.path()));
}

TEST_P(TreeScannerTest, SymbolicLinksAreFilesAndNeverFollowed)
{
    TempTree t;
    t.file("real/big.bin", 1 << 20);
    t.symlink(t.at("real"), "link-to-folder");
    // Following this link would lead out of the test tree and into the whole disk, the tree itself
    // included.
    t.symlink("/", "link-to-root");

    const Outcome o = scan(t.path());
    for (const char* name : {"link-to-folder", "link-to-root"}) {
        const FileNode* link = nodeAt(o.root, name);
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->isDirectory()) << name;
        EXPECT_FALSE(link->hasChildren()) << name;
        // The size is what the link itself occupies, not the 1 MiB stored behind "link-to-folder".
        EXPECT_EQ(link->size(), TempTree::allocated(t.at(name))) << name;
    }
    EXPECT_EQ(o.stats.fileCount, 3);

    // The same rule holds for the last component of the root path: a link given as the root is one
    // file, and the folder behind it is not listed.
    const Outcome asRoot = scan(t.at("link-to-folder"));
    EXPECT_FALSE(asRoot.root->isDirectory());
    EXPECT_EQ(asRoot.stats, (ScanStats{1, 0, 0, TempTree::allocated(t.at("link-to-folder"))}));
}

TEST_P(TreeScannerTest, AFileAsTheRootIsOneNode)
{
    TempTree t;
    t.file("single.dat", 40000);
    const Outcome o = scan(t.at("single.dat"));
    EXPECT_FALSE(o.root->isDirectory());
    EXPECT_EQ(o.root->name(), "single.dat");
    EXPECT_EQ(o.stats, (ScanStats{1, 0, 0, TempTree::allocated(t.at("single.dat"))}));
}

TEST_P(TreeScannerTest, AMissingRootRaisesCannotOpen)
{
    TempTree t;
    const std::string missing = t.at("nothing-here");
    try {
        scan(missing);
        // Reached only if scan() returned normally. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "no error";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.kind(), ScanError::Kind::cannotOpen);
        EXPECT_EQ(e.path(), missing);
        EXPECT_EQ(e.errorNumber(), ENOENT);
    }
}

TEST_P(TreeScannerTest, SkipPrefixesDropFoldersOnly)
{
    TempTree t;
    t.file("Volumes/disk/data", 8192);
    t.file("Volumes2/kept", 8192);
    t.file("skip-file", 4096);  // a file whose path equals a prefix
    // "Volumes2" begins with the same characters as the skipped "Volumes" but must stay: a skip
    // matches whole path components, not just leading text.
    const std::vector<std::string> skips = {t.at("Volumes"), t.at("skip-file")};

    const Outcome o = scan(t.path(), skips);
    EXPECT_EQ(nodeAt(o.root, "Volumes"), nullptr);
    EXPECT_NE(nodeAt(o.root, "Volumes2/kept"), nullptr);
    EXPECT_NE(nodeAt(o.root, "skip-file"), nullptr);
    EXPECT_EQ(o.stats.fileCount, 2);
    // The root and Volumes2. A folder left out on request is neither a directory counted nor a
    // skip: skippedCount is for what could not be read.
    EXPECT_EQ(o.stats.directoryCount, 2);
    EXPECT_EQ(o.stats.skippedCount, 0);
}

TEST_P(TreeScannerTest, NamesKeepTheirBytesAndPathsBuiltFromThemOpen)
{
    TempTree t;
    // The byte E9 followed by "-" is not valid UTF-8, so any conversion of the name on its way
    // into the tree would change it. The hex escape ends at the "-", which is not a hex digit.
    const std::string badFolder = "caf\xE9-latin1";
    const std::string badFile = "\xFF\xFE.bin";
    t.file(badFolder + "/" + badFile, 8192);
    t.file(badFolder + "/inner/x", 4096);

    const Outcome o = scan(t.path());
    const FileNode* folder = nodeAt(o.root, badFolder);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->name(), badFolder);
    ASSERT_NE(folder->child(badFile), nullptr);
    // The scanner has to open "inner" through the odd folder name; had the bytes been altered, the
    // open would fail and the file would be absent.
    EXPECT_NE(nodeAt(o.root, badFolder + "/inner/x"), nullptr);
    EXPECT_EQ(o.stats.skippedCount, 0);
}

TEST_P(TreeScannerTest, TreesDeeperThanTheLongestPathAreScannedWhole)
{
    TempTree t;
    t.mkdir("base/top");
    // A root reached through a symbolic link above it must list just as deep: only the folders inside the
    // tree are never followed, not the ancestors the caller named.
    t.symlink(t.at("base"), "alias");
    const std::string component(200, 'd');
    int fd = ::open(t.at("base/top").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // With a PATH_MAX of 4096 this is 20 + 5 = 25 levels; at 201 bytes each, separator included,
    // the names alone take 5025 bytes, more than one path may hold.
    const int levels = PATH_MAX / 200 + 5;
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(::mkdirat(fd, component.c_str(), 0755), 0);
        // Each level is made and opened relative to its parent's descriptor, since the full path
        // soon becomes too long to pass. The parent is closed at once, so only one level stays
        // open.
        const int next = ::openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int f = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(f, 0);
    // Reserves real blocks, so that the size check below has something to find. posix_fallocate
    // returns the error number itself rather than setting errno, hence the comparison with 0.
    ASSERT_EQ(::posix_fallocate(f, 0, 4096), 0);
    ::close(f);
    ::close(fd);

    // The last root is relative to the current folder.
    const std::string roots[] = {t.at("base/top"), t.at("alias/top"), "alias/top"};
    char cwd[PATH_MAX];
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // the loop for the tests that follow.
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(t.path().c_str()), 0);
    for (const std::string& root : roots) {
        SCOPED_TRACE(root);
        const Outcome o = scan(root);
        EXPECT_EQ(o.stats.skippedCount, 0);
        // One for the root and one for each level: 26 when there are 25 levels.
        EXPECT_EQ(o.stats.directoryCount, levels + 1);
        EXPECT_EQ(o.stats.fileCount, 1);
        EXPECT_GE(o.root->size(), 4096);
        const FileNode* n = o.root;
        // A missing level makes n null and ends the walk, so the assertion below reports it
        // instead of the loop dereferencing null.
        for (int i = 0; i < levels && n; ++i) n = n->child(component);
        ASSERT_NE(n, nullptr);
        EXPECT_NE(n->child("bottom.txt"), nullptr);
    }
    ASSERT_EQ(::chdir(cwd), 0);
}

// The lowest descriptor number free in this process: every lower one is open.
int lowestFreeDescriptor()
{
    // dup() hands out the lowest free number. Closing it straight away frees it again, so the
    // result is a measurement, not a descriptor to use. Descriptor 0 must be open, or dup() fails
    // and the result is -1.
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

// Lowers the soft limit of open files for as long as it lives.
class OpenFileLimit {
public:
    // The limit bounds descriptor numbers, not how many are open, so the caller has to start from
    // the lowest free one: if that is 10, a limit of 74 leaves the numbers 10 to 73.
    explicit OpenFileLimit(int soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // The hard limit stays as it was. Lowering it too would keep an unprivileged process from
        // raising the soft limit again in the destructor.
        const rlimit lowered{static_cast<rlim_t>(soft), saved_.rlim_max};
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // result is kept for the test to check through ok().
        ok_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

// A chain of `levels` folders of long names, far longer than the longest path the system opens, with a
// file in every folder, allocated bytes in every hundredth and, beside every five-hundredth, a side
// branch deeper than the folders a walk keeps open, so that the way back up leads through folders opened
// again. Returns what a scan must count.
ScanStats makeDeepChain(const TempTree& t, const std::string& relative, int levels, const std::string& component)
{
    // The fields are files, directories, skipped entries and bytes. The single directory is the
    // chain's first folder, which is why level 0 adds none below.
    ScanStats expected{0, 1, 0, 0};
    t.chain(relative, levels, component, [&](int fd, int level) {
        expected.totalBytes += TempTree::fileAt(fd, "f");
        ++expected.fileCount;
        if (level > 0) ++expected.directoryCount;
        // For 3000 levels this holds at 0, 100 and so on to 3000, 31 times; the side branches
        // below come 7 times with 24 folders each. With "f" in all 3001 folders, that makes 3001 +
        // 31 + 7 = 3039 files and 3001 + 168 = 3169 directories.
        if (level % 100 == 0) {
            expected.totalBytes += TempTree::fileAt(fd, "data", 4096);
            ++expected.fileCount;
        }
        if (level % 500 != 0) return;
        // A duplicate, because the loop closes its descriptor at every step while the one passed
        // in is still needed by the caller.
        int side = ::dup(fd);
        for (int i = 0; i < 24 && side >= 0; ++i) {
            const char* name = i == 0 ? "side" : "s";
            // If either call fails, side becomes -1, which ends the loop and trips the assertion
            // after it.
            const int next = ::mkdirat(side, name, 0755) == 0 ? ::openat(side, name, O_RDONLY | O_DIRECTORY) : -1;
            ::close(side);
            side = next;
            ++expected.directoryCount;
        }
        ASSERT_GE(side, 0);
        expected.totalBytes += TempTree::fileAt(side, "bottom", 4096);
        ++expected.fileCount;
        ::close(side);
    });
    return expected;
}

TEST_P(TreeScannerTest, AChainDeeperThanTheLongestPathAndTheOpenFileLimitIsScannedWhole)
{
    TempTree t(testing::inMemoryBase());
    const std::string component(60, 'n');
    // At 61 bytes a level the innermost path is about 183000 bytes long.
    const int levels = 3000;
    const ScanStats expected = makeDeepChain(t, "base", levels, component);

    Outcome o;
    ScanStats reference;
    {
        // Far fewer descriptors than the chain has levels.
        const OpenFileLimit limit(lowestFreeDescriptor() + 64);
        // Had the limit not been lowered, the scans would run with the usual number of descriptors
        // and pass without testing anything.
        ASSERT_TRUE(limit.ok());
        // Only the two scans run under the lowered limit; it is restored at the end of this block,
        // before the results are checked and the tree is removed.
        o = scan(t.at("base"));
        reference = ReferenceScanner::scan(t.at("base"));
    }
    EXPECT_EQ(o.stats, expected);
    EXPECT_EQ(reference, expected);
    EXPECT_EQ(o.root->size(), expected.totalBytes);

    // Every folder of the chain was listed and sums its children, down to the innermost one.
    const FileNode* n = o.root;
    for (int level = 0; level <= levels; ++level) {
        ASSERT_TRUE(n->hasChildren()) << level;
        std::int64_t total = 0;
        for (const FileNode* c : n->children()) total += c->size();
        ASSERT_EQ(n->size(), total) << level;
        ASSERT_NE(n->child("f"), nullptr) << level;
        // The innermost folder has no further component, so the walk stays on it and n is still
        // valid after the loop.
        if (level < levels) n = n->child(component);
        ASSERT_NE(n, nullptr) << level;
    }
    // 3000 is a multiple of both 100 and 500, so the last folder has the extra file and the side
    // branch, but no next component.
    EXPECT_EQ(n->children().size(), 3u);  // f, data and side
}

TEST_P(TreeScannerTest, AFolderThatCannotBeOpenedStaysAsAnEmptyLookingFolder)
{
    TempTree t;
    t.file("open/a", 8192);
    t.file("locked/secret", 8192);
    t.chmod("locked", 0);
    const Scanner scanner = GetParam();
    const std::string root = t.path();

    // Permission bits do not stop the superuser, so the scan has to run without privileges for the
    // folder to be really closed. The checks inside return a number instead of asserting; the
    // status compared below then tells which one failed.
    const int status = testing::runUnprivileged([&] {
        const Outcome o = scanner.scan(root, {});
        const FileNode* locked = nodeAt(o.root, "locked");
        if (!locked || !locked->isDirectory()) return 1;
        if (locked->hasChildren() || locked->size() != 0) return 2;
        // The folder stays in the tree as a node, but counts as one skip and not among the
        // directories.
        if (o.stats.skippedCount != 1) return 3;
        if (o.stats.directoryCount != 2) return 4;  // the root and "open"
        if (o.stats.fileCount != 1) return 5;
        return 0;
    });
    // Restored before the assertion, so that it happens whatever the result: an ordinary user
    // cannot empty a folder of mode 0.
    t.chmod("locked", 0755);
    EXPECT_EQ(status, 0);
}

TEST_P(TreeScannerTest, FilesRemovedWhileTheFolderIsReadAreNeitherEntriesNorSkipped)
{
    TempTree t;
    constexpr int kFiles = 20000;
    for (int i = 0; i < kFiles; ++i) t.file("churn/f" + std::to_string(i));
    const std::string churn = t.at("churn");

    // Another thread empties the folder while it is scanned again and again: names already read can be
    // gone by the time their attributes are asked for.
    std::atomic<bool> done = false;
    // Declared after churn and done, which it uses by reference: a jthread joins in its
    // destructor, so it ends before they do, even when an assertion leaves the test early.
    std::jthread remover([&] {
        for (int i = kFiles - 1; i >= 0; --i) ::unlink((churn + "/f" + std::to_string(i)).c_str());
        done = true;
    });
    int scans = 0;
    std::int64_t fewest = kFiles;
    // The second condition guarantees one scan even if the remover finishes before the loop is
    // first entered.
    while (!done || scans == 0) {
        const Outcome o = scan(t.path());
        ++scans;
        // A name that is gone by the time it is examined is not an error: it must drop out without
        // being counted as unreadable.
        ASSERT_EQ(o.stats.skippedCount, 0) << "scan " << scans;
        const FileNode* folder = nodeAt(o.root, "churn");
        ASSERT_NE(folder, nullptr);
        // All the files are in this one folder, so its children and the file counter must agree
        // however many are left at that moment.
        EXPECT_EQ(static_cast<std::int64_t>(folder->children().size()), o.stats.fileCount);
        fewest = std::min(fewest, o.stats.fileCount);
    }
    EXPECT_LT(fewest, kFiles) << "no scan overlapped the removals";
}

// A bulk read whose calls after the first fail with the errno given.
struct FailsAfterFirstRead {
    // The counters are static and not guarded, and calls are counted over the whole scan rather
    // than per folder. This suits only a tree of a single folder: the first read of a second one
    // would already fail.
    static inline int error = 0;
    static inline int calls = 0;
    static inline int firstCount = 0;

    static int read(int fd, const platform::AttrList& attrs, void* buffer, std::size_t size, std::uint64_t options)
    {
        if (++calls > 1) {
            errno = error;
            return -1;
        }
        // How many entries fit into one call depends on the buffer and the attributes, so the
        // number is recorded here for the test to compare with instead of being assumed.
        firstCount = platform::getattrlistbulk(fd, attrs, buffer, size, options);
        return firstCount;
    }
};

TEST_P(TreeScannerTest, ABulkReadFailingAfterItsFirstCallKeepsWhatWasReadAndSkipsOnlyWithAnError)
{
    TempTree t;
    // More names than one call returns, so the listing needs a second call.
    for (int i = 0; i < 1000; ++i) t.file("f" + std::to_string(i), 4096);
    // Each pair is the errno to fail with and the skips expected: EIO counts the folder as skipped
    // once, while a failure that leaves errno at 0 counts nothing. What the first call returned is
    // kept in both cases.
    const std::pair<int, std::int64_t> cases[] = {{EIO, 1}, {0, 0}};
    for (const auto& [error, skipped] : cases) {
        SCOPED_TRACE(error);
        FailsAfterFirstRead::error = error;
        // Without this reset the second case would go on counting from the first, and its very
        // first read would fail.
        FailsAfterFirstRead::calls = 0;
        FailsAfterFirstRead::firstCount = 0;
        const BulkReadFunction previous = setBulkReadForTesting(&FailsAfterFirstRead::read);
        const Outcome o = scan(t.path());
        // The real read comes back before any assertion can leave the test, so later tests do not
        // inherit the failing one.
        setBulkReadForTesting(previous);

        ASSERT_GT(FailsAfterFirstRead::firstCount, 0);
        // Shows that the first call did not return everything; otherwise the test would say
        // nothing about a listing cut short.
        ASSERT_LT(FailsAfterFirstRead::firstCount, 1000);
        EXPECT_EQ(o.stats.fileCount, FailsAfterFirstRead::firstCount);
        EXPECT_EQ(static_cast<std::int64_t>(o.root->children().size()), FailsAfterFirstRead::firstCount);
        EXPECT_EQ(o.stats.skippedCount, skipped);
        EXPECT_EQ(o.root->size(), o.stats.totalBytes);
        // All files were made with the same length, so the allocation of f0 stands for each of
        // them.
        EXPECT_EQ(o.stats.totalBytes, FailsAfterFirstRead::firstCount * TempTree::allocated(t.at("f0")));
    }
}

// Runs every TEST_P above once per scanner. The name becomes the suffix of the test name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scanners, TreeScannerTest, ::testing::Values(kBulk, kParallel),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the sequential scanner's own rules

TEST(BulkScannerTest, ReportsProgressEveryIntervalOfFiles)
{
    TempTree t;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 1000; ++j) t.file("d" + std::to_string(i) + "/f" + std::to_string(j));
    std::vector<std::int64_t> reports;
    BulkScanner s(BulkScanner::Options{{}, [&](std::int64_t files, std::int64_t) { reports.push_back(files); }, 8192});
    s.scan(t.path());
    // Of 20000 files, the reports fall on exact multiples of 8192; the next, 24576, is not
    // reached, and no closing report follows. As 8192 is no multiple of 1000, a report also comes
    // in the middle of a folder.
    EXPECT_EQ(reports, (std::vector<std::int64_t>{8192, 16384}));
}

TEST(BulkScannerTest, ASecondScanAddsToTheCountersAndKnowsItsHardLinks)
{
    TempTree t;
    t.file("a/file", 8192);
    t.hardlink("a/file", "b-link");
    BulkScanner s;
    s.scan(t.at("a"));
    // A copy, since the scanner's own counters keep growing during the second scan.
    const ScanStats first = s.stats();
    FileNode* second = s.scan(t.path());
    // The second scan meets a/file again and b-link for the first time; both names count as files,
    // on top of the one from the first scan.
    EXPECT_EQ(s.stats().fileCount, first.fileCount + 2);
    EXPECT_EQ(s.stats().totalBytes, first.totalBytes);  // both links were already met
    EXPECT_EQ(second->size(), 0);
    // Both names lead to the same file, so they share one entry.
    EXPECT_EQ(s.linkedSizes().size(), 1u);
}

// The parallel scanner returns an empty-looking folder and one skip for such a root, so this rule
// cannot be part of the shared suite.
TEST(BulkScannerTest, AnUnopenableRootRaises)
{
    TempTree t;
    t.mkdir("locked");
    t.chmod("locked", 0);
    const std::string path = t.at("locked");
    const int status = testing::runUnprivileged([&] {
        try {
            BulkScanner().scan(path);
        } catch (const ScanError& e) {
            // 0 is the expected error, 2 a ScanError with another errno, and 1 below means that
            // nothing was raised.
            return e.errorNumber() == EACCES ? 0 : 2;
        }
        return 1;
    });
    t.chmod("locked", 0755);
    EXPECT_EQ(status, 0);
}

TEST(BulkScannerTest, DefaultSkipsApplyToTheWholeDiskOnly)
{
    const std::vector<platform::Mount> mounts = {
        {"/", "tmpfs"},  // a live system's root is still the disk scanned
        {"/proc", "proc"},
        {"/dev/shm", "tmpfs"},  // inside a fixed skip: adds nothing
        {"/home", "ext4"},      // local disks mounted elsewhere are scanned
        {"/var", "btrfs"},
        {"/tmp", "tmpfs"},
        {"/srv/shared files", "nfs4"},
        {"/home/ann/remote", "fuse.sshfs"},
        {"/home/ann/remote/inner", "tmpfs"},  // inside an earlier one
        {"/sys/fs/cgroup", "cgroup2"},
        {"/var/lib/docker/overlay2/merged", "overlay"},
    };
    const std::vector<std::string> fixed = {"/System/Volumes", "/Volumes", "/dev", "/Network", "/.vol",
                                            "/proc",           "/sys",     "/run", "/media",   "/mnt"};
    std::vector<std::string> expected = fixed;
    // Only these three mounts add a skip, after the fixed ones and in the order of the table. The
    // others are "/" itself, lie inside a skip already listed, as /sys/fs/cgroup does in /sys, or
    // have a type that is scanned: ext4, btrfs and overlay.
    expected.insert(expected.end(), {"/tmp", "/srv/shared files", "/home/ann/remote"});
    EXPECT_EQ(BulkScanner::defaultRootSkips("/", mounts), expected);
    EXPECT_EQ(BulkScanner::defaultRootSkips("/", {}), fixed);

    // This process's own table: the fixed roots come first, and "/" is never among the skips.
    const std::vector<std::string> own = BulkScanner::defaultRootSkips("/");
    // Must stop the test on failure: with a shorter list, std::equal below would read past the end
    // of own.
    ASSERT_GE(own.size(), fixed.size());
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), own.begin()));
    EXPECT_EQ(std::count(own.begin(), own.end(), "/"), 0);

    // The root has to be spelled exactly "/": even "//" gets no default skips, whatever the mount
    // table holds.
    for (const char* other : {"/Users", "//", "/home", ""}) {
        EXPECT_TRUE(BulkScanner::defaultRootSkips(other).empty()) << other;
        EXPECT_TRUE(BulkScanner::defaultRootSkips(other, mounts).empty()) << other;
    }
}

TEST(ReferenceScannerTest, NeverRaises)
{
    TempTree t;
    t.file("f", 4096);
    // A missing root counts as one skipped entry, where the tree-building scanners raise
    // cannotOpen.
    EXPECT_EQ(ReferenceScanner::scan(t.at("missing")), (ScanStats{0, 0, 1, 0}));
    EXPECT_EQ(ReferenceScanner::scan(t.at("f")), (ScanStats{1, 0, 0, TempTree::allocated(t.at("f"))}));
    EXPECT_EQ(ReferenceScanner::scan(t.path()), (ScanStats{1, 1, 0, TempTree::allocated(t.at("f"))}));
}

}  // namespace
}  // namespace quarrow
