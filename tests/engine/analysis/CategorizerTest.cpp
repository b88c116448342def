/*
 * Checks which category a file or folder name belongs to, and how the bytes of a home folder add
 * up by category. Name tables go straight to the lookup functions, while the other tests build a
 * home folder named "ann" in memory and pass its node to homeTotals. Where totals are expected,
 * the whole vector is compared, so a missing, extra, zero or misplaced entry fails as well as a
 * wrong sum.
 */
#include <gtest/gtest.h>

#include "analysis/Categorizer.h"
#include "SyntheticTree.h"

namespace quarrow {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// type, outside the unnamed one below. Without it a failure would not show the category by name.
void PrintTo(const CategoryTotal& t, std::ostream* os) { *os << "{" << rawValue(t.category) << ", " << t.bytes << "}"; }

namespace {

using testing::dir;
using testing::file;
using testing::NodeSpec;
using testing::SyntheticTree;
using testing::unlistedDir;

TEST(CategoryTest, DisplayNamesInCaseOrderAndBack)
{
    // The order matters beyond this test: totals of equal size are listed in this order.
    const std::vector<std::string_view> expected = {"Photos & Videos",
                                                    "Music & Audio",
                                                    "Documents",
                                                    "Apps",
                                                    "Downloads",
                                                    "Mail & Messages",
                                                    "Developer Junk",
                                                    "System Data",
                                                    "iCloud & Cloud Files",
                                                    "Trash",
                                                    "Other"};
    std::vector<std::string_view> names;
    for (Category c : allCategories) {
        names.push_back(rawValue(c));
        EXPECT_EQ(categoryFromRawValue(rawValue(c)), c);
    }
    EXPECT_EQ(names, expected);
    // The way back from text is exact: neither another letter case nor a trailing space is
    // forgiven.
    EXPECT_EQ(categoryFromRawValue("photos & videos"), std::nullopt);
    EXPECT_EQ(categoryFromRawValue("Other "), std::nullopt);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((CategoryTotal{Category::cloud, 1}.id()), "iCloud & Cloud Files");
}

TEST(CategorizerTest, FileCategoryGoesByTheLowerCasedExtension)
{
    // Only what follows the last dot counts, and it has to match a listed extension whole, so
    // photo.jpg.zip is judged by zip. In the Kelvin sign case, M, the three-byte sign and V are
    // five bytes but three letters, which lower-case to mkv.
    const std::pair<const char*, Category> cases[] = {
        {"photo.JPG", Category::photosVideos},
        {"clip.MOV", Category::photosVideos},
        {"scan.Tiff", Category::photosVideos},
        {"song.MID", Category::music},
        {"notes.TXT", Category::documents},
        {"Budget.numbers", Category::documents},
        {"archive.tar.gz", Category::other},  // the extension is gz
        {"target", Category::other},
        {".npm", Category::other},  // a leading dot starts no extension
        {".jpg", Category::other},
        {"trailing.", Category::other},
        {"photo.jpg.zip", Category::other},
        {"photo.jp g", Category::other},
        {"photo.jpegjpegjpegjpeg", Category::other},
        {"photo.\xEF\xBC\xAA\xEF\xBC\xB0\xEF\xBC\xA7", Category::other},  // full-width JPG is not jpg
        // The Kelvin sign (U+212A) lower-cases to an ASCII "k"; its bytes do not count against the length.
        {"film.M\xE2\x84\xAAV", Category::photosVideos},
        {"slides.\xE2\x84\xAA" "EY", Category::documents},
        {"film.m\xE2\x84\xAA", Category::other},  // "mk" is not an extension of the sets
        {"film.M\xE2\x84V", Category::other},  // a truncated sequence is no letter
        {"\xFF\xFE.mp3", Category::music},  // bytes that are not UTF-8 do not matter before the dot
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Categorizer::fileCategory(name), expected) << name;
}

// Every member of every extension set, written in upper case as cameras and old tools often do.
TEST(CategorizerTest, EveryListedExtensionInAnyCase)
{
    // The sets are spelled out here, so an extension dropped from the categorizer fails a case.
    // One added there goes unnoticed unless it is among the near misses below, so it needs an
    // entry here.
    const std::pair<std::vector<std::string>, Category> sets[] = {
        {{"jpg", "jpeg", "png", "heic", "heif", "gif", "tiff", "raw", "cr2", "nef", "webp", "svg", "bmp", "psd"},
         Category::photosVideos},
        {{"mp4", "mov", "mkv", "avi", "webm", "m4v", "mpg", "wmv"}, Category::photosVideos},
        {{"mp3", "wav", "aac", "flac", "m4a", "aiff", "ogg", "mid"}, Category::music},
        {{"pdf", "doc", "docx", "txt", "md", "rtf", "pages", "key", "numbers", "xls", "xlsx", "ppt", "pptx", "csv",
          "epub"},
         Category::documents},
    };
    for (const auto& [extensions, category] : sets) {
        for (const std::string& ext : extensions) {
            std::string upper = ext;
            // Plain ASCII arithmetic, independent of the locale; digits stay as they are, so cr2
            // becomes CR2.
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            EXPECT_EQ(Categorizer::fileCategory("a." + ext), category) << ext;
            EXPECT_EQ(Categorizer::fileCategory("a." + upper), category) << upper;
        }
    }
    // Each of these resembles a listed extension or is simply unlisted: mp is the start of mp4,
    // mp44 runs past it, and keynote begins with key. A match by prefix would let some of them
    // through.
    for (const char* near : {"jpe", "mp", "mp44", "tif", "htm", "midi", "docm", "keynote", "numbers2", "zip"})
        EXPECT_EQ(Categorizer::fileCategory(std::string("a.") + near), Category::other) << near;
}

// Every tool folder name counts whole: the hidden ones directly in the home folder, the others at any depth.
TEST(CategorizerTest, EveryToolFolderNameCountsAsDeveloperJunk)
{
    for (const char* name : {".cache", ".npm", ".cargo", ".m2", ".ollama", ".docker", ".pnpm-store", ".yarn", ".rustup",
                             ".nvm", ".gem", ".cocoapods", ".android", ".unsloth", ".local", ".vscode", ".cursor"}) {
        // The file is a PDF, which would count as a document if the folder were walked. Developer
        // junk as the only total shows that the folder's name decided for everything inside.
        auto t = SyntheticTree::build(dir("ann", {dir(name, {file("a.pdf", 10)})}));
        EXPECT_EQ(Categorizer::homeTotals(*t.root), (std::vector<CategoryTotal>{{Category::devJunk, 10}})) << name;
    }
    for (const char* name : {"node_modules", ".git", "DerivedData", "__pycache__", ".venv", "venv", ".build", "Pods",
                             ".gradle", ".tox", "target"}) {
        // The tool folder lies two folders below the home folder, so it is reached only by walking
        // Code and app.
        auto t = SyntheticTree::build(dir("ann", {dir("Code", {dir("app", {dir(name, {file("a.pdf", 10)})})})}));
        EXPECT_EQ(Categorizer::homeTotals(*t.root), (std::vector<CategoryTotal>{{Category::devJunk, 10}})) << name;
    }
    // Near misses are walked like any folder.
    for (const char* name : {".Cache", "npm", ".git2", "Target", "pods", "node_modules.bak"}) {
        // These sit inside Code, where the any-depth names apply; a near miss directly in the home
        // folder, .cache2, is among the cases of the next test.
        auto t = SyntheticTree::build(dir("ann", {dir("Code", {dir(name, {file("a.pdf", 10)})})}));
        EXPECT_EQ(Categorizer::homeTotals(*t.root), (std::vector<CategoryTotal>{{Category::documents, 10}})) << name;
    }
}

// Each case is the home folder's only child; its whole size must land in one category.
TEST(CategorizerTest, EveryBranchOfTheHomeFolderLandsInItsCategory)
{
    struct Case {
        NodeSpec child;
        Category expected;
    };
    // Where a folder's name decides, the file inside usually has an extension of another category,
    // as a.mp4 in Documents, so classing by extension would give a different answer. A file named
    // like a tool folder counts as junk directly in the home folder (.npm) but not deeper down
    // (Projects/target), where only folders are matched by those names. No Trash path is passed
    // here, which is why .Trash is walked and its a.jpg counts as a photo.
    const Case cases[] = {
        {dir("Pictures", {file("report.pdf", 10)}), Category::photosVideos},
        {dir("Movies", {file("a.txt", 10)}), Category::photosVideos},
        {dir("Music", {file("notes.txt", 10)}), Category::music},
        {dir("Documents", {file("a.mp4", 10)}), Category::documents},
        {dir("Desktop", {file("clip.mov", 10)}), Category::documents},
        {dir("Downloads", {file("a.jpg", 10)}), Category::downloads},
        {dir("Applications", {file("x", 10)}), Category::apps},
        {dir(".Trash", {file("a.jpg", 10)}), Category::photosVideos},  // a folder like any other here
        {file("Pictures", 10), Category::photosVideos},  // a file is judged by its name like a folder
        {file(".npm", 10), Category::devJunk},
        {dir(".npm", {file("a.pdf", 10)}), Category::devJunk},
        {dir(".cursor", {file("a.pdf", 10)}), Category::devJunk},
        {dir(".cache2", {file("a.pdf", 10)}), Category::documents},
        {dir("music", {file("notes.txt", 10)}), Category::documents},  // names are case-sensitive
        {file("notes.TXT", 10), Category::documents},
        {file("README", 10), Category::other},
        // A generic walk counts tool folders whole at any depth, and classes files by extension.
        {dir("node_modules", {file("a.jpg", 10)}), Category::devJunk},
        {dir(".git", {file("a.jpg", 10)}), Category::devJunk},
        {dir("Projects", {dir("app", {dir("rust", {dir("target", {file("a.jpg", 10)})})})}), Category::devJunk},
        {dir("Projects", {dir("ios", {dir("Pods", {file("a.mp3", 10)})})}), Category::devJunk},
        {dir("Projects", {dir("py", {dir("__pycache__", {file("a.mp3", 10)})})}), Category::devJunk},
        {dir("Projects", {file("target", 10)}), Category::other},
        {dir("Projects", {file("target.MP3", 10)}), Category::music},
        {dir("Projects", {dir("a", {dir("b", {file("photo.HEIC", 10)})})}), Category::photosVideos},
        {dir("Projects", {dir("node_module", {file("x.epub", 10)})}), Category::documents},
        // Library is divided by the names of its children.
        {dir("Library", {dir("Mail", {file("a.jpg", 10)})}), Category::mail},
        {dir("Library", {dir("Messages", {file("a.jpg", 10)})}), Category::mail},
        {dir("Library", {dir("CloudStorage", {file("a.jpg", 10)})}), Category::cloud},
        {dir("Library", {dir("Mobile Documents", {file("a.jpg", 10)})}), Category::cloud},
        {dir("Library", {dir("Developer", {file("a.jpg", 10)})}), Category::devJunk},
        {dir("Library", {dir("Caches", {file("a.jpg", 10)})}), Category::systemData},
        {dir("Library", {dir("Containers", {file("a.jpg", 10)})}), Category::systemData},
        {dir("Library", {dir("mail", {file("a.jpg", 10)})}), Category::systemData},
        {dir("Library", {file("com.apple.loose.plist", 10)}), Category::systemData},
    };
    for (const Case& c : cases) {
        auto t = SyntheticTree::build(dir("ann", {c.child}));
        // One entry of exactly 10 means that no byte was lost, counted twice or put in a second
        // category.
        const std::vector<CategoryTotal> expected = {{c.expected, 10}};
        EXPECT_EQ(Categorizer::homeTotals(*t.root), expected) << c.child.name << " → " << rawValue(c.expected);
    }
}

TEST(CategorizerTest, TotalsAreLargestFirstAndEqualTotalsKeepCaseOrder)
{
    // Photos get 3 from b.jpg and 4 from Projects/e.jpg, 7 in all, while c.dmg counts as a
    // download because of its folder. Music and Documents tie at 5, and Music comes first although
    // Documents is laid out first. The empty app, the empty node_modules and the unlisted folder
    // add no bytes, so apps, developer junk and other have no entry.
    auto t = SyntheticTree::build(dir("ann", {
                                                 dir("Documents", {file("a.pdf", 5)}),
                                                 file("b.jpg", 3),
                                                 dir("Downloads", {file("c.dmg", 9)}),
                                                 dir("Music", {file("d.mp3", 5)}),
                                                 dir("Projects", {file("e.jpg", 4)}),
                                                 dir("Applications", {file("Empty.app", 0)}),
                                                 dir(".Trash", {dir("node_modules")}),
                                                 unlistedDir("Unreadable"),
                                             }));
    const std::vector<CategoryTotal> expected = {
        {Category::downloads, 9}, {Category::photosVideos, 7}, {Category::music, 5}, {Category::documents, 5}};
    EXPECT_EQ(Categorizer::homeTotals(*t.root), expected);
}

// The Trash folder lies deep in a folder that counts whole or is walked: its bytes count in the Trash, once.
TEST(CategorizerTest, TheTrashFolderCountsOnceWhereverItLies)
{
    // For 900 this makes 901 bytes under files, the old.iso plus one in node_modules, and 4 under
    // info. The script in node_modules has to count as trash, not as developer junk.
    const auto trashOf = [](std::int64_t bytes) {
        return dir("Trash", {dir("files", {file("old.iso", bytes), dir("node_modules", {file("x.js", 1)})}),
                             dir("info", {file("old.iso.trashinfo", 4)})});
    };
    // The Trash path is relative to the home folder and names the files folder inside Trash, not
    // Trash itself.
    struct Case {
        const char* what;
        NodeSpec child;
        const char* trashPath;
        std::vector<CategoryTotal> expected;
    };
    // The 4 bytes of info are not in the Trash and follow the folder around them: developer junk 4
    // + 6 = 10 in .local, system data 4 in Library, documents 50 + 4 = 54. In the generic walk the
    // trashinfo extension makes them other. When the path leads to nothing in the tree, the totals
    // stay as they would be without a Trash. With the Trash outside the home folder, all 900 + 1 +
    // 4 = 905 bytes remain developer junk.
    const Case cases[] = {
        {"in .local, developer junk",
         dir(".local", {dir("share", {trashOf(900), file("state", 6)})}),
         ".local/share/Trash/files",
         {{Category::trash, 901}, {Category::devJunk, 10}}},
        {"in a folder walked generically",
         dir("data", {trashOf(900), file("notes.txt", 6)}),
         "data/Trash/files",
         {{Category::trash, 901}, {Category::documents, 6}, {Category::other, 4}}},
        {"in Library, system data",
         dir("Library", {dir("Data", {trashOf(900)})}),
         "Library/Data/Trash/files",
         {{Category::trash, 901}, {Category::systemData, 4}}},
        {"in Documents",
         dir("Documents", {trashOf(900), file("a.pdf", 50)}),
         "Documents/Trash/files",
         {{Category::trash, 901}, {Category::documents, 54}}},
        {"not in the tree",
         dir(".local", {dir("share", {file("state", 6)})}),
         ".local/share/Trash/files",
         {{Category::devJunk, 6}}},
        {"outside the home folder",
         dir(".local", {dir("share", {trashOf(900)})}),
         "",
         {{Category::devJunk, 905}}},
    };
    for (const Case& c : cases) {
        auto t = SyntheticTree::build(dir("ann", {c.child}));
        EXPECT_EQ(Categorizer::homeTotals(*t.root, c.trashPath), c.expected) << c.what;
    }
}

TEST(CategorizerTest, EmptyHomeGivesNoTotals)
{
    // Listed but empty, never listed, and holding only zero bytes all give an empty vector, not
    // entries of 0. The temporary tree lives until the end of the full expression, so the node
    // stays valid throughout the call.
    EXPECT_TRUE(Categorizer::homeTotals(*SyntheticTree::build(dir("ann")).root).empty());
    EXPECT_TRUE(Categorizer::homeTotals(*SyntheticTree::build(unlistedDir("ann")).root).empty());
    EXPECT_TRUE(
        Categorizer::homeTotals(*SyntheticTree::build(dir("ann", {file("a.jpg", 0), dir("Music")})).root).empty());
}

TEST(CategorizerTest, DisplayCategoryOfTopLevelNames)
{
    // This lookup sees a name alone, never a tree, so it can differ from the totals. Library is
    // system data as a whole here but is divided by its children there, and node_modules is other
    // here but developer junk there.
    const std::pair<const char*, Category> cases[] = {
        {"Pictures", Category::photosVideos}, {"Movies", Category::photosVideos}, {"Music", Category::music},
        {"Documents", Category::documents},   {"Desktop", Category::documents},   {"Downloads", Category::downloads},
        {"Applications", Category::apps},     {".Trash", Category::other},         {"Library", Category::systemData},
        {".npm", Category::devJunk},          {".local", Category::devJunk},      {"node_modules", Category::other},
        {"library", Category::other},         {"Projects", Category::other},      {".cache2", Category::other},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Categorizer::displayCategory(name), expected) << name;
}

}  // namespace
}  // namespace quarrow
