/*
 * Checks the search for space taken by developer tools, which has two sources: node_modules
 * folders found by walking the tree, and a fixed catalogue of paths below the home folder. Each
 * call passes the scanned node and its path, then the home folder's node, or null when it is not
 * in the tree, and the home path. The home node is what switches on the catalogue and exempts the
 * home Library from the walk. Findings of both kinds come back in one list, largest first, so the
 * expected vectors check order as well as content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "analysis/DevJunkScan.h"
#include "SyntheticTree.h"

namespace quarrow {

// Prints only path and size, so two items that differ in title, note or action look alike in a
// failure message.
void PrintTo(const DevJunkItem& i, std::ostream* os) { *os << "{" << i.path << ", " << i.bytes << "}"; }

namespace {

using testing::dir;
using testing::file;
using testing::nodeAt;
using testing::NodeSpec;
using testing::SyntheticTree;
using Action = DevJunkItem::Action;

constexpr std::int64_t kBig = 60'000'000;  // above every threshold

NodeSpec nodeModules(std::int64_t bytes) { return dir("node_modules", {file("blob", bytes)}); }

// Keeps the order of the findings, so comparing the result checks the sorting too.
std::vector<std::string> paths(const std::vector<DevJunkItem>& items)
{
    std::vector<std::string> out;
    for (const DevJunkItem& i : items) out.push_back(i.path);
    return out;
}

// `depth` folders between the root and a large node_modules folder.
NodeSpec chain(int depth)
{
    // Builds from the inside out: chain(2) wraps node_modules in d2 and then in d1, giving
    // d1/d2/node_modules.
    NodeSpec node = nodeModules(kBig);
    for (int level = depth; level >= 1; --level) node = dir("d" + std::to_string(level), {node});
    return node;
}

TEST(DevJunkScanTest, NodeModulesFindingCarriesItsHolderAndFixedTexts)
{
    // The folder in app is laid out first but listed second, because 50,000,001 is less than
    // 60,000,000. The title names the folder that holds node_modules, and the path also serves as
    // the id.
    auto t = SyntheticTree::build(dir("site", {dir("app", {nodeModules(50'000'001)}), nodeModules(kBig)}));
    const std::vector<DevJunkItem> expected = {
        {"/Users/ann/site/node_modules", "node_modules — site", "/Users/ann/site/node_modules", kBig,
         "Comes back with `npm install`. Uncheck if you're actively working on this project.",
         Action::trashable(false)},
        {"/Users/ann/site/app/node_modules", "node_modules — app", "/Users/ann/site/app/node_modules", 50'000'001,
         "Comes back with `npm install`. Uncheck if you're actively working on this project.",
         Action::trashable(false)},
    };
    EXPECT_EQ(DevJunkScan::find(*t.root, "/Users/ann/site", nullptr, "/Users/ann"), expected);
}

TEST(DevJunkScanTest, SizeThresholdsForListingAndForEntering)
{
    struct Case {
        std::int64_t nodeModulesBytes;
        std::int64_t holderBytes;  // the size the holding folder reports
        bool found;
    };
    // Both limits are 50,000,000 and strict: a size equal to the limit is not enough. In the third
    // case node_modules itself is large enough, but its holder reports exactly the limit, so the
    // walk never gets to it.
    const Case cases[] = {
        {50'000'000, 50'000'000, false},
        {50'000'001, 50'000'001, true},
        {50'000'001, 50'000'000, false},  // a folder not above the threshold is not searched
        {kBig, 50'000'001, true},
    };
    for (const Case& c : cases) {
        auto t = SyntheticTree::build(dir("root", {dir("proj", {nodeModules(c.nodeModulesBytes)})}));
        // Set after the build, so that the holder can report less than it contains; this is what
        // lets the rule for entering be tested apart from the rule for listing.
        nodeAt(t.root, "proj")->setSize(c.holderBytes);
        EXPECT_EQ(DevJunkScan::find(*t.root, "/data", nullptr, "/Users/ann").size(), c.found ? 1u : 0u)
            << c.nodeModulesBytes << " in " << c.holderBytes;
    }
}

TEST(DevJunkScanTest, SearchReachesTwelveLevelsBelowTheRoot)
{
    // With 11 folders in between, node_modules is itself on level 12, the last one reached; one
    // folder more puts it on level 13, and nothing is found.
    auto found = DevJunkScan::find(*SyntheticTree::build(dir("r", {chain(11)})).root, "/r", nullptr, "/h");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "/r/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/d11/node_modules");
    EXPECT_EQ(found[0].title, "node_modules — d11");

    EXPECT_TRUE(DevJunkScan::find(*SyntheticTree::build(dir("r", {chain(12)})).root, "/r", nullptr, "/h").empty());
}

TEST(DevJunkScanTest, NeverInsideNodeModulesGitOrTheHomeLibrary)
{
    // The outer node_modules in web is listed, but the one in its pkg folder is not, as the walk
    // stops at a finding. Nothing in .git is found at either depth.
    auto t = SyntheticTree::build(dir(
        "/", {
                 dir("Library", {nodeModules(kBig)}),
                 dir("Users",
                     {dir("ann",
                          {
                              dir("Library", {dir("proj", {nodeModules(kBig)})}),
                              dir("Projects",
                                  {
                                      dir("Library", {nodeModules(kBig)}),
                                      dir("web", {dir("node_modules", {dir("pkg", {nodeModules(kBig)})})}),
                                      dir("repo", {dir(".git", {nodeModules(kBig), dir("x", {nodeModules(kBig)})})}),
                                      file("node_modules", kBig),  // only folders are considered
                                  }),
                          })}),
                 // Same names as the home folder's, but a different node.
                 dir("Backup", {dir("ann", {dir("Library", {nodeModules(kBig)})})}),
             }));
    // The home Library is recognised through this node, not by its name or path, which is why the
    // Library folders at the root, in Projects and in Backup are still searched. All four findings
    // have the same size, so they keep the order of the walk.
    const FileNode* home = nodeAt(t.root, "Users/ann");
    EXPECT_EQ(paths(DevJunkScan::find(*t.root, "/", home, "/Users/ann")),
              (std::vector<std::string>{"/Library/node_modules", "/Users/ann/Projects/Library/node_modules",
                                        "/Users/ann/Projects/web/node_modules", "/Backup/ann/Library/node_modules"}));

    // Without a home folder in the tree, the Library of the same path is searched.
    EXPECT_EQ(DevJunkScan::find(*t.root, "/", nullptr, "/Users/ann").size(), 5u);
}

TEST(DevJunkScanTest, ScanOfTheHomeFolderItselfSkipsItsLibrary)
{
    // The scanned root and the home folder are one node here. Only the Library directly below it
    // is skipped; the one in Code is searched.
    auto t = SyntheticTree::build(
        dir("ann", {dir("Library", {nodeModules(kBig)}), dir("Code", {dir("Library", {nodeModules(kBig)})})}));
    EXPECT_EQ(paths(DevJunkScan::find(*t.root, "/Users/ann", t.root, "/Users/ann")),
              (std::vector<std::string>{"/Users/ann/Code/Library/node_modules"}));
}

TEST(DevJunkScanTest, WholeDiskPathsStartWithOneSlash)
{
    // The root path already ends in a slash, so joining it to a name with another one would give
    // //node_modules.
    auto t = SyntheticTree::build(dir("/", {nodeModules(kBig), dir("srv", {nodeModules(kBig)})}));
    const auto found = DevJunkScan::find(*t.root, "/", nullptr, "/Users/ann");
    EXPECT_EQ(paths(found), (std::vector<std::string>{"/node_modules", "/srv/node_modules"}));
    EXPECT_EQ(found[0].title, "node_modules — /");
    EXPECT_EQ(found[0].id, found[0].path);
}

// One catalogue entry as a finding should show it; the path is relative to the home folder.
struct CatalogueCase {
    const char* relativePath;
    const char* title;
    const char* note;
    Action action;
};

// Titles and notes are compared in full, so rewording one in the scan means changing it here too.
// Docker's entry is the one that is advisory instead of trashable.
const CatalogueCase kCatalogue[] = {
    {"Library/Developer/Xcode/DerivedData", "Xcode build files", "Xcode rebuilds these on the next build.",
     Action::trashable(true)},
    {"Library/Developer/Xcode/Archives", "Xcode archives", "Old app archives — keep if you need past releases.",
     Action::trashable(false)},
    {"Library/Developer/Xcode/iOS DeviceSupport", "iOS device support", "Recreated when you plug an iPhone in.",
     Action::trashable(true)},
    {"Library/Developer/CoreSimulator", "iOS simulators",
     "Simulator devices and runtimes — re-download in Xcode when needed.", Action::trashable(false)},
    {".npm", "npm cache", "npm re-downloads packages on demand.", Action::trashable(true)},
    {".cache", "Tool caches (~/.cache)", "Command-line tools rebuild these automatically.", Action::trashable(true)},
    {".cargo/registry", "Rust crate cache", "cargo re-downloads crates on demand.", Action::trashable(true)},
    {".gradle/caches", "Gradle cache", "Gradle re-downloads dependencies on demand.", Action::trashable(true)},
    {".m2/repository", "Maven repository", "Maven re-downloads dependencies on demand.", Action::trashable(false)},
    {".ollama", "AI models (Ollama)", "Re-download any model with `ollama pull`.", Action::trashable(false)},
    {"Library/Containers/com.docker.docker", "Docker data",
     "Don't trash this — reclaim space inside Docker Desktop (Settings → Resources → Disk). Trashing it deletes all "
     "your containers.",
     Action::advisory()},
};

// The folders of `relativePath` below the home folder, the last one holding one file of `bytes`.
NodeSpec along(std::string_view relativePath, std::int64_t bytes)
{
    // Peels off one component per call: .cargo/registry becomes a .cargo folder around
    // along("registry"), which has no slash left and so gets the file.
    const std::size_t slash = relativePath.find('/');
    if (slash == std::string_view::npos) return dir(std::string(relativePath), {file("blob", bytes)});
    return dir(std::string(relativePath.substr(0, slash)), {along(relativePath.substr(slash + 1), bytes)});
}

TEST(DevJunkScanTest, EachCatalogueEntryAboveItsThreshold)
{
    for (const CatalogueCase& c : kCatalogue) {
        // The catalogue's limit is lower than that for node_modules and just as strict: 10,000,000
        // bytes are not listed, one more is.
        for (const std::int64_t bytes : {std::int64_t{10'000'000}, std::int64_t{10'000'001}}) {
            auto t = SyntheticTree::build(dir("ann", {along(c.relativePath, bytes)}));
            // Several entries lie in the home Library, so this also shows that the catalogue
            // reaches places the node_modules walk skips.
            const auto found = DevJunkScan::find(*t.root, "/Users/ann", t.root, "/Users/ann");
            if (bytes == 10'000'000) {
                EXPECT_TRUE(found.empty()) << c.relativePath;
                continue;
            }
            const std::string path = std::string("/Users/ann/") + c.relativePath;
            const std::vector<DevJunkItem> expected = {{path, c.title, path, bytes, c.note, c.action}};
            EXPECT_EQ(found, expected) << c.relativePath;
        }
    }
}

TEST(DevJunkScanTest, CatalogueNeedsEveryComponentByItsExactName)
{
    struct Case {
        NodeSpec child;  // of the home folder
        std::vector<std::string> expected;
    };
    // Every file is well above the catalogue's limit, so names alone decide. The lookup may fail
    // at the first component, at the second, or by letter case. A plain file named .npm is listed,
    // unlike a plain file named node_modules, which the walk ignores.
    const Case cases[] = {
        {dir("Documents", {file("a", 20'000'000)}), {}},  // no ~/.cargo
        {dir(".cargo", {dir("bin", {file("a", 20'000'000)})}), {}},  // ~/.cargo without registry
        {dir(".Cargo", {dir("registry", {file("a", 20'000'000)})}), {}},
        {dir(".cargo", {dir("registry", {file("a", 20'000'000)})}), {"/Users/ann/.cargo/registry"}},
        {file(".npm", 20'000'000), {"/Users/ann/.npm"}},  // the entry is judged by its node's size alone
    };
    for (const Case& c : cases) {
        auto t = SyntheticTree::build(dir("ann", {c.child}));
        EXPECT_EQ(paths(DevJunkScan::find(*t.root, "/Users/ann", t.root, "/Users/ann")), c.expected) << c.child.name;
    }
}

TEST(DevJunkScanTest, FindingsNestAndSortLargestFirstWithStableTies)
{
    // The .npm folder totals 60,000,000 + 20,000,000 = 80,000,000 and comes first. The
    // node_modules inside is a finding of its own, so its bytes are in both and the sizes cannot
    // simply be added up. Three findings then tie at 60,000,000 and two at 20,000,000.
    auto t = SyntheticTree::build(dir(
        "/",
        {dir("Users",
             {dir("ann", {
                             dir(".npm", {nodeModules(kBig), file("index", 20'000'000)}),  // holds a finding of its own
                             dir(".cache", {file("c", 20'000'000)}),
                             dir(".ollama", {file("c", kBig)}),  // ties with the node_modules finding
                             dir("Library", {dir("Containers", {dir("com.docker.docker", {file("d", kBig)})})}),
                             dir(".m2", {dir("repository", {file("r", 20'000'000)})}),
                         })})}));
    const FileNode* home = nodeAt(t.root, "Users/ann");
    const auto found = DevJunkScan::find(*t.root, "/", home, "/Users/ann");
    EXPECT_EQ(paths(found), (std::vector<std::string>{
                                "/Users/ann/.npm",
                                "/Users/ann/.npm/node_modules",  // node_modules findings before the catalogue
                                "/Users/ann/.ollama",
                                "/Users/ann/Library/Containers/com.docker.docker",
                                "/Users/ann/.cache",  // table order among equal sizes
                                "/Users/ann/.m2/repository",
                            }));
    // Index 3 is the Docker entry, which keeps its advisory action when sorted among trashable
    // ones.
    EXPECT_EQ(found[3].action, Action::advisory());
}

TEST(DevJunkScanTest, NothingInTheTrashIsListed)
{
    // The Trash is the home folder's own.
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is unset, since the pointer from getenv may not survive a change
    // to the environment. The optional keeps a variable that was not set apart from one set to
    // nothing.
    const std::optional<std::string> saved = dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    ::unsetenv("XDG_DATA_HOME");

    // Two of the large folders lie under Trash/files, one directly and one in old-site, and both
    // must stay out. The one in Trash/other shows that only the Trash's own folders are left out,
    // not everything below Trash.
    auto t = SyntheticTree::build(
        dir("ann",
            {dir("site", {nodeModules(kBig)}),
             dir(".local",
                 {dir("share", {dir("Trash", {dir("files", {nodeModules(kBig), dir("old-site", {nodeModules(kBig)})}),
                                              dir("info", {file("node_modules.trashinfo", 1)}),
                                              dir("other", {nodeModules(kBig)})})})})}));
    // An EXPECT lets the test go on after a failure, so the variable is still restored below; an
    // ASSERT would return first and leave it unset for later tests.
    EXPECT_EQ(paths(DevJunkScan::find(*t.root, "/Users/ann", t.root, "/Users/ann")),
              (std::vector<std::string>{"/Users/ann/site/node_modules",
                                        // beside the Trash's folders, not in the Trash
                                        "/Users/ann/.local/share/Trash/other/node_modules"}));

    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(DevJunkScanTest, WithoutTheHomeFolderOnlyNodeModulesAreFound)
{
    // Both .npm and .cache are above the catalogue's limit and the root has the home path, but
    // with a null home node the catalogue is not consulted. The walk still enters .npm like any
    // other folder and finds what is inside.
    auto t = SyntheticTree::build(dir("ann", {dir(".npm", {nodeModules(kBig)}), dir(".cache", {file("c", kBig)})}));
    EXPECT_EQ(paths(DevJunkScan::find(*t.root, "/Users/ann", nullptr, "/Users/ann")),
              (std::vector<std::string>{"/Users/ann/.npm/node_modules"}));
}

}  // namespace
}  // namespace quarrow
