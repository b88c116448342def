// The walks behind Large Files and Search over a tree of about a million nodes in memory: a two-letter search
// that matches about 1 % of the names, and the large-file collection. Each also counts the heap allocations of
// one walk, to show that a walk copies nothing of the tree.
#include <benchmark/benchmark.h>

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

} // namespace

void* operator new(std::size_t bytes)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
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
