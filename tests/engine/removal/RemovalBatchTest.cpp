/*
 * Runs whole removal batches on a temporary home folder and compares the removed paths, failures
 * and trashed items that perform returns with what is left on disk. A table of cases goes through
 * one parameterised test, once for the Trash and once for permanent removal, with placeholders in
 * its paths filled in after the temporary folders exist. Separate tests swap the move into the
 * Trash, mount a folder inside the target or point HOME elsewhere; perform is handed no home
 * folder, so HOME has to be set after TempHome is built and before the call. The closing tests
 * check the comparing and reducing of targets on values alone, without touching the disk.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/mount.h>

#include <string>
#include <tuple>
#include <vector>

#include "PrivateMounts.h"
#include "removal/RemovalBatch.h"
#include "TempHome.h"
#include "platform/Trash.h"

namespace quarrow::RemovalBatch {
namespace {

using namespace std::string_literals;
using testing::TempHome;

// Refusal texts that several expectations share. They are compared letter for letter, typographic
// marks included, so a change of wording in the engine has to be repeated here.
const std::string kLink = "This location passes through a symbolic link. Choose the original folder instead.";
const std::string kOutside = "Quarrow only removes files inside your user folder.";

// A target as the table writes it. The real Target needs a finished path, and the home folder's
// path is not known until a test has made its TempHome.
struct TargetSpec {
    std::string path;
    // The defaults let a row write {"$H/a.txt"} for a whole item; true as the second value empties
    // the folder and keeps the folder itself.
    bool contentsOnly = false;
    // Plain names of direct children that emptying the folder leaves alone. They are passed on as
    // written, without placeholder expansion.
    std::vector<std::string> spared = {};
};

// One batch with its starting files and its expected result. The path lists hold $H and $O until
// the test expands them, and a row holds for both removal methods, so it must not expect anything
// that only one of them does.
struct BatchCase {
    const char* name;
    std::vector<std::string> setup;  // below the temporary root: "home/…" or "outside/…"; "…/" is a folder,
                                     // "link -> target" a symbolic link
    std::vector<TargetSpec> targets;
    // Compared in order, and in standardised form: the target "$H/Documents/./sub/" is expected
    // back as "$H/Documents/sub".
    std::vector<std::string> removed;
    // "path: message" in the order of the targets. The path keeps the spelling it was given, so
    // "$H/" is reported with its slash; an empty path shows as "Empty path".
    std::vector<std::string> failures;
    // Paths that must still exist afterwards, among them the files that links point to. They are
    // looked up on disk and not compared with the result.
    std::vector<std::string> kept;
};

// $H stands for the home folder, $O for the folder outside it.
std::string expand(std::string text, const TempHome& h)
{
    // The search goes on behind the inserted value, so a folder path that itself contained the key
    // could not be expanded again without end. The text is handled by its length, which lets the
    // case with a NUL character pass through whole.
    for (const auto& [key, value] : {std::pair{"$H"s, h.home()}, std::pair{"$O"s, h.outside()}})
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// Keeps number and order, which the comparisons with the result lists rely on.
std::vector<std::string> expand(const std::vector<std::string>& texts, const TempHome& h)
{
    std::vector<std::string> result;
    for (const std::string& t : texts) result.push_back(expand(t, h));
    return result;
}

void build(const std::vector<std::string>& setup, const TempHome& h)
{
    // Entries are made in the order given. The arrow is looked for first, so a link entry is
    // recognised whatever its target ends with; the check for a final slash needs an entry that is
    // not empty.
    for (const std::string& entry : setup) {
        // The 4 is the length of " -> ". In "home/linked -> $O/folder" the arrow stands at 11, so
        // characters 0 to 10 name the link and the text from 15 on, once expanded, is its target.
        // The left side is not expanded, because it already counts from the temporary root.
        if (const std::size_t arrow = entry.find(" -> "); arrow != std::string::npos)
            h.tree().symlink(expand(entry.substr(arrow + 4), h), entry.substr(0, arrow));
        else if (entry.back() == '/')
            h.tree().mkdir(entry.substr(0, entry.size() - 1));
        else
            h.tree().file(entry, 4096);
    }
}

// The removed lists also fix the order of work: shallow paths before deep ones, and paths of equal
// depth by name. Targets b/c/d.txt, a.txt and b/e.txt therefore come back as a.txt, b/e.txt,
// b/c/d.txt, and the targets sub and g.txt in one folder as g.txt, sub. Overlapping targets
// collapse: four spellings of one file give one removal, a file inside a targeted folder is not
// listed beside it, and removing a folder whole absorbs emptying it. Strings with an embedded NUL
// carry the s suffix, without which they would end at the NUL.
const BatchCase kCases[] = {
    {"no targets", {}, {}, {}, {}, {}},
    {"empty and relative paths",
     {"home/Documents/a.txt"},
     {{""}, {"Documents/a.txt"}},
     {},
     {"Empty path: Choose a valid absolute path.", "Documents/a.txt: Choose a valid absolute path."},
     {"$H/Documents/a.txt"}},
    {"a NUL character",
     {"home/a.txt"},
     {{"$H/a.txt\0x"s}},
     {},
     {"$H/a.txt\0x: Choose a valid absolute path."s},
     {"$H/a.txt"}},
    {"parent steps are refused even where they cancel out; names with two dots are names",
     {"home/Documents/a.txt", "home/..b"},
     {{"$H/Documents/../Documents/a.txt"}, {"$H/..b"}, {"$H/Documents/.."}},
     {"$H/..b"},
     {"$H/Documents/../Documents/a.txt: Paths containing a parent-directory step aren’t accepted for removal.",
      "$H/Documents/..: Paths containing a parent-directory step aren’t accepted for removal."},
     {"$H/Documents/a.txt"}},
    {"trailing slash and dot forms go under their standardised form",
     {"home/Documents/sub/f.txt", "home/Documents/g.txt"},
     {{"$H/Documents/./sub/"}, {"$H//Documents///g.txt"}},
     {"$H/Documents/g.txt", "$H/Documents/sub"},
     {},
     {"$H/Documents"}},
    {"duplicates are removed and reported once",
     {"home/a.txt"},
     {{"$H/a.txt"}, {"$H/a.txt"}, {"$H/a.txt/"}, {"$H/./a.txt"}},
     {"$H/a.txt"},
     {},
     {}},
    {"a folder and a file inside it", {"home/Documents/sub/f.txt"}, {{"$H/Documents/sub/f.txt"}, {"$H/Documents/sub"}},
     {"$H/Documents/sub"}, {}, {"$H/Documents"}},
    {"whole and contents targets of one folder",
     {"home/Documents/a.txt", "home/Documents/b/c.txt"},
     {{"$H/Documents", true}, {"$H/Documents"}},
     {"$H/Documents"},
     {},
     {}},
    {"contents of the home folder",
     {"home/a.txt"},
     {{"$H", true}, {"$H/", true, {"x"}}},
     {},
     {"$H: Quarrow won’t remove the contents of your entire user folder.",
      "$H/: Quarrow won’t remove the contents of your entire user folder."},
     {"$H/a.txt"}},
    {"contents of Library and of a protected folder",
     {"home/Library/Fonts/x.ttf", "home/Library/Preferences/a.plist"},
     {{"$H/Library", true}, {"$H/Library/Preferences", true}},
     {},
     {"$H/Library: Top-level Library folders stay — clean inside them instead.",
      "$H/Library/Preferences: This folder holds settings and account data your apps depend on."},
     {"$H/Library/Fonts/x.ttf", "$H/Library/Preferences/a.plist"}},
    {"contents of Caches with Google spared",
     {"home/Library/Caches/Google/x", "home/Library/Caches/com.app/y", "home/Library/Caches/b.db"},
     {{"$H/Library/Caches", true, {"Google", "Google"}}},
     {"$H/Library/Caches/b.db", "$H/Library/Caches/com.app"},
     {},
     {"$H/Library/Caches/Google/x"}},
    {"contents of an empty folder", {"home/empty/"}, {{"$H/empty", true}}, {}, {}, {"$H/empty"}},
    {"contents of the device backups inside a protected folder",
     {"home/Library/Application Support/MobileSync/Backup/device/x"},
     {{"$H/Library/Application Support/MobileSync/Backup", true}},
     {"$H/Library/Application Support/MobileSync/Backup/device"},
     {},
     {"$H/Library/Application Support/MobileSync/Backup"}},
    {"a symbolic link as the item goes as a link",
     {"outside/kept.txt", "outside/folder/kept.txt", "home/to-file -> $O/kept.txt", "home/to-folder -> $O/folder"},
     {{"$H/to-file"}, {"$H/to-folder/"}},
     {"$H/to-file", "$H/to-folder"},
     {},
     {"$O/kept.txt", "$O/folder/kept.txt"}},
    {"a target below a linked folder",
     {"outside/folder/x", "home/linked -> $O/folder"},
     {{"$H/linked/x"}, {"$H/linked", true}},
     {},
     {"$H/linked/x: " + kLink, "$H/linked: " + kLink},
     {"$O/folder/x"}},
    {"a file on the way",
     {"home/a.txt"},
     {{"$H/a.txt/b"}, {"$H/a.txt", true}},
     {},
     {"$H/a.txt/b: The selected contents location or one of its parents is not a folder.",
      "$H/a.txt: The selected contents location or one of its parents is not a folder."},
     {"$H/a.txt"}},
    {"missing items",
     {},
     {{"$H/missing"}, {"$H/missing-folder", true}},
     {},
     {"$H/missing: Couldn’t inspect this location: No such file or directory.",
      "$H/missing-folder: Couldn’t inspect this location: No such file or directory."},
     {}},
    {"refusals of the safety rule",
     {"outside/x", "home/Library/Preferences/a.plist"},
     {{"$O/x"}, {"$H"}, {"$H/Library"}, {"$H/Library/Preferences/a.plist"}},
     {},
     {"$O/x: " + kOutside, "$H: That's your entire user folder.",
      "$H/Library: Your Library folder keeps your Mac working — Quarrow never touches it whole.",
      "$H/Library/Preferences/a.plist: This folder holds settings and account data your apps depend on."},
     {"$O/x", "$H/Library/Preferences/a.plist"}},
    {"shallow before deep; failures in target order; the rest goes on",
     {"home/b/c/d.txt", "home/a.txt", "home/b/e.txt"},
     {{"$H/b/c/d.txt"}, {"$H/missing-1"}, {"$H/a.txt"}, {"$H/b/e.txt"}, {"$H/missing-2"}},
     {"$H/a.txt", "$H/b/e.txt", "$H/b/c/d.txt"},
     {"$H/missing-1: Couldn’t inspect this location: No such file or directory.",
      "$H/missing-2: Couldn’t inspect this location: No such file or directory."},
     {"$H/b/c"}},
};

// The parameter pairs a row with a method. The fixture holds no state; every run builds its own
// TempHome.
class RemovalBatchCaseTest : public ::testing::TestWithParam<std::tuple<BatchCase, Method>> {};

// Removed paths and failures must be the same for both methods; the method decides only what is
// expected of trashedItems.
TEST_P(RemovalBatchCaseTest, Performs)
{
    const auto& [c, method] = GetParam();
    TempHome h;
    build(c.setup, h);
    std::vector<Target> targets;
    for (const TargetSpec& t : c.targets) targets.emplace_back(expand(t.path, h), t.contentsOnly, t.spared);

    const Result result = perform(targets, method);

    const std::vector<std::string> removed = expand(c.removed, h);
    // An ordered comparison, so a batch that removes the right items in another sequence fails
    // here.
    EXPECT_EQ(result.removedPaths, removed);
    EXPECT_EQ(result.failures, expand(c.failures, h));
    // The result alone could claim a removal that did not happen, so the disk is asked as well.
    for (const std::string& path : removed) EXPECT_FALSE(TempHome::exists(path)) << path;
    for (const std::string& path : expand(c.kept, h)) EXPECT_TRUE(TempHome::exists(path)) << path;
    // What is removed for good cannot be put back, so no trashed item may be offered for it.
    if (method == Method::permanently) {
        EXPECT_TRUE(result.trashedItems.empty());
        return;
    }
    // Has to stop the test on a mismatch, since the loop below reads trashedItems at the indexes
    // of removed.
    ASSERT_EQ(result.trashedItems.size(), removed.size());
    // The two lists run in parallel: entry i of trashedItems belongs to removed path i and names a
    // place in the Trash that really exists.
    for (std::size_t i = 0; i < removed.size(); ++i) {
        EXPECT_EQ(result.trashedItems[i].originalPath, removed[i]);
        EXPECT_TRUE(TempHome::exists(result.trashedItems[i].trashURL)) << result.trashedItems[i].trashURL;
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, RemovalBatchCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Method::trash, Method::permanently)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite. "no targets" becomes "no_targets_trash"
                             // and "no_targets_permanently". Two rows whose names differ only in
                             // punctuation would collide.
                             std::string name = std::get<0>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (std::get<1>(info.param) == Method::trash ? "_trash" : "_permanently");
                         });

// Replaces the move into the Trash for one test.
class TrashMoveOverride {
public:
    // Installs the replacement and keeps the one it displaced, so that overrides can nest.
    explicit TrashMoveOverride(TrashService::TrashMoveFunction fn)
        : previous_(TrashService::setTrashMoveForTesting(fn))
    {
    }
    // Runs on an early return from a failed ASSERT too, so the replacement cannot leak into the
    // next test.
    ~TrashMoveOverride() { TrashService::setTrashMoveForTesting(previous_); }

private:
    TrashService::TrashMoveFunction previous_;
};

// Path that moveThenRemoveAnother deletes after its first move. The replacement is a plain
// function and captures nothing, so the test hands it the path here; empty means there is nothing
// to delete.
std::string g_removeAfterFirstMove;

// Does the real move first and only then deletes the other file, so the item being moved is not
// disturbed and its location is returned unchanged.
std::optional<std::string> moveThenRemoveAnother(int parentFD, const std::string& name, const std::string& originalPath,
                                                 int homeFD, const std::string& homePath)
{
    std::optional<std::string> location = platform::moveToTrash(parentFD, name, originalPath, homeFD, homePath);
    // The exchange empties the global before the unlink, so later moves in the same batch delete
    // nothing. The string it returns lives until the end of the full statement, which keeps the
    // pointer from c_str() valid during the call.
    if (!g_removeAfterFirstMove.empty()) ::unlink(std::exchange(g_removeAfterFirstMove, {}).c_str());
    return location;
}

// The item really goes into the Trash, but the caller is not told where, as if the location were
// unknown.
std::optional<std::string> moveWithoutLocation(int parentFD, const std::string& name, const std::string& originalPath,
                                               int homeFD, const std::string& homePath)
{
    platform::moveToTrash(parentFD, name, originalPath, homeFD, homePath);
    return std::nullopt;
}

// The targets are given deepest first, but the batch works from shallow to deep: a.txt, b/c.txt,
// b/d/e.txt. Moving a.txt deletes b/c.txt, which is next in line, so its turn comes when it is
// already gone.
TEST(RemovalBatchTest, AnItemThatVanishesBetweenThePhasesFailsAndTheBatchGoesOn)
{
    TempHome h;
    h.file("a.txt");
    h.file("b/c.txt");
    h.file("b/d/e.txt");
    const TrashMoveOverride override(&moveThenRemoveAnother);
    g_removeAfterFirstMove = h.at("b/c.txt");
    const Result result = perform({Target(h.at("b/d/e.txt"), false, {}), Target(h.at("b/c.txt"), false, {}),
                                   Target(h.at("a.txt"), false, {})},
                                  Method::trash);
    // b/d/e.txt comes after the failed item in the order of work, so its presence here shows that
    // the batch went on.
    EXPECT_EQ(result.removedPaths, (std::vector<std::string>{h.at("a.txt"), h.at("b/d/e.txt")}));
    const std::string missing = ": Couldn’t inspect this location: No such file or directory.";
    EXPECT_EQ(result.failures, std::vector<std::string>{h.at("b/c.txt") + missing});
}

// Without a location there is nothing to restore from, so the item counts as removed, is left out
// of trashedItems and is not a failure.
TEST(RemovalBatchTest, ATrashMoveWithoutALocationIsRemovedButCannotBeUndone)
{
    TempHome h;
    h.file("a.txt");
    const TrashMoveOverride override(&moveWithoutLocation);
    const Result result = perform({Target(h.at("a.txt"), false, {})}, Method::trash);
    EXPECT_EQ(result.removedPaths, std::vector<std::string>{h.at("a.txt")});
    EXPECT_TRUE(result.trashedItems.empty());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(TempHome::exists(h.at("a.txt")));
}

// A folder bound over work/sub/bound is a mount point that the removal does not cross. Everything
// else in work goes, while the mount point and the folders above it stay.
TEST(RemovalBatchTest, AFolderRemovedInPartReportsEachEntryThatStayed)
{
    TempHome h;
    h.tree().file("outside/kept.txt");
    h.file("work/a.txt");
    h.mkdir("work/sub/bound");
    const std::string home = h.home();
    const std::string outside = h.outside();
    // The returned number tells which check failed: 1 for a path reported as removed, 2 for the
    // wrong failures, 3 for a.txt still being there.
    const int status = testing::inPrivateMountNamespace([&] {
        if (::mount(outside.c_str(), (home + "/work/sub/bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return testing::kNoMountNamespace;
        const Result result = perform({Target(home + "/work", false, {})}, Method::permanently);
        if (!result.removedPaths.empty()) return 1;
        // The failure names the entry that stayed and not the target /work, so the user can see
        // what held the folder back.
        if (result.failures != std::vector<std::string>{home + "/work/sub/bound: Invalid cross-device link"}) return 2;
        return TempHome::exists(home + "/work/a.txt") ? 3 : 0;
    });
    // Making a mount namespace needs rights that not every machine grants, so the test is skipped
    // there and not failed.
    if (status == testing::kNoMountNamespace) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
    // Had the removal gone through the mount, this file would have been deleted by way of
    // work/sub/bound.
    EXPECT_TRUE(TempHome::exists(h.outside() + "/kept.txt"));
}

TEST(RemovalBatchTest, AHomeFolderReachedThroughALinkAboveItIsRemovedFromAsUsual)
{
    // As on image-based systems, where /home is a link to /var/home: the home folder's own ancestry is
    // the machine's. Links inside the home folder stay refused.
    TempHome h;
    h.tree().file("outside/kept.txt");
    h.symlink(h.outside(), "outside-link");
    // "machine" links to the temporary root, so machine/home is the same folder as h.home(),
    // reached through a link above it.
    h.tree().symlink(h.tree().path(), "machine");
    const std::string home = h.tree().at("machine/home");
    ::setenv("HOME", home.c_str(), 1);
    for (const Method method : {Method::trash, Method::permanently}) {
        SCOPED_TRACE(method == Method::trash ? "trash" : "permanently");
        // Made anew for each method, because the round before removed them. They are created
        // through the direct path and removed through the linked one.
        for (const char* file : {"a.txt", "work/b.txt", "Library/Caches/c/d", "Library/Caches/e"}) h.file(file);
        const Result result = perform({Target(home + "/a.txt", false, {}), Target(home + "/work", false, {}),
                                       Target(home + "/Library/Caches", true, {}),
                                       Target(home + "/outside-link/kept.txt", false, {})},
                                      method);
        // The result keeps the spelling through "machine" and does not resolve it to the direct
        // path. The contents of Caches come last because they lie deeper.
        EXPECT_EQ(result.removedPaths, (std::vector<std::string>{home + "/a.txt", home + "/work",
                                                                  home + "/Library/Caches/c",
                                                                  home + "/Library/Caches/e"}));
        EXPECT_EQ(result.failures, std::vector<std::string>{home + "/outside-link/kept.txt: " + kLink});
        for (const char* gone : {"a.txt", "work", "Library/Caches/c", "Library/Caches/e"})
            EXPECT_FALSE(TempHome::exists(h.at(gone))) << gone;
        // Emptying a folder leaves the folder itself.
        EXPECT_TRUE(TempHome::exists(h.at("Library/Caches")));
    }
    EXPECT_TRUE(TempHome::exists(h.outside() + "/kept.txt"));
}

// Counterpart to the test above: a link above the home folder is followed, but a home folder that
// is itself a link is refused, as is one that is missing or has a file in its place or on the way
// to it.
TEST(RemovalBatchTest, AHomeFolderThatCannotBeReachedRefusesWithTheRuleForThatStep)
{
    const std::string kNotFolder = "The selected contents location or one of its parents is not a folder.";
    const std::string kMissing = "Couldn’t inspect this location: No such file or directory.";
    // What stands where the home folder, or a folder above it, should be, below the temporary root.
    const std::tuple<std::vector<std::string>, std::string, std::string> cases[] = {
        {{"linked-home -> $H"}, "linked-home", kLink},
        {{}, "linked-home", kMissing},
        {{"linked-home"}, "linked-home", kNotFolder},
        {{"machine"}, "machine/home", kNotFolder},
        {{}, "machine/home", kMissing},
    };
    for (const auto& [setup, where, message] : cases) {
        SCOPED_TRACE(where + ": " + message);
        TempHome h;
        h.file("a.txt");
        h.file("Library/Caches/c");
        // The entry is built below the temporary root, beside the real home folder. With "machine"
        // made as a file, the step to machine/home fails at a parent that is not a folder.
        build(setup, h);
        const std::string home = h.tree().at(where);
        ::setenv("HOME", home.c_str(), 1);
        // Both methods can share one home folder because neither may remove anything from it.
        for (const Method method : {Method::trash, Method::permanently}) {
            const Result result =
                perform({Target(home + "/a.txt", false, {}), Target(home + "/Library/Caches", true, {})}, method);
            EXPECT_TRUE(result.removedPaths.empty());
            // Each target gets its own failure, in target order, although the cause lies in the
            // home folder they share.
            EXPECT_EQ(result.failures, (std::vector<std::string>{home + "/a.txt: " + message,
                                                                  home + "/Library/Caches: " + message}));
        }
        EXPECT_TRUE(TempHome::exists(h.at("a.txt")));
        EXPECT_TRUE(TempHome::exists(h.at("Library/Caches/c")));
    }
}

TEST(RemovalBatchTest, TheRootAsHomeFolderRefusesEverything)
{
    TempHome h;
    h.file("a.txt");
    // Every entry of "/" is spared, so that even a batch that wrongly accepted the target would
    // remove nothing.
    std::vector<std::string> everything;
    if (DIR* root = ::opendir("/")) {
        while (const dirent* d = ::readdir(root)) everything.emplace_back(d->d_name);
        ::closedir(root);
    }
    // Has to stop the test before HOME changes: with an empty list nothing in "/" would be spared.
    ASSERT_FALSE(everything.empty());
    ::setenv("HOME", "/", 1);
    for (const Method method : {Method::trash, Method::permanently}) {
        // With "/" as the home folder nothing counts as inside it, so even a.txt, whose path does
        // begin with "/", gets the refusal for outside items.
        const Result result = perform({Target("/", true, everything), Target(h.at("a.txt"), false, {})}, method);
        EXPECT_TRUE(result.removedPaths.empty());
        EXPECT_EQ(result.failures, (std::vector<std::string>{"/: " + kOutside, h.at("a.txt") + ": " + kOutside}));
    }
    EXPECT_TRUE(TempHome::exists(h.at("a.txt")));
}

// The typed text must match exactly, with no trimming and no folding of case. An empty expected
// text matches nothing, not even empty input, so a missing phrase cannot confirm a removal.
TEST(RemovalBatchTest, ConfirmationMatches)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"", "", false},       {"x", "", false},           {"Delete 3 items", "Delete 3 items", true},
        {" Delete", "Delete", false}, {"Delete ", "Delete", false}, {"delete", "Delete", false},
        {"", "Delete", false},
    };
    for (const auto& [typed, expected, matches] : cases)
        EXPECT_EQ(confirmationMatches(typed, expected), matches) << "'" << typed << "' against '" << expected << "'";
}

// Works on paths as text; none of these folders has to exist.
TEST(RemovalBatchTest, OutermostTargetsDropWhatGoesWithAnotherTarget)
{
    const auto whole = [](const char* path) { return Target(path, false, {}); };
    const auto contents = [](const char* path, std::vector<std::string> spared = {}) {
        return Target(path, true, std::move(spared));
    };
    struct Case {
        const char* what;
        std::vector<Target> targets;
        // Indexes into targets, in ascending order, of those that no other target already covers.
        std::vector<std::size_t> outermost;
    };
    // A folder covers what lies below it, so whole path steps have to match: "/h/.npm" does not
    // cover "/h/.npmrc", though the letters begin alike. Emptying a folder covers its children
    // except the spared ones and what they hold, and not the folder itself. Of two emptyings of
    // one folder, the one sparing {A} covers the one sparing {A, B}; with {A} against {B} each
    // takes something the other leaves, so both stay. The root is a case of its own, because its
    // path already ends in the slash that separates steps.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"unrelated", {whole("/h/a"), whole("/h/b")}, {0, 1}},
        {"a folder inside another, either order", {whole("/h/.npm/lib/node_modules"), whole("/h/.npm")}, {1}},
        {"deeper down", {whole("/h/.npm"), whole("/h/.npm/a/b/c")}, {0}},
        {"a name that only begins like the folder", {whole("/h/.npm"), whole("/h/.npmrc"), whole("/h/.np")}, {0, 1, 2}},
        {"the same item twice: the first", {whole("/h/a"), whole("/h/a")}, {0}},
        {"three levels: only the outermost", {whole("/h/a/b"), whole("/h/a/b/c"), whole("/h/a")}, {2}},
        {"a folder emptied takes what is inside it", {contents("/h/Logs"), whole("/h/Logs/x.log")}, {0}},
        {"but not itself", {contents("/h/Logs"), whole("/h/Logs")}, {1}},
        {"nor a child it spares", {contents("/h/Caches", {"Safari"}), contents("/h/Caches/Safari")}, {0, 1}},
        {"nor what is inside a spared child", {contents("/h/Caches", {"Safari"}), whole("/h/Caches/Safari/x")}, {0, 1}},
        {"a child it does not spare",
         {contents("/h/Caches", {"Safari"}), contents("/h/Caches/Chrome"), whole("/h/Caches/Chrome/y")},
         {0}},
        {"emptying a folder that spares more goes with emptying it sparing less",
         {contents("/h/Caches", {"A", "B"}), contents("/h/Caches", {"A"})},
         {1}},
        {"and spared names that differ keep both",
         {contents("/h/Caches", {"A"}), contents("/h/Caches", {"B"})},
         {0, 1}},
        {"under the root", {whole("/a"), whole("/a/b"), whole("/")}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outermostTargets(c.targets), c.outermost) << c.what;
}

// Spared names are a set: order and repeats carry no meaning, so {"b", "a", "b"} is stored as
// {"a", "b"}.
TEST(RemovalBatchTest, TargetsThatMeanTheSameAreEqual)
{
    const Target a("/p", true, {"b", "a", "b"});
    const Target b("/p", true, {"a", "b"});
    EXPECT_EQ(a, b);
    // Equal targets must hash alike, or a hashed container would keep both as different entries.
    EXPECT_EQ(std::hash<Target>()(a), std::hash<Target>()(b));
    EXPECT_EQ(a.excludingChildNames(), (std::vector<std::string>{"a", "b"}));
    // A target removed whole spares nothing, so names given with it are dropped and cannot make
    // two such targets differ.
    EXPECT_TRUE(Target("/p", false, {"a"}).excludingChildNames().empty());
    EXPECT_EQ(Target("/p", false, {"a"}), Target("/p", false, {}));
    EXPECT_FALSE(Target("/p", false, {}) == Target("/p", true, {}));
}

}  // namespace
}  // namespace quarrow::RemovalBatch
