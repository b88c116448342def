// Permanent removal of trees deeper than the process may open files.
#include <gtest/gtest.h>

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

// Creates `levels` nested folders named "d" under `base`, with a file in every hundredth one and a
// sibling folder beside every five-hundredth, so that the way back up passes folders still holding
// entries.
void makeDeepTree(const std::string& base, int levels)
{
    UniqueFd fd(::open(base.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fd.valid());
    for (int i = 0; i < levels; ++i) {
        if (i % 100 == 0) UniqueFd(::openat(fd.get(), ("file" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
        if (i % 500 == 0) {
            ASSERT_EQ(::mkdirat(fd.get(), "side", 0755), 0);
        }
        ASSERT_EQ(::mkdirat(fd.get(), "d", 0755), 0);
        UniqueFd next(::openat(fd.get(), "d", O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(next.valid());
        fd = std::move(next);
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

// Moves the folder "d" inside `watched` to `elsewhere` the moment the removal is about to open `watched`
// again on its way up, so that the way up from "d" leads to `elsewhere` instead.
struct MovesTheWayUp {
    static inline std::string watched;
    static inline std::string elsewhere;
    static inline int moves = 0;

    static void beforeReopen(const std::string& folder)
    {
        if (folder != watched || moves > 0) return;
        if (::rename((watched + "/d").c_str(), (elsewhere + "/d").c_str()) == 0) ++moves;
    }
};

TEST(TreeRemovalTest, AWayUpThatNoLongerLeadsToTheFolderItCameDownThroughStopsTheRemoval)
{
    TempTree t;
    // base/d/d/… 30 levels deep; the fifth holds files whose names a folder outside the target shares.
    t.mkdir("base");
    t.mkdir("outside");
    makeDeepTree(t.at("base"), 30);
    std::string fifth = t.at("base");
    for (int i = 0; i < 5; ++i) fifth += "/d";
    for (int i = 0; i < 50; ++i) {
        t.file("outside/victim" + std::to_string(i));
        UniqueFd(::open((fifth + "/victim" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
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
    // Nothing of the folder it climbed into instead was touched, and the folders above stay.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(exists(t.at("outside/victim" + std::to_string(i)))) << i;
    EXPECT_TRUE(exists(fifth));
    EXPECT_TRUE(exists(t.at("base")));
}

}  // namespace
}  // namespace quarrow::platform
