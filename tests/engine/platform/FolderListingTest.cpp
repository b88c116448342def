/*
 * Checks the listing of a folder's subfolders and the watch that reports changes in a folder, both
 * against real files in a temporary tree. Listing fills a vector of names and returns 0 or an
 * errno value. A watch offers a descriptor to poll, and takeChanges then tells whether anything
 * happened since it was last asked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "TempTree.h"
#include "platform/FolderListing.h"
#include "platform/FolderWatch.h"

namespace quarrow::platform {
namespace {

using quarrow::testing::TempTree;
using ::testing::UnorderedElementsAre;

// A name whose bytes are Latin-1, not UTF-8: it must come back byte for byte.
const std::string kLatin1Name = "caf\xe9";

TEST(FolderListingTest, SubfoldersAreTheFoldersAndTheLinksToFolders)
{
    TempTree tree;
    tree.mkdir("shown/Documents");
    tree.mkdir("shown/.hidden");
    tree.mkdir("shown/" + kLatin1Name);
    tree.file("shown/notes.txt", 10);
    tree.mkdir("elsewhere");
    tree.symlink(tree.at("elsewhere"), "shown/to-folder");
    tree.symlink(tree.at("shown/notes.txt"), "shown/to-file");
    tree.symlink(tree.at("missing"), "shown/dangling");

    // The link to a file and the dangling link are left out, while hidden folders count. The
    // comparison ignores order because reading a directory promises none.
    std::vector<std::string> names;
    EXPECT_EQ(readSubfolderNames(tree.at("shown"), names), 0);
    EXPECT_THAT(names, UnorderedElementsAre("Documents", ".hidden", kLatin1Name, "to-folder"));

    // The folder itself may be reached through a link, and its name need not be UTF-8.
    tree.symlink(tree.at("shown"), "link-to-shown");
    tree.mkdir("shown/" + kLatin1Name + "/inner");
    // Emptied so that the next check does not depend on whether the call appends or replaces.
    names.clear();
    EXPECT_EQ(readSubfolderNames(tree.at("link-to-shown/" + kLatin1Name), names), 0);
    EXPECT_THAT(names, UnorderedElementsAre("inner"));
}

TEST(FolderListingTest, AFolderThatCannotBeListedReportsWhy)
{
    TempTree tree;
    tree.file("plain", 1);
    const std::pair<std::string, int> cases[] = {
        {"missing", ENOENT},
        {"plain", ENOTDIR},
    };
    for (const auto& [relative, error] : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(readSubfolderNames(tree.at(relative), names), error) << relative;
        EXPECT_TRUE(names.empty()) << relative;
    }
}

// Waits up to two seconds for the watch to have something to read. A timeout gives 0 and a failed
// poll -1, so both count as not readable.
bool readable(const FolderWatch& watch)
{
    pollfd poller{watch.descriptor(), POLLIN, 0};
    return ::poll(&poller, 1, 2000) == 1;
}

TEST(FolderListingTest, AWatchTellsOfEntriesThatComeAndGo)
{
    TempTree tree;
    tree.mkdir("shown/" + kLatin1Name);
    FolderWatch watch(tree.at("shown/" + kLatin1Name));
    ASSERT_TRUE(watch.valid());
    EXPECT_FALSE(watch.takeChanges());

    tree.mkdir("shown/" + kLatin1Name + "/new");
    ASSERT_TRUE(readable(watch));
    EXPECT_TRUE(watch.takeChanges());
    // The call before took the pending change, so a second one finds nothing. The steps below rely
    // on this: what they see must come from their own change.
    EXPECT_FALSE(watch.takeChanges());

    // Moving the entry out also leaves the watched folder empty, which rmdir needs further down.
    ASSERT_EQ(std::rename(tree.at("shown/" + kLatin1Name + "/new").c_str(), tree.at("shown/moved-out").c_str()), 0);
    ASSERT_TRUE(readable(watch));
    EXPECT_TRUE(watch.takeChanges());

    // The folder itself going is a change too.
    ASSERT_EQ(::rmdir(tree.at("shown/" + kLatin1Name).c_str()), 0);
    ASSERT_TRUE(readable(watch));
    EXPECT_TRUE(watch.takeChanges());
}

TEST(FolderListingTest, AFolderThatCannotBeWatchedStaysSilent)
{
    TempTree tree;
    tree.file("plain", 1);
    for (const std::string relative : {"missing", "plain"}) {
        // An invalid watch can still be asked for changes and answers that there are none.
        FolderWatch watch(tree.at(relative));
        EXPECT_FALSE(watch.valid()) << relative;
        EXPECT_FALSE(watch.takeChanges()) << relative;
    }
}

} // namespace
} // namespace quarrow::platform
