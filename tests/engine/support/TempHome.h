// A real temporary home folder for removal tests: HOME points at it while the object lives (and
// XDG_DATA_HOME is unset, so that the Trash is the home folder's own), and a sibling folder stands for
// everything outside the home folder. No symbolic link lies above either.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempTree.h"

namespace quarrow::testing {

class TempHome {
public:
    TempHome()
    {
        tree_.mkdir("home");
        tree_.mkdir("outside");
        if (const char* old = std::getenv("HOME")) oldHome_ = old;
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
        ::setenv("HOME", home().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    ~TempHome()
    {
        restore("HOME", oldHome_);
        restore("XDG_DATA_HOME", oldDataHome_);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::string home() const { return tree_.at("home"); }
    // The desktop's Trash of this home folder, and the info folder beside it.
    std::string trash() const { return at(".local/share/Trash/files"); }
    std::string trashInfo() const { return at(".local/share/Trash/info"); }
    std::string outside() const { return tree_.at("outside"); }
    // A path below the home folder, "" for the home folder itself.
    std::string at(const std::string& relative) const { return relative.empty() ? home() : home() + "/" + relative; }
    const TempTree& tree() const { return tree_; }

    void file(const std::string& relative, std::int64_t bytes = 0) const { tree_.file("home/" + relative, bytes); }
    void mkdir(const std::string& relative) const { tree_.mkdir("home/" + relative); }
    void symlink(const std::string& target, const std::string& relative) const
    {
        tree_.symlink(target, "home/" + relative);
    }

    static bool exists(const std::string& path)
    {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    }

private:
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempTree tree_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldDataHome_;
};

}  // namespace quarrow::testing
