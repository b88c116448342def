// The walks behind Large Files and Search over a tree of about a million nodes in memory: a two-letter search
// that matches about 1 % of the names, and the large-file collection. Each also counts the heap allocations of
// one walk, to show that a walk copies nothing of the tree. A search whose needle matches 300,000 files, met
// with rising sizes and in scrambled order, shows the most heap the walk holds at once.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "FileNode.h"
#include "storage/LargeFilesModel.h"
#include "storage/NameMatcher.h"
#include "storage/SearchModel.h"

namespace {

std::atomic<long> allocations{0};
// Bytes held by operator new right now, and the most held since the last reset.
std::atomic<long> liveBytes{0};
std::atomic<long> peakBytes{0};

void release(void* p) noexcept
{
    if (!p) return;
    liveBytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t bytes)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes ? bytes : 1)) {
        const long size = long(malloc_usable_size(p));
        const long live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
        long peak = peakBytes.load(std::memory_order_relaxed);
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

namespace quarrow {
namespace {

const char* const kExtensions[] = {".swift", ".js", ".json", ".md", ".PNG", ".ts",
                                   ".txt",   ".c",  ".h",    "",    ".mp3", ".pdf"};

// 1,000 top folders of 40 folders of 24 files each: 1,001 + 40,000 + 960,000 nodes. One name in a hundred holds
// "qz" (folders and files alike), one in two hundred is not ASCII, and one file in ten thousand is large.
struct Tree {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    FileNode* root = nullptr;
    std::int64_t nodes = 0;

    Tree()
    {
        Arena& arena = tree->mainArena();
        long serial = 0;
        auto name = [&](const char* stem) {
            const long n = serial++;
            std::string s = n % 200 == 7 ? std::string("Résumé ") : std::string();
            s += n % 100 == 3 ? std::string("Report_QZ_") : std::string(stem);
            s += std::to_string(n);
            s += kExtensions[n % std::size(kExtensions)];
            return s;
        };
        std::vector<FileNode*> top;
        for (int t = 0; t < 1000; ++t) {
            std::vector<FileNode*> folders;
            std::int64_t topBytes = 0;
            for (int d = 0; d < 40; ++d) {
                std::vector<FileNode*> files;
                std::int64_t bytes = 0;
                for (int f = 0; f < 24; ++f) {
                    const std::int64_t size = serial % 10'007 == 0 ? 150'000'000 + serial : 4096 + (serial % 97) * 4096;
                    files.push_back(arena.makeNode(name("file"), false, size, 0));
                    bytes += size;
                }
                FileNode* folder = arena.makeNode(name("folder"), true, bytes, 0);
                folder->setChildren(arena.makeChildren(files));
                folders.push_back(folder);
                topBytes += bytes;
            }
            FileNode* folder = arena.makeNode(name("project"), true, topBytes, 0);
            folder->setChildren(arena.makeChildren(folders));
            top.push_back(folder);
        }
        std::int64_t total = 0;
        for (FileNode* n : top)
            total += n->size();
        root = arena.makeNode("u", true, total, 0);
        root->setChildren(arena.makeChildren(top));
        tree->setRoot(root);
        nodes = serial + 1;
    }
};

const Tree& tree()
{
    static const Tree t;
    return t;
}

void BM_PerformSearchTwoLetters(benchmark::State& state)
{
    const Tree& t = tree();
    const QString needle = SearchModel::needle(QStringLiteral("qz"));
    std::size_t matched = 0;
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        auto found = SearchModel::performSearch(*t.root, "/Users/u", needle);
        allocated = allocations.load() - before;
        matched = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["nodes"] = double(t.nodes);
    state.counters["kept"] = double(matched);
    state.counters["allocs_per_walk"] = double(allocated);
}
BENCHMARK(BM_PerformSearchTwoLetters)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the same walk over every folder, listing nothing and reading no name.
void BM_WalkListingNothing(benchmark::State& state)
{
    const Tree& t = tree();
    for (auto _ : state) {
        auto none = collectEntries(
            *t.root, "/Users/u", [](const FileNode&) { return true; }, [](const FileNode&) { return false; });
        benchmark::DoNotOptimize(none);
    }
}
BENCHMARK(BM_WalkListingNothing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// How many names the needle matches before the list is cut to 300: about 1 % of the nodes.
void BM_SearchMatchesBeforeTheCut(benchmark::State& state)
{
    const Tree& t = tree();
    NameMatcher matcher(QStringLiteral("qz"));
    std::size_t matches = 0;
    for (auto _ : state) {
        auto all = collectEntries(
            *t.root, "/Users/u", [](const FileNode&) { return true; },
            [&](const FileNode& n) { return matcher.matches(n.name()); });
        matches = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["matches"] = double(matches);
    state.counters["share_percent"] = 100.0 * double(matches) / double(t.nodes);
}
BENCHMARK(BM_SearchMatchesBeforeTheCut)->Unit(benchmark::kMillisecond)->Iterations(1);

// 300 folders of 1,000 files each, every file named "qz" and a number; the folders do not match. Rising: the
// sizes grow along the walk, so every match beats the ones met before it. Scrambled: the same sizes in an order
// that jumps about.
struct EveryFileMatches {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    FileNode* root = nullptr;

    explicit EveryFileMatches(bool rising)
    {
        constexpr long kFolders = 300, kFiles = 1000, kCount = kFolders * kFiles;
        Arena& arena = tree->mainArena();
        std::vector<FileNode*> folders;
        std::int64_t total = 0;
        for (long d = 0; d < kFolders; ++d) {
            std::vector<FileNode*> files;
            std::int64_t bytes = 0;
            for (long f = 0; f < kFiles; ++f) {
                const long serial = d * kFiles + f;
                // 7,919 is prime and does not divide the count: a permutation of the serials.
                const long rank = rising ? serial : (serial * 7'919) % kCount;
                const std::int64_t size = 4096 * (rank + 1);
                files.push_back(arena.makeNode("qz" + std::to_string(serial) + ".log", false, size, 0));
                bytes += size;
            }
            FileNode* folder = arena.makeNode("folder" + std::to_string(d), true, bytes, 0);
            folder->setChildren(arena.makeChildren(files));
            folders.push_back(folder);
            total += bytes;
        }
        root = arena.makeNode("u", true, total, 0);
        root->setChildren(arena.makeChildren(folders));
        tree->setRoot(root);
    }
};

void BM_PerformSearchEveryFileMatches(benchmark::State& state)
{
    const bool rising = state.range(0) == 1;
    const EveryFileMatches t(rising);
    const QString needle = SearchModel::needle(QStringLiteral("qz"));
    std::size_t kept = 0;
    long peak = 0;
    for (auto _ : state) {
        const long before = liveBytes.load();
        peakBytes.store(before);
        auto found = SearchModel::performSearch(*t.root, "/Users/u", needle);
        peak = peakBytes.load() - before;
        kept = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(rising ? "rising" : "scrambled");
    state.counters["kept"] = double(kept);
    state.counters["peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_PerformSearchEveryFileMatches)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CollectLarge(benchmark::State& state)
{
    const Tree& t = tree();
    std::size_t found = 0;
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        auto large = LargeFilesModel::collectLarge(*t.root, "/Users/u");
        allocated = allocations.load() - before;
        found = large.size();
        benchmark::DoNotOptimize(large);
    }
    state.counters["kept"] = double(found);
    state.counters["allocs_per_walk"] = double(allocated);
}
BENCHMARK(BM_CollectLarge)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace quarrow

BENCHMARK_MAIN();
