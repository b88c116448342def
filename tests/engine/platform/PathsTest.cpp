/*
 * Checks path functions that work on bytes: splitting, extensions, containment, percent-encoding
 * and the standard form of a file URL's path. Most tests run a table of inputs and expected
 * results and print the input on failure. Several tables include bytes outside ASCII or invalid
 * UTF-8, which must pass through unchanged or be encoded one by one. The last two tests depend on
 * the process's current folder, and the final one changes it for a while.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/Paths.h"

namespace quarrow::platform {
namespace {

TEST(PathsTest, LastPathComponent)
{
    // Trailing slashes do not count, so "/tmp/" gives "tmp"; a path of nothing but slashes gives
    // "/".
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff"},
        {"/tmp/scratch", "scratch"},
        {"/tmp/", "tmp"},
        {"scratch///", "scratch"},
        {"/", "/"},
        {"///", "/"},
        {"", ""},
        {"name", "name"},
        {"/a//b", "b"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(lastPathComponent(in), out) << in;
}

TEST(PathsTest, PathComponents)
{
    using Parts = std::vector<std::string_view>;
    // Runs of slashes yield no empty parts, and "." and ".." are kept as ordinary parts. The root
    // and the empty path both give an empty list.
    const std::pair<const char*, Parts> cases[] = {
        {"", {}},
        {"/", {}},
        {"///", {}},
        {"/Users/ann", {"Users", "ann"}},
        {"//Users///ann//", {"Users", "ann"}},
        {"relative/name", {"relative", "name"}},
        {"/a/./../b", {"a", ".", "..", "b"}},
        {"/caf\xC3\xA9/\xFF", {"caf\xC3\xA9", "\xFF"}},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(pathComponents(in), out) << in;
}

TEST(PathsTest, RootNameFallsBackToTheWholePath)
{
    EXPECT_EQ(rootName("/"), "/");
    EXPECT_EQ(rootName("/Users/ann"), "ann");
    EXPECT_EQ(rootName(""), "");
}

TEST(PathsTest, PathExtension)
{
    // A dot that starts the name begins no extension, so ".bashrc" has none, but in "..hidden" the
    // second dot does. Dots in parent folders do not count, and the letter case is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.JPG", "JPG"},
        {"archive.tar.gz", "gz"},
        {"/Users/ann/notes.txt", "txt"},
        {"/Users/ann/notes.txt/", "txt"},
        {"/Users/my.folder/README", ""},
        {"target", ""},
        {".bashrc", ""},
        {".config.json", "json"},
        {"..hidden", "hidden"},
        {"trailing.", ""},
        {"/", ""},
        {"", ""},
        {"caf\xC3\xA9.M\xC3\x98V", "M\xC3\x98V"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(pathExtension(in), out) << in;
}

TEST(PathsTest, PathBelowComparesWholeComponents)
{
    const struct {
        const char* path;
        const char* folder;
        // Without a value the path lies outside the folder; an empty value means it is the folder
        // itself.
        std::optional<std::string_view> below;
    } cases[] = {
        {"/a/b", "/a", "b"},
        {"/a/b/c", "/a", "b/c"},
        {"/a", "/a", ""},
        {"/a/bc", "/a/b", std::nullopt},
        {"/ab", "/a", std::nullopt},
        {"/a", "/a/b", std::nullopt},
        {"/b/a", "/a", std::nullopt},
        // The slashes that follow the folder do not count; a folder's own trailing slash does.
        {"/a/", "/a", ""},
        {"/a//", "/a", ""},
        {"/a//b", "/a", "b"},
        {"/a/b/", "/a", "b/"},
        {"/a/b", "/a/", std::nullopt},
        {"/a", "/a/", std::nullopt},
        {"/a/", "/a/", ""},
        // "/" holds every absolute path and nothing relative; "" is the root as a tree scanned from "/" writes it.
        {"/a", "/", "a"},
        {"/a/b", "/", "a/b"},
        {"/", "/", ""},
        {"//a", "/", "a"},
        {"a", "/", std::nullopt},
        {"", "/", ""},
        {"/a", "", "a"},
        {"a", "", std::nullopt},
        // Relative paths against relative folders, with the same rule.
        {"a/b", "a", "b"},
        {"ab", "a", std::nullopt},
        {"/a/b", "a", std::nullopt},
        // As written: nothing is standardised.
        {"/a/./b", "/a/b", std::nullopt},
        {"/a/../b", "/a", "../b"},
        {"/caf\xC3\xA9/\xFF", "/caf\xC3\xA9", "\xFF"},
        {"/caf\xC3\xA9", "/caf\xC3", std::nullopt},
    };
    // One expected value serves three functions. For "/a" in "/a" it is empty: isFolderOrInside
    // holds and isInsideFolder does not. For "/a/bc" in "/a/b" there is none, since "c" follows
    // the shared prefix where a slash or the end is needed, and both are false.
    for (const auto& c : cases) {
        EXPECT_EQ(pathBelow(c.path, c.folder), c.below) << c.path << " below " << c.folder;
        EXPECT_EQ(isFolderOrInside(c.path, c.folder), c.below.has_value()) << c.path << " in " << c.folder;
        EXPECT_EQ(isInsideFolder(c.path, c.folder), c.below && !c.below->empty()) << c.path << " in " << c.folder;
    }
}

TEST(PathsTest, PercentEncodedKeepsTheUnreservedBytesAndThoseAsked)
{
    // Letters, digits and "-", ".", "_", "~" stay, as do the bytes listed in keep. "%" is encoded
    // too, so "%25" becomes "%2525": text that is already encoded gets encoded again.
    const struct {
        const char* bytes;
        const char* keep;
        const char* encoded;
    } cases[] = {
        {"", "/", ""},
        {"/Users/ann/Report-2_v1.0~.txt", "/", "/Users/ann/Report-2_v1.0~.txt"},
        {"/Users/ann/Report-2_v1.0~.txt", "", "%2FUsers%2Fann%2FReport-2_v1.0~.txt"},
        {"/a b/%25/c+d&e=f?#", "/", "/a%20b/%2525/c%2Bd%26e%3Df%3F%23"},
        {"/line\nbreak\r\t", "/", "/line%0Abreak%0D%09"},
        {"/caf\xC3\xA9/\xFF\x80", "/", "/caf%C3%A9/%FF%80"},
        {"a:b@c", ":@", "a:b@c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentEncoded(c.bytes, c.keep), c.encoded) << c.bytes;
    // A NUL byte inside the path is encoded like any other.
    EXPECT_EQ(percentEncoded(std::string_view("a\0b", 3), "/"), "a%00b");
}

TEST(PathsTest, StandardizedFileURLPath)
{
    // A ".." above the root is dropped, so "/../a" gives "/a", while "..." and "..b" are ordinary
    // names.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"/a/b/", "/a/b"},
        {"/a/./b", "/a/b"},
        {"/a//b///c", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/c/../..", "/a"},
        {"/..", "/"},
        {"/../a", "/a"},
        {"//", "/"},
        {"/a/.../b", "/a/.../b"},
        {"/a/..b/.c", "/a/..b/.c"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(standardizedFileURLPath(in), out) << in;
}

TEST(PathsTest, StandardizedFileURLPathMakesRelativePathsAbsolute)
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    const std::string here(cwd);
    // The expected side goes through the same function, so the comparison holds whatever form
    // getcwd returns the folder in.
    EXPECT_EQ(standardizedFileURLPath("x/y/.."), standardizedFileURLPath(here + "/x"));
    EXPECT_EQ(standardizedFileURLPath("."), standardizedFileURLPath(here));
}

TEST(PathsTest, StandardizedFileURLPathKeepsRelativePathsWhenTheCurrentFolderIsGone)
{
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // A writable array, because mkdtemp replaces the X's in place.
    char gone[] = "/tmp/quarrow-cwd-XXXXXX";
    ASSERT_NE(::mkdtemp(gone), nullptr);
    ASSERT_EQ(::chdir(gone), 0);
    ASSERT_EQ(::rmdir(gone), 0);
    // The current folder has been removed, so there is no absolute path to build on. The relative
    // path is still tidied: "x/./y//" becomes "x/y".
    const std::string relative = standardizedFileURLPath("x/./y//");
    const std::string dot = standardizedFileURLPath(".");
    // The current folder belongs to the whole process, so it is restored before the results are
    // checked.
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(relative, "x/y");
    EXPECT_EQ(dot, ".");
}

}  // namespace
}  // namespace quarrow::platform
