/*
 * Checks how paths are tidied, shortened by a component and extended by one. Standardizing takes
 * the home folder as an argument, so the results for "~" do not depend on who runs the tests. It
 * also looks at the file system when a ".." follows a link, which is why one test builds a real
 * tree.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "platform/Paths.h"

namespace quarrow::platform {
namespace {

TEST(PathStandardizationTest, StandardizedPath)
{
    // Only a leading "~" that stands alone as a component is replaced, so "~ann" and "/a/~/b"
    // stay. A relative path loses "." and trailing slashes but keeps "..", and ".." at the root
    // stays at the root.
    const std::pair<const char*, const char*> cases[] = {
        {"~", "/Users/ann"},
        {"~/Documents/", "/Users/ann/Documents"},
        {"~ann/Documents", "~ann/Documents"},
        {"/Users/ann/", "/Users/ann"},
        {"/Users//ann///Documents", "/Users/ann/Documents"},
        {"/Users/./ann/./x", "/Users/ann/x"},
        {"/Users/ann/Documents/../Library", "/Users/ann/Library"},
        {"/Users/ann/..", "/Users"},
        {"/..", "/"},
        {"/", "/"},
        {"//", "/"},
        {"", ""},
        {"/a/..b/.c/...", "/a/..b/.c/..."},
        {"/a/~/b", "/a/~/b"},
        {"Documents/./x/", "Documents/x"},
        {"Documents/../x", "Documents/../x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(standardizedPath(in, "/Users/ann"), out) << in;
}

TEST(PathStandardizationTest, ParentStepGoesToTheRealParentOfALink)
{
    testing::TempTree t;
    t.mkdir("real/inner");
    t.mkdir("elsewhere");
    t.symlink(t.at("real/inner"), "elsewhere/link");
    // The link leads to real/inner, whose parent is real, so x is looked for there and not in
    // elsewhere. A missing component has no target, and ".." simply removes it.
    EXPECT_EQ(standardizedPath(t.at("elsewhere/link/../x"), "/Users/ann"), t.at("real/x"));
    EXPECT_EQ(standardizedPath(t.at("elsewhere/missing/../x"), "/Users/ann"), t.at("elsewhere/x"));
}

TEST(PathStandardizationTest, DeletingLastPathComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b", "/a"}, {"/a", "/"}, {"/", "/"}, {"/a/b/", "/a"}, {"//a", "/"},
        {"/a//b", "/a"}, {"a/b", "a"}, {"a", ""}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(deletingLastPathComponent(in), out) << in;
}

TEST(PathStandardizationTest, AppendingPathComponent)
{
    EXPECT_EQ(appendingPathComponent("/", "a"), "/a");
    EXPECT_EQ(appendingPathComponent("/a", "b"), "/a/b");
    EXPECT_EQ(appendingPathComponent("/a/", "b"), "/a/b");
    // No slash is put after an empty path, which would turn a relative result into an absolute
    // one.
    EXPECT_EQ(appendingPathComponent("", "a"), "a");
}

}  // namespace
}  // namespace quarrow::platform
