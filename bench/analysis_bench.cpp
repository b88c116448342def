// What the application derives from a tree after each scan and each removal, over a home folder of about
// a million nodes; and one treemap layout of the largest size the treemap screen asks for.
#include <benchmark/benchmark.h>

#include "analysis/Categorizer.h"
#include "analysis/DevJunkScan.h"
#include "SyntheticTree.h"
#include "analysis/SystemDataScan.h"
#include "analysis/TreemapLayout.h"

namespace quarrow {
namespace {

using testing::dir;
using testing::file;
using testing::NodeSpec;
using testing::SyntheticTree;

// The entries carry no dot, because fileName adds it. The empty entry gives files with no
// extension at all.
const char* const kExtensions[] = {"swift", "js", "json", "md", "PNG", "ts", "txt", "c", "h", "", "mp3", "pdf"};

std::string fileName(int i)
{
    // The index wraps around the 12 entries, so files 4 and 16 both end in "PNG"; the number in
    // the name keeps them distinct within a folder.
    const char* ext = kExtensions[i % std::size(kExtensions)];
    // The first character of the empty entry is its terminating zero, so no stray dot is left: 4
    // gives "file4.PNG", 9 gives "file9".
    return "file" + std::to_string(i) + (*ext ? "." : "") + ext;
}

// `folders` folders of `files` files each.
NodeSpec folderOfFolders(const std::string& name, int folders, int files, std::int64_t fileBytes)
{
    NodeSpec top = dir(name);
    for (int d = 0; d < folders; ++d) {
        NodeSpec folder = dir("dir" + std::to_string(d));
        for (int f = 0; f < files; ++f) folder.children.push_back(file(fileName(f), fileBytes));
        // Moved because a copy would duplicate the folder's whole list of children.
        top.children.push_back(std::move(folder));
    }
    return top;
}

// A JavaScript project: sources nested three deep, a git folder and a large node_modules folder.
NodeSpec project(int i)
{
    NodeSpec src = dir("src");
    for (int a = 0; a < 6; ++a) {
        NodeSpec level = folderOfFolders("pkg" + std::to_string(a), 8, 25, 8192);
        src.children.push_back(std::move(level));
    }
    return dir("project" + std::to_string(i), {
                                                  folderOfFolders("node_modules", 40, 12, 150'000),
                                                  folderOfFolders(".git", 4, 25, 40'000),
                                                  std::move(src),
                                                  file("README.md", 4096),
                                                  file("package.json", 4096),
                                              });
}

// One project comes to 1,884 nodes: 1,255 in src, 521 in node_modules, 105 in .git, two loose
// files and the project folder. The 470 projects thus make 885,480 of the roughly 1,010,000 nodes,
// so their count is the number to change when the tree should grow or shrink.
NodeSpec homeSpec()
{
    NodeSpec projects = dir("Projects");
    for (int i = 0; i < 470; ++i) projects.children.push_back(project(i));
    NodeSpec caches = folderOfFolders("Caches", 400, 100, 20'000);
    caches.children.push_back(folderOfFolders("Google", 50, 100, 30'000));
    caches.children.push_back(folderOfFolders("com.apple.Safari", 50, 100, 30'000));
    return dir(
        "ann",
        {
            folderOfFolders("Documents", 100, 100, 200'000),
            folderOfFolders("Pictures", 100, 100, 2'000'000),
            std::move(projects),
            dir("Library",
                {
                    std::move(caches),
                    folderOfFolders("Logs", 20, 100, 10'000),
                    dir("Developer", {dir("Xcode", {folderOfFolders("DerivedData", 50, 100, 100'000)})}),
                    dir("Application Support", {dir("MobileSync", {folderOfFolders("Backup", 10, 100, 5'000'000)})}),
                    folderOfFolders("Containers", 100, 100, 50'000),
                    folderOfFolders("Preferences", 1, 500, 4096),
                }),
            folderOfFolders(".npm", 100, 100, 20'000),
            folderOfFolders(".cache", 50, 100, 20'000),
            folderOfFolders("Code", 200, 100, 8192),
        });
}

// Counts the node itself plus everything below it, so a leaf gives 1. The recursion goes only as
// deep as the tree, which homeSpec keeps to a few levels.
std::int64_t countNodes(const FileNode& node)
{
    std::int64_t n = 1;
    for (const FileNode* c : node.children()) n += countNodes(*c);
    return n;
}

const SyntheticTree& home()
{
    // Built on the first call and then shared by every benchmark that asks for it; it is const, so
    // one benchmark cannot change what the next one measures.
    static const SyntheticTree tree = SyntheticTree::build(homeSpec());
    return tree;
}

void BM_HomeAnalysis(benchmark::State& state)
{
    // Fetched ahead of the loop so that building the tree stays out of the measured time.
    const FileNode& root = *home().root;
    for (auto _ : state) {
        auto totals = Categorizer::homeTotals(root);
        // The root of the tree is itself the home folder, hence the same node and path are passed
        // twice.
        auto junk = DevJunkScan::find(root, "/Users/ann", &root, "/Users/ann");
        // The callback returns a constant, so it adds next to no time and gives the same answer in
        // each iteration.
        auto report = SystemDataScan::build(root, "/Users/ann", [] { return std::optional<int>(3); });
        // Without these calls the compiler could drop work whose results are not read. The three
        // results are also destroyed inside the loop, so freeing them is part of the time.
        benchmark::DoNotOptimize(totals);
        benchmark::DoNotOptimize(junk);
        benchmark::DoNotOptimize(report);
    }
    // Counted after the loop, so this extra walk over the tree is not timed.
    state.counters["nodes"] = static_cast<double>(countNodes(root));
}
BENCHMARK(BM_HomeAnalysis)->Unit(benchmark::kMillisecond);

void BM_HomeTotals(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Categorizer::homeTotals(*home().root));
}
BENCHMARK(BM_HomeTotals)->Unit(benchmark::kMillisecond);

void BM_DevJunkFind(benchmark::State& state)
{
    const FileNode& root = *home().root;
    for (auto _ : state) benchmark::DoNotOptimize(DevJunkScan::find(root, "/Users/ann", &root, "/Users/ann"));
}
BENCHMARK(BM_DevJunkFind)->Unit(benchmark::kMillisecond);

void BM_SystemDataBuild(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SystemDataScan::build(*home().root, "/Users/ann", [] { return std::optional<int>(3); }));
}
BENCHMARK(BM_SystemDataBuild)->Unit(benchmark::kMicrosecond);

// The treemap screen's largest request: 60 entries with 24 children each, sizes falling off like a real folder's.
void BM_TreemapLayout(benchmark::State& state)
{
    std::vector<TreemapLayout::Entry> entries;
    for (int i = 0; i < 60; ++i) {
        TreemapLayout::Entry entry{i, 0, {}};
        for (int c = 0; c < 24; ++c) {
            // Sizes fall with both indexes: the first child of the first entry gets 1,000,000,000
            // / 2 = 500,000,000, the last of the last 1,000,000,000 / 1,500 = 666,666. The divisor
            // is at least 2.
            const std::int64_t size = 1'000'000'000 / ((i + 1) * (c + 2));
            // c stays below 100, so children of different entries have different ids: entry 2 has
            // 200 to 223.
            entry.children.push_back({i * 100 + c, size, {}});
            // Keeps the entry's size equal to the sum of its children.
            entry.size += size;
        }
        entries.push_back(std::move(entry));
    }
    // Lives outside the loop because each result is gone when its iteration ends. The input holds
    // 60 + 60 × 24 = 1,500 entries to compare it with.
    std::int64_t tiles = 0;
    for (auto _ : state) {
        auto result = TreemapLayout::layout(entries, Rect{0, 0, 1400, 900});
        tiles = static_cast<std::int64_t>(result.size());
        benchmark::DoNotOptimize(result);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_TreemapLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarrow

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
