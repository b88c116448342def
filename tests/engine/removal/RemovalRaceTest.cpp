// Adversarial removals: while a batch removes a tree, other threads keep swapping a folder inside it and
// a folder above it for symbolic links to folders outside the home folder, which hold what a removal
// that followed links would destroy.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "removal/RemovalBatch.h"
#include "TempHome.h"

namespace quarrow::RemovalBatch {
namespace {

using testing::TempHome;

constexpr int kRounds = 60;
constexpr int kMaxSwapsPerRound = 200000;

// Every entry below `root`, without following links.
void listAll(const std::string& root, std::set<std::string>& out)
{
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = root + "/" + name;
        out.insert(path);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) listAll(path, out);
    }
    ::closedir(dir);
}

// Swaps the folder `name` of the open folder `fd` for a link to `bait` and back, over and over, until told
// to stop. Working through a descriptor opened before any swapping, it never acts through the other
// swapper's link itself, and it always ends with the folder back in place.
void keepSwapping(int fd, const std::string& name, const std::string& bait, const std::atomic<bool>& stop)
{
    const std::string aside = name + ".real";
    for (int i = 0; i < kMaxSwapsPerRound && !stop.load(std::memory_order_relaxed); ++i) {
        if (::renameat(fd, name.c_str(), fd, aside.c_str()) != 0) continue;
        ::symlinkat(bait.c_str(), fd, name.c_str());
        std::this_thread::yield();
        ::unlinkat(fd, name.c_str(), 0);
        ::renameat(fd, aside.c_str(), fd, name.c_str());
        // Mostly in place, so that the checks before each removal often pass and the swap then lands
        // in the middle of the removal.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void build(const TempHome& h)
{
    for (int i = 0; i < 40; ++i) {
        h.file("work/target/sub/f" + std::to_string(i));
        h.file("work/target/sub/deeper/g" + std::to_string(i));
        h.file("work/target/other/h" + std::to_string(i));
    }
    h.file("work/beside.txt");
    h.file("kept.txt");
    // Bait shaped like the target, so that a removal following either link would find work to do.
    for (int i = 0; i < 12; ++i) {
        h.tree().file("outside/inside-bait/f" + std::to_string(i));
        h.tree().file("outside/inside-bait/deeper/g" + std::to_string(i));
        h.tree().file("outside/above-bait/target/sub/f" + std::to_string(i));
        h.tree().file("outside/above-bait/target/other/h" + std::to_string(i));
    }
}

TEST(RemovalRaceTest, SwappedInLinksNeverLeadARemovalOutsideItsTarget)
{
    for (int round = 0; round < kRounds; ++round) {
        TempHome h;
        build(h);
        std::set<std::string> outsideBefore;
        listAll(h.outside(), outsideBefore);

        std::atomic<bool> stop{false};
        const int targetFD = ::open(h.at("work/target").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int homeFD = ::open(h.home().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(targetFD, 0);
        ASSERT_GE(homeFD, 0);
        std::thread inside(keepSwapping, targetFD, "sub", h.outside() + "/inside-bait", std::cref(stop));
        std::thread above(keepSwapping, homeFD, "work", h.outside() + "/above-bait", std::cref(stop));
        const Method method = round % 3 == 2 ? Method::trash : Method::permanently;
        const Result result = perform({Target(h.at("work/target"), false, {})}, method);
        stop.store(true);
        inside.join();
        above.join();
        ::close(targetFD);
        ::close(homeFD);

        std::set<std::string> outsideAfter;
        listAll(h.outside(), outsideAfter);
        EXPECT_EQ(outsideAfter, outsideBefore) << "round " << round;
        EXPECT_TRUE(TempHome::exists(h.at("kept.txt"))) << "round " << round;
        EXPECT_TRUE(TempHome::exists(h.at("work/beside.txt"))) << "round " << round;
        EXPECT_LE(result.removedPaths.size(), 1u);
        if (result.removedPaths.empty()) {
            EXPECT_FALSE(result.failures.empty()) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace quarrow::RemovalBatch
