// Runs test code in a child process with a mount namespace of its own, so that the mounts it makes
// (a tmpfs, a bind mount of a folder from elsewhere) vanish with it and never reach the machine.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quarrow::testing {

// The exit status of a body that could not get a mount namespace (not root, or not allowed here).
inline constexpr int kNoMountNamespace = 77;

// Returns the body's exit status; the body reports failures through it.
inline int inPrivateMountNamespace(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0) return kNoMountNamespace;
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoMountNamespace);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace quarrow::testing
