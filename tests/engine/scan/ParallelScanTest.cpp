// The parallel scanner's own rules: progress, the whole disk, workers, stopping, and agreement with an
// independent count on a real system tree.
#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>

#include "scan/BulkScanner.h"
#include "scan/DirectoryReader.h"
#include "scan/ParallelScan.h"
#include "SyntheticTree.h"
#include "TempTree.h"
#include "platform/BulkRead.h"
#include "platform/MountTable.h"

namespace quarrow {
namespace {

using testing::TempTree;

struct ProgressLog {
    std::mutex mutex;
    std::vector<std::int64_t> files;
    ParallelScan::Progress callback()
    {
        return [this](std::int64_t f, std::int64_t) {
            std::lock_guard lock(mutex);
            files.push_back(f);
        };
    }
};

void makeFiles(const TempTree& t, int folders, int perFolder)
{
    for (int i = 0; i < folders; ++i)
        for (int j = 0; j < perFolder; ++j) t.file("d" + std::to_string(i) + "/f" + std::to_string(j));
}

TEST(ParallelScanTest, ReportsProgressOnlyAfterEnoughFiles)
{
    TempTree small;
    makeFiles(small, 1, 16000);  // below one interval
    ProgressLog none;
    ParallelScan::scan(small.path(), std::nullopt, none.callback());
    EXPECT_TRUE(none.files.empty());

    // A worker reports between folders once it alone has counted an interval's worth of files, so one
    // folder must hold that many.
    TempTree large;
    makeFiles(large, 1, 17000);
    makeFiles(large, 4, 100);
    ProgressLog log;
    const auto r = ParallelScan::scan(large.path(), std::nullopt, log.callback());
    ASSERT_FALSE(log.files.empty());
    for (std::int64_t f : log.files) {
        EXPECT_GE(f, ParallelScan::kProgressInterval);
        EXPECT_LE(f, r.stats.fileCount);
    }
}

TEST(ParallelScanTest, TheWholeDiskRootAddsNoPrefix)
{
    // Skip every top-level folder so the test lists "/" alone; a skip can only match if the root's
    // children are named "/" + name.
    std::vector<std::string> skips;
    DIR* d = ::opendir("/");
    ASSERT_NE(d, nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::lstat(("/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) skips.push_back("/" + name);
    }
    ::closedir(d);

    const auto r = ParallelScan::scan("/", skips);
    EXPECT_EQ(r.root->name(), "/");
    EXPECT_EQ(r.stats.directoryCount, 1);
    for (const FileNode* c : r.root->children()) EXPECT_FALSE(c->isDirectory()) << c->name();
}

// The real folders directly inside `path`, by name.
std::vector<std::string> foldersIn(const std::string& path)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(path.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::lstat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    return names;
}

struct FixtureMounts {
    static inline std::vector<platform::Mount> mounts;
    static std::vector<platform::Mount> read() { return mounts; }
};

TEST(ParallelScanTest, TheWholeDiskWithoutASkipListLeavesOutOtherVolumesAndOffDiskMounts)
{
    // A machine where every top-level folder but /etc, apart from those always left out, is mounted from
    // memory, the kernel or the network, and so is one folder inside /etc. "/" and /etc are local disks,
    // and "/" is listed even when its own type is one that is skipped elsewhere.
    const std::vector<std::string> alwaysLeftOut = {"Volumes", "dev", "Network", ".vol", "proc",
                                                    "sys",     "run", "media",   "mnt"};
    const std::vector<std::string> insideEtc = foldersIn("/etc");
    ASSERT_FALSE(insideEtc.empty());
    const char* types[] = {"tmpfs", "nfs4", "fuse.sshfs", "proc", "cifs", "autofs"};
    std::vector<platform::Mount> mounts = {{"/", "tmpfs"}, {"/etc", "ext4"}, {"/etc/" + insideEtc[0], "9p"}};
    std::size_t next = 0;
    for (const std::string& name : foldersIn("/"))
        if (name != "etc" && std::ranges::find(alwaysLeftOut, name) == alwaysLeftOut.end())
            mounts.push_back({"/" + name, types[next++ % std::size(types)]});
    FixtureMounts::mounts = mounts;

    const platform::MountTableFunction previous = platform::setMountTableForTesting(&FixtureMounts::read);
    const auto r = ParallelScan::scan("/");
    platform::setMountTableForTesting(previous);

    std::vector<std::string> folders;
    for (const FileNode* c : r.root->children())
        if (c->isDirectory()) folders.emplace_back(c->name());
    EXPECT_EQ(folders, std::vector<std::string>{"etc"});
    const FileNode* etc = r.root->child("etc");
    ASSERT_NE(etc, nullptr);
    EXPECT_TRUE(etc->hasChildren());
    EXPECT_EQ(etc->child(insideEtc[0]), nullptr);
    if (insideEtc.size() > 1) {
        EXPECT_NE(etc->child(insideEtc[1]), nullptr);
    }
}

TEST(ParallelScanTest, WorkerCountIsTwicePerProcessorWithAFloorOfFour)
{
    const std::pair<int, int> cases[] = {{1, 4}, {2, 4}, {3, 6}, {6, 12}, {15, 30}};
    for (const auto& [processors, workers] : cases) EXPECT_EQ(ParallelScan::workerCount(processors), workers);
}

TEST(ParallelScanTest, AnUnopenableRootIsAnEmptyLookingFolderWithoutError)
{
    TempTree t;
    t.file("locked/x", 4096);
    t.chmod("locked", 0);
    const std::string path = t.at("locked");
    const int status = testing::runUnprivileged([&] {
        const auto r = ParallelScan::scan(path);
        if (!r.root->isDirectory() || r.root->hasChildren() || r.root->size() != 0) return 1;
        return r.stats == ScanStats{0, 0, 1, 0} ? 0 : 2;
    });
    t.chmod("locked", 0755);
    EXPECT_EQ(status, 0);
}

TEST(ParallelScanTest, AStopRequestedBeforeTheScanListsNothing)
{
    TempTree t;
    makeFiles(t, 20, 10);
    std::stop_source stop;
    stop.request_stop();
    const auto r = ParallelScan::scan(t.path(), std::nullopt, {}, stop.get_token());
    EXPECT_EQ(r.stats, ScanStats{});
    EXPECT_FALSE(r.root->hasChildren());
    EXPECT_EQ(r.root->size(), 0);
}

// A bulk read that requests a stop while it reads the folder `at`.
struct StopInside {
    static inline std::stop_source source;
    static inline ino_t at = 0;

    static int read(int fd, const platform::AttrList& attrs, void* buffer, std::size_t size, std::uint64_t options)
    {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_ino == at) source.request_stop();
        return platform::getattrlistbulk(fd, attrs, buffer, size, options);
    }
};

TEST(ParallelScanTest, AStopDuringTheScanKeepsTheFolderBeingListedAndNothingAfterIt)
{
    TempTree t;
    makeFiles(t, 20, 10);
    t.file("top-level", 8192);
    struct stat st;
    ASSERT_EQ(::lstat(t.path().c_str(), &st), 0);
    StopInside::source = std::stop_source();
    StopInside::at = st.st_ino;
    const BulkReadFunction previous = setBulkReadForTesting(&StopInside::read);
    const auto r = ParallelScan::scan(t.path(), std::nullopt, {}, StopInside::source.get_token());
    setBulkReadForTesting(previous);

    // The root's listing finishes; the folders it found stay unlisted, and the sizes still add up.
    const std::int64_t file = TempTree::allocated(t.at("top-level"));
    EXPECT_EQ(r.stats, (ScanStats{1, 1, 0, file}));
    ASSERT_EQ(r.root->children().size(), 21u);
    for (const FileNode* c : r.root->children()) {
        if (c->isDirectory()) {
            EXPECT_FALSE(c->hasChildren()) << c->name();
        }
    }
    EXPECT_EQ(r.root->size(), file);
}

TEST(ParallelScanTest, ADeepChainReportsProgressAndStopsWhereAsked)
{
    // Below the longest path the system opens, folders are listed by one worker, one after another: it
    // must still report progress between them and stop between them.
    TempTree t(testing::inMemoryBase());
    const std::string component(60, 'c');
    const int levels = 3000;
    const int stopLevel = 2000;
    ino_t stopAt = 0;
    std::int64_t bytesAboveStop = 0;
    std::int64_t bytes = 0;
    t.chain("base", levels, component, [&](int fd, int level) {
        for (int i = 0; i < 6; ++i) bytes += TempTree::fileAt(fd, "f" + std::to_string(i), i == 0 ? 4096 : 0);
        if (level == stopLevel) {
            struct stat st;
            ASSERT_EQ(::fstat(fd, &st), 0);
            stopAt = st.st_ino;
            bytesAboveStop = bytes;
        }
    });
    ProgressLog log;
    const auto whole = ParallelScan::scan(t.at("base"), std::nullopt, log.callback());
    EXPECT_EQ(whole.stats, (ScanStats{6 * (levels + 1), levels + 1, 0, bytes}));
    ASSERT_FALSE(log.files.empty());
    EXPECT_GE(log.files.front(), ParallelScan::kProgressInterval);
    EXPECT_LE(log.files.back(), 6 * (levels + 1));

    StopInside::source = std::stop_source();
    StopInside::at = stopAt;
    const BulkReadFunction previous = setBulkReadForTesting(&StopInside::read);
    const auto stopped = ParallelScan::scan(t.at("base"), std::nullopt, {}, StopInside::source.get_token());
    setBulkReadForTesting(previous);

    // The folder being listed at the stop is listed whole; the one inside it stays unlisted, and the
    // sizes still add up.
    EXPECT_EQ(stopped.stats, (ScanStats{6 * (stopLevel + 1), stopLevel + 1, 0, bytesAboveStop}));
    EXPECT_EQ(stopped.root->size(), bytesAboveStop);
    const FileNode* n = stopped.root;
    for (int level = 0; level <= stopLevel && n; ++level) n = n->child(component);
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->hasChildren());
    EXPECT_EQ(n->size(), 0);
}

TEST(ParallelScanTest, BuildsTheSameTreeAsTheSequentialScanner)
{
    TempTree t;
    makeFiles(t, 30, 30);
    t.file("d3/sub/deeper/leaf", 12345);
    t.hardlink("d3/sub/deeper/leaf", "d7/leaf-link");
    const auto parallel = ParallelScan::scan(t.path());
    BulkScanner bulk;
    FileNode* sequential = bulk.scan(t.path());

    // Same names, kinds, child order and sizes everywhere (no hard link is split across workers in a
    // way that changes a folder other than the root, apart from the linked file's own folders).
    std::function<void(const FileNode*, const FileNode*, const std::string&)> same =
        [&](const FileNode* a, const FileNode* b, const std::string& path) {
            ASSERT_EQ(a->name(), b->name()) << path;
            ASSERT_EQ(a->isDirectory(), b->isDirectory()) << path;
            ASSERT_EQ(a->children().size(), b->children().size()) << path;
            for (std::size_t i = 0; i < a->children().size(); ++i)
                same(a->children()[i], b->children()[i], path + "/" + std::string(a->children()[i]->name()));
        };
    same(parallel.root, sequential, t.path());
    EXPECT_EQ(parallel.stats, bulk.stats());
    EXPECT_EQ(parallel.root->size(), sequential->size());
}

// A bulk read that holds the first read of each chosen folder until all of them are being read, so
// that each is listed by a different worker.
struct HeldFolders {
    static inline std::mutex mutex;
    static inline std::condition_variable cond;
    static inline std::set<ino_t> waiting;
    static inline std::size_t held = 0;
    static inline std::size_t inside = 0;

    static int read(int fd, const platform::AttrList& attrs, void* buffer, std::size_t size, std::uint64_t options)
    {
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            std::unique_lock lock(mutex);
            if (waiting.erase(st.st_ino)) {
                ++inside;
                cond.notify_all();
                cond.wait_for(lock, std::chrono::seconds(10), [] { return inside == held; });
            }
        }
        return platform::getattrlistbulk(fd, attrs, buffer, size, options);
    }
};

TEST(ParallelScanTest, AHardLinkMetFirstByTwoWorkersIsCorrectedInTheTotalAndTheRootOnly)
{
    TempTree t;
    t.file("one/original", 64 * 1024);
    t.hardlink("one/original", "two/link");
    t.file("two/own", 8192);
    t.file("elsewhere", 4096);
    const std::int64_t linked = TempTree::allocated(t.at("one/original"));
    const std::int64_t own = TempTree::allocated(t.at("two/own"));
    const std::int64_t elsewhere = TempTree::allocated(t.at("elsewhere"));
    {
        std::lock_guard lock(HeldFolders::mutex);
        HeldFolders::waiting = {};
        for (const char* folder : {"one", "two"}) {
            struct stat st;
            ASSERT_EQ(::lstat(t.at(folder).c_str(), &st), 0);
            HeldFolders::waiting.insert(st.st_ino);
        }
        HeldFolders::held = HeldFolders::waiting.size();
        HeldFolders::inside = 0;
    }
    struct Restore {
        BulkReadFunction previous = setBulkReadForTesting(&HeldFolders::read);
        ~Restore() { setBulkReadForTesting(previous); }
    };
    const auto r = [&] {
        Restore restore;
        return ParallelScan::scan(t.path());
    }();
    ASSERT_EQ(HeldFolders::inside, 2u) << "the two folders were not listed at the same time";

    // Each worker met the file first: both folders keep its size, and so would every folder between
    // them and the root; the total and the root count it once.
    EXPECT_EQ(testing::nodeAt(r.root, "one")->size(), linked);
    EXPECT_EQ(testing::nodeAt(r.root, "two")->size(), linked + own);
    EXPECT_EQ(r.stats.totalBytes, linked + own + elsewhere);
    EXPECT_EQ(r.root->size(), linked + own + elsewhere);
    EXPECT_EQ(r.stats.fileCount, 4);
}

// A bulk read that runs out of memory in the folder `at`.
struct RunsOutOfMemory {
    static inline ino_t at = 0;

    static int read(int fd, const platform::AttrList& attrs, void* buffer, std::size_t size, std::uint64_t options)
    {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_ino == at) throw std::bad_alloc();
        return platform::getattrlistbulk(fd, attrs, buffer, size, options);
    }
};

// Open descriptors of this process (the listing's own one included, the same each time).
std::size_t openDescriptorCount()
{
    std::size_t n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (d && ::readdir(d)) ++n;
    if (d) ::closedir(d);
    return n;
}

TEST(ParallelScanTest, MemoryRunningOutInAWorkerFailsTheScanAsAnUnreadableRootDoes)
{
    TempTree t;
    makeFiles(t, 40, 20);
    t.file("d7/deeper/still/x", 4096);
    struct stat st;
    ASSERT_EQ(::lstat(t.at("d7/deeper").c_str(), &st), 0);
    RunsOutOfMemory::at = st.st_ino;
    const std::size_t descriptors = openDescriptorCount();

    const BulkReadFunction previous = setBulkReadForTesting(&RunsOutOfMemory::read);
    std::optional<ScanError> error;
    try {
        ParallelScan::scan(t.path());
    } catch (const ScanError& e) {
        error = e;
    }
    setBulkReadForTesting(previous);

    // The call returned, so every worker has ended; none left a folder open.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), ScanError::Kind::cannotOpen);
    EXPECT_EQ(error->errorNumber(), ENOMEM);
    EXPECT_EQ(error->path(), t.path());
    EXPECT_EQ(openDescriptorCount(), descriptors);
    EXPECT_EQ(ParallelScan::scan(t.path()).stats.fileCount, 40 * 20 + 1);
}

// Allocated bytes of every entry that is not a folder, hard links once, counted with nftw.
struct IndependentCount {
    std::int64_t files = 0;
    std::int64_t folders = 0;
    std::int64_t bytes = 0;
    friend bool operator==(const IndependentCount&, const IndependentCount&) = default;
};
IndependentCount g_count;
std::set<std::pair<dev_t, ino_t>> g_seen;

int countEntry(const char*, const struct stat* st, int type, struct FTW*)
{
    if (type == FTW_D || type == FTW_DP) {
        ++g_count.folders;
        return 0;
    }
    if (type == FTW_DNR || type == FTW_NS) return 0;
    ++g_count.files;
    if (S_ISREG(st->st_mode) && st->st_nlink > 1 && !g_seen.insert({st->st_dev, st->st_ino}).second) return 0;
    g_count.bytes += static_cast<std::int64_t>(st->st_blocks) * 512;
    return 0;
}

std::optional<IndependentCount> countIndependently(const char* tree)
{
    g_count = {};
    g_seen.clear();
    if (::nftw(tree, countEntry, 64, FTW_PHYS) != 0) return std::nullopt;
    return g_count;
}

TEST(ParallelScanTest, TotalMatchesAnIndependentCountOfARealSystemTree)
{
    // A live system tree changes while packages are installed: the scan is compared only with a count
    // that came out the same before and after it.
    const char* tree = "/usr";
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::optional<IndependentCount> before = countIndependently(tree);
        ASSERT_TRUE(before.has_value());
        const auto r = ParallelScan::scan(tree);
        if (countIndependently(tree) != before) continue;
        EXPECT_EQ(r.stats.totalBytes, before->bytes);
        EXPECT_EQ(r.stats.fileCount, before->files);
        EXPECT_EQ(r.stats.directoryCount, before->folders);
        EXPECT_EQ(r.stats.skippedCount, 0);
        EXPECT_EQ(r.root->size(), r.stats.totalBytes);
        return;
    }
    GTEST_SKIP() << tree << " changed during every one of five scans";
}

}  // namespace
}  // namespace quarrow
