/*
 * Checks how entries are gathered from a file tree and how the largest of them are chosen.
 * collectEntries walks a SyntheticTree under the control of two callbacks, descend and matches,
 * and returns FoundFile copies. sortFoundFiles orders and cuts such a list, while
 * LargestFoundFiles has to reach the same result from entries handed over one at a time. The last
 * test runs the walk while a second thread swaps a folder's child list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "SyntheticTree.h"
#include "analysis/FoundFile.h"

namespace quarrow {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FoundFile and not in the unnamed one below.
void PrintTo(const FoundFile& f, std::ostream* os)
{
    *os << "{" << f.path << ", " << f.name << ", " << f.size << (f.isDirectory ? ", dir}" : "}");
}

namespace {

using testing::dir;
using ::testing::ElementsAre;
using testing::file;
using testing::nodeAt;
using testing::SyntheticTree;

const auto always = [](const FileNode&) { return true; };
const auto never = [](const FileNode&) { return false; };

std::vector<std::string> paths(const std::vector<FoundFile>& entries)
{
    std::vector<std::string> out;
    for (const FoundFile& e : entries)
        out.push_back(e.path);
    return out;
}

TEST(FoundFileTest, PathsAreTheRootPathAndTheChainOfNames)
{
    // The root's own name is empty here and plays no part: paths start from the rootPath argument.
    // With "/" the first path is /Applications, without a second slash.
    auto t = SyntheticTree::build(dir("", {dir("Applications", {dir("Safari.app", {file("Info.plist", 10)})})}));
    struct Case {
        std::string rootPath;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/", {"/Applications", "/Applications/Safari.app", "/Applications/Safari.app/Info.plist"}},
        {"/Users/u",
         {"/Users/u/Applications", "/Users/u/Applications/Safari.app", "/Users/u/Applications/Safari.app/Info.plist"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths(collectEntries(*t.root, c.rootPath, always, always)), c.expected) << c.rootPath;
}

TEST(FoundFileTest, EntriesCopyTheNodeInPreOrderAndNeverTheRoot)
{
    // Folder sizes are the sums of what they hold: Old is 1 and Clips is 7 + 1 = 8. Each folder
    // comes before its contents, and d only after all of Clips.
    auto t = SyntheticTree::build(
        dir("u", {file("a.txt", 5), dir("Clips", {file("b.mov", 7), dir("Old", {file("c", 1)})}), file("d", 2)}));
    EXPECT_THAT(collectEntries(*t.root, "/Users/u", always, always),
                ElementsAre(FoundFile{"/Users/u/a.txt", "a.txt", 5, false},
                            FoundFile{"/Users/u/Clips", "Clips", 8, true},
                            FoundFile{"/Users/u/Clips/b.mov", "b.mov", 7, false},
                            FoundFile{"/Users/u/Clips/Old", "Old", 1, true},
                            FoundFile{"/Users/u/Clips/Old/c", "c", 1, false}, FoundFile{"/Users/u/d", "d", 2, false}));

    // The copy keeps nothing of the tree: a later change of a node does not reach it.
    std::vector<FoundFile> entries = collectEntries(*t.root, "/Users/u", always, always);
    nodeAt(t.root, "a.txt")->setSize(999);
    EXPECT_EQ(entries.front().size, 5);
}

TEST(FoundFileTest, MatchesIsAskedOfEveryChildBeforeDescendWhichIsAskedOncePerFolder)
{
    // matches accepts folders only, so x is asked about but not listed; descend refuses B, so C is
    // not asked about at all. Being listed and being entered are separate answers.
    auto t = SyntheticTree::build(dir("r", {dir("A", {file("x", 1)}), file("y", 1), dir("B", {dir("C")})}));
    std::vector<std::string> asked;
    const auto descend = [&](const FileNode& n) {
        asked.push_back("descend " + std::string(n.name()));
        return n.name() != "B";
    };
    const auto matches = [&](const FileNode& n) {
        asked.push_back("matches " + std::string(n.name()));
        return n.isDirectory();
    };
    // B is listed although nothing below it is visited.
    EXPECT_EQ(paths(collectEntries(*t.root, "/r", descend, matches)), (std::vector<std::string>{"/r/A", "/r/B"}));
    EXPECT_THAT(asked, ElementsAre("matches A", "descend A", "matches x", "matches y", "matches B", "descend B"));
}

TEST(FoundFileTest, NothingToListGivesAnEmptyList)
{
    const SyntheticTree trees[] = {
        SyntheticTree::build(dir("empty")),
        SyntheticTree::build(testing::unlistedDir("unread")),
        SyntheticTree::build(file("lone", 10)),
    };
    for (const SyntheticTree& t : trees)
        EXPECT_TRUE(collectEntries(*t.root, "/x", always, always).empty());
    auto refused = SyntheticTree::build(dir("r", {dir("A", {file("x", 1)}), file("y", 1)}));
    EXPECT_TRUE(collectEntries(*refused.root, "/r", never, never).empty());
}

TEST(FoundFileTest, NamesAreKeptAsRawBytes)
{
    // The space after \xE9 ends the escape; a hex digit there would be read as part of it.
    const std::string odd = "caf\xE9 \xFF.mov"; // Latin-1 bytes: not UTF-8
    auto t = SyntheticTree::build(dir("u", {file(odd, 3)}));
    const std::vector<FoundFile> entries = collectEntries(*t.root, "/home/u", always, always);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, "/home/u/" + odd);
    EXPECT_EQ(entries[0].name, odd);
    EXPECT_EQ(entries[0].id(), entries[0].path);
}

TEST(FoundFileTest, OrderIsLargestFirstWithEqualSizesInWalkOrderThenCut)
{
    // a, c and e tie at 5, so only their input order can rank them. A limit of 10 drops nothing
    // from five entries; a limit of 3 drops e although it is as large as a and c.
    std::vector<FoundFile> entries = {
        {"/a", "a", 5, false}, {"/b", "b", 9, true},  {"/c", "c", 5, false},
        {"/d", "d", 1, false}, {"/e", "e", 5, false},
    };
    std::vector<FoundFile> all = entries;
    sortFoundFiles(all, 10);
    EXPECT_EQ(paths(all), (std::vector<std::string>{"/b", "/a", "/c", "/e", "/d"}));
    sortFoundFiles(entries, 3);
    EXPECT_EQ(paths(entries), (std::vector<std::string>{"/b", "/a", "/c"}));
}

// Kept while the walk meets them, the largest entries are those of sorting every entry and cutting the list,
// and no more than twice the limit are held at any time, in any order of sizes.
TEST(FoundFileTest, TheLargestKeptAlongTheWalkAreTheLargestOfAll)
{
    constexpr std::size_t kLimit = 5;
    struct Case {
        const char* order;
        std::function<std::int64_t(int)> size; // of the i-th entry met
        int count;
    };
    // Captured by reference, so each call advances it. The size function must therefore be called
    // once per entry, as the loop below does.
    unsigned seed = 7;
    // In the steps case sizes are i / 7: entries 196 to 199 have size 28, and the fifth place goes
    // to 189, the first of the seven with size 27.
    const Case cases[] = {
        {"rising", [](int i) { return std::int64_t(i); }, 200},
        {"falling", [](int i) { return std::int64_t(1000 - i); }, 200},
        {"all equal", [](int) { return std::int64_t(3); }, 200},
        {"rising in steps of equal sizes", [](int i) { return std::int64_t(i / 7); }, 200},
        {"scrambled with ties", [&seed](int) { return std::int64_t((seed = seed * 1103515245u + 12345u) % 23); }, 200},
        {"fewer than the limit", [](int i) { return std::int64_t(i % 2); }, 3},
        {"none", [](int i) { return std::int64_t(i); }, 0},
    };
    for (const Case& c : cases) {
        std::vector<FoundFile> every;
        LargestFoundFiles kept(kLimit);
        std::size_t mostHeld = 0;
        for (int i = 0; i < c.count; ++i) {
            FoundFile entry{"/r/" + std::to_string(i), std::to_string(i), c.size(i), false};
            // Copied before the move below, so both ways of choosing get the same entry.
            every.push_back(entry);
            if (kept.mayKeep(entry.size)) kept.keep(std::move(entry));
            mostHeld = std::max(mostHeld, kept.held());
        }
        sortFoundFiles(every, kLimit);
        EXPECT_EQ(std::move(kept).take(), every) << c.order;
        EXPECT_LE(mostHeld, 2 * kLimit) << c.order;
    }

    // An entry handed over without asking first is let go when it cannot be shown.
    LargestFoundFiles kept(2);
    // With room for two, c ties with a and b at size 4 and loses because it came last.
    for (const char* name : {"a", "b", "c"})
        kept.keep({std::string("/") + name, name, 4, false});
    EXPECT_EQ(paths(std::move(kept).take()), (std::vector<std::string>{"/a", "/b"}));
    LargestFoundFiles none(0);
    EXPECT_FALSE(none.mayKeep(1));
    none.keep({"/a", "a", 1, false});
    EXPECT_TRUE(std::move(none).take().empty());
}

// A walk on another thread while the main thread replaces a folder's children over and over sees each folder's
// list either before or after a change, never a mixture.
TEST(FoundFileTest, AWalkDuringTreeSurgerySeesEachChildListWhole)
{
    auto t = SyntheticTree::build(dir("r", {dir("box", {file("a1", 1), file("a2", 1)}), file("z", 1)}));
    FileNode* box = nodeAt(t.root, "box");
    Arena& arena = t.tree->mainArena();
    const ChildList* before = box->childList();
    FileNode* b[] = {arena.makeNode("b1", false, 1, 0), arena.makeNode("b2", false, 1, 0),
                     arena.makeNode("b3", false, 1, 0)};
    // Both child lists are complete before the thread starts, so it only switches between them and
    // builds nothing while the walk runs.
    const ChildList* after = arena.makeChildren(b);

    std::atomic<bool> stop{false};
    std::thread surgeon([&] {
        for (int i = 0; !stop.load(); ++i)
            box->setChildren(i % 2 ? before : after);
    });
    const std::vector<std::string> old = {"/r/box", "/r/box/a1", "/r/box/a2", "/r/z"};
    const std::vector<std::string> fresh = {"/r/box", "/r/box/b1", "/r/box/b2", "/r/box/b3", "/r/z"};
    // Counted here and checked after the join: leaving the test early with the thread still
    // joinable would end the program through std::terminate. A mixture would be, for example, a1
    // followed by b2.
    int mixed = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::vector<std::string> seen = paths(collectEntries(*t.root, "/r", always, always));
        if (seen != old && seen != fresh) ++mixed;
    }
    // Has to come before the join, which would otherwise wait forever for the surgeon's loop.
    stop = true;
    surgeon.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
} // namespace quarrow
