/*
 * Checks where the home folder comes from and which values are usable as one. The lookup takes
 * HOME first and turns to the password database when HOME is unset or empty. Tests that change
 * HOME do so through a guard object, so the value is put back at the end of each loop pass.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/HomeFolder.h"

namespace quarrow::platform {
namespace {

// Sets HOME for one test and puts the old value back.
class ScopedHome {
public:
    explicit ScopedHome(const char* value)
    {
        // Copied before the change, because setenv or unsetenv may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("HOME")) old_ = old;
        if (value)
            ::setenv("HOME", value, 1);
        else
            ::unsetenv("HOME");
    }
    ~ScopedHome()
    {
        if (old_)
            ::setenv("HOME", old_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

private:
    // Empty when HOME was not set at all, which the destructor must tell apart from a HOME set to
    // "".
    std::optional<std::string> old_;
};

TEST(HomeFolderTest, UsableHomeFolderIsAbsoluteAndNotTheRoot)
{
    const std::pair<const char*, bool> cases[] = {
        {"/home/ann", true}, {"/home/ann/", true}, {"/h", true},      {"", false},
        {"/", false},        {"relative", false},  {"./home", false}, {"~", false},
    };
    for (const auto& [home, usable] : cases)
        EXPECT_EQ(isUsableHomeFolder(home), usable) << home;
}

TEST(HomeFolderTest, ComesFromHomeWithoutTrailingSlashes)
{
    // Only trailing slashes are removed: "relative/" comes back as "relative", though
    // isUsableHomeFolder rejects it.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann", "/home/ann"},
        {"/home/ann/", "/home/ann"},
        {"/home/ann///", "/home/ann"},
        {"/", "/"},
        {"relative/", "relative"},
    };
    for (const auto& [home, expected] : cases) {
        ScopedHome scoped(home);
        EXPECT_EQ(homeFolder(), expected) << home;
    }
}

TEST(HomeFolderTest, FallsBackToThePasswordDatabase)
{
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // Copied because a later getpwuid call may overwrite the entry.
    std::string expected = entry->pw_dir;
    while (expected.size() > 1 && expected.back() == '/') expected.pop_back();
    // The cast gives both list elements the type const char*, without which the list's type cannot
    // be deduced.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        ScopedHome scoped(home);
        EXPECT_EQ(homeFolder(), expected);
    }
}

}  // namespace
}  // namespace quarrow::platform
