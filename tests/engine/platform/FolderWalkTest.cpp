// The depth-first walk every scanner goes below the longest path with: a bounded number of descriptors,
// every folder once, and never a folder reached through one that was moved on the way back up.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempTree.h"
#include "platform/FolderListing.h"
#include "platform/FolderWalk.h"

namespace quarrow::platform {
namespace {

using testing::TempTree;

int openDescriptorCount()
{
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (d && ::readdir(d))
        ++n;
    if (d) ::closedir(d);
    return n;
}

// Records what the walk does, by folder path relative to the top; lists every subfolder it finds.
struct Recorder {
    std::size_t topLength = 0;
    int baseDescriptors = 0;
    int mostDescriptors = 0;
    std::vector<std::string> listed;
    std::vector<std::string> done;
    std::vector<std::string> passedOver;
    int lost = 0;

    bool stopped() const { return false; }
    void list(int fd, std::string& relative, const std::string& path, std::vector<WalkFolder<std::string>>& subs)
    {
        mostDescriptors = std::max(mostDescriptors, openDescriptorCount() - baseDescriptors);
        EXPECT_EQ(path.substr(topLength), relative);
        listed.push_back(relative);
        std::vector<FolderEntry> entries;
        EXPECT_EQ(readFolderEntries(fd, entries), 0);
        for (const FolderEntry& e : entries)
            if (e.type == DT_DIR) subs.push_back({e.name, relative + "/" + e.name});
    }
    void unopened(std::string& relative) { ADD_FAILURE() << "unopened " << relative; }
    void finished(std::string& relative) { done.push_back(relative); }
    void unlisted(std::string& relative, bool wayLost)
    {
        passedOver.push_back(relative);
        if (wayLost) ++lost;
    }
};

// Walks everything below `top` and returns the record.
Recorder walk(const std::string& top)
{
    Recorder r;
    r.topLength = top.size();
    const UniqueFd fd(openFolder(top));
    EXPECT_TRUE(fd.valid());
    r.baseDescriptors = openDescriptorCount();
    std::string path = top;
    std::vector<WalkFolder<std::string>> subs;
    std::string root;
    r.list(fd.get(), root, path, subs);
    r.listed.clear();
    walkBelow(fd.get(), path, std::move(subs), r);
    EXPECT_EQ(path, top);
    return r;
}

// x holds two branches, each a chain of 24 folders, deeper than the folders kept open; z lies beside x.
void makeBranches(const TempTree& t)
{
    t.chain("top/x/b1", 24, "d");
    t.chain("top/x/b2", 24, "d");
    t.mkdir("top/z");
}

// Two levels of branching: A is closed on the way down p/b1, then again on the way down p/b2 once p was
// opened again, and q must still be reached through it.
void makeBranchesOfBranches(const TempTree& t)
{
    for (const char* branch : {"top/A/p/b1", "top/A/p/b2", "top/A/q/b1", "top/A/q/b2"})
        t.chain(branch, 24, "d");
}

TEST(FolderWalkTest, EveryFolderOnceWithABoundedNumberOfDescriptors)
{
    const struct {
        void (*make)(const TempTree&);
        std::size_t folders;
    } shapes[] = {
        {makeBranches, 2u + 2 * 25u},           // x, z, both branches with their chains
        {makeBranchesOfBranches, 3u + 4 * 25u}, // A, p, q, four branches with their chains
    };
    for (const auto& shape : shapes) {
        TempTree t;
        shape.make(t);
        const Recorder r = walk(t.at("top"));
        EXPECT_EQ(r.lost, 0);
        EXPECT_EQ(r.listed.size(), shape.folders);
        std::vector<std::string> sorted = r.listed;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::vector<std::string> done = r.done;
        std::sort(done.begin(), done.end());
        EXPECT_EQ(done, sorted);
        EXPECT_TRUE(r.passedOver.empty());
        // The innermost levels, and the one being opened.
        EXPECT_LE(r.mostDescriptors, static_cast<int>(kWalkOpenLevels) + 1);
    }
}

// The moment the walk is about to open x again on its way up from the branch it walked first, moves
// that branch out of x, so that the way up from it no longer leads to x.
struct MovesTheBranchAway {
    static inline std::string x;
    static inline std::string elsewhere;
    static inline const Recorder* recorder = nullptr;
    static inline std::string moved;

    static void beforeReopen(std::string_view folder)
    {
        if (folder != x || !moved.empty()) return;
        for (const std::string& branch : {std::string("b1"), std::string("b2")}) {
            if (std::find(recorder->listed.begin(), recorder->listed.end(), "/x/" + branch) == recorder->listed.end())
                continue;
            if (::rename((x + "/" + branch).c_str(), elsewhere.c_str()) == 0) moved = branch;
            return;
        }
    }
};

TEST(FolderWalkTest, AWayUpThatNoLongerLeadsToTheFolderItCameDownThroughPassesOverWhatIsLeftThere)
{
    TempTree t;
    makeBranches(t);
    MovesTheBranchAway::x = t.at("top/x");
    MovesTheBranchAway::elsewhere = t.at("top/moved");
    MovesTheBranchAway::moved.clear();

    Recorder r;
    r.topLength = t.at("top").size();
    const UniqueFd fd(openFolder(t.at("top")));
    ASSERT_TRUE(fd.valid());
    std::string path = t.at("top");
    std::vector<WalkFolder<std::string>> subs;
    std::string root;
    r.list(fd.get(), root, path, subs);
    r.listed.clear();
    MovesTheBranchAway::recorder = &r;
    const WalkReopenHook previous = setWalkReopenHookForTesting(&MovesTheBranchAway::beforeReopen);
    walkBelow(fd.get(), path, std::move(subs), r);
    setWalkReopenHookForTesting(previous);

    ASSERT_FALSE(MovesTheBranchAway::moved.empty());
    const std::string other = MovesTheBranchAway::moved == "b1" ? "b2" : "b1";
    // The other branch is never opened through the folder the way up led to; z, beside x, still is.
    EXPECT_EQ(std::count(r.listed.begin(), r.listed.end(), "/x/" + other), 0);
    EXPECT_EQ(r.passedOver, std::vector<std::string>{"/x/" + other});
    EXPECT_EQ(r.lost, 1);
    EXPECT_EQ(std::count(r.listed.begin(), r.listed.end(), "/z"), 1);
    EXPECT_EQ(std::count(r.done.begin(), r.done.end(), "/x"), 1);
    EXPECT_EQ(path, t.at("top"));
}

} // namespace
} // namespace quarrow::platform
