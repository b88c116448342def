// Telling when the entries of one folder change (created, removed or renamed in or out), so that a listing on
// screen can be read again. Linux inotify; one folder per watch. Not thread-safe: one owner.
#pragma once

#include <string>

#include "platform/UniqueFd.h"

namespace quarrow::platform {

class FolderWatch {
  public:
    // Watches `path` (reached through symbolic links). When the folder cannot be watched the watch stays
    // silent: valid() is false.
    explicit FolderWatch(const std::string& path);

    bool valid() const { return watch_ >= 0; }
    // Becomes readable (poll, select, a socket notifier) when a change is pending.
    int descriptor() const { return fd_.get(); }
    // Takes every pending notice; true when one of them changed the folder's entries or the folder itself.
    bool takeChanges();

  private:
    UniqueFd fd_;
    int watch_ = -1;
};

} // namespace quarrow::platform
