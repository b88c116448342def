#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/Paths.h"

namespace quarrow::platform {
namespace {

TEST(PathsTest, LastPathComponent)
{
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

TEST(PathsTest, StandardizedFileURLPath)
{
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
    EXPECT_EQ(standardizedFileURLPath("x/y/.."), standardizedFileURLPath(here + "/x"));
    EXPECT_EQ(standardizedFileURLPath("."), standardizedFileURLPath(here));
}

TEST(PathsTest, StandardizedFileURLPathKeepsRelativePathsWhenTheCurrentFolderIsGone)
{
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    char gone[] = "/tmp/quarrow-cwd-XXXXXX";
    ASSERT_NE(::mkdtemp(gone), nullptr);
    ASSERT_EQ(::chdir(gone), 0);
    ASSERT_EQ(::rmdir(gone), 0);
    const std::string relative = standardizedFileURLPath("x/./y//");
    const std::string dot = standardizedFileURLPath(".");
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(relative, "x/y");
    EXPECT_EQ(dot, ".");
}

}  // namespace
}  // namespace quarrow::platform
