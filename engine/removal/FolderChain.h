// A folder reached one component at a time through descriptors, every step checked to be a real folder
// and not a symbolic link. Whatever is then done relative to it happens in the folder that
// was checked, even if a folder on the way is swapped for a link meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace quarrow {

inline constexpr const char* kCannotInspectPrefix = "Couldn’t inspect this location: ";
inline constexpr const char* kSymbolicLinkMessage =
    "This location passes through a symbolic link. Choose the original folder instead.";
inline constexpr const char* kNotFolderMessage =
    "The selected contents location or one of its parents is not a folder.";
inline constexpr const char* kParentStepMessage =
    "Paths containing a parent-directory step aren’t accepted for removal.";
inline constexpr const char* kOutsideHomeMessage = "Quarrow only removes files inside your user folder.";

// "Couldn’t inspect this location: <system message>."
std::string cannotInspectMessage(int error);

class FolderChain {
public:
    // Walks `folderPath` (absolute and standardised) one component at a time. A folder in `home` or below
    // it is reached through the home folder's real place (the folders above it may be links) and from the
    // home folder down, the home folder included, every step must be a real folder; any other folder is
    // walked from "/" the same way.
    static FolderChain walk(std::string_view folderPath, std::string_view home);

    bool ok() const noexcept { return refusal_.empty(); }
    // The user-facing reason the walk stopped; empty when it reached the folder.
    const std::string& refusal() const noexcept { return refusal_; }
    // The system's error when the walk stopped at a folder that could not be inspected (one that is gone, for
    // example); 0 when it reached the folder or stopped at a link or at something that is not a folder.
    int missingError() const noexcept { return error_; }
    // The folder, opened for lookups relative to it (not for listing).
    int fd() const noexcept { return folder_.get(); }
    // The home folder, when the walk passed through it.
    int homeFd() const noexcept { return home_.get(); }

private:
    bool reachHome(std::string_view home);
    void stopAt(int parentFD, const std::string& name, int openError);

    platform::UniqueFd folder_;
    platform::UniqueFd home_;
    std::string refusal_;
    int error_ = 0;
};

}  // namespace quarrow
