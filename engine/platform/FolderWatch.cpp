/*
 * Turns one folder's inotify notices into a yes or no answer: the constructor puts a single watch
 * on a non-blocking queue, and takeChanges() drains that queue, folding the notices it finds into
 * one flag.
 */
#include "platform/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quarrow::platform {

namespace {

constexpr std::uint32_t kEntryChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderWatch::FolderWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_.valid()) watch_ = ::inotify_add_watch(fd_.get(), path.c_str(), kEntryChanges | IN_ONLYDIR);
}

bool FolderWatch::takeChanges()
{
    if (!valid()) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The non-blocking descriptor makes an empty queue end here with EAGAIN, where a blocking
        // one would wait for the next change.
        if (got <= 0) return changed;
        for (ssize_t pos = 0; pos < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + pos, sizeof event);
            // The name after the header varies in length, and len counts its padding too.
            pos += static_cast<ssize_t>(sizeof event + event.len);
            // An overflowed queue lost notices: read the folder again to be sure.
            if (event.mask & (kEntryChanges | IN_Q_OVERFLOW | IN_IGNORED)) changed = true;
        }
    }
}

} // namespace quarrow::platform
