// Times the permanent removal of a large tree by a removal batch against `rm -rf` of an identical tree,
// in a temporary home folder, alternating which goes first.
//
//   removal_bench [FILES [ROUNDS]]     (defaults: 100000 files, 5 rounds)
//
// Two shapes are timed: every file in one folder, and the files spread over folders of 100.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "removal/RemovalBatch.h"

// Builds two equal trees per round in a scratch folder that also serves as HOME, removes one
// through RemovalBatch and the other through a spawned `rm`, and prints median times for each
// shape. Both trees exist before either clock starts. A removal that fails ends the process, so
// the medians rest on complete removals. `environ` is the environment timeRm() hands to its child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

// With `perFolder` 0 the files go straight into `path`; otherwise 250 files at 100 per folder give
// d0 and d1 with 100 each and d2 with 50. The files stay empty, so a removal frees names and
// inodes, not file data.
void makeTree(const std::string& path, int files, int perFolder)
{
    if (::mkdir(path.c_str(), 0755) != 0) die("mkdir " + path);
    const int root = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int folder = root;
    for (int i = 0; i < files; ++i) {
        // The test for 0 comes first because it guards the modulo. `folder` equals `root` until
        // the first folder opens, and `root` must stay open for later folders.
        if (perFolder > 0 && i % perFolder == 0) {
            if (folder != root) ::close(folder);
            const std::string name = "d" + std::to_string(i / perFolder);
            if (::mkdirat(root, name.c_str(), 0755) != 0) die("mkdir " + name);
            folder = ::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY);
        }
        const std::string name = "file-" + std::to_string(i) + ".dat";
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) die("create " + name);
        ::close(fd);
    }
    if (folder != root) ::close(folder);
    ::close(root);
    ::sync();
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double timeBatch(const std::string& path)
{
    const auto start = Clock::now();
    const quarrow::RemovalBatch::Result result = quarrow::RemovalBatch::perform(
        {quarrow::RemovalBatch::Target(path, false, {})}, quarrow::RemovalBatch::Method::permanently);
    // Taken before the result is checked, so the checks cost no measured time. A partial removal
    // would look fast, so it ends the run.
    const double seconds = secondsSince(start);
    if (result.removedPaths.size() != 1 || !result.failures.empty()) {
        std::fprintf(stderr, "batch failed: %s\n", result.failures.empty() ? "" : result.failures[0].c_str());
        std::exit(1);
    }
    return seconds;
}

// The time covers starting the process and waiting for its exit as well as the removal. No shell
// is involved, so the path needs no quoting.
double timeRm(const std::string& path)
{
    const auto start = Clock::now();
    const char* argv[] = {"rm", "-rf", path.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) die("rm");
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = secondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("rm -rf");
    return seconds;
}

// Sorts its own copy and needs at least one value. An even count gives the upper middle one: {1,
// 2, 3, 10} gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/quarrow-removal-bench-XXXXXX";
    if (!::mkdtemp(scratch.data())) die("mkdtemp");
    char* real = ::realpath(scratch.c_str(), nullptr);
    const std::string home = real;
    std::free(real);
    ::setenv("HOME", home.c_str(), 1);

    std::printf("%d files, %d rounds, in %s\n", files, rounds, home.c_str());
    for (const int perFolder : {0, 100}) {
        std::vector<double> ours, rm;
        for (int round = 0; round < rounds; ++round) {
            // The same two paths serve every round. makeTree() fails on an existing folder, so
            // both trees must be gone before the next round.
            const std::string a = home + "/tree-a", b = home + "/tree-b";
            makeTree(a, files, perFolder);
            makeTree(b, files, perFolder);
            if (round % 2 == 0) {
                ours.push_back(timeBatch(a));
                rm.push_back(timeRm(b));
            } else {
                rm.push_back(timeRm(b));
                ours.push_back(timeBatch(a));
            }
        }
        const double o = median(ours), r = median(rm);
        std::printf("%-28s batch %.3f s   rm -rf %.3f s   ratio %.2f\n",
                    perFolder ? "folders of 100 files:" : "one folder:", o, r, o / r);
    }
    ::rmdir(home.c_str());
    return 0;
}
