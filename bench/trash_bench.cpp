// Times moving folders to the Trash when they all have one name (node_modules, each name after the first
// needing a free "node_modules N") against folders of as many different names, in fresh temporary home
// folders, alternating which goes first.
//
//   trash_bench [FOLDERS [ROUNDS]]     (defaults: 1000 folders, 7 rounds)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "removal/TrashService.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

// The quotes shield `path` from the shell only while it holds no quote itself; here it is made of
// the fixed /tmp template, the characters from mkdtemp() and a round number.
void removeTree(const std::string& path)
{
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) die("rm " + path);
}

// A home folder holding `folders` projects, each with one folder of one small file: named `name` when it is
// given, else "module-<i>".
std::vector<std::string> makeHome(const std::string& home, int folders, const std::string& name)
{
    if (::mkdir(home.c_str(), 0755) != 0) die("mkdir " + home);
    std::vector<std::string> paths;
    for (int i = 0; i < folders; ++i) {
        const std::string project = home + "/p" + std::to_string(i);
        // Each folder gets a project of its own because one parent cannot hold the same name
        // twice: i = 3 gives p3/node_modules in one home and p3/module-3 in the other.
        const std::string folder = project + "/" + (name.empty() ? "module-" + std::to_string(i) : name);
        if (::mkdir(project.c_str(), 0755) != 0 || ::mkdir(folder.c_str(), 0755) != 0) die("mkdir " + folder);
        const int fd = ::open((folder + "/index.js").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::write(fd, "x", 1) != 1) die("create in " + folder);
        ::close(fd);
        paths.push_back(folder);
    }
    ::sync();
    return paths;
}

// HOME is switched before the clock starts. The moves use up the folders, so each set of paths can
// be timed only once.
double timeMoves(const std::string& home, const std::vector<std::string>& paths)
{
    ::setenv("HOME", home.c_str(), 1);
    const auto start = Clock::now();
    for (const std::string& path : paths)
        if (!quarrow::TrashService::trash(path)) die("trash " + path);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorts its own copy and needs at least one value. An even count gives the mean of the two middle
// ones: {1, 2, 3, 10} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    ::unsetenv("XDG_DATA_HOME");
    // A writable array, not a pointer to a literal, because mkdtemp() writes the chosen characters
    // over the X's.
    char base[] = "/tmp/quarrow-trash-bench-XXXXXX";
    if (!::mkdtemp(base)) die("mkdtemp");

    std::vector<double> sameName, differentNames, ratios;
    for (int round = 0; round < rounds; ++round) {
        const std::string same = std::string(base) + "/same-" + std::to_string(round);
        const std::string different = std::string(base) + "/different-" + std::to_string(round);
        // Both homes are filled before either is timed, so no file creation falls between the two
        // measurements.
        const std::vector<std::string> samePaths = makeHome(same, folders, "node_modules");
        const std::vector<std::string> differentPaths = makeHome(different, folders, "");
        double s = 0, d = 0;
        if (round % 2 == 0) {
            s = timeMoves(same, samePaths);
            d = timeMoves(different, differentPaths);
        } else {
            d = timeMoves(different, differentPaths);
            s = timeMoves(same, samePaths);
        }
        sameName.push_back(s);
        differentNames.push_back(d);
        // Kept per round, so that a slow spell of the machine that hits both halves of a round
        // largely cancels out. The summary prints the median of these ratios, not the ratio of the
        // two medians.
        ratios.push_back(s / d);
        std::printf("round %d: one name %.4f s, different names %.4f s, ratio %.3f\n", round + 1, s, d, s / d);
        removeTree(same);
        removeTree(different);
    }
    // Seconds divided by folders, times 1e6, gives microseconds per move: 0.05 s for 1000 folders
    // is 50 us.
    std::printf("%d folders, %d rounds: median one name %.4f s (%.1f us each), different names %.4f s "
                "(%.1f us each), median ratio %.3f\n",
                folders, rounds, median(sameName), median(sameName) / folders * 1e6, median(differentNames),
                median(differentNames) / folders * 1e6, median(ratios));
    removeTree(base);
    return 0;
}
