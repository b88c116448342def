// The treemap screen at its largest: a folder of 60 items with 24 children each. Painting every tile into a
// 1400 × 800 image, and what one pointer move over the map costs the screen's state (hit test and hover).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

#include "SyntheticTree.h"
#include "state/AppState.h"
#include "storage/TreemapCanvas.h"
#include "storage/TreemapModel.h"

namespace quarrow {
namespace {

using testing::dir;
using testing::file;
using testing::NodeSpec;
using testing::SyntheticTree;

constexpr double kWidth = 1400;
constexpr double kHeight = 800;

// 60 folders of 24 files each, of sizes close enough that every folder tile shows all its children: the most
// tiles the screen ever paints.
NodeSpec fullFolder()
{
    NodeSpec top = dir("Projects");
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> bytes(8'000'000, 12'000'000);
    for (int d = 0; d < 60; ++d) {
        NodeSpec folder = dir("project-" + std::to_string(d) + "-sources");
        for (int f = 0; f < 24; ++f)
            folder.children.push_back(file("component-" + std::to_string(f) + ".bundle.js", bytes(random)));
        top.children.push_back(std::move(folder));
    }
    return top;
}

// The screen's tiles for the folder, converted as the screen converts them.
std::vector<TreemapModel::LaidOutNode> fullLayout(const SyntheticTree& tree)
{
    const TreemapModel::Snapshot snapshot = TreemapModel::buildSnapshot(*tree.root, "/Users/me/Projects");
    std::vector<TreemapModel::LaidOutNode> tiles;
    for (const TreemapLayout::Tile& tile : TreemapLayout::layout(snapshot.entries, Rect{0, 0, kWidth, kHeight})) {
        const auto& [node, path] = snapshot.nodes.at(tile.id);
        tiles.push_back({node, path, tile.rect, TreemapModel::tileColor(tile.paletteIndex, tile.depth, tile.tintIndex),
                         tile.depth, TreemapModel::labelVisible(tile.rect, tile.depth)});
    }
    return tiles;
}

void BM_PaintFullLayout(benchmark::State& state)
{
    const SyntheticTree tree = SyntheticTree::build(fullFolder());
    const std::vector<TreemapModel::LaidOutNode> tiles = fullLayout(tree);
    QImage image(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        TreemapCanvas::paintTiles(painter, tiles);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["tiles"] = double(tiles.size());
    state.counters["labels"] =
        double(std::count_if(tiles.begin(), tiles.end(), [](const auto& t) { return t.labelVisible; }));
}
BENCHMARK(BM_PaintFullLayout)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor under the figure above on the same machine at the same moment: the same tiles as plain
// antialiased rectangles, with no corners and no labels. The ratio of the two holds on a busy machine.
void BM_PaintPlainRectangles(benchmark::State& state)
{
    const SyntheticTree tree = SyntheticTree::build(fullFolder());
    const std::vector<TreemapModel::LaidOutNode> tiles = fullLayout(tree);
    QImage image(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const TreemapModel::LaidOutNode& tile : tiles)
            painter.fillRect(QRectF(tile.rect.minX, tile.rect.minY, tile.rect.width, tile.rect.height), tile.color);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintPlainRectangles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One pointer move as the canvas hands it over: the hover point, the hit test from the last tile, and the
// hovered tile kept when it changed.
void BM_PointerMove(benchmark::State& state)
{
    AppState::Environment env = AppState::Environment::system();
    env.diskAccessConfirmed = [] { return true; };
    env.volumeCapacity = [] { return std::optional<platform::VolumeCapacity>(); };
    env.countSnapshots = [] { return std::optional<int>(0); };
    env.scan = [](const std::string&, const ParallelScan::Progress&, std::stop_token) {
        const SyntheticTree built = SyntheticTree::build(dir("top", {fullFolder()}));
        ParallelScan::Result result;
        result.tree = built.tree;
        result.root = built.root->children()[0];
        result.stats.totalBytes = result.root->size();
        return result;
    };
    AppState app(std::move(env));
    app.startScan(std::string("/tmp"));
    while (app.phase() != AppState::Phase::done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    TreemapModel model;
    model.setState(&app);
    model.setCanvasSize({kWidth, kHeight});
    while (model.isLayingOut())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    // A pointer wandering over the map in small steps, as a real one does.
    std::vector<QPointF> path;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(-6, 6);
    QPointF at(kWidth / 2, kHeight / 2);
    for (int i = 0; i < 4096; ++i) {
        at = QPointF(std::clamp(at.x() + step(random), 0.0, kWidth - 1),
                     std::clamp(at.y() + step(random), 0.0, kHeight - 1));
        path.push_back(at);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        model.hover(path[i++ % path.size()]);
        benchmark::DoNotOptimize(model.hovered());
    }
    state.counters["tiles"] = double(model.tileCount());
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

// The hit test alone, at the worst point: in no tile, so every tile is looked at.
void BM_HitTestMiss(benchmark::State& state)
{
    const SyntheticTree tree = SyntheticTree::build(fullFolder());
    const std::vector<TreemapModel::LaidOutNode> tiles = fullLayout(tree);
    for (auto _ : state)
        benchmark::DoNotOptimize(TreemapModel::hitTest(tiles, QPointF(-5, -5)));
    state.counters["tiles"] = double(tiles.size());
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quarrow

int main(int argc, char** argv)
{
    // Fonts and images need the application object; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
