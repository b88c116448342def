// Creates a synthetic tree for the scan benchmarks: a given number of small files spread evenly over a
// given number of folders, nested with a fixed fan-out, with names of realistic lengths.
//
//   make_tree ROOT [--files N] [--folders N] [--fanout N] [--size BYTES] [--threads N]
//
// Folder 0 is ROOT itself; folder i > 0 lives in folder (i - 1) / fanout, so the tree is as shallow as
// the fan-out allows. A fan-out of 1 makes one chain of nested folders, as deep as there are folders
// (far deeper than the longest path the system opens), and --fanout equal to the folder count minus one
// puts them all side by side:
//
//   make_tree CHAIN --files 0 --folders 6001 --fanout 1     # a 6,000-level chain
//   make_tree FLAT  --files 0 --folders 6001 --fanout 6000  # 6,000 folders in one
//
// ROOT must not exist yet.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string root;
    long files = 1000000;
    long folders = 50000;
    long fanout = 8;
    long size = 100;
    long threads = 8;
};

constexpr std::array<std::string_view, 24> kWords = {
    "report", "image",  "build",   "cache",    "module", "assets",  "config", "invoice",
    "photo",  "backup", "index",   "library",  "notes",  "release", "thumb",  "session",
    "draft",  "shader", "archive", "resource", "font",   "vendor",  "sample", "document"};
constexpr std::array<std::string_view, 12> kExtensions = {".txt", ".jpg", ".json", ".o",    ".png", ".log",
                                                          ".md",  ".so", ".plist", ".html", ".js",  ".dat"};

// A cheap, fixed mix so that names vary but every run builds the same tree.
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

// Unique within its folder because the index is part of it; 8 to 30 bytes long.
std::string fileName(long index)
{
    const std::uint64_t h = mix(static_cast<std::uint64_t>(index));
    std::string name(kWords[h % kWords.size()]);
    if ((h >> 8) % 3 == 0) {
        name += '_';
        name += kWords[(h >> 16) % kWords.size()];
    }
    name += '_';
    name += std::to_string(index);
    name += kExtensions[(h >> 24) % kExtensions.size()];
    return name;
}

std::string folderName(long index)
{
    const std::uint64_t h = mix(static_cast<std::uint64_t>(index) + 0x9e3779b97f4a7c15ULL);
    std::string name(kWords[h % kWords.size()]);
    name += '-';
    name += std::to_string(index);
    return name;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "make_tree: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long* target = arg == "--files"     ? &o.files
                       : arg == "--folders" ? &o.folders
                       : arg == "--fanout"  ? &o.fanout
                       : arg == "--size"    ? &o.size
                       : arg == "--threads" ? &o.threads
                                            : nullptr;
        if (target) {
            if (++i == argc) return false;
            *target = std::strtol(argv[i], nullptr, 10);
        } else if (o.root.empty() && !arg.starts_with("--")) {
            o.root = arg;
        } else {
            return false;
        }
    }
    return !o.root.empty() && o.files >= 0 && o.folders >= 1 && o.fanout >= 1 && o.size >= 0 && o.threads >= 1;
}

// Writes the files that belong to folder `f` into the open folder `dirFD`; `where` names it in errors.
void writeFiles(const Options& o, const std::string& content, long f, int dirFD, const std::string& where)
{
    // File j goes to folder j % folders, so every folder gets its share.
    for (long j = f; j < o.files; j += o.folders) {
        const std::string name = fileName(j);
        const int fd = ::openat(dirFD, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) fail(where + '/' + name);
        if (!content.empty() && ::write(fd, content.data(), content.size()) != o.size) fail(where + '/' + name);
        ::close(fd);
    }
}

// The chain is built through descriptors, one level at a time: its paths are too long to be opened.
void makeChain(const Options& o, const std::string& content)
{
    int dirFD = ::open(o.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFD < 0) fail(o.root);
    for (long f = 0;; ++f) {
        const std::string where = o.root + "/… level " + std::to_string(f);
        writeFiles(o, content, f, dirFD, where);
        if (f + 1 == o.folders) break;
        const std::string name = folderName(f + 1);
        if (::mkdirat(dirFD, name.c_str(), 0755) != 0) fail(where + '/' + name);
        const int next = ::openat(dirFD, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) fail(where + '/' + name);
        ::close(dirFD);
        dirFD = next;
    }
    ::close(dirFD);
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s ROOT [--files N] [--folders N] [--fanout N] [--size BYTES] [--threads N]\n",
                     argv[0]);
        return 2;
    }

    if (::mkdir(o.root.c_str(), 0755) != 0) fail(o.root);
    const std::string content(static_cast<std::size_t>(o.size), 'x');
    if (o.fanout == 1) {
        makeChain(o, content);
        std::printf("files=%ld folders=%ld\n", o.files, o.folders);
        return 0;
    }

    std::vector<std::string> paths(static_cast<std::size_t>(o.folders));
    paths[0] = o.root;
    for (long i = 1; i < o.folders; ++i) {
        paths[i] = paths[(i - 1) / o.fanout] + '/' + folderName(i);
        if (::mkdir(paths[i].c_str(), 0755) != 0) fail(paths[i]);
    }

    std::atomic<long> nextFolder{0};
    auto work = [&] {
        for (long f; (f = nextFolder.fetch_add(1)) < o.folders;) {
            const int dirFD = ::open(paths[f].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFD < 0) fail(paths[f]);
            writeFiles(o, content, f, dirFD, paths[f]);
            ::close(dirFD);
        }
    };
    std::vector<std::thread> threads;
    for (long t = 0; t < o.threads; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();

    std::printf("files=%ld folders=%ld\n", o.files, o.folders);
    return 0;
}
