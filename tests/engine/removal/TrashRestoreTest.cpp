// Putting items back from the Trash: never over anything, never through a folder or a Trash swapped for a
// link since the move, and the item with its info file left in the Trash whenever it cannot go back.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SystemError.h"
#include "TempHome.h"
#include "platform/Trash.h"
#include "removal/TrashService.h"

namespace quarrow::TrashService {
namespace {

using testing::TempHome;

const char* const kLink = "This location passes through a symbolic link. Choose the original folder instead.";
const char* const kTrashLink = "Your Trash folder passes through a symbolic link, so nothing was moved.";

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::set<std::string> names(const std::string& folder)
{
    std::set<std::string> result;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return result;
    while (const dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") result.insert(entry->d_name);
    ::closedir(dir);
    return result;
}

std::string infoFile(const TempHome& h, const TrashedItem& item)
{
    return h.trashInfo() + item.trashURL.substr(h.trash().size()) + ".trashinfo";
}

TEST(TrashRestoreTest, UndoPutsTheItemBackAndRemovesItsInfoFile)
{
    TempHome h;
    writeText(h.at("a.txt"), "mine");
    h.mkdir("Documents");
    writeText(h.at("Documents/a.txt"), "mine too");
    std::vector<TrashedItem> items;
    for (const char* relative : {"a.txt", "Documents/a.txt"})
        items.push_back({h.at(relative), *trash(h.at(relative))});
    ASSERT_EQ(items[1].trashURL, h.trash() + "/a 2.txt");

    const RestoreResult result = restoreReporting(items);
    EXPECT_EQ(result.restoredPaths, (std::vector<std::string>{h.at("a.txt"), h.at("Documents/a.txt")}));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(readText(h.at("a.txt")), "mine");
    EXPECT_EQ(readText(h.at("Documents/a.txt")), "mine too");
    EXPECT_TRUE(names(h.trash()).empty());
    EXPECT_TRUE(names(h.trashInfo()).empty());
}

TEST(TrashRestoreTest, AnItemThatIsNotInTheTrashIsNeverMoved)
{
    TempHome h;
    h.tree().file("outside/victim.txt");
    h.file("a.txt");
    const std::string location = *trash(h.at("a.txt"));
    for (const std::string& forged : {h.outside() + "/victim.txt", h.trash() + "/../info/a.txt.trashinfo", h.trash(),
                                      h.trash() + "/", h.trash() + "/..", h.at("a.txt")}) {
        const RestoreResult result = restoreReporting({{h.at("b.txt"), forged}});
        EXPECT_EQ(result.failures,
                  std::vector<std::string>{h.at("b.txt") + ": This item isn’t in your Trash any more."})
            << forged;
    }
    EXPECT_FALSE(TempHome::exists(h.at("b.txt")));
    EXPECT_TRUE(TempHome::exists(h.outside() + "/victim.txt"));
    EXPECT_TRUE(TempHome::exists(location));
}

// The desktop's file manager put the first report back elsewhere (its info file went with it) and a second
// report took the free name in the Trash: Undo of the first must not bring the second one to the first one's
// place, nor call anything restored.
TEST(TrashRestoreTest, UndoOfAnItemWhoseNameInTheTrashNowHoldsAnotherOneMovesNothing)
{
    TempHome h;
    h.mkdir("Documents");
    writeText(h.at("Documents/report.txt"), "public");
    h.mkdir("Private");
    writeText(h.at("Private/report.txt"), "private");
    const std::optional<TrashedItem> first = trashReporting(h.at("Documents/report.txt"));
    ASSERT_TRUE(first && first->identity);
    // Restored elsewhere by the file manager.
    ASSERT_EQ(::rename(first->trashURL.c_str(), h.at("Documents/restored.txt").c_str()), 0);
    ASSERT_EQ(::unlink(infoFile(h, *first).c_str()), 0);
    const std::optional<TrashedItem> second = trashReporting(h.at("Private/report.txt"));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->trashURL, first->trashURL);

    const RestoreResult result = restoreReporting({*first});
    EXPECT_TRUE(result.restoredPaths.empty());
    EXPECT_EQ(result.failures,
              std::vector<std::string>{first->originalPath + ": This item isn’t in your Trash any more."});
    EXPECT_EQ(result.failedItems, std::vector<TrashedItem>{*first});
    EXPECT_FALSE(TempHome::exists(h.at("Documents/report.txt")));
    EXPECT_EQ(readText(second->trashURL), "private");
    EXPECT_TRUE(TempHome::exists(infoFile(h, *second)));

    // Without an identity to go by (an item described by its two places only), the info file decides: it
    // names the private report's place, not the first one's.
    const RestoreResult byPlace = restoreReporting({TrashedItem(first->originalPath, first->trashURL)});
    EXPECT_EQ(byPlace.failures, result.failures);
    EXPECT_EQ(readText(second->trashURL), "private");

    // The second one itself comes back where it was.
    EXPECT_EQ(restoreReporting({*second}).restoredPaths, std::vector<std::string>{h.at("Private/report.txt")});
    EXPECT_EQ(readText(h.at("Private/report.txt")), "private");
}

// The same entry, but its info file replaced by one that names another place: the entry is not the Trash's
// record of this item any more, so it stays.
TEST(TrashRestoreTest, AnItemWhoseInfoFileNoLongerNamesItsPlaceStays)
{
    TempHome h;
    writeText(h.at("a.txt"), "mine");
    const std::optional<TrashedItem> item = trashReporting(h.at("a.txt"));
    ASSERT_TRUE(item);
    for (const std::string& record :
         {"[Trash Info]\nPath=" + h.at("b.txt") + "\nDeletionDate=2026-01-01T00:00:00\n",
          std::string("[Trash Info]\nDeletionDate=2026-01-01T00:00:00\n"), std::string("")}) {
        writeText(infoFile(h, *item), record);
        const RestoreResult result = restoreReporting({*item});
        EXPECT_EQ(result.failures,
                  std::vector<std::string>{item->originalPath + ": This item isn’t in your Trash any more."})
            << record;
        EXPECT_EQ(readText(item->trashURL), "mine");
    }
    ASSERT_EQ(::unlink(infoFile(h, *item).c_str()), 0);
    EXPECT_EQ(restoreReporting({*item}).failures.size(), 1u);
    EXPECT_EQ(readText(item->trashURL), "mine");
}

// The folder the item came from is gone: the failure is the item's path and the system's own message.
TEST(TrashRestoreTest, UndoWhoseOriginalFolderIsGoneSaysSoPlainly)
{
    for (const std::string gone : {"work/docs", "work"}) {
        TempHome h;
        h.mkdir("work/docs");
        writeText(h.at("work/docs/a.txt"), "trashed");
        const std::optional<TrashedItem> item = trashReporting(h.at("work/docs/a.txt"));
        ASSERT_TRUE(item);
        testing::removeTree(h.at(gone));

        const RestoreResult result = restoreReporting({*item});
        EXPECT_EQ(result.failures, std::vector<std::string>{h.at("work/docs/a.txt") + ": No such file or directory"})
            << gone;
        EXPECT_EQ(readText(item->trashURL), "trashed") << gone;
        EXPECT_TRUE(TempHome::exists(infoFile(h, *item))) << gone;
    }
}

// A file system that refuses the no-replace flag (NFS, CIFS, FUSE without rename2) answers every such rename
// with EINVAL. The moves then check the target and rename plainly: nothing in the Trash and nothing at the
// original place is replaced, and the rest works as usual.
int refuseTheFlag(int, const char*, int, const char*)
{
    return EINVAL;
}

TEST(TrashRestoreTest, WhereTheNoReplaceFlagIsRefusedTheMovesStillNeverReplaceAnything)
{
    TempHome h;
    const platform::NoReplaceRenameFunction previous = platform::setNoReplaceRenameForTesting(&refuseTheFlag);
    writeText(h.at("a.txt"), "first");
    const std::optional<TrashedItem> first = trashReporting(h.at("a.txt"));
    // An entry without an info file holds the plain name in files/.
    writeText(h.trash() + "/b.txt", "foreign");
    writeText(h.at("b.txt"), "second");
    const std::optional<TrashedItem> second = trashReporting(h.at("b.txt"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->trashURL, h.trash() + "/a.txt");
    EXPECT_EQ(second->trashURL, h.trash() + "/b 2.txt");
    EXPECT_EQ(readText(h.trash() + "/b.txt"), "foreign");
    EXPECT_FALSE(TempHome::exists(h.trashInfo() + "/b.txt.trashinfo"));
    EXPECT_TRUE(TempHome::exists(infoFile(h, *second)));

    writeText(h.at("a.txt"), "made since");
    const RestoreResult result = restoreReporting({*first, *second});
    EXPECT_EQ(result.restoredPaths, std::vector<std::string>{h.at("b.txt")});
    EXPECT_EQ(result.failures, std::vector<std::string>{h.at("a.txt") + ": File exists"});
    EXPECT_EQ(readText(h.at("a.txt")), "made since");
    EXPECT_EQ(readText(first->trashURL), "first");
    EXPECT_EQ(readText(h.at("b.txt")), "second");
    EXPECT_FALSE(TempHome::exists(infoFile(h, *second)));
    platform::setNoReplaceRenameForTesting(previous);
}

// Whatever took the original place since the move stays as it is, and the item stays in the Trash.
TEST(TrashRestoreTest, TheOriginalPlaceTakenIsNeverOverwritten)
{
    enum class Kind { file, folder, link, danglingLink };
    for (const Kind kind : {Kind::file, Kind::folder, Kind::link, Kind::danglingLink}) {
        TempHome h;
        writeText(h.at("a.txt"), "trashed");
        h.tree().file("outside/target.txt");
        const TrashedItem item{h.at("a.txt"), *trash(h.at("a.txt"))};
        switch (kind) {
        case Kind::file:
            writeText(h.at("a.txt"), "new");
            break;
        case Kind::folder:
            h.file("a.txt/inside");
            break;
        case Kind::link:
            h.symlink(h.outside() + "/target.txt", "a.txt");
            break;
        case Kind::danglingLink:
            h.symlink(h.outside() + "/missing.txt", "a.txt");
            break;
        }
        const RestoreResult result = restoreReporting({item});
        const int k = static_cast<int>(kind);
        EXPECT_EQ(result.failures, std::vector<std::string>{h.at("a.txt") + ": File exists"}) << k;
        EXPECT_EQ(result.failedItems, std::vector<TrashedItem>{item}) << k;
        EXPECT_EQ(readText(item.trashURL), "trashed") << k;
        EXPECT_TRUE(TempHome::exists(infoFile(h, item))) << k;
        struct stat st;
        ASSERT_EQ(::lstat(h.at("a.txt").c_str(), &st), 0) << k;
        if (kind == Kind::file) {
            EXPECT_EQ(readText(h.at("a.txt")), "new");
        } else if (kind == Kind::folder) {
            EXPECT_EQ(names(h.at("a.txt")), std::set<std::string>{"inside"});
        } else {
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << k;
        }
        EXPECT_EQ(names(h.outside()), std::set<std::string>{"target.txt"}) << k;
        EXPECT_EQ(readText(h.outside() + "/target.txt"), "") << k;
    }
}

// A folder above the original place replaced by a link to a look-alike outside: following it would put the
// item outside the home folder and call it restored.
TEST(TrashRestoreTest, AParentOrGrandparentSwappedForALinkFailsAndMovesNothing)
{
    for (const std::string swapped : {"work/docs", "work"}) {
        TempHome h;
        h.mkdir("work/docs");
        writeText(h.at("work/docs/a.txt"), "trashed");
        h.tree().mkdir("outside/work/docs");
        const TrashedItem item{h.at("work/docs/a.txt"), *trash(h.at("work/docs/a.txt"))};
        ASSERT_EQ(::rename(h.at(swapped).c_str(), (h.at(swapped) + ".real").c_str()), 0);
        h.symlink(h.outside() + "/" + swapped, swapped);

        const RestoreResult result = restoreReporting({item});
        EXPECT_EQ(result.failures, std::vector<std::string>{item.originalPath + ": " + kLink}) << swapped;
        EXPECT_TRUE(result.restoredPaths.empty()) << swapped;
        EXPECT_TRUE(names(h.outside() + "/work/docs").empty()) << swapped;
        EXPECT_EQ(readText(item.trashURL), "trashed") << swapped;
        EXPECT_TRUE(TempHome::exists(infoFile(h, item))) << swapped;
    }
}

// A folder of the Trash's way replaced by a link to a look-alike that holds a foreign entry of the item's
// name: following it would move that entry out into the home folder and leave the real item behind.
TEST(TrashRestoreTest, ATrashFolderSwappedForALinkFailsAndMovesNothing)
{
    for (const std::string swapped : {".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files"}) {
        TempHome h;
        writeText(h.at("a.txt"), "trashed");
        const TrashedItem item{h.at("a.txt"), *trash(h.at("a.txt"))};
        // The look-alike: the rest of the Trash's way, with a foreign a.txt in its files/.
        const std::string lookAlike = h.outside() + "/look-alike";
        const std::string rest = std::string(".local/share/Trash/files").substr(swapped.size());
        h.tree().mkdir("outside/look-alike" + rest);
        h.tree().mkdir("outside/look-alike" + rest + "/../info");
        writeText(lookAlike + rest + "/a.txt", "foreign");
        ASSERT_EQ(::rename(h.at(swapped).c_str(), (h.at(swapped) + ".real").c_str()), 0);
        h.symlink(lookAlike, swapped);

        const RestoreResult result = restoreReporting({item});
        EXPECT_EQ(result.failures, std::vector<std::string>{item.originalPath + ": " + kTrashLink}) << swapped;
        EXPECT_FALSE(TempHome::exists(h.at("a.txt"))) << swapped;
        EXPECT_EQ(readText(lookAlike + rest + "/a.txt"), "foreign") << swapped;
        EXPECT_EQ(readText(h.at(swapped) + ".real" + rest + "/a.txt"), "trashed") << swapped;
    }
}

// A link above the home folder is the machine's (/home on an image-based system): the Trash and the way
// back go through the home folder's real place, and from the home folder down nothing is a link.
TEST(TrashRestoreTest, AHomeFolderBelowALinkedFolderKeepsItsTrashAndItsUndo)
{
    TempHome h;
    h.tree().symlink(h.tree().path(), "linked-above");
    const std::string home = h.tree().at("linked-above/home");
    ::setenv("HOME", home.c_str(), 1);
    writeText(h.at("a.txt"), "mine");
    const TrashedItem item{home + "/a.txt", *trash(home + "/a.txt")};
    EXPECT_EQ(item.trashURL, home + "/.local/share/Trash/files/a.txt");
    EXPECT_EQ(readText(h.trash() + "/a.txt"), "mine");

    const RestoreResult result = restoreReporting({item});
    EXPECT_TRUE(result.failures.empty()) << (result.failures.empty() ? "" : result.failures[0]);
    EXPECT_EQ(readText(h.at("a.txt")), "mine");
    EXPECT_TRUE(names(h.trashInfo()).empty());
}

TEST(TrashRestoreTest, AnOriginalPathLongerThanTheSystemsPathLimitComesBack)
{
    TempHome h;
    // 25 folders of 200 bytes each: about 5,000 bytes, made one step at a time below the home folder.
    std::string relative;
    int folder = ::open(h.home().c_str(), O_RDONLY | O_DIRECTORY);
    const std::string step(200, 'd');
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(::mkdirat(folder, step.c_str(), 0755), 0);
        const int next = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
        relative += step + "/";
    }
    const int file = ::openat(folder, "item.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(::write(file, "deep", 4), 0);
    ::close(file);
    const std::string original = h.at(relative + "item.txt");
    ASSERT_GT(original.size(), 5000u);

    const TrashedItem item{original, *trash(original)};
    struct stat st;
    EXPECT_NE(::fstatat(folder, "item.txt", &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_NE(readText(infoFile(h, item)).find(original), std::string::npos);

    const RestoreResult result = restoreReporting({item});
    EXPECT_TRUE(result.failures.empty()) << (result.failures.empty() ? "" : result.failures[0].substr(5000));
    EXPECT_EQ(result.restoredPaths, std::vector<std::string>{original});
    EXPECT_EQ(::fstatat(folder, "item.txt", &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_FALSE(TempHome::exists(infoFile(h, item)));
    ::close(folder);
}

// While a thread swaps the original folder with a link to a folder outside, over and over, sixteen items
// are put back: each lands in the real folder or stays in the Trash, and the folder outside never changes.
TEST(TrashRestoreTest, AParentSwappedOverAndOverNeverRedirectsAnItem)
{
    TempHome h;
    h.mkdir("work/docs");
    h.tree().file("outside/docs/sentinel", 4096);
    std::vector<TrashedItem> items;
    for (int i = 0; i < 16; ++i) {
        const std::string path = h.at("work/docs/item-" + std::to_string(i));
        writeText(path, std::to_string(i));
        items.push_back({path, *trash(path)});
    }
    const std::string docs = h.at("work/docs");
    const std::string other = h.at("work/docs-swap");
    h.symlink(h.outside() + "/docs", "work/docs-swap");

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop.load()) {
            if (::renameat2(AT_FDCWD, docs.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
        }
    });
    // The swapping is under way before the first item goes back.
    while (swaps.load() < 2) std::this_thread::yield();
    const RestoreResult result = restoreReporting(items);
    stop = true;
    swapper.join();
    // Leave the real folder in its place.
    struct stat st;
    ASSERT_EQ(::lstat(docs.c_str(), &st), 0);
    if (S_ISLNK(st.st_mode)) {
        ASSERT_EQ(::renameat2(AT_FDCWD, docs.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
    }

    EXPECT_EQ(result.restoredPaths.size() + result.failedItems.size(), 16u);
    EXPECT_EQ(names(h.outside() + "/docs"), std::set<std::string>{"sentinel"});
    for (const std::string& path : result.restoredPaths)
        EXPECT_TRUE(TempHome::exists(path)) << path;
    for (std::size_t i = 0; i < result.failedItems.size(); ++i) {
        // The link seen by the walk may be a folder again when the walk looks at why it stopped.
        const std::string prefix = result.failedItems[i].originalPath + ": ";
        EXPECT_TRUE(result.failures[i] == prefix + kLink ||
                    result.failures[i] == prefix + "Couldn’t inspect this location: Not a directory.")
            << result.failures[i];
        EXPECT_TRUE(TempHome::exists(result.failedItems[i].trashURL));
        EXPECT_TRUE(TempHome::exists(infoFile(h, result.failedItems[i])));
    }
}

} // namespace
} // namespace quarrow::TrashService
