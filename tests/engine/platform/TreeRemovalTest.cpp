// Permanent removal of trees deeper than the process may open files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempTree.h"
#include "platform/TreeRemoval.h"
#include "platform/UniqueFd.h"

namespace quarrow::platform {
namespace {

using testing::TempTree;

// Creates `levels` nested folders named "d" under `base`, with a file in every hundredth one and, beside
// every five-hundredth, a side branch deeper than the folders kept open. The listing order of a folder is
// the file system's, so either branch may go first; the other is then removed through a folder opened
// again on the way back up.
void makeDeepTree(const std::string& base, int levels, bool withSideBranches = true)
{
    UniqueFd fd(::open(base.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fd.valid());
    std::string path = base;
    for (int i = 0; i < levels; ++i) {
        if (i % 100 == 0) UniqueFd(::openat(fd.get(), ("file" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
        if (withSideBranches && i % 500 == 0) {
            ASSERT_EQ(::mkdirat(fd.get(), "side", 0755), 0);
            makeDeepTree(path + "/side", 24, false);
        }
        ASSERT_EQ(::mkdirat(fd.get(), "d", 0755), 0);
        UniqueFd next(::openat(fd.get(), "d", O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(next.valid());
        fd = std::move(next);
        path += "/d";
    }
    UniqueFd(::openat(fd.get(), "bottom", O_WRONLY | O_CREAT, 0644));
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The lowest descriptor number free in this process: every lower one is open.
int lowestFreeDescriptor()
{
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

TEST(TreeRemovalTest, ATreeDeeperThanTheOpenFileLimitGoesWhole)
{
    TempTree t;
    t.mkdir("base");
    makeDeepTree(t.at("base"), 2000);
    const std::string base = t.at("base");
    const std::string parent = t.path();

    // In a child process, so that the lowered limit never reaches the rest of the tests.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const UniqueFd parentFD(::open(parent.c_str(), O_PATH | O_DIRECTORY));
        // Room for what is open now and a few dozen more, far fewer than the tree has levels.
        const rlim_t limit = static_cast<rlim_t>(lowestFreeDescriptor()) + 48;
        const rlimit lowered{limit, limit};
        if (!parentFD.valid() || ::setrlimit(RLIMIT_NOFILE, &lowered) != 0) ::_exit(10);
        const RemovalOutcome outcome = removeEntry(parentFD.get(), "base", base);
        if (outcome.error != 0) ::_exit(20 + (outcome.error & 0x3F));
        if (!outcome.entryFailures.empty()) ::_exit(11);
        struct stat st;
        ::_exit(::lstat(base.c_str(), &st) != 0 && errno == ENOENT ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "20 + errno means the removal failed with that errno";
    EXPECT_FALSE(exists(base));
}

// The moment the removal is about to open `watched` again on its way up, moves the folder it has just
// emptied there (the one empty folder in `watched`) to `elsewhere`, so that the way up from it leads to
// `elsewhere` instead of `watched`.
struct MovesTheWayUp {
    static inline std::string watched;
    static inline std::string elsewhere;
    static inline int moves = 0;

    static void beforeReopen(const std::string& folder)
    {
        if (folder != watched || moves > 0) return;
        DIR* dir = ::opendir(watched.c_str());
        if (!dir) return;
        while (const dirent* d = ::readdir(dir)) {
            const std::string name = d->d_name;
            if (name == "." || name == ".." || !isEmptyFolder(watched + "/" + name)) continue;
            if (::rename((watched + "/" + name).c_str(), (elsewhere + "/moved").c_str()) == 0) ++moves;
            break;
        }
        ::closedir(dir);
    }

    static bool isEmptyFolder(const std::string& path)
    {
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return false;
        int entries = 0;
        while (::readdir(dir)) ++entries;
        ::closedir(dir);
        return entries == 2;
    }
};

TEST(TreeRemovalTest, AWayUpThatNoLongerLeadsToTheFolderItCameDownThroughStopsTheRemoval)
{
    TempTree t;
    // base/d/d/d/d/d holds ten branches deeper than the folders kept open, so that the removal climbs
    // back into it after the first branch, whichever the listing gives first, with nine still to go.
    // A folder outside the target holds folders of the same names.
    t.mkdir("base");
    t.mkdir("outside");
    makeDeepTree(t.at("base"), 5, false);
    std::string fifth = t.at("base");
    for (int i = 0; i < 5; ++i) fifth += "/d";
    for (int i = 0; i < 10; ++i) {
        const std::string name = "branch" + std::to_string(i);
        t.file("outside/" + name + "/victim");
        ASSERT_EQ(::mkdir((fifth + "/" + name).c_str(), 0755), 0);
        makeDeepTree(fifth + "/" + name, 20, false);
    }
    MovesTheWayUp::watched = fifth;
    MovesTheWayUp::elsewhere = t.at("outside");
    MovesTheWayUp::moves = 0;

    const UniqueFd parentFD(::open(t.path().c_str(), O_PATH | O_DIRECTORY));
    ASSERT_TRUE(parentFD.valid());
    const ReopenHook previous = setReopenHookForTesting(&MovesTheWayUp::beforeReopen);
    const RemovalOutcome outcome = removeEntry(parentFD.get(), "base", t.at("base"));
    setReopenHookForTesting(previous);

    ASSERT_EQ(MovesTheWayUp::moves, 1) << "the removal never climbed back to the fifth level";
    EXPECT_EQ(outcome.error, ESTALE);
    EXPECT_EQ(outcome.entryFailures, std::vector<std::string>{fifth + ": " + std::strerror(ESTALE)});
    // Nothing of the folder it climbed into instead was touched, the folder moved there stays, and so
    // do the folders above.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(exists(t.at("outside/branch" + std::to_string(i) + "/victim"))) << i;
    EXPECT_TRUE(exists(t.at("outside/moved")));
    EXPECT_TRUE(exists(fifth));
    EXPECT_TRUE(exists(t.at("base")));
}

// The moment the removal is about to open `watched` again on its way up, moves it aside and puts a file
// of the same name in its place.
struct ReplacesTheTarget {
    static inline std::string watched;
    static inline int moves = 0;

    static void beforeReopen(const std::string& folder)
    {
        if (folder != watched || moves > 0) return;
        if (::rename(watched.c_str(), (watched + "-aside").c_str()) != 0) return;
        UniqueFd(::open(watched.c_str(), O_WRONLY | O_CREAT, 0644));
        ++moves;
    }
};

TEST(TreeRemovalTest, WhatTakesTheEmptiedFoldersPlaceStays)
{
    TempTree t;
    t.mkdir("base");
    makeDeepTree(t.at("base"), 20, false);
    ReplacesTheTarget::watched = t.at("base");
    ReplacesTheTarget::moves = 0;

    const UniqueFd parentFD(::open(t.path().c_str(), O_PATH | O_DIRECTORY));
    ASSERT_TRUE(parentFD.valid());
    const ReopenHook previous = setReopenHookForTesting(&ReplacesTheTarget::beforeReopen);
    const RemovalOutcome outcome = removeEntry(parentFD.get(), "base", t.at("base"));
    setReopenHookForTesting(previous);

    ASSERT_EQ(ReplacesTheTarget::moves, 1) << "the removal never climbed back to the target";
    EXPECT_EQ(outcome.error, ENOTDIR);
    EXPECT_TRUE(outcome.entryFailures.empty());
    struct stat st;
    ASSERT_EQ(::lstat(t.at("base").c_str(), &st), 0) << "the file that took the folder's name was removed";
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The folder itself was emptied where it went.
    EXPECT_TRUE(exists(t.at("base-aside")));
    EXPECT_FALSE(exists(t.at("base-aside/d")));
}

}  // namespace
}  // namespace quarrow::platform
