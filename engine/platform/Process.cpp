#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace quarrow::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    void reset() noexcept
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// A pipe whose ends are not inherited by programs that other threads start meanwhile.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.fd = fds[0];
    writeEnd.fd = fds[1];
    return true;
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1'000'000));
}

// Reads both streams until the program has closed them or the deadline passes. True when both were closed.
bool drain(Descriptor& out, Descriptor& err, std::string& collected, Clock::time_point deadline)
{
    char buffer[65536];
    while (out.fd >= 0 || err.fd >= 0) {
        // Checked on every pass, not only when poll times out: a program that never stops writing keeps
        // poll ready and would otherwise hold its caller for as long as it runs.
        if (Clock::now() >= deadline) return false;
        pollfd fds[2] = {{out.fd, POLLIN, 0}, {err.fd, POLLIN, 0}};  // a negative fd is ignored by poll
        const int ready = ::poll(fds, 2, millisecondsUntil(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready == 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) continue;
            Descriptor& stream = i == 0 ? out : err;
            const ssize_t n = ::read(stream.fd, buffer, sizeof buffer);
            if (n > 0) {
                if (i == 0) collected.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                stream.reset();
            }
        }
    }
    return true;
}

// Waits for the program to end, until the deadline. Its streams are closed by now, so the end is near.
bool reap(pid_t pid, int& status, Clock::time_point deadline)
{
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void killAndReap(pid_t pid)
{
    ::kill(-pid, SIGKILL);  // the program leads its own process group, so helpers it started go too
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::optional<ProcessResult> runProcess(const std::string& executable, const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds timeLimit)
{
    const Clock::time_point deadline = Clock::now() + timeLimit;

    Descriptor outRead, outWrite, errRead, errWrite;
    if (!makePipe(outRead, outWrite) || !makePipe(errRead, errWrite)) return std::nullopt;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.fd, STDERR_FILENO);
    // Its own process group, so that a kill at the time limit reaches whatever it started; default signal
    // handling and an empty mask, whatever this process has set for itself.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return std::nullopt;

    // Only the program may hold the write ends now, so the streams end when it closes them.
    outWrite.reset();
    errWrite.reset();

    ProcessResult result;
    int status = 0;
    if (!drain(outRead, errRead, result.standardOutput, deadline) || !reap(pid, status, deadline)) {
        killAndReap(pid);
        return std::nullopt;
    }
    result.terminationStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

}  // namespace quarrow::platform
