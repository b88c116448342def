/*
 * Builds small synthetic file trees and checks that cutting nodes out, putting them back and
 * moving bytes into a Trash folder keep folder sizes and child lists consistent. The calls take
 * absolute paths plus the path the tree was scanned from, so a tree rooted at "ann" is addressed
 * through "/Users/ann". What remove returns keeps the cut nodes with their former parents, and
 * that list is the input of reattach and reattachRestored. The last two tests look at memory
 * growth and at a reader walking the tree while another thread changes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SyntheticTree.h"
#include "removal/TreeSurgery.h"

namespace quarrow::TreeSurgery {
namespace {

using testing::dir;
using testing::file;
using testing::nodeAt;
using testing::SyntheticTree;
using testing::unlistedDir;

// Keeps "no such path" (nullopt) apart from an empty list, so that a failed lookup can be compared
// directly with the expected value.
std::optional<std::vector<std::string>> names(const std::optional<std::vector<FileNode*>>& nodes)
{
    if (!nodes) return std::nullopt;
    std::vector<std::string> result;
    for (const FileNode* n : *nodes) result.emplace_back(n->name());
    return result;
}

// The names come out in child order, so a comparison checks the position of each child as well as
// its presence.
std::vector<std::string> childNames(const FileNode* folder)
{
    std::vector<std::string> result;
    for (const FileNode* c : folder->children()) result.emplace_back(c->name());
    return result;
}

// Sizes used throughout: Documents 100 + 200 = 300, f 5 and Music 300, so the whole folder is 605.
testing::NodeSpec home()
{
    return dir("ann",
               {dir("Documents", {file("a", 100), file("b", 200)}), file("f", 5), dir("Music", {file("s", 300)})});
}

TEST(TreeSurgeryTest, Chain)
{
    using Names = std::optional<std::vector<std::string>>;
    const SyntheticTree disk = SyntheticTree::build(dir("/", {dir("Users", {home()}), dir("tmp")}));
    const SyntheticTree ann = SyntheticTree::build(home());
    // The expected chain runs from the scan root down to the target, both included. Extra slashes
    // are tolerated, as in "/Users/ann//Documents", but the scan path must match whole components:
    // "/Users/annex" is not inside "/Users/ann". Relative paths, paths above the scan root, names
    // in another letter case and paths through a file give nullopt.
    const std::tuple<const SyntheticTree*, const char*, const char*, Names> cases[] = {
        {&disk, "/", "/", Names({"/"})},
        {&disk, "/", "", Names({"/"})},
        {&disk, "/", "/Users", Names({"/", "Users"})},
        {&disk, "/", "/Users/ann/Documents/a", Names({"/", "Users", "ann", "Documents", "a"})},
        {&disk, "/", "/Users/nobody", std::nullopt},
        {&disk, "/", "Users", std::nullopt},
        {&ann, "/Users/ann", "/Users/ann", Names({"ann"})},
        {&ann, "/Users/ann", "/Users/ann/", Names({"ann"})},
        {&ann, "/Users/ann", "/Users/annex", std::nullopt},
        {&ann, "/Users/ann", "/Users", std::nullopt},
        {&ann, "/Users/ann", "/Users/ann//Documents", Names({"ann", "Documents"})},
        {&ann, "/Users/ann", "/Users/ann/f/x", std::nullopt},
        {&ann, "/Users/ann", "/Users/ann/documents", std::nullopt},
    };
    for (const auto& [tree, scanPath, path, expected] : cases)
        EXPECT_EQ(names(chain(path, tree->root, scanPath)), expected) << scanPath << " " << path;
}

TEST(TreeSurgeryTest, RemovingTheScanRootChangesNothing)
{
    SyntheticTree t = SyntheticTree::build(home());
    // The first two paths are the same root, with and without a trailing slash; the third names
    // nothing in the tree.
    const RemoveResult result = remove({"/Users/ann", "/Users/ann/", "/Users/ann/missing"}, *t.tree, "/Users/ann");
    EXPECT_TRUE(result.removed.empty());
    EXPECT_EQ(result.bytes, 0);
    EXPECT_EQ(t.root->size(), 605);
    EXPECT_EQ(childNames(t.root), (std::vector<std::string>{"Documents", "f", "Music"}));
}

TEST(TreeSurgeryTest, RemovingCutsTheNodeAndLowersEveryFolderAbove)
{
    SyntheticTree t = SyntheticTree::build(dir("/", {dir("Users", {home()})}));
    // Looked up before the cut, because the path no longer leads to this node afterwards.
    FileNode* music = nodeAt(t.root, "Users/ann/Music");
    const RemoveResult result = remove({"/Users/ann/Music"}, *t.tree, "/");
    ASSERT_EQ(result.removed.size(), 1u);
    EXPECT_EQ(result.removed[0].node, music);
    EXPECT_EQ(result.removed[0].parentPath, "/Users/ann");
    EXPECT_EQ(result.removed[0].originalPath(), "/Users/ann/Music");
    EXPECT_EQ(result.bytes, 300);
    // Each folder on the way up loses the 300 of Music: 605 - 300 = 305.
    EXPECT_EQ(t.root->size(), 305);
    EXPECT_EQ(nodeAt(t.root, "Users")->size(), 305);
    EXPECT_EQ(nodeAt(t.root, "Users/ann")->size(), 305);
    EXPECT_EQ(childNames(nodeAt(t.root, "Users/ann")), (std::vector<std::string>{"Documents", "f"}));
    // The cut node keeps its own size and children, which is what lets it be put back whole later.
    EXPECT_EQ(music->size(), 300);
    EXPECT_EQ(childNames(music), std::vector<std::string>{"s"});
}

TEST(TreeSurgeryTest, APathInsideOneCutEarlierIsSkipped)
{
    SyntheticTree t = SyntheticTree::build(home());
    // Once Documents is cut, neither the path below it nor its repetition resolves, so 300 bytes
    // are counted and not 300 + 100 + 300.
    const RemoveResult result =
        remove({"/Users/ann/Documents", "/Users/ann/Documents/a", "/Users/ann/Documents"}, *t.tree, "/Users/ann");
    ASSERT_EQ(result.removed.size(), 1u);
    EXPECT_EQ(result.bytes, 300);
    EXPECT_EQ(t.root->size(), 305);
    EXPECT_EQ(nodeAt(result.removed[0].node, "a")->size(), 100);
}

TEST(TreeSurgeryTest, RemovedNodesGoBackAtTheEndOfTheirFolder)
{
    SyntheticTree t = SyntheticTree::build(dir("/", {dir("Users", {home()})}));
    // Cutting 300 + 300 leaves only the 5 bytes of f. Music itself stays in the tree as a folder
    // of size 0.
    const RemoveResult cut = remove({"/Users/ann/Documents", "/Users/ann/Music/s"}, *t.tree, "/");
    EXPECT_EQ(t.root->size(), 5);

    EXPECT_EQ(reattachRestored(cut.removed, {"/Users/ann/Documents", "/Users/ann/Music/s"}, *t.tree, "/"), 600);
    EXPECT_EQ(t.root->size(), 605);
    EXPECT_EQ(nodeAt(t.root, "Users/ann")->size(), 605);
    EXPECT_EQ(nodeAt(t.root, "Users/ann/Music")->size(), 300);
    // Documents was first and now comes last, while Music keeps its place because only the file
    // inside it was cut.
    EXPECT_EQ(childNames(nodeAt(t.root, "Users/ann")), (std::vector<std::string>{"f", "Music", "Documents"}));
}

TEST(TreeSurgeryTest, ReattachRestoredPutsBackOnlyWhatCameBackToAFreePlace)
{
    SyntheticTree t = SyntheticTree::build(home());
    // Cuts all 605 bytes, so the root is at 0 before the new f arrives.
    const RemoveResult cut =
        remove({"/Users/ann/Documents", "/Users/ann/f", "/Users/ann/Music"}, *t.tree, "/Users/ann");
    // Something new named "f" has appeared where the old one was.
    reattach({{"/Users/ann", SyntheticTree::make(t.tree->mainArena(), file("f", 7))}}, *t.tree, "/Users/ann");
    EXPECT_EQ(t.root->size(), 7);

    const std::vector<std::string> cameBack = {"/Users/ann/f", "/Users/ann/Music", "/Users/ann/elsewhere"};
    // Only Music qualifies: the place of f is taken, Documents is not among the paths that came
    // back, and "elsewhere" was never cut. The root goes from 7 to 307.
    const std::int64_t bytes = reattachRestored(cut.removed, cameBack, *t.tree, "/Users/ann");
    EXPECT_EQ(bytes, 300);
    EXPECT_EQ(t.root->size(), 307);
    EXPECT_EQ(childNames(t.root), (std::vector<std::string>{"f", "Music"}));
    // Size 7 shows that the newcomer stayed and the old f of 5 bytes did not replace it.
    EXPECT_EQ(t.root->child("f")->size(), 7);
}

TEST(TreeSurgeryTest, ReattachGivesAFolderWithoutChildrenAListOfOne)
{
    SyntheticTree t = SyntheticTree::build(dir("ann", {unlistedDir("Locked")}));
    FileNode* node = SyntheticTree::make(t.tree->mainArena(), file("x", 40));
    // The second entry names a parent that is not in the tree and is passed over, so the root ends
    // at 40 and not 80.
    reattach({{"/Users/ann/Locked", node}, {"/Users/ann/missing", node}}, *t.tree, "/Users/ann");
    EXPECT_EQ(childNames(t.root->child("Locked")), std::vector<std::string>{"x"});
    EXPECT_EQ(t.root->child("Locked")->size(), 40);
    EXPECT_EQ(t.root->size(), 40);
}

TEST(TreeSurgeryTest, AdjustTrash)
{
    const std::string homePath = "/Users/ann";
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::optional<std::string> savedDataHome = dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    ::unsetenv("XDG_DATA_HOME");
    {
        // No Trash in the tree: a move makes its folders, the bytes land in the deepest.
        SyntheticTree t = SyntheticTree::build(dir("/", {dir("Users", {home()})}));
        // A change of zero bytes must not create the Trash folders.
        adjustTrash(0, *t.tree, "/", homePath);
        EXPECT_EQ(nodeAt(t.root, "Users/ann/.local"), nullptr);

        adjustTrash(500, *t.tree, "/", homePath);
        FileNode* trash = nodeAt(t.root, "Users/ann/.local/share/Trash/files");
        ASSERT_NE(trash, nullptr);
        EXPECT_TRUE(trash->isDirectory());
        // Only sizes are adjusted; no node is added for what was moved into the Trash.
        EXPECT_FALSE(trash->hasChildren());
        EXPECT_EQ(trash->size(), 500);
        for (const char* made : {"Users/ann/.local", "Users/ann/.local/share", "Users/ann/.local/share/Trash"})
            EXPECT_EQ(nodeAt(t.root, made)->size(), 500) << made;
        EXPECT_EQ(childNames(nodeAt(t.root, "Users/ann")).back(), ".local");
        // The new folders raise everything above them as well: 605 + 500 = 1105.
        EXPECT_EQ(t.root->size(), 1105);
        EXPECT_EQ(nodeAt(t.root, "Users/ann")->size(), 1105);

        // The size stops at zero in each folder separately: the Trash holds 500 and drops to 0,
        // while the root takes the full 800, 1105 - 800 = 305.
        adjustTrash(-800, *t.tree, "/", homePath);
        EXPECT_EQ(trash->size(), 0);
        EXPECT_EQ(t.root->size(), 305);
        // Documents, f, Music and .local: the folders made earlier stay even when they are empty.
        EXPECT_EQ(childNames(nodeAt(t.root, "Users/ann")).size(), 4u);
    }
    {
        // A Trash the scan found, with what the desktop put there before: it grows, and only it.
        SyntheticTree t = SyntheticTree::build(
            dir("ann", {dir(".local", {dir("share", {dir("Trash", {dir("files", {file("old", 70)}),
                                                                   dir("info", {file("old.trashinfo", 4)})}),
                                                     file("other", 6)})})}));
        // files grows from 70 to 100 and share from 70 + 4 + 6 = 80 to 110, while info keeps its
        // 4.
        adjustTrash(30, *t.tree, "/Users/ann", homePath);
        EXPECT_EQ(nodeAt(t.root, ".local/share/Trash/files")->size(), 100);
        EXPECT_EQ(nodeAt(t.root, ".local/share/Trash/info")->size(), 4);
        EXPECT_EQ(nodeAt(t.root, ".local/share")->size(), 110);
        EXPECT_EQ(t.root->size(), 110);
        EXPECT_EQ(childNames(nodeAt(t.root, ".local/share/Trash/files")), std::vector<std::string>{"old"});
    }
    {
        // Scanned where the Trash is not, or with a file in the way: nothing changes.
        SyntheticTree documents = SyntheticTree::build(dir("Documents", {file("a", 100)}));
        adjustTrash(500, *documents.tree, "/Users/ann/Documents", homePath);
        EXPECT_EQ(documents.root->size(), 100);
        EXPECT_EQ(childNames(documents.root), std::vector<std::string>{"a"});

        SyntheticTree blocked = SyntheticTree::build(dir("ann", {file(".local", 10)}));
        // A file already holds the name .local, so the missing folders cannot be made under it.
        adjustTrash(500, *blocked.tree, "/Users/ann", homePath);
        EXPECT_EQ(blocked.root->size(), 10);
        EXPECT_EQ(childNames(blocked.root), std::vector<std::string>{".local"});
    }
    {
        // The Trash of an absolute XDG_DATA_HOME.
        ::setenv("XDG_DATA_HOME", "/Users/ann/data", 1);
        SyntheticTree t = SyntheticTree::build(dir("ann", {dir("data", {dir("Trash", {dir("files")})})}));
        // The home path is unchanged, yet the variable decides the place, so no .local appears.
        adjustTrash(40, *t.tree, "/Users/ann", homePath);
        EXPECT_EQ(nodeAt(t.root, "data/Trash/files")->size(), 40);
        EXPECT_EQ(nodeAt(t.root, ".local"), nullptr);
        EXPECT_EQ(t.root->size(), 40);
    }
    // The environment is shared by the whole process, so later tests must find it as it was,
    // including unset.
    if (savedDataHome)
        ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(TreeSurgeryTest, CuttingManyChildrenOfOneFolderBuildsOneNewArray)
{
    std::vector<testing::NodeSpec> files;
    // One byte per file makes the folder's size equal to its number of children.
    for (int i = 0; i < 5000; ++i) files.push_back(file("f" + std::to_string(i), 1));
    SyntheticTree t = SyntheticTree::build(dir("big", std::move(files)));
    std::vector<std::string> paths;
    for (int i = 0; i < 5000; i += 2) paths.push_back("/big/f" + std::to_string(i));
    // Taken after the build, so only cutting and reattaching count. With 8-byte pointers, arrays
    // of 2500 and 5000 entries need 60,000 bytes, whereas a new array for each of the 2500 cuts
    // would need about 75 million, far over the limit of 2 MiB.
    const std::size_t before = t.tree->bytesReserved();

    const RemoveResult result = remove(paths, *t.tree, "/big");
    EXPECT_EQ(result.removed.size(), 2500u);
    EXPECT_EQ(t.root->children().size(), 2500u);
    EXPECT_EQ(t.root->size(), 2500);
    reattach(result.removed, *t.tree, "/big");
    EXPECT_EQ(t.root->children().size(), 5000u);
    // Two arrays of a few thousand pointers each, not one per change.
    EXPECT_LT(t.tree->bytesReserved() - before, std::size_t{2} << 20);
}

TEST(TreeSurgeryTest, AWalkOnAnotherThreadSeesEachFolderBeforeOrAfterAChange)
{
    std::vector<testing::NodeSpec> files;
    for (int i = 0; i < 64; ++i) files.push_back(file("f" + std::to_string(i), 1));
    SyntheticTree t = SyntheticTree::build(dir("ann", {dir("Documents", std::move(files)), file("x", 1)}));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const FileNode* documents = t.root->child("Documents");
            if (!documents) continue;
            // Fetched once, so the count and the names below are checked on the same list; a
            // second call could return the list from after the next change.
            const auto children = documents->children();
            // Documents has 64 children when whole and 32 when the even-numbered ones are cut;
            // another count would mean a half-made change was visible.
            if (children.size() != 64 && children.size() != 32) torn.fetch_add(1);
            for (const FileNode* c : children)
                if (c->name().empty() || c->name()[0] != 'f') torn.fetch_add(1);
        }
    });
    std::vector<std::string> half;
    for (int i = 0; i < 64; i += 2) half.push_back("/ann/Documents/f" + std::to_string(i));
    // Each round ends with all 64 files back, so the next one can cut the same paths again.
    for (int round = 0; round < 300; ++round) {
        const RemoveResult cut = remove(half, *t.tree, "/ann");
        reattach(cut.removed, *t.tree, "/ann");
    }
    // Must come before the join, since the reader loops until it sees the flag.
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(t.root->size(), 65);
}

}  // namespace
}  // namespace quarrow::TreeSurgery
