/*
 * Checks the rules for moving items to the Trash, deleting them for good and bringing them back.
 * The first tests feed path strings to verdict and isInTrash; the later ones run trash,
 * deleteForever, trashContents and the restore calls on real files in a temporary home folder. A
 * refusal by rule is expected as TrashError and a failing system call as SystemError, while the
 * restore calls and trashContents report failures in their results instead of throwing. A typical
 * test creates entries, acts, then looks at both the result and the disk, since an item that was
 * refused must still be in place. Tests that need a second file system mount one inside a private
 * mount namespace and are skipped where the machine does not allow that.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "PrivateMounts.h"
#include "SystemError.h"
#include "TempHome.h"
#include "removal/TrashService.h"

namespace quarrow::TrashService {
namespace {

using testing::TempHome;

// The user-visible sentences are spelled out here on purpose as literals, so a change of wording
// in the service has to be repeated here before the tests pass again.
const char* const kHome = "That's your entire user folder.";
const char* const kOutside = "Quarrow only removes files inside your user folder.";
const char* const kLibrary = "Your Library folder keeps your Mac working — Quarrow never touches it whole.";
const char* const kProtected = "This folder holds settings and account data your apps depend on.";
const char* const kTopLevel = "Top-level Library folders stay — clean inside them instead.";
const char* const kLink = "This location passes through a symbolic link. Choose the original folder instead.";

// Creates the file or empties an existing one first. A parent folder that does not exist raises
// nothing and leaves no file, so callers make the folder beforehand.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// on its own without a separate existence check.
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The home folder is passed in as a string and nothing is created on disk, so these cases test how
// the path text alone is judged.
TEST(TrashServiceVerdictTest, TheSafetyRule)
{
    const std::string H = "/Users/ann";
    // A null message means the path is allowed. Paths are standardised before they are judged:
    // "/Users/ann/Documents/../Library" becomes "/Users/ann/Library" and gets the Library
    // sentence. Whole components count, not leading characters, so "/Users/ann2" is outside
    // although it begins with "/Users/ann". Names are compared with case, which is why
    // "library/Preferences" is an ordinary folder. MobileSync/Backup is an allowed exception
    // within the protected Application Support.
    const std::pair<std::string, const char*> cases[] = {
        {H, kHome},
        {H + "/", kHome},
        {H + "/Documents/..", kHome},
        {"/Users/ann2", kOutside},
        {"/Users/ann2/Documents", kOutside},
        {"/Users", kOutside},
        {"/", kOutside},
        {"/Applications/Tool.app", kOutside},
        {"", kOutside},
        {"Users/ann/Documents", kOutside},
        {H + "/../bob/x", kOutside},
        {H + "/Documents", nullptr},
        {H + "/Pictures", nullptr},
        {H + "/.Trash", nullptr},
        {H + "/Documents/Library/Preferences", nullptr},
        {H + "/library/Preferences", nullptr},
        {H + "/Library", kLibrary},
        {H + "/Library/", kLibrary},
        {H + "/Documents/../Library", kLibrary},
        {H + "/Library/Caches", nullptr},
        {H + "/Library/Caches/com.app/blob", nullptr},
        {H + "/Library/Logs/x.log", nullptr},
        {H + "/Library/Developer", nullptr},
        {H + "/Library/Application Support/MobileSync/Backup", nullptr},
        {H + "/Library/Application Support/MobileSync/Backup/device/file", nullptr},
        {H + "/Library/Application Support/MobileSync", kProtected},
        {H + "/Library/Application Support/MobileSync/Other", kProtected},
        {H + "/Library/Application Support", kProtected},
        {H + "/Library/Preferences/a.plist", kProtected},
        {H + "//Library/./Preferences", kProtected},
        {H + "/Library/Containers", kProtected},
        {H + "/Library/Fonts", kTopLevel},
        {H + "/Library/caches", kTopLevel},
        {H + "/Library/Fonts/x.ttf", nullptr},
    };
    for (const auto& [path, message] : cases) {
        // Comparing whole verdicts checks the sentence as well as the outcome, so a path refused
        // for the wrong reason fails too.
        const Verdict expected = message ? Verdict::refused(message) : Verdict::allowed();
        EXPECT_EQ(verdict(path, H), expected) << path;
    }
}

TEST(TrashServiceVerdictTest, EveryProtectedLibraryFolderAndItsContentsAreRefused)
{
    // This list repeats the service's own. The size check below catches a folder added there but
    // not here, and the loop catches one that was renamed or dropped.
    const char* const names[] = {"Keychains", "Preferences", "Mail", "Messages", "Mobile Documents",
                                 "CloudStorage", "Containers", "Group Containers", "Application Support",
                                 "Accounts", "Autosave Information", "Biome", "Daemon Containers"};
    EXPECT_EQ(protectedLibraryDirs().size(), std::size(names));
    for (const char* name : names) {
        const std::string folder = std::string("/Users/ann/Library/") + name;
        // The folder and an entry inside it get the same sentence. That differs from an unlisted
        // folder such as Fonts, where only the top level is refused and its contents may go.
        EXPECT_EQ(verdict(folder, "/Users/ann"), Verdict::refused(kProtected)) << name;
        EXPECT_EQ(verdict(folder + "/x", "/Users/ann"), Verdict::refused(kProtected)) << name;
    }
}

TEST(TrashServiceVerdictTest, AnUnusableHomeFolderRefusesEverything)
{
    // Each home here is empty, relative, the root or ends in a slash. With "/" as home, every
    // absolute path would count as inside it, so such a value must refuse and not widen what may
    // be removed. Even "/Users/ann/" is refused, although the path beside it would be allowed with
    // the slash taken off.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/etc/passwd"},
        {"", "/Users/ann/Documents"},
        {"Users/ann", "Users/ann/Documents"},
        {"/", "/etc"},
        {"/", "/Users/ann/Documents"},
        {"/Users/ann/", "/Users/ann/Documents"},
    };
    for (const auto& [home, path] : cases)
        EXPECT_EQ(verdict(path, home), Verdict::refused(kOutside)) << "home '" << home << "', path " << path;
}

TEST(TrashServiceVerdictTest, TildeStandsForThePlatformsHomeFolder)
{
    TempHome h;
    // This is allowed only if the tilde expands to the same folder that is passed as home, so the
    // test depends on TempHome having made its folder the platform's home.
    EXPECT_EQ(verdict("~/Documents", h.home()), Verdict::allowed());
    EXPECT_EQ(verdict("~", h.home()), Verdict::refused(kHome));
    EXPECT_EQ(verdict("~/Library", h.home()), Verdict::refused(kLibrary));
}

TEST(TrashServiceIsInTrashTest, EntriesOfTheTrashsFoldersAndWhatLiesInsideThem)
{
    TempHome h; // the Trash is the home folder's own
    const std::string H = h.home();
    const std::string T = H + "/.local/share/Trash";
    // A disk mounted inside the home folder keeps a Trash of its own where that disk begins.
    const std::string uid = std::to_string(::getuid());
    // Nothing is mounted or created at this path. isInTrash has to recognise a disk's Trash by the
    // form of the path alone.
    const std::string disk = H + "/data";
    // True needs at least one component below "files" or "info". The user id must match in full:
    // for uid 1000, ".Trash-10000" belongs to somebody else and is no Trash of this user.
    // "expunged" and "filesx" show that no other folder name counts.
    const std::pair<std::string, bool> cases[] = {
        {disk + "/.Trash-" + uid + "/files/a.mov", true},
        {disk + "/.Trash-" + uid + "/info/a.mov.trashinfo", true},
        {disk + "/.Trash/" + uid + "/files/project/x", true},
        {disk + "/.Trash-" + uid + "/files", false},
        {disk + "/.Trash-" + uid, false},
        {disk + "/.Trash/" + uid, false},
        {disk + "/.Trash-" + uid + "0/files/a", false},
        {disk + "/.Trash/files/a", false},
        {T + "/files/a.mov", true},
        {T + "/files/project/node_modules", true},
        {T + "/files/project/deep/x", true},
        {T + "/info/a.mov.trashinfo", true},
        {T + "//files/./a.mov", true},
        {T + "/files/sub/../a.mov", true},
        {"~/.local/share/Trash/files/a.mov", true},
        {T + "/files", false}, // the folders themselves hold the Trash; they are not items of it
        {T + "/files/", false},
        {T + "/info", false},
        {T, false},
        {T + "/expunged/x", false},
        {T + "/filesx/a", false},
        {H + "/.local/share", false},
        {H + "/Documents/Trash/files/a", false},
        {H + "/.Trash/a", false},
        {"/tmp/Trash/files/a", false},
        {"", false},
    };
    for (const auto& [path, inTrash] : cases)
        EXPECT_EQ(isInTrash(path, H), inTrash) << path;
}

TEST(TrashServiceIsInTrashTest, TheTrashOfAnAbsoluteDataHome)
{
    TempHome h;
    const std::string data = h.home() + "/data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // An absolute XDG_DATA_HOME moves the Trash to "Trash" directly below it, without the
    // ".local/share" part.
    EXPECT_TRUE(isInTrash(data + "/Trash/files/a", h.home()));
    EXPECT_TRUE(isInTrash(data + "/Trash/info/a.trashinfo", h.home()));
    // The home Trash has one place at a time. While the variable points elsewhere, the default
    // folder is an ordinary one.
    EXPECT_FALSE(isInTrash(h.home() + "/.local/share/Trash/files/a", h.home()));
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: the home folder's own again
    EXPECT_TRUE(isInTrash(h.home() + "/.local/share/Trash/files/a", h.home()));
}

// The test framework builds a new fixture object for every test, so each one starts with its own
// temporary home and no Trash folder in it.
class TrashServiceTest : public ::testing::Test {
protected:
    TempHome h;
};

TEST_F(TrashServiceTest, TrashMovesTheItemIntoAPrivateTrashFolderAndSaysWhere)
{
    h.file("Documents/report.pdf", 8192);
    const std::optional<std::string> location = trash(h.at("Documents/report.pdf"));
    // An ASSERT, not an EXPECT, because the lines below dereference the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(location);
    EXPECT_EQ(*location, h.trash() + "/report.pdf");
    EXPECT_FALSE(TempHome::exists(h.at("Documents/report.pdf")));
    // The item in the Trash still occupies the 8192 bytes it was created with.
    EXPECT_EQ(testing::TempTree::allocated(*location), 8192);
    EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/report.pdf.trashinfo"));
    // Every folder the move made is the user's alone.
    for (const char* made : {".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files",
                             ".local/share/Trash/info"}) {
        struct stat st;
        ASSERT_EQ(::stat(h.at(made).c_str(), &st), 0) << made;
        // The mask keeps the setuid, setgid and sticky bits along with the permissions, so 0700
        // must match exactly and an extra bit on a folder fails the test.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
    }
}

TEST_F(TrashServiceTest, ATakenNameInTheTrashGetsAVariantAndNothingIsReplaced)
{
    // The number goes before the last extension only, so "archive.tar.gz" becomes "archive.tar
    // 2.gz". The leading dot of ".profile" starts no extension, so there the number goes at the
    // end. Counting starts at 2 because the first item keeps its plain name.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"report.pdf", {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {"notes", {"notes", "notes 2", "notes 3"}},
        {".profile", {".profile", ".profile 2", ".profile 3"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar 2.gz", "archive.tar 3.gz"}},
    };
    for (const auto& [name, expected] : cases) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The original path is free again after each move, so the same name can be written
            // anew and collides only in the Trash. The text tells the copies apart.
            writeText(h.at(name), "copy " + std::to_string(i));
            const std::optional<std::string> location = trash(h.at(name));
            ASSERT_TRUE(location) << name;
            EXPECT_EQ(*location, h.trash() + "/" + expected[i]) << name;
        }
        // Contents are read only after all three moves. A later move that replaced an earlier item
        // would show up here as the wrong copy number.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(readText(h.trash() + "/" + expected[i]), "copy " + std::to_string(i)) << name;
            EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/" + expected[i] + ".trashinfo")) << name;
        }
    }
}

TEST_F(TrashServiceTest, ALongNameIsShortenedToMakeItsVariantAndItsInfoFileFit)
{
    // The info file adds ".trashinfo" to the name, so a name in the Trash has 245 bytes at most.
    const std::string name = std::string(250, 'n') + ".txt";
    h.file(name);
    const std::optional<std::string> first = trash(h.at(name));
    ASSERT_TRUE(first);
    // Of the 245 bytes, 4 go to ".txt", which leaves 241 for the stem. The extension is kept and
    // the stem is cut.
    EXPECT_EQ(*first, h.trash() + "/" + std::string(241, 'n') + ".txt");
    h.file(name);
    const std::optional<std::string> second = trash(h.at(name));
    ASSERT_TRUE(second);
    // The variant number " 2" takes 2 more bytes from the stem: 245 - 4 - 2 = 239. Cutting first
    // and adding the number afterwards would exceed the limit again.
    EXPECT_EQ(*second, h.trash() + "/" + std::string(239, 'n') + " 2.txt");
    EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/" + std::string(239, 'n') + " 2.txt.trashinfo"));
}

TEST_F(TrashServiceTest, RefusedPathsRaiseTheRulesSentenceAndStayPut)
{
    h.file("Library/Preferences/a.plist");
    h.tree().file("outside/x");
    const std::pair<std::string, const char*> cases[] = {
        {h.home(), kHome},
        {h.at("Library"), kLibrary},
        {h.at("Library/Preferences/a.plist"), kProtected},
        {h.outside() + "/x", kOutside},
    };
    for (const auto& [path, message] : cases) {
        // Both ways of removing an item must obey the same rule, so each path is tried with trash
        // and then with deleteForever.
        for (const bool forGood : {false, true}) {
            try {
                // The cast gives both branches of the conditional the type void and drops the
                // location that trash returns. If the call does not throw, the next line records
                // the failure.
                forGood ? deleteForever(path) : static_cast<void>(trash(path));
                ADD_FAILURE() << path << " was not refused";
            } catch (const TrashError& e) {
                EXPECT_STREQ(e.what(), message) << path;
            }
        }
    }
    EXPECT_TRUE(TempHome::exists(h.at("Library/Preferences/a.plist")));
    EXPECT_TRUE(TempHome::exists(h.outside() + "/x"));
    // The refusal comes before any preparation: not even the first folder on the way to the Trash
    // was made.
    EXPECT_FALSE(TempHome::exists(h.at(".local")));
}

TEST_F(TrashServiceTest, ActsOnTheStandardisedPathThatWasJudged)
{
    h.file("Documents/a.txt");
    h.file("b.txt");
    // The system does not accept a regular file's path with a slash at the end, so this move can
    // only work if the standardised path is what gets used, not the string that was passed in.
    const std::optional<std::string> first = trash(h.at("Documents/./a.txt/"));
    const std::optional<std::string> second = trash("~/b.txt");
    ASSERT_TRUE(first && second);
    // The name in the Trash comes from the standardised path as well, so neither the "." nor the
    // final slash shows up in it.
    EXPECT_EQ(*first, h.trash() + "/a.txt");
    EXPECT_EQ(*second, h.trash() + "/b.txt");
    EXPECT_FALSE(TempHome::exists(h.at("Documents/a.txt")));
    EXPECT_FALSE(TempHome::exists(h.at("b.txt")));
}

TEST_F(TrashServiceTest, NeverActsThroughALinkedFolder)
{
    h.file("real/a.txt");
    h.symlink(h.at("real"), "linked");
    for (const bool forGood : {false, true}) {
        try {
            // As text this path lies in an ordinary folder of the home and the rule would let it
            // pass. Only a look at the disk shows that "linked" is a link, so the check has to be
            // made apart from the verdict.
            forGood ? deleteForever(h.at("linked/a.txt")) : static_cast<void>(trash(h.at("linked/a.txt")));
            ADD_FAILURE() << "acted through the link";
        } catch (const TrashError& e) {
            EXPECT_STREQ(e.what(), kLink);
        }
    }
    // The file is checked by its real path, which is where an action through the link would have
    // struck.
    EXPECT_TRUE(TempHome::exists(h.at("real/a.txt")));
}

TEST_F(TrashServiceTest, ALinkAsTheItemGoesAsALink)
{
    h.tree().file("outside/kept.txt");
    h.tree().mkdir("outside/folder");
    h.tree().file("outside/folder/kept.txt");
    h.symlink(h.outside() + "/kept.txt", "to-file");
    h.symlink(h.outside() + "/folder", "to-folder");
    // A second link to the same folder, because the first is used up by the deletion without a
    // slash and the form with a slash needs one of its own.
    h.symlink(h.outside() + "/folder", "to-folder-2");

    const std::optional<std::string> location = trash(h.at("to-file"));
    ASSERT_TRUE(location);
    struct stat st;
    // lstat describes the link itself. stat would follow it and report the regular file behind it.
    ASSERT_EQ(::lstat(location->c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    deleteForever(h.at("to-folder"));
    // With the slash left on, the system would resolve the link and act on the folder behind it.
    // The standardised path has no slash, so the link is what goes.
    deleteForever(h.at("to-folder-2/"));

    EXPECT_FALSE(TempHome::exists(h.at("to-folder")));
    EXPECT_FALSE(TempHome::exists(h.at("to-folder-2")));
    // The targets must survive both the move and the deletions, including the file inside the
    // linked folder.
    EXPECT_TRUE(TempHome::exists(h.outside() + "/kept.txt"));
    EXPECT_TRUE(TempHome::exists(h.outside() + "/folder/kept.txt"));
}

TEST_F(TrashServiceTest, AHomeFolderThatIsNotARealFolderRefusesEverything)
{
    h.file("a.txt");
    // The link stands beside the real home and points to it. HOME is then set to the link, so
    // paths below it are inside the home folder as far as the text goes.
    h.tree().symlink(h.home(), "linked-home");
    ::setenv("HOME", h.tree().at("linked-home").c_str(), 1);
    for (const bool forGood : {false, true}) {
        try {
            // No component below the home is a link here. The refusal can only come from checking
            // the home folder itself.
            const std::string path = h.tree().at("linked-home/a.txt");
            forGood ? deleteForever(path) : static_cast<void>(trash(path));
            ADD_FAILURE() << "acted under a linked home folder";
        } catch (const TrashError& e) {
            EXPECT_STREQ(e.what(), kLink);
        }
    }
    EXPECT_TRUE(TempHome::exists(h.at("a.txt")));
}

TEST_F(TrashServiceTest, ALinkAnywhereOnTheWayToTheTrashRefusesTheMove)
{
    // Each link points at a folder that holds the rest of the Trash's way, so that following it would work.
    const char* const links[] = {".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files",
                                 ".local/share/Trash/info"};
    for (const std::string link : links) {
        // A new home for every link, since the folders and the link made for one case would stand
        // in the way of the next.
        TempHome fresh;
        fresh.file("a.txt");
        fresh.tree().mkdir("outside/local/share/Trash/files");
        fresh.tree().mkdir("outside/local/share/Trash/info");
        // Replaces ".local" with "local" under the outside folder and keeps the rest:
        // ".local/share/Trash" points to "local/share/Trash" there, and ".local" alone to "local".
        const std::string target = fresh.outside() + "/local" + link.substr(std::string(".local").size());
        const std::size_t slash = link.rfind('/');
        // The folders above the link are real ones, so the link is the only thing that can cause
        // the refusal. ".local" has no slash and needs no parent.
        if (slash != std::string::npos) fresh.mkdir(link.substr(0, slash));
        // For a link at the last level its sibling is made as a real folder. The Trash is then
        // complete apart from the link, and a check of just one of the two folders would be
        // noticed.
        if (link.ends_with("/files")) fresh.mkdir(".local/share/Trash/info");
        if (link.ends_with("/info")) fresh.mkdir(".local/share/Trash/files");
        fresh.symlink(target, link);
        try {
            trash(fresh.at("a.txt"));
            ADD_FAILURE() << link << ": moved through the link";
        } catch (const TrashError& e) {
            // The sentence speaks of the Trash and not of the item's location, so it differs from
            // the one for a link on the way to the item.
            EXPECT_STREQ(e.what(), "Your Trash folder passes through a symbolic link, so nothing was moved.") << link;
        }
        EXPECT_TRUE(TempHome::exists(fresh.at("a.txt"))) << link;
        // Looking at the link's target shows that neither the item nor its info file was written
        // through the link before the refusal.
        EXPECT_FALSE(TempHome::exists(fresh.outside() + "/local/share/Trash/files/a.txt")) << link;
        EXPECT_FALSE(TempHome::exists(fresh.outside() + "/local/share/Trash/info/a.txt.trashinfo")) << link;
    }
}

TEST_F(TrashServiceTest, APathHoldingANulIsNeverActedOn)
{
    // The system reads a path only up to the NUL, so each of these names a different entry on disk
    // than the string the rule judges.
    using namespace std::string_literals;
    h.file("Library/Preferences/a.plist");
    h.file("Documents/keep.txt");
    // The s suffix keeps the characters after the NUL; a plain literal would end there. The
    // character that follows each "\0" is not an octal digit, so it does not become part of the
    // escape. For the system the first two paths are just the Library folder, while their text
    // names a different component, "Library" plus further bytes.
    const std::string paths[] = {
        h.at("Library\0x/Preferences"s),
        h.at("Library\0/Caches/../Preferences"s),
        h.at("Documents/keep.txt\0other"s),
    };
    for (const std::string& path : paths) {
        for (const bool forGood : {false, true}) {
            try {
                forGood ? deleteForever(path) : static_cast<void>(trash(path));
                ADD_FAILURE() << "acted on a path with a NUL";
            } catch (const SystemError& e) {
                // The failure is reported as a system error for an invalid argument, not as a
                // refusal by the rule, hence the other exception type.
                EXPECT_STREQ(e.what(), "Invalid argument");
            }
        }
    }
    // trashContents does not throw for such a folder. It counts the folder as one failure and
    // lists nothing as moved.
    const TrashContentsResult contents = trashContents(h.at("Library\0x/Preferences"s));
    EXPECT_TRUE(contents.trashed.empty());
    EXPECT_EQ(contents.failed, 1);
    EXPECT_TRUE(TempHome::exists(h.at("Library/Preferences/a.plist")));
    EXPECT_TRUE(TempHome::exists(h.at("Documents/keep.txt")));
    EXPECT_FALSE(TempHome::exists(h.at(".local")));
}

TEST_F(TrashServiceTest, AMissingItemFailsWithTheSystemsMessage)
{
    try {
        trash(h.at("missing"));
        ADD_FAILURE();
    } catch (const SystemError& e) {
        // The text is the system's own, without a path or prefix, so callers that show it have to
        // add which item it concerns.
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
    EXPECT_THROW(deleteForever(h.at("missing")), SystemError);
}

TEST_F(TrashServiceTest, DeleteForeverRemovesAWholeTreeAndNothingBeyondItsLinks)
{
    h.tree().file("outside/kept.txt");
    for (int i = 0; i < 20; ++i) h.file("work/a/b/c/file" + std::to_string(i), 4096);
    // The name begins with a dot, so this fails if the walk leaves hidden entries out: the folder
    // would not be empty and could not be removed.
    h.file("work/empty-folder/.hidden");
    // A chain of folders without files, which has to be taken down from the innermost one
    // outwards, as a folder must be empty before it can be removed.
    h.mkdir("work/deep/1/2/3/4/5/6/7/8/9");
    // One link to a folder and one to a file. Both must be removed as links; entering the first
    // would delete kept.txt outside.
    h.symlink(h.outside(), "work/a/outside-folder");
    h.symlink(h.outside() + "/kept.txt", "work/a/b/outside-file");
    deleteForever(h.at("work"));
    EXPECT_FALSE(TempHome::exists(h.at("work")));
    EXPECT_TRUE(TempHome::exists(h.outside() + "/kept.txt"));
}

TEST_F(TrashServiceTest, AnItemOfTheTrashRemovedForGoodTakesItsInfoFileAndNoOtherOne)
{
    h.file("Documents/report.pdf", 4096);
    // Same name as the first file but in another folder, so matching an info file by name alone
    // would pick the wrong item.
    h.file("Downloads/report.pdf", 4096);
    const std::optional<std::string> location = trash(h.at("Documents/report.pdf"));
    ASSERT_TRUE(location);
    const std::string info = h.trashInfo() + "/report.pdf.trashinfo";
    ASSERT_TRUE(TempHome::exists(info));

    // A file of the same name elsewhere is not the Trash's item.
    deleteForever(h.at("Downloads/report.pdf"));
    EXPECT_TRUE(TempHome::exists(info));

    // Deleting an entry of the Trash by its location takes two files away, the item and its
    // record. A record left behind would describe an item that no longer exists.
    deleteForever(*location);
    EXPECT_FALSE(TempHome::exists(*location));
    EXPECT_FALSE(TempHome::exists(info));
}

TEST_F(TrashServiceTest, DeleteForeverNeverEntersAnotherMount)
{
    // A bind mount of a folder from outside shares its file system, so only the mount itself tells.
    h.tree().file("outside/kept.txt");
    // The two files sort before and after the mount points by name. Both must be gone at the end,
    // which shows that a failure at a mount does not stop the removal of its siblings.
    h.file("work/first.txt");
    h.file("work/z-last.txt");
    h.mkdir("work/bound");
    h.mkdir("work/tmpfs");
    const std::string home = h.home();
    const std::string outside = h.outside();
    // The body answers with a number: 0 when all is well, 1 to 6 for the check that failed, or
    // kNoMountNamespace when a mount is not possible, which turns into a skip.
    const int status = testing::inPrivateMountNamespace([&] {
        if (::mount(outside.c_str(), (home + "/work/bound").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount("none", (home + "/work/tmpfs").c_str(), "tmpfs", 0, nullptr) != 0)
            return testing::kNoMountNamespace;
        writeText(home + "/work/tmpfs/on-tmpfs.txt", "x");
        try {
            deleteForever(home + "/work");
            return 1;
        } catch (const SystemError& e) {
            std::vector<std::string> failures = e.entryFailures();
            // Sorted because the order in which a folder's entries are visited is not fixed, while
            // the comparison below needs one order.
            std::sort(failures.begin(), failures.end());
            // Each failure names its own entry, followed by the system's message. Folders that
            // merely could not be emptied, such as "work", are not listed.
            const std::vector<std::string> expected = {home + "/work/bound: Invalid cross-device link",
                                                       home + "/work/tmpfs: Invalid cross-device link"};
            if (failures != expected) return 2;
        }
        if (TempHome::exists(home + "/work/first.txt") || TempHome::exists(home + "/work/z-last.txt")) return 3;
        if (!TempHome::exists(home + "/work/tmpfs/on-tmpfs.txt")) return 4;
        try {
            // Here the mount point is the item itself and not an entry found on the way. The error
            // then concerns the whole call, so its message is the plain system text and the list
            // of entries stays empty.
            deleteForever(home + "/work/tmpfs");
            return 5;
        } catch (const SystemError& e) {
            if (std::string(e.what()) != "Invalid cross-device link" || !e.entryFailures().empty()) return 6;
        }
        return 0;
    });
    if (status == testing::kNoMountNamespace) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
    // Checked outside the namespace on the real folder: nothing was removed through the bind
    // mount.
    EXPECT_TRUE(TempHome::exists(h.outside() + "/kept.txt"));
}

// What a body found wrong inside a private mount namespace ("" for nothing), or nothing when this machine
// gives the test no such namespace. The body returns "no mount" when it could not mount what it needs.
std::optional<std::string> failuresWithPrivateMounts(const std::string& report,
                                                     const std::function<std::string()>& body)
{
    // The namespace call gives back only a number, so the text travels through the report file.
    // That file must not lie on anything the body mounts, because the caller could not see it
    // there.
    const int status = testing::inPrivateMountNamespace([&] {
        std::string failures;
        try {
            failures = body();
        } catch (const std::exception& e) {
            // An exception becomes part of the text, so the test prints its message. Whatever the
            // body had found up to then is lost.
            failures = std::string("threw: ") + e.what();
        }
        if (failures == "no mount") return testing::kNoMountNamespace;
        // Written even when there is nothing to say, so an empty report means the body ran to its
        // end.
        writeText(report, failures);
        return 0;
    });
    if (status == testing::kNoMountNamespace) return std::nullopt;
    if (status != 0) return "the body ended with status " + std::to_string(status);
    return readText(report);
}

// A second disk mounted inside the home folder: its items go to that disk's own Trash, as the desktop's file
// manager puts them there ("<top>/.Trash/<uid>" when the disk has a shared Trash folder with the sticky bit
// that is no link, else "<top>/.Trash-<uid>"), and come back from it. Where no Trash can be used on the
// disk, the item stays with a plain message.
TEST_F(TrashServiceTest, AnItemOnAnotherFileSystemInsideTheHomeFolderUsesThatDisksTrash)
{
    const std::string uid = std::to_string(::getuid());
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. That is
        // why the last case asks for the user id again and does not use the variable above.
        void (*prepare)(const std::string& top);
        std::string trash; // below the disk's top; "" when no Trash can be used
    };
    const Case cases[] = {
        {"no shared Trash", [](const std::string&) {}, ".Trash-" + uid},
        {"a shared Trash with the sticky bit",
         [](const std::string& top) { ::mkdir((top + "/.Trash").c_str(), 01777); }, ".Trash/" + uid},
        {"a shared Trash without the sticky bit",
         [](const std::string& top) { ::mkdir((top + "/.Trash").c_str(), 0777); }, ".Trash-" + uid},
        {"a shared Trash that is a link",
         [](const std::string& top) {
             ::mkdir((top + "/elsewhere").c_str(), 01777);
             ::symlink("elsewhere", (top + "/.Trash").c_str());
         },
         ".Trash-" + uid},
        {"this user's Trash folder taken by a file",
         [](const std::string& top) { writeText(top + "/.Trash-" + std::to_string(::getuid()), "x"); }, ""},
    };
    h.mkdir("data");
    const std::string home = h.home();
    const std::string top = home + "/data";
    const std::optional<std::string> failures = failuresWithPrivateMounts(h.tree().at("report"), [&]() -> std::string {
        std::string found;
        for (const Case& c : cases) {
            // Every case gets a new, empty file system on the same folder, so a Trash made by one
            // case cannot influence the next.
            if (::mount("none", top.c_str(), "tmpfs", 0, nullptr) != 0) return "no mount";
            const std::string where = std::string(c.name) + ": ";
            c.prepare(top);
            ::mkdir((top + "/deep").c_str(), 0755);
            writeText(top + "/deep/a.txt", "on the disk");
            // Stays empty when the move is refused. The checks below use that to tell a refusal
            // from a move.
            std::optional<TrashedItem> item;
            try {
                item = trashReporting(top + "/deep/a.txt");
            } catch (const TrashError& e) {
                // With a usable Trash any refusal is wrong; without one, only this exact sentence
                // is right. Other exceptions are not caught here and end the body.
                if (!c.trash.empty() || std::string(e.what()) !=
                                            "This item’s disk has no Trash that Quarrow can use, so nothing was moved.")
                    found += where + "refused: " + e.what() + "\n";
            }
            if (c.trash.empty()) {
                if (item) found += where + "moved without a Trash\n";
                if (readText(top + "/deep/a.txt") != "on the disk") found += where + "the item did not stay\n";
            } else if (!item || item->trashURL != top + "/" + c.trash + "/files/a.txt") {
                found += where + "went to " + (item ? item->trashURL : "nowhere") + "\n";
            } else {
                const std::string info = readText(top + "/" + c.trash + "/info/a.txt.trashinfo");
                // The line breaks on both sides make this match the whole Path line, so a longer
                // path that merely contains the expected one does not pass.
                if (info.find("\nPath=" + top + "/deep/a.txt\n") == std::string::npos)
                    found += where + "info file: " + info + "\n";
                // Only the user's own folders are checked. A shared ".Trash" above them keeps the
                // mode the case gave it.
                for (const std::string& made : {c.trash, c.trash + "/files", c.trash + "/info"}) {
                    struct stat st;
                    // lstat, so that a link in place of one of these folders is judged by itself
                    // and not by what it points to.
                    if (::lstat((top + "/" + made).c_str(), &st) != 0 || (st.st_mode & 07777) != 0700)
                        found += where + made + " is not the user's alone\n";
                }
                // A move that stays on the disk must leave the home folder's Trash untouched, not
                // even creating its first folder.
                if (TempHome::exists(home + "/.local")) found += where + "the home Trash was made\n";
                // The round trip runs with the same item the move reported. Afterwards the text
                // must be back at the old path and the info file gone.
                const RestoreResult back = restoreReporting({*item});
                if (!back.failures.empty()) found += where + "undo: " + back.failures[0] + "\n";
                if (readText(top + "/deep/a.txt") != "on the disk") found += where + "not back\n";
                if (TempHome::exists(top + "/" + c.trash + "/info/a.txt.trashinfo"))
                    found += where + "the info file stayed\n";
                // The shared folder holds this user's Trash of the disk: it cannot go into it.
                if (c.trash.starts_with(".Trash/")) {
                    try {
                        trashReporting(top + "/.Trash");
                        found += where + "the shared Trash was moved\n";
                    } catch (const std::exception& e) {
                        if (std::string(e.what()) != "This folder holds your Trash, so it can’t go into the Trash.")
                            found += where + "the shared Trash: " + e.what() + "\n";
                    }
                }
            }
            // Detaching works even if something still has the disk open. If it failed, the next
            // case would be mounted on top of this one, so the loop ends here.
            if (::umount2(top.c_str(), MNT_DETACH) != 0) return found + "cannot unmount";
        }
        return found;
    });
    if (!failures) GTEST_SKIP() << "no private mount namespace here (a tmpfs must be mounted inside the home folder)";
    EXPECT_EQ(*failures, "");
}

// The disk's Trash follows Undo's checks too: an entry that is not the item moved there stays.
TEST_F(TrashServiceTest, UndoFromADisksTrashChecksWhatItBringsBack)
{
    h.mkdir("data");
    const std::string top = h.home() + "/data";
    const std::optional<std::string> failures = failuresWithPrivateMounts(h.tree().at("report"), [&]() -> std::string {
        if (::mount("none", top.c_str(), "tmpfs", 0, nullptr) != 0) return "no mount";
        writeText(top + "/a.txt", "first");
        const std::optional<TrashedItem> item = trashReporting(top + "/a.txt");
        if (!item) return "not moved";
        ::unlink(item->trashURL.c_str());
        // The new file has the same path as the trashed item and differs only in being another
        // file. The name alone must therefore not be enough for Undo to accept it.
        writeText(item->trashURL, "another");
        const RestoreResult back = restoreReporting({*item});
        // The entry counts as gone from the Trash, although something exists at its location. The
        // message is prefixed with the original path, which is how the user knows the item.
        if (back.failures != std::vector<std::string>{top + "/a.txt: This item isn’t in your Trash any more."})
            return "undo: " + (back.failures.empty() ? std::string("restored") : back.failures[0]);
        if (TempHome::exists(top + "/a.txt")) return "something came back";
        return "";
    });
    if (!failures) GTEST_SKIP() << "no private mount namespace here (a tmpfs must be mounted inside the home folder)";
    EXPECT_EQ(*failures, "");
}

TEST_F(TrashServiceTest, RestoreOfNothingReportsNothing)
{
    // An empty list is valid input and gives an empty result, not a failure.
    const RestoreResult result = restoreReporting({});
    EXPECT_TRUE(result.restoredPaths.empty());
    EXPECT_TRUE(result.failedItems.empty());
    EXPECT_TRUE(result.failures.empty());
}

TEST_F(TrashServiceTest, RestoreGoesOnPastAFailureAndNeverOverwrites)
{
    std::vector<TrashedItem> items;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        writeText(h.at(name), std::string("trashed ") + name);
        // The parts of a braced list are evaluated from left to right, and trash takes its own
        // path argument, so the original path is recorded as it was before the move.
        items.push_back({h.at(name), *trash(h.at(name))});
    }
    // Takes the place of the second of three items, so there is one success before the failure and
    // one after it.
    writeText(h.at("two.txt"), "made since");

    const RestoreResult result = restoreReporting(items);
    EXPECT_EQ(result.restoredPaths, (std::vector<std::string>{h.at("one.txt"), h.at("three.txt")}));
    // The failed item is handed back whole beside its message, so a caller can offer to try again
    // once the place is free.
    EXPECT_EQ(result.failedItems, std::vector<TrashedItem>{items[1]});
    EXPECT_EQ(result.failures, std::vector<std::string>{h.at("two.txt") + ": File exists"});
    EXPECT_EQ(readText(h.at("one.txt")), "trashed one.txt");
    EXPECT_EQ(readText(h.at("two.txt")), "made since");
    // The item that could not return is still in the Trash at the location recorded for it, with
    // its own text.
    EXPECT_EQ(readText(items[1].trashURL), "trashed two.txt");
}

TEST_F(TrashServiceTest, RestoreToAPathHoldingANulFailsAndLeavesTheItemInTheTrash)
{
    using namespace std::string_literals;
    h.file("a.txt");
    // The location in the Trash is real, only the original path is altered. Up to the NUL it names
    // "a.txt", so a restore that handed it straight to the system would put the file there and
    // seem to succeed.
    const TrashedItem item{h.at("a.txt\0b"s), *trash(h.at("a.txt"))};
    const RestoreResult result = restoreReporting({item});
    EXPECT_TRUE(result.restoredPaths.empty());
    EXPECT_EQ(result.failures, std::vector<std::string>{item.originalPath + ": Invalid argument"});
    EXPECT_FALSE(TempHome::exists(h.at("a.txt")));
    EXPECT_TRUE(TempHome::exists(item.trashURL));
}

TEST_F(TrashServiceTest, RestoreCountsWhatCameBack)
{
    h.file("Documents/a.txt");
    h.file("Documents/b.txt");
    std::vector<TrashedItem> items = {{h.at("Documents/a.txt"), *trash(h.at("Documents/a.txt"))},
                                      {h.at("Documents/b.txt"), *trash(h.at("Documents/b.txt"))}};
    // An entry that was never in the Trash. It adds nothing to the count, and it does not keep the
    // two before it from being restored: 2 of 3.
    items.push_back({h.at("gone/c.txt"), h.trash() + "/never-there"});
    EXPECT_EQ(restore(items), 2);
    EXPECT_TRUE(TempHome::exists(h.at("Documents/a.txt")));
}

TEST_F(TrashServiceTest, RestoreAcrossFileSystemsFailsWithoutCopying)
{
    h.file("mnt/a.txt");
    // The item is moved before anything is mounted, so it goes to the home folder's Trash.
    const TrashedItem item{h.at("mnt/a.txt"), *trash(h.at("mnt/a.txt"))};
    const std::string home = h.home();
    const int status = testing::inPrivateMountNamespace([&] {
        // Mounting over the original folder puts the destination on another file system than the
        // Trash. A rename cannot cross that border, and the restore must report this and not fall
        // back to copying.
        if (::mount("none", (home + "/mnt").c_str(), "tmpfs", 0, nullptr) != 0) return testing::kNoMountNamespace;
        const RestoreResult result = restoreReporting({item});
        if (result.failures != std::vector<std::string>{item.originalPath + ": Invalid cross-device link"}) return 1;
        if (TempHome::exists(item.originalPath)) return 2;
        return 0;
    });
    if (status == testing::kNoMountNamespace) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(TempHome::exists(item.trashURL));
    // The info file has to stay together with the item, or a later restore would lack the record
    // of where it came from.
    EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/a.txt.trashinfo"));
}

TEST_F(TrashServiceTest, RestoreOutsideTheHomeFolderIsRefusedByTheRule)
{
    h.file("a.txt");
    const std::string elsewhere = h.outside() + "/a.txt";
    // The item really is in the Trash, but its recorded origin lies outside the home folder. Undo
    // judges the destination by the same rule as a removal, so an altered record cannot be used to
    // write elsewhere.
    const TrashedItem item{elsewhere, *trash(h.at("a.txt"))};
    const RestoreResult result = restoreReporting({item});
    EXPECT_EQ(result.failures, std::vector<std::string>{elsewhere + ": " + kOutside});
    EXPECT_FALSE(TempHome::exists(elsewhere));
    EXPECT_TRUE(TempHome::exists(item.trashURL));
}

TEST_F(TrashServiceTest, TrashContents)
{
    // A folder that cannot be read counts as one failure, which keeps it apart from an empty one,
    // where the count is 0.
    EXPECT_EQ(trashContents(h.at("missing")).failed, 1);
    EXPECT_TRUE(trashContents(h.at("missing")).trashed.empty());

    h.mkdir("empty");
    const TrashContentsResult empty = trashContents(h.at("empty"));
    EXPECT_TRUE(empty.trashed.empty());
    EXPECT_EQ(empty.failed, 0);

    h.file("Library/Caches/blob");
    h.mkdir("Library/Fonts");
    // The Library folder as a whole would be refused, yet its contents are judged one by one:
    // Caches may go, while Fonts is a top-level folder that stays and makes the single failure.
    const TrashContentsResult library = trashContents(h.at("Library"));
    EXPECT_EQ(library.trashed, (std::vector<TrashedItem>{{h.at("Library/Caches"), h.trash() + "/Caches"}}));
    EXPECT_EQ(library.failed, 1);
    EXPECT_TRUE(TempHome::exists(h.at("Library/Fonts")));

    // One info file for each item that went.
    for (const char* name : {"a.txt", "b", "c.txt"}) h.file(std::string("Downloads/") + name);
    const TrashContentsResult downloads = trashContents(h.at("Downloads"));
    // Only the number is compared, since the order of the moved entries follows the folder listing
    // and is not fixed.
    EXPECT_EQ(downloads.trashed.size(), 3u);
    for (const char* name : {"a.txt", "b", "c.txt"})
        EXPECT_TRUE(TempHome::exists(h.trashInfo() + "/" + name + ".trashinfo")) << name;
}

}  // namespace
}  // namespace quarrow::TrashService
