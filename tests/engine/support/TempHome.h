// A real temporary home folder for removal tests: HOME points at it while the object lives, and a
// sibling folder stands for everything outside the home folder. No symbolic link lies above either.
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
        ::setenv("HOME", home().c_str(), 1);
    }
    ~TempHome()
    {
        if (oldHome_)
            ::setenv("HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::string home() const { return tree_.at("home"); }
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
    TempTree tree_;
    std::optional<std::string> oldHome_;
};

}  // namespace quarrow::testing
