/*
 * Holds a folder node to its answers about its children: the largest up to a limit, one by exact
 * name, one by a path of names, and whether a child list exists at all. The small trees come from
 * SyntheticTree, while the last two tests also use an arena directly to make nodes and child
 * arrays. Every test keeps its tree in a local variable for as long as it uses the raw node
 * pointers taken from it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FileNode.h"
#include "SyntheticTree.h"

namespace quarrow {
namespace {

using testing::dir;
using testing::file;
using testing::SyntheticTree;
using testing::unlistedDir;

std::vector<std::string> names(const std::vector<FileNode*>& nodes)
{
    std::vector<std::string> out;
    for (const FileNode* n : nodes) out.emplace_back(n->name());
    return out;
}

TEST(FileNodeTest, LargestChildrenKeepsChildOrderAmongEqualSizes)
{
    auto t = SyntheticTree::build(
        dir("r", {file("a", 5), file("b", 7), file("c", 7), file("d", 0), file("e", 3), file("f", -4)}));
    struct Case {
        int limit;
        std::vector<std::string> expected;
    };
    // The tie is b and c at 7. Limit 1 cuts through it and must keep b, the earlier child, so a
    // selection that is not stable would fail here. Limit 10 gives four names, since d (0) and f
    // (-4) drop out.
    const Case cases[] = {
        {0, {}},
        {-1, {}},
        {1, {"b"}},
        {2, {"b", "c"}},
        {3, {"b", "c", "a"}},
        {10, {"b", "c", "a", "e"}},  // sizes of 0 or less never count
    };
    for (const Case& c : cases) EXPECT_EQ(names(t.root->largestChildren(c.limit)), c.expected) << c.limit;
}

TEST(FileNodeTest, LargestChildrenOfFileOrUnlistedFolderIsEmpty)
{
    // The limit is positive, so the empty result comes from the missing child list and not from
    // the limit.
    auto t = SyntheticTree::build(dir("r", {file("f", 9), unlistedDir("u")}));
    EXPECT_TRUE(t.root->child("f")->largestChildren(5).empty());
    EXPECT_TRUE(t.root->child("u")->largestChildren(5).empty());
}

TEST(FileNodeTest, ChildMatchesNamesByExactBytes)
{
    const std::string composed = "caf\xC3\xA9";       // é as one code point
    const std::string decomposed = "cafe\xCC\x81";    // e + combining acute
    const std::string invalid = "bad\xFF\xFEname";
    auto t = SyntheticTree::build(dir("r", {file(composed, 1), file("Photos", 2), file(invalid, 3), file("dup", 4),
                                            file("dup", 5)}));
    // Sizes serve as identities here: each file has its own, so the size tells which node the
    // lookup returned.
    EXPECT_EQ(t.root->child(composed)->size(), 1);
    // Both spellings look the same on screen, but the lookup does not normalise Unicode, so they
    // are different names.
    EXPECT_EQ(t.root->child(decomposed), nullptr);
    EXPECT_EQ(t.root->child("photos"), nullptr);
    EXPECT_EQ(t.root->child(invalid)->name(), invalid);
    EXPECT_EQ(t.root->child("dup")->size(), 4);  // the first one
    EXPECT_EQ(t.root->child(""), nullptr);
}

TEST(FileNodeTest, DescendantFollowsOneExactLookupPerComponent)
{
    auto t = SyntheticTree::build(
        dir("home", {dir("Library", {dir("Caches", {file("x", 3)})}), file("f", 1), unlistedDir("u")}));
    EXPECT_EQ(t.root->descendant("Library/Caches/x")->size(), 3);
    EXPECT_EQ(t.root->descendant("Library"), t.root->child("Library"));
    EXPECT_EQ(t.root->descendant("library/Caches"), nullptr);
    EXPECT_EQ(t.root->descendant("Library/Logs/x"), nullptr);  // a miss part-way
    EXPECT_EQ(t.root->descendant("f/x"), nullptr);  // below a file
    EXPECT_EQ(t.root->descendant("u/x"), nullptr);  // below a folder never listed
}

TEST(FileNodeTest, AbsentAndEmptyChildrenDiffer)
{
    auto t = SyntheticTree::build(dir("r", {dir("empty"), unlistedDir("unread"), file("f", 1)}));
    // An empty list means the folder was read and holds nothing; hasChildren() reports that a list
    // exists, not that it has entries.
    EXPECT_TRUE(t.root->child("empty")->hasChildren());
    EXPECT_TRUE(t.root->child("empty")->children().empty());
    EXPECT_FALSE(t.root->child("unread")->hasChildren());
    EXPECT_FALSE(t.root->child("f")->hasChildren());
}

TEST(FileNodeTest, NodesKeepNamesOfEveryLengthAndLargeFolders)
{
    auto tree = std::make_shared<FileTree>();
    Arena& arena = tree->newArena();
    std::vector<FileNode*> kids;
    // The name length follows from i: 299 gives 299 x's plus "299", 302 bytes, and 300 wraps round
    // to the bare "300". Size and time are i too, so a mixed-up node shows.
    for (int i = 0; i < 100000; ++i)
        kids.push_back(arena.makeNode(std::string(static_cast<std::size_t>(i % 300), 'x') + std::to_string(i), false, i, i));
    FileNode* folder = arena.makeNode(std::string(5000, 'd'), true, 0, 7);
    folder->setChildren(arena.makeChildren(kids));
    ASSERT_EQ(folder->children().size(), 100000u);
    EXPECT_EQ(folder->name().size(), 5000u);
    for (int i : {0, 1, 299, 300, 99999}) {
        const FileNode* n = folder->children()[static_cast<std::size_t>(i)];
        EXPECT_EQ(n->name(), std::string(static_cast<std::size_t>(i % 300), 'x') + std::to_string(i));
        EXPECT_EQ(n->size(), i);
        EXPECT_EQ(n->modTime(), i);
    }
}

TEST(FileNodeTest, ReaderSeesWholeChildArraysWhileTheyAreReplaced)
{
    // A walk on another thread must see either the old or the new array, never a mix.
    auto t = SyntheticTree::build(dir("r", {file("a", 1), file("b", 1)}));
    Arena& arena = t.tree->mainArena();
    std::vector<FileNode*> small(t.root->children().begin(), t.root->children().end());
    std::vector<FileNode*> large = small;
    for (int i = 0; i < 62; ++i) large.push_back(arena.makeNode("n", false, 1, 0));
    // Both arrays are complete before the reader starts, so the loop below only swaps pointers.
    // Their sums are 2 and 2 + 62 = 64.
    const ChildList* lists[] = {arena.makeChildren(small), arena.makeChildren(large)};

    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            // The list is fetched once per round and then walked; fetching it again inside the
            // loop could return the other array.
            const auto kids = t.root->children();
            std::int64_t sum = 0;
            for (const FileNode* k : kids) sum += k->size();
            ASSERT_TRUE(sum == 2 || sum == 64) << sum;
        }
    });
    for (int i = 0; i < 20000; ++i) t.root->setChildren(lists[i % 2]);
    // The reader loops until this is set, so it must come before the join.
    done = true;
    reader.join();
}

}  // namespace
}  // namespace quarrow
