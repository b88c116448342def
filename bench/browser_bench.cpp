// The folder browser's rows of one folder of 200,000 children, as the screen recomputes them after every
// step and every change of the tree: sizes in random, rising and falling order (rising is the costliest for a
// list of the biggest kept while the children go by).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "SyntheticTree.h"
#include "state/AppState.h"
#include "storage/BrowserModel.h"

namespace quarrow {
namespace {

using testing::dir;
using testing::file;
using testing::NodeSpec;
using testing::SyntheticTree;

constexpr int kChildren = 200'000;

enum class Order { random, rising, falling };

NodeSpec bigFolder(Order order)
{
    std::vector<std::int64_t> sizes(kChildren);
    std::iota(sizes.begin(), sizes.end(), std::int64_t{4096});
    if (order == Order::random) std::shuffle(sizes.begin(), sizes.end(), std::mt19937(7));
    if (order == Order::falling) std::reverse(sizes.begin(), sizes.end());
    NodeSpec folder = dir("home");
    folder.children.reserve(kChildren);
    for (int i = 0; i < kChildren; ++i)
        folder.children.push_back(file("file" + std::to_string(i) + ".bin", sizes[std::size_t(i)]));
    return folder;
}

// A state that has published the folder as its tree, and the browser shown on it.
struct Browser {
    std::unique_ptr<AppState> state;
    std::unique_ptr<BrowserModel> model;

    explicit Browser(Order order)
    {
        AppState::Environment env = AppState::Environment::system();
        env.diskAccessConfirmed = [] { return true; };
        env.countSnapshots = [] { return std::optional<int>(0); };
        env.scan = [order](const std::string&, const ParallelScan::Progress&, std::stop_token) {
            SyntheticTree built = SyntheticTree::build(bigFolder(order));
            ParallelScan::Result result;
            result.tree = built.tree;
            result.root = built.root;
            return result;
        };
        state = std::make_unique<AppState>(std::move(env));
        state->startScan(std::string("/tmp"));
        while (state->phase() != AppState::Phase::done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        model = std::make_unique<BrowserModel>();
        model->setState(state.get());
    }
};

void BM_RefreshRows(benchmark::State& s)
{
    static Browser browsers[] = {Browser(Order::random), Browser(Order::rising), Browser(Order::falling)};
    Browser& browser = browsers[s.range(0)];
    for (auto _ : s) {
        browser.model->refreshRows();
        benchmark::DoNotOptimize(browser.model->rows().data());
    }
    s.SetLabel(s.range(0) == 0 ? "random" : s.range(0) == 1 ? "rising" : "falling");
    s.counters["rows"] = double(browser.model->rowCount());
}
BENCHMARK(BM_RefreshRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarrow

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
