/*
 * Checks the report that sorts the contents of a home folder into rows such as caches, logs and
 * backups, and the counting of Time Machine snapshots. SystemDataScan::build reads sizes from a
 * SyntheticTree and gets the snapshot count from a callable, so those tests run no command.
 * localSnapshotCount is tested apart from it, with shell scripts that take the place of the real
 * command and print, fail or hang. Most checks look up one row by its id; one compares the whole
 * report.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SyntheticTree.h"
#include "analysis/SystemDataScan.h"
#include "TempTree.h"

namespace quarrow {
namespace {

using testing::dir;
using testing::file;
using testing::nodeAt;
using testing::SyntheticTree;
using testing::TempTree;
using Row = SystemDataReport::Row;
using Safety = Row::Safety;
using Paths = std::vector<std::string>;

const std::string kHome = "/Users/ann";

// The count is captured by value and handed over as a callable, which is the form build takes.
// Leaving it out stands for a count that could not be found.
SystemDataReport buildWith(const FileNode& home, std::optional<int> snapshots = std::nullopt)
{
    return SystemDataScan::build(home, kHome, [=] { return snapshots; });
}

// The result refers into the report, which must outlive it; a temporary report lasts only to the
// end of the full expression. An unknown id throws, so a missing row fails the test instead of
// being read.
const Row& row(const SystemDataReport& report, std::string_view id)
{
    for (const Row& r : report.rows)
        if (r.id == id) return r;
    throw std::runtime_error("no row " + std::string(id));
}

TEST(SystemDataScanTest, FullHomeGivesNineRowsInOrder)
{
    // The sizes show where each folder is counted. Google and com.apple.Safari give the browsers 5
    // + 7 = 12, while the lower-case google stays with the applications: 3 + 100 = 103. File b
    // lies beside the backup, so its 19 joins the 31 of Preferences in library-rest. .cache2 and
    // Documents belong to no row, and their 1000 would stand out in any sum.
    auto t = SyntheticTree::build(dir(
        "ann",
        {
            dir(".npm", {file("a", 37)}),
            dir("Library",
                {
                    dir("Caches", {dir("Google", {file("a", 5)}), dir("com.apple.Safari", {file("a", 7)}),
                                   dir("google", {file("a", 3)}), dir("com.spotify.client", {file("a", 100)})}),
                    dir("Logs", {file("a", 11)}),
                    dir("Developer", {file("a", 13)}),
                    dir("Application Support", {dir("MobileSync", {dir("Backup", {file("a", 17)})}), file("b", 19)}),
                    dir("Containers", {file("a", 23)}),
                    dir("Group Containers", {file("a", 29)}),
                    dir("Preferences", {file("a", 31)}),
                }),
            dir(".cache", {file("a", 41)}),
            dir(".cargo", {file("a", 43)}),
            dir(".cache2", {file("a", 1000)}),
            dir("Documents", {file("a", 1000)}),
        }));
    const SystemDataReport report = buildWith(*t.root, 3);

    struct Expected {
        const char* id;
        const char* title;
        const char* explanation;
        // Absent means that no size is known, as for snapshots, and differs from 0.
        std::optional<std::int64_t> bytes;
        std::optional<std::string> detail;
        Safety safety;
        // In this table the safe rows have folders to clean, the review rows only a path to look
        // at, and the leaveIt rows neither.
        Paths cleanRoots;
        std::optional<std::string> reviewPath;
    };
    const std::string lib = kHome + "/Library/";
    const Expected expected[] = {
        {"app-caches",
         "Application caches",
         "Temporary files your apps rebuild automatically.",
         103,
         {},
         Safety::safe,
         {lib + "Caches"},
         {}},
        {"browser-caches",
         "Browser caches",
         "Safari, Chrome and friends rebuild these as you browse.",
         12,
         {},
         Safety::safe,
         {lib + "Caches/Google", lib + "Caches/com.apple.Safari"},
         {}},
        {"logs", "Logs", "Diagnostic text files. Your Mac won't miss them.", 11, {}, Safety::safe, {lib + "Logs"}, {}},
        {"xcode",
         "Xcode & simulator files",
         "Left over from Apple's developer tools. They rebuild themselves if ever needed.",
         13,
         {},
         Safety::safe,
         {lib + "Developer"},
         {}},
        {"ios-backups",
         "iPhone & iPad backups",
         "Old device backups. Keep the latest, trash the rest.",
         17,
         {},
         Safety::review,
         {},
         lib + "Application Support/MobileSync/Backup"},
        {"hidden-tools",
         "Hidden tool caches",
         "Caches and downloads from command-line tools, hidden from Finder.",
         37 + 41 + 43,
         ".cache  .cargo  .npm",
         Safety::review,
         {},
         kHome},
        {"containers",
         "App containers",
         "Private data apps keep for themselves — Docker's virtual disk and WhatsApp media live here.",
         23 + 29,
         {},
         Safety::review,
         {},
         lib + "Containers"},
        {"snapshots",
         "Time Machine snapshots",
         "Hourly local backups. macOS purges them on its own when space runs low.",
         {},
         "3 snapshots on this Mac",
         Safety::leaveIt,
         {},
         {}},
        {"library-rest",
         "Everything else in Library",
         "App settings, fonts and support files your Mac needs. Quarrow leaves these alone.",
         19 + 31,
         {},
         Safety::leaveIt,
         {},
         {}},
    };
    // Stops on a wrong number of rows, since the loop indexes both lists together.
    ASSERT_EQ(report.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const Row& r = report.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.title, e.title);
        EXPECT_EQ(r.explanation, e.explanation);
        EXPECT_EQ(r.bytes, e.bytes);
        EXPECT_EQ(r.detail, e.detail);
        EXPECT_EQ(r.safety, e.safety);
        EXPECT_EQ(r.cleanRoots, e.cleanRoots);
        EXPECT_EQ(r.reviewPath, e.reviewPath);
    }
    EXPECT_EQ(report.safeBytes, 103 + 12 + 11 + 13);
    // The last three terms are hidden-tools 37 + 41 + 43 = 121, containers 23 + 29 = 52 and
    // library-rest 19 + 31 = 50. The snapshots row has no size and adds nothing.
    EXPECT_EQ(report.totalBytes, 103 + 12 + 11 + 13 + 17 + 121 + 52 + 50);
}

TEST(SystemDataScanTest, TheTrashInsideAHiddenToolFolderIsNotCountedAsItsCache)
{
    // .local holds 900 + 4 + 6 = 910. Leaving out the files folder of the Trash takes away 900;
    // the trashinfo file still counts, so 10 remain.
    auto t = SyntheticTree::build(
        dir("ann", {dir(".local", {dir("share", {dir("Trash", {dir("files", {file("old.iso", 900)}),
                                                               dir("info", {file("old.iso.trashinfo", 4)})}),
                                                 file("recent.xbel", 6)})}),
                    dir(".npm", {file("x", 20)})}));
    const SystemDataReport report =
        SystemDataScan::build(*t.root, kHome, [] { return std::nullopt; }, ".local/share/Trash/files");
    EXPECT_EQ(row(report, "hidden-tools").bytes, 20 + 10);
    EXPECT_EQ(row(report, "hidden-tools").detail, ".local  .npm");
    // Without a Trash there, the folder counts whole.
    EXPECT_EQ(row(buildWith(*t.root), "hidden-tools").bytes, 20 + 910);
}

TEST(SystemDataScanTest, HomeWithoutLibrary)
{
    auto t = SyntheticTree::build(dir("ann", {dir("Documents", {file("a", 5)})}));
    const SystemDataReport report = buildWith(*t.root);
    for (const char* id :
         {"app-caches", "browser-caches", "logs", "xcode", "ios-backups", "containers", "library-rest"}) {
        EXPECT_EQ(row(report, id).bytes, 0) << id;
        EXPECT_TRUE(row(report, id).cleanRoots.empty()) << id;
    }
    // Review paths are formed from the home path even when the folder is not in the tree.
    EXPECT_EQ(row(report, "ios-backups").reviewPath, kHome + "/Library/Application Support/MobileSync/Backup");
    EXPECT_EQ(row(report, "containers").reviewPath, kHome + "/Library/Containers");
    EXPECT_EQ(row(report, "hidden-tools").detail, "");  // empty, not absent
    EXPECT_EQ(row(report, "hidden-tools").bytes, 0);
    EXPECT_EQ(report.totalBytes, 0);
}

TEST(SystemDataScanTest, CachesHoldingOnlyBrowserFoldersOrNone)
{
    auto browsersOnly = SyntheticTree::build(
        dir("ann", {dir("Library", {dir("Caches", {dir("Firefox", {file("a", 2)}), dir("Arc", {file("a", 3)}),
                                                   dir("BraveSoftware", {file("a", 4)})})})}));
    SystemDataReport report = buildWith(*browsersOnly.root);
    EXPECT_EQ(row(report, "app-caches").bytes, 0);
    // The cleaning root is there although the row has 0 bytes: it depends on the Caches folder,
    // not on what is left after the browsers.
    EXPECT_EQ(row(report, "app-caches").cleanRoots, Paths{kHome + "/Library/Caches"});
    EXPECT_EQ(row(report, "browser-caches").bytes, 9);
    EXPECT_EQ(row(report, "browser-caches").cleanRoots,
              (Paths{kHome + "/Library/Caches/Firefox", kHome + "/Library/Caches/Arc",
                     kHome + "/Library/Caches/BraveSoftware"}));  // stored order

    auto noBrowsers = SyntheticTree::build(dir("ann", {dir("Library", {dir("Caches", {dir("x", {file("a", 6)})})})}));
    // Replaces the first report, which is possible here because no reference from row is kept
    // across the checks.
    report = buildWith(*noBrowsers.root);
    EXPECT_EQ(row(report, "app-caches").bytes, 6);
    EXPECT_EQ(row(report, "browser-caches").bytes, 0);
    EXPECT_TRUE(row(report, "browser-caches").cleanRoots.empty());
}

TEST(SystemDataScanTest, SnapshotSentence)
{
    auto t = SyntheticTree::build(dir("ann"));
    // Only a count of 1 takes the singular, large numbers get no digit grouping, and an unknown
    // count gives no sentence at all, unlike a count of 0.
    const std::pair<std::optional<int>, std::optional<std::string>> cases[] = {
        {1, "1 snapshot on this Mac"},
        {0, "0 snapshots on this Mac"},
        {12345, "12345 snapshots on this Mac"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [count, sentence] : cases) {
        const SystemDataReport report = buildWith(*t.root, count);
        const Row& snapshots = row(report, "snapshots");
        EXPECT_EQ(snapshots.detail, sentence);
        EXPECT_EQ(snapshots.bytes, std::nullopt);
    }
}

TEST(SystemDataScanTest, LibraryRestIsNeverNegative)
{
    auto t = SyntheticTree::build(
        dir("ann", {dir("Library", {dir("Caches", {file("a", 50)}), dir("Containers", {file("a", 50)})})}));
    // The parts still add up to 50 + 50 = 100, so the rest would be 60 - 100 = -40; the row has to
    // show 0.
    nodeAt(t.root, "Library")->setSize(60);  // sizes that no longer add up, as after an interrupted change
    EXPECT_EQ(row(buildWith(*t.root), "library-rest").bytes, 0);
}

TEST(SystemDataScanTest, RevealPathAndCleanExclusions)
{
    // Caches and Logs are empty but present, so they can be revealed, while Developer is missing
    // and xcode has nothing to show.
    auto t = SyntheticTree::build(dir("ann", {dir("Library", {dir("Caches"), dir("Logs")})}));
    const SystemDataReport report = buildWith(*t.root);
    const std::pair<const char*, std::optional<std::string>> reveal[] = {
        {"app-caches", kHome + "/Library/Caches"},
        {"browser-caches", std::nullopt},
        {"logs", kHome + "/Library/Logs"},
        {"xcode", std::nullopt},
        {"ios-backups", kHome + "/Library/Application Support/MobileSync/Backup"},
        {"hidden-tools", kHome},
        {"containers", kHome + "/Library/Containers"},
        {"snapshots", std::nullopt},
        {"library-rest", std::nullopt},
    };
    for (const auto& [id, path] : reveal) EXPECT_EQ(row(report, id).revealPath(), path) << id;

    // Caches is empty in this tree, so the list of names does not depend on which browser folders
    // are found.
    const std::vector<std::string> browsers = {"Arc",
                                               "BraveSoftware",
                                               "Firefox",
                                               "Google",
                                               "Mozilla",
                                               "com.apple.Safari",
                                               "com.microsoft.edgemac",
                                               "com.operasoftware.Opera",
                                               "company.thebrowser.Browser"};
    // Only app-caches needs exclusions: its cleaning root is the whole Caches folder, which also
    // holds the browser folders that have a row of their own.
    for (const Row& r : report.rows)
        EXPECT_EQ(r.cleanExcludingNames(), r.id == "app-caches" ? browsers : std::vector<std::string>{}) << r.id;
}

// A stand-in for the snapshot command: a shell script in a temporary folder.
class FakeCommand {
public:
    explicit FakeCommand(const std::string& body)
    {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before it is made executable and run.
        std::ofstream(tree_.at("tmutil")) << "#!/bin/sh\n" << body << "\n";
        tree_.chmod("tmutil", 0755);
    }
    std::string path() const { return tree_.at("tmutil"); }

private:
    TempTree tree_;
};

TEST(SnapshotCountTest, CountsLinesThatNameTimeMachine)
{
    struct Case {
        const char* script;
        std::optional<int> expected;
    };
    // A line counts when it contains com.apple.TimeMachine in this exact case, wherever it stands
    // in the line; the header and blank lines do not. In the fourth case the lower-case third name
    // is left out, which gives 2. A script that fails or is killed gives no count, even after
    // printing a matching line. The two large outputs, 2000000 bytes of errors and 100000 lines of
    // 27 bytes, are more than a pipe usually holds, so a reader that did not drain them would
    // leave the script blocked.
    const Case cases[] = {
        {"echo 'Snapshots for disk /:'; echo com.apple.TimeMachine.2024-05-01-101010.local", 1},
        {"echo 'Snapshots for disk /:'", 0},
        {"true", 0},
        {"printf 'a com.apple.TimeMachine.1\\n\\n\\ncom.apple.TimeMachine.2\\ncom.apple.timemachine.3\\n'", 2},
        {"printf 'com.apple.TimeMachine.1'", 1},  // no final newline
        {"printf 'com.apple.TimeMachine.1\\n\\377\\n'", 0},  // not UTF-8: read as no text
        {"echo com.apple.TimeMachine.1; exit 1", std::nullopt},
        {"kill -9 $$", std::nullopt},
        // The arguments are exactly these two.
        {"[ $# -eq 2 ] && [ \"$1\" = listlocalsnapshots ] && [ \"$2\" = / ] && echo com.apple.TimeMachine.x", 1},
        // Neither a flood on standard error nor a long listing stalls the count.
        {"head -c 2000000 /dev/zero >&2; echo com.apple.TimeMachine.1", 1},
        {"yes com.apple.TimeMachine.2024 | head -n 100000", 100000},
    };
    for (const Case& c : cases) {
        // A named object, so the script's folder stays in place while the command runs.
        FakeCommand command(c.script);
        EXPECT_EQ(SystemDataScan::localSnapshotCount(command.path()), c.expected) << c.script;
    }
}

TEST(SnapshotCountTest, MissingOrHungCommandGivesNoCount)
{
    // Nothing is written into this folder, so the path names no file and the command cannot be
    // started.
    TempTree empty;
    EXPECT_EQ(SystemDataScan::localSnapshotCount(empty.at("tmutil")), std::nullopt);

    // Without the time limit this would end well with a count of 0.
    FakeCommand hung("sleep 30");
    // The limit of 200 milliseconds is far below the 30 seconds of sleep, so running out of time
    // has to give no count instead of 0.
    EXPECT_EQ(SystemDataScan::localSnapshotCount(hung.path(), std::chrono::milliseconds(200)), std::nullopt);
}

}  // namespace
}  // namespace quarrow
