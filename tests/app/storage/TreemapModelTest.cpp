// The treemap screen's state over a published tree of the test's making: which folder is shown, how layout
// requests are coalesced, dropped and adopted, the pointer, and what the detail bar offers and hands to the
// removal sheet. The layout wait runs on a clock the test moves; the geometry runs on its background thread.
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ManualClock.h"
#include "StateHarness.h"
#include "SyntheticTree.h"
#include "TempHome.h"
#include "state/AppState.h"
#include "state/Reveal.h"
#include "storage/TreemapCanvas.h"
#include "storage/TreemapModel.h"

using namespace quarrow;
using namespace std::chrono_literals;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::ManualClock;
using quarrow::testing::NodeSpec;
using quarrow::testing::SyntheticTree;
using quarrow::testing::TempHome;
using LaidOutNode = TreemapModel::LaidOutNode;

namespace {

// Decimal megabytes, in line with the "1.50 GB" expected for 1'500'000'000 bytes in shares(). The
// 64-bit type matters: 5000 * MB, used in a test below, would overflow a 32-bit int.
constexpr std::int64_t MB = 1'000'000;

NodeSpec homeLayout()
{
    return dir("home",
               {
                   dir("Projects", {dir("alpha", {file("a1.bin", 400 * MB),
                                                  dir("inner", {file("i1.bin", 90 * MB), file("i2.bin", 60 * MB)})}),
                                    dir("beta", {file("b1.bin", 150 * MB)}), file("gamma.bin", 50 * MB)}),
                   dir("Movies", {file("film.mov", 300 * MB)}),
                   dir("Tools.app", {file("tool", 100 * MB)}),
                   dir("Locked"),
                   dir("Library", {dir("Preferences", {file("prefs.plist", 60 * MB)})}),
                   file("notes.txt", 40 * MB),
               });
}

// Lets a test hold geometry runs until it releases them.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    int entered = 0;

    // Counts the caller before it waits, so that waitEntered sees the run as soon as it gets here.
    // One condition variable serves both the count and the release, which is why the waits test
    // their predicate again on every wake.
    void wait()
    {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [this] { return !holding; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }
    // Gives up after five seconds and returns false, so a geometry run that doesn't start fails
    // the test's QVERIFY instead of hanging the suite.
    bool waitEntered(int count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return entered >= count; });
    }
};

// The state with a published scan of a home folder whose tree is `layout`, and the screen's model over it.
struct Harness {
    TempHome home;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Read again by every scan, so a second scan publishes equal content in newly built nodes at
    // other addresses.
    NodeSpec layout;
    // Declared before the model so that it is destroyed after it: the model is given a raw pointer
    // to this state.
    std::unique_ptr<AppState> state;
    std::unique_ptr<TreemapModel> model;

    // Guards the two records below, which the geometry appends to on pool threads while the test
    // thread reads their length.
    std::mutex mutex;
    std::vector<Rect> geometryAreas;
    std::vector<std::thread::id> geometryThreads;
    Gate gate;
    // Set it before the canvas size that starts the run in question, because the worker reads it
    // without the lock. At -1 it matches no run.
    int holdCall = -1; // the geometry run (from 0) that waits for the gate
    std::vector<std::string> revealed;
    // Follows the vector its callback appends to, so the callback is gone before the vector is.
    testing::RevealCapture reveal{[this](const std::string& path) { revealed.push_back(path); }};

    // Publishes a first scan before the model exists, so the model meets a finished tree when it
    // gets the state. No canvas size is set here; that is left to the test, and it is what starts
    // the first layout. The callbacks capture this object's address, so a Harness has to stay
    // where it was built.
    explicit Harness(NodeSpec spec = homeLayout()) : layout(std::move(spec))
    {
        AppState::Environment env = testing::testEnvironment({1'000'000'000'000, 1'000'000'000});
        env.clock = clock;
        env.scan = [this](const std::string&, const ParallelScan::Progress&, std::stop_token) {
            SyntheticTree built = SyntheticTree::build(layout);
            // A folder that holds nothing it could list, yet takes space of its own.
            if (FileNode* locked = testing::nodeAt(built.root, "Locked")) locked->setSize(80 * MB);
            return testing::scanResult(built);
        };
        state = std::make_unique<AppState>(std::move(env));
        scan();
        model = std::make_unique<TreemapModel>();
        model->setState(state.get());
        model->setGeometry([this](std::span<const TreemapLayout::Entry> entries, Rect area, std::stop_token stop) {
            // The run's index is the number of runs recorded before it. Reading the length and
            // appending happen under one lock, so two runs that overlap can't get the same index.
            int call;
            {
                std::lock_guard lock(mutex);
                call = int(geometryAreas.size());
                geometryAreas.push_back(area);
                geometryThreads.push_back(std::this_thread::get_id());
            }
            if (call == holdCall) gate.wait();
            // A held run ignores its stop token and delivers anyway, so that dropping its result is up to the model.
            return TreemapLayout::layout(entries, area, call == holdCall ? std::stop_token() : stop);
        });
    }

    // Resetting the model first means nothing is left that could start another run, so the wait on
    // the pool covers every run that may still use the members below it.
    ~Harness()
    {
        gate.release();
        model.reset();
        // The geometry below runs on the shared pool and reads this harness.
        QThreadPool::globalInstance()->waitForDone();
    }

    // By default a failing QVERIFY returns from this function only. The constructor or test that
    // called it carries on, with the failure recorded.
    void scan() { QVERIFY(testing::scanAndPublish(*state, home.home(), 5000)); }

    int geometryRuns()
    {
        std::lock_guard lock(mutex);
        return int(geometryAreas.size());
    }

    // Lets the wait of the latest request end and waits for its tiles.
    void settle()
    {
        // Only the wait runs on the manual clock. The geometry takes real time on its thread, so
        // the second step spins the event loop until the result has been delivered, for at most
        // five seconds.
        clock->advance(TreemapModel::kLayoutWait);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLayingOut(), 5000);
    }

    // The default size leaves the tiles of homeLayout() large enough to be hit at their centre or
    // on their top band. Tests that compare two sizes pass their own.
    void layOut(QSizeF size = {1000, 700})
    {
        model->setCanvasSize(size);
        settle();
    }

    std::string at(const std::string& relative) const { return home.at(relative); }

    // Finds a tile by its full path, or returns null if the layout has none for it. The pointer
    // leads into the model's own list, so look the tile up again after anything that replaces the
    // layout.
    const LaidOutNode* tile(const std::string& relative) const
    {
        for (const LaidOutNode& t : model->laidOut())
            if (t.path == at(relative)) return &t;
        return nullptr;
    }

    // For a folder tile that shows children, the centre normally lies on one of the children; use
    // strip() to hit the folder itself. A missing tile gives (-1, -1), which is outside the
    // canvas, so the click hits nothing and the check after it fails.
    QPointF centre(const std::string& relative) const
    {
        const LaidOutNode* t = tile(relative);
        if (!t) return {-1, -1};
        return {t->rect.minX + t->rect.width / 2, t->rect.minY + t->rect.height / 2};
    }

    // A point on the band along the top of a tile, above any children it shows.
    QPointF strip(const std::string& relative) const
    {
        const LaidOutNode* t = tile(relative);
        if (!t) return {-1, -1};
        return {t->rect.minX + 20, t->rect.minY + 10};
    }

    // Outermost folder first. The scanned root is not on the stack, so an empty result means the
    // root is shown.
    std::vector<std::string> stackNames() const
    {
        std::vector<std::string> names;
        for (const FileNode* node : model->stack())
            names.emplace_back(node->name());
        return names;
    }
};

// Tells which canvas width a layout was made for: tiles laid out for a canvas 600 wide can't reach
// beyond 600. Without tiles it is 0.
double rightmostEdge(const std::vector<LaidOutNode>& tiles)
{
    double edge = 0;
    for (const LaidOutNode& t : tiles)
        edge = std::max(edge, t.rect.minX + t.rect.width);
    return edge;
}

} // namespace

// The tests of fixed rules call TreemapModel's static functions directly; nearly all others build
// a Harness of their own, so no state passes from one test to the next. Their usual course is to
// change something, check what must hold at once, call settle(), then check the new tiles. A
// function ending in _data supplies the rows for the test of the same name, which runs once per
// row.
class TreemapModelTest : public QObject {
    Q_OBJECT

  private slots:
    // MARK: fixed rules

    void bundles_data()
    {
        // The rows pin down a comparison of the name's ending that respects case and needs nothing
        // in front of the suffix: ".app" alone counts, "my.app.backup" doesn't, because it ends in
        // something else.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bundle");
        QTest::newRow("application") << "Xcode.app" << true;
        QTest::newRow("photo library") << "Photos Library.photoslibrary" << true;
        QTest::newRow("film library") << "Home.imovielibrary" << true;
        QTest::newRow("final cut") << "Cut.fcpbundle" << true;
        QTest::newRow("framework") << "Sparkle.framework" << true;
        QTest::newRow("bundle") << "Plugin.bundle" << true;
        QTest::newRow("project") << "Quarrow.xcodeproj" << true;
        QTest::newRow("suffix alone") << ".app" << true;
        QTest::newRow("other case") << "Photos.PHOTOSLIBRARY" << false;
        QTest::newRow("suffix inside the name") << "my.app.backup" << false;
        QTest::newRow("plain folder") << "Applications" << false;
    }
    void bundles()
    {
        QFETCH(QString, name);
        QFETCH(bool, bundle);
        QCOMPARE(TreemapModel::isBundle(name.toStdString()), bundle);
    }

    // The arguments are row, depth and tint. At depth 1 the tint is taken modulo 3, and each step
    // lowers the saturation factor by 0.05 (0.94, 0.89, 0.84) and raises the brightness factor by
    // 0.03 (0.90, 0.93, 0.96).
    void colours()
    {
        const auto hsb = [](const QColor& c) {
            return std::array<double, 3>{c.hsvHueF(), c.hsvSaturationF(), c.valueF()};
        };
        // The tolerance absorbs the rounding of QColor's stored components, yet still tells tints
        // apart: the smallest step checked below is 0.45 * 0.03 = 0.0135 in brightness, over four
        // times as much.
        const auto near = [](std::array<double, 3> a, std::array<double, 3> b) {
            for (int i = 0; i < 3; ++i)
                if (std::abs(a[i] - b[i]) > 0.003) return false;
            return true;
        };
        QVERIFY(near(hsb(TreemapModel::tileColor(0, 0, 0)), {0.72, 0.55, 0.54}));
        QVERIFY(near(hsb(TreemapModel::tileColor(9, 0, 0)), {0.72, 0.55, 0.54}));  // row 9 wraps to row 0
        QVERIFY(near(hsb(TreemapModel::tileColor(2, 0, 5)), {0.095, 0.77, 0.45})); // depth 0 ignores the tint
        QVERIFY(near(hsb(TreemapModel::tileColor(2, 1, 0)), {0.095, 0.77 * 0.94, 0.45 * 0.90}));
        QVERIFY(near(hsb(TreemapModel::tileColor(2, 1, 4)), {0.095, 0.77 * 0.89, 0.45 * 0.93})); // t = 4 mod 3
        QVERIFY(near(hsb(TreemapModel::tileColor(2, 1, 2)), {0.095, 0.77 * 0.84, 0.45 * 0.96}));
        QCOMPARE(TreemapModel::tileColor(4, 1, 1).alphaF(), 1.0f);
    }

    void labels_data()
    {
        // The limits are exclusive and grow with depth: an item needs more than 64 by 22, a child
        // more than 68 by 26. So 66 by 30 would carry a label at depth 0 but has none at depth 1.
        // Both sides must pass, which is why 60 by 100 fails.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("visible");
        QTest::newRow("item just large enough") << 64.5 << 22.5 << 0 << true;
        QTest::newRow("item exactly 64 wide") << 64.0 << 30.0 << 0 << false;
        QTest::newRow("item exactly 22 tall") << 100.0 << 22.0 << 0 << false;
        QTest::newRow("item 60 by 100") << 60.0 << 100.0 << 0 << false;
        QTest::newRow("child just large enough") << 68.5 << 26.5 << 1 << true;
        QTest::newRow("child of an item's size") << 66.0 << 30.0 << 1 << false;
        QTest::newRow("child exactly 26 tall") << 100.0 << 26.0 << 1 << false;
    }
    void labels()
    {
        // The rectangle starts at (5, 5) rather than the origin, so a mix-up of an edge with a
        // width or height would show in the rows close to a limit.
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, depth);
        QFETCH(bool, visible);
        QCOMPARE(TreemapModel::labelVisible(Rect{5, 5, width, height}, depth), visible);
    }

    // The tooltip sits 14 right of and below the pointer, then is pulled back so that its 180 by
    // 56 box fits: 790 + 14 = 804 becomes 800 - 180 = 620, and 580 + 14 = 594 becomes 600 - 56 =
    // 544. In an area only 40 tall the fit would give 40 - 56 = -16, and the lower bound of 0
    // wins.
    void tooltipStaysInTheArea()
    {
        QCOMPARE(TreemapModel::tooltipOrigin({100, 50}, {800, 600}), QPointF(114, 64));
        QCOMPARE(TreemapModel::tooltipOrigin({790, 50}, {800, 600}).x(), 620.0);
        QCOMPARE(TreemapModel::tooltipOrigin({100, 580}, {800, 600}).y(), 544.0);
        QCOMPARE(TreemapModel::tooltipOrigin({100, 20}, {800, 40}).y(), 0.0);
    }

    // 1.5 of 6 billion bytes is a quarter. A view of size 0 reports 0.0% instead of the result of
    // a division by zero.
    void shares()
    {
        QCOMPARE(TreemapModel::sizeAndShare(1'500'000'000, 6'000'000'000),
                 QString::fromUtf8("1.50 GB · 25.0% of this view"));
        QCOMPARE(TreemapModel::sizeAndShare(1'500'000'000, 0), QString::fromUtf8("1.50 GB · 0.0% of this view"));
    }

    // MARK: entries

    void snapshotNumbersInPreOrder()
    {
        // Ids count up through a folder's children before its next sibling: A is 0, a1 1, a2 2, B
        // 3 and C.app 4. The file inside C.app gets no id, which is why five nodes are expected
        // and not six.
        const SyntheticTree t =
            SyntheticTree::build(dir("top", {dir("A", {file("a1", 30), file("a2", 20)}), file("B", 40),
                                             dir("C.app", {file("c", 10)}), file("zero", 0)}));
        const TreemapModel::Snapshot s = TreemapModel::buildSnapshot(*t.root, "/Users/me");
        // Largest first: A (50), B (40), C.app (10); the file of size 0 gets no entry.
        QCOMPARE(s.entries.size(), 3u);
        QCOMPARE(s.entries[0].id, 0);
        QCOMPARE(s.entries[0].children.size(), 2u);
        QCOMPARE(s.entries[0].children[0].id, 1);
        QCOMPARE(s.entries[0].children[1].id, 2);
        QCOMPARE(s.entries[1].id, 3);
        QCOMPARE(s.entries[2].id, 4);
        QVERIFY(s.entries[2].children.empty()); // a bundle is one item
        QCOMPARE(s.nodes.size(), 5u);
        // The node map leads from an id back to the full path, made by putting the given root path
        // in front of the names.
        QCOMPARE(s.nodes.at(2).second, std::string("/Users/me/A/a2"));
        QCOMPARE(s.nodes.at(4).second, std::string("/Users/me/C.app"));
    }

    // At most 60 entries are kept at the top and 24 inside a folder, and the cut goes by size. The
    // input order is smallest first, so keeping the first ones found would fail here.
    void snapshotKeepsTheLargest()
    {
        NodeSpec top = dir("top");
        NodeSpec wide = dir("wide");
        // Sizes 1000 to 1029, of which the upper 24 are 1006 to 1029. Their sum makes "wide" by
        // far the largest item, so it takes entry 0 and id 0.
        for (int i = 0; i < 30; ++i)
            wide.children.push_back(file("c" + std::to_string(i), 1000 + i));
        top.children.push_back(wide);
        // Sizes 10 to 78. With "wide" holding one of the 60 places, 59 files stay and the ten
        // smallest, 10 to 19, drop out, so the last entry has size 20.
        for (int i = 0; i < 69; ++i)
            top.children.push_back(file("f" + std::to_string(i), 10 + i));
        const SyntheticTree t = SyntheticTree::build(top);
        const TreemapModel::Snapshot s = TreemapModel::buildSnapshot(*t.root, "");
        QCOMPARE(s.entries.size(), 60u);
        QCOMPARE(s.entries[0].children.size(), 24u);
        QCOMPARE(s.entries[0].children.back().size, 1006);    // the 24 largest of 30
        QCOMPARE(s.entries.back().size, 10 + 69 - 59);        // the smallest kept of the 69 files
        QCOMPARE(s.nodes.at(0).second, std::string("/wide")); // from the scan of "/": one leading slash
    }

    void currentPathFollowsTheStack()
    {
        Harness h;
        h.layOut();
        QCOMPARE(h.model->currentPath(), h.at(""));
        h.model->doubleClick(h.centre("Projects/alpha"));
        // Checked before settle(): the folder shown changes with the double click itself, while
        // the snapshot key read further down belongs to the layout that follows.
        QCOMPARE(h.model->currentPath(), h.at("Projects/alpha"));
        h.settle();
        // The key joins the tree version and the folder's path, so a change of either one yields a
        // different key.
        QCOMPARE(h.model->snapshotKey().value_or(""),
                 std::to_string(h.state->treeVersion()) + ":" + h.at("Projects/alpha"));
    }

    // MARK: layout requests

    void beforeAnyScanNothingIsLaidOut()
    {
        // Built by hand because a Harness scans in its constructor, and this test needs a state
        // without any tree.
        AppState::Environment env = AppState::Environment::system();
        auto clock = std::make_shared<ManualClock>();
        env.clock = clock;
        AppState state(std::move(env));
        TreemapModel model;
        model.setState(&state);
        // The model counts as laying out before it knows a size. The first size then settles the
        // matter at once, since there is no tree: no wait is left pending on the clock.
        QVERIFY(model.isLayingOut()); // until the canvas has a size
        model.setCanvasSize({800, 600});
        QVERIFY(!model.isLayingOut());
        QCOMPARE(clock->pending(), 0u);
        QCOMPARE(model.tileCount(), 0);
    }

    void smallCanvasesAreNotLaidOut_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("laysOut");
        // Both sides must be more than 10. Each of the first two rows fails on one side only, and
        // the last one passes by half a point.
        QTest::newRow("10 wide") << QSizeF(10, 500) << false;
        QTest::newRow("10 tall") << QSizeF(500, 10) << false;
        QTest::newRow("10.5 by 10.5") << QSizeF(10.5, 10.5) << true;
    }
    void smallCanvasesAreNotLaidOut()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, laysOut);
        Harness h;
        h.model->setCanvasSize(size);
        QCOMPARE(h.model->isLayingOut(), laysOut);
        // The clock moves even where no layout is expected, so that a request made by mistake
        // would get to run and be counted.
        h.clock->advance(TreemapModel::kLayoutWait);
        QTRY_VERIFY(!h.model->isLayingOut());
        QCOMPARE(h.geometryRuns(), laysOut ? 1 : 0);
    }

    void aBurstOfSizesEndsInOneLayoutOffTheMainThread()
    {
        Harness h;
        // The last of the ten sizes, at i = 9, is 890 by 645, and that is the one area the
        // geometry may be given.
        for (int i = 0; i < 10; ++i) {
            h.model->setCanvasSize({800.0 + 10 * i, 600.0 + 5 * i});
            h.clock->advance(3ms);
        }
        QVERIFY(h.model->isLayingOut());
        QCOMPARE(h.geometryRuns(), 0);
        h.clock->advance(TreemapModel::kLayoutWait);
        QTRY_VERIFY(!h.model->isLayingOut());
        QCOMPARE(h.geometryRuns(), 1);
        // The records are read without the lock here, as the single run has delivered its result
        // by now.
        QCOMPARE(h.geometryAreas[0], (Rect{0, 0, 890, 645}));
        QVERIFY(h.geometryThreads[0] != std::this_thread::get_id());
        QVERIFY(h.model->tileCount() > 0);
    }

    void aNewerRequestDropsTheOlderResult()
    {
        Harness h;
        h.holdCall = 0;
        h.model->setCanvasSize({600, 500});
        h.clock->advance(TreemapModel::kLayoutWait);
        QVERIFY(h.gate.waitEntered(1));
        h.model->setCanvasSize({1000, 700});
        h.settle();
        const double edge = rightmostEdge(h.model->laidOut());
        // Proof that the tiles on show belong to the second request, since the first one's canvas
        // was only 600 wide.
        QVERIFY(edge > 900);

        // Attached after the second layout was adopted, so any signal it counts would come from
        // the older result.
        QSignalSpy adopted(h.model.get(), &TreemapModel::laidOutChanged);
        h.gate.release();
        // Runs the event loop for a while, because a result reaches the model on this thread only
        // when events are processed. Without it the check below would pass for want of a chance to
        // fail.
        QTest::qWait(50);
        QCOMPARE(adopted.count(), 0);
        QCOMPARE(rightmostEdge(h.model->laidOut()), edge);
        QVERIFY(!h.model->isLayingOut());
    }

    void aTreeChangeDuringALayoutDropsIt()
    {
        Harness h;
        h.layOut();
        QVERIFY(h.tile("Movies"));
        // The layout above was run 0, so the resize that follows makes run 1.
        h.holdCall = 1;
        h.model->setCanvasSize({900, 650});
        h.clock->advance(TreemapModel::kLayoutWait);
        QVERIFY(h.gate.waitEntered(1)); // laying out with Movies still in the tree

        // The removal changes the tree, not the canvas, and still leads to a new layout. That is
        // the one settle() waits for.
        h.state->applyRemoval({h.at("Movies")}, false);
        h.settle();
        QVERIFY(!h.tile("Movies"));
        QVERIFY(h.tile("Projects"));
        h.gate.release();
        QTest::qWait(50);
        QVERIFY(!h.tile("Movies"));
        QVERIFY(!h.model->isLayingOut());
    }

    void leavingTheScreenDiscardsTheRunningRequest()
    {
        Harness h;
        h.holdCall = 0;
        h.model->setCanvasSize({800, 600});
        h.clock->advance(TreemapModel::kLayoutWait);
        QVERIFY(h.gate.waitEntered(1));
        // Called before this thread has processed any events since the run began, so no result can
        // have been adopted yet.
        h.model->leave();
        h.gate.release();
        QTest::qWait(50);
        QCOMPARE(h.model->tileCount(), 0);

        // A request still waiting never lays out, and nothing new starts.
        Harness waiting;
        waiting.model->setCanvasSize({800, 600});
        waiting.model->leave();
        // Leaving is final for a model: a size set afterwards asks for no layout, which is why
        // this half needs a second Harness.
        waiting.model->setCanvasSize({900, 600});
        waiting.clock->advance(TreemapModel::kLayoutWait);
        QTest::qWait(20);
        QCOMPARE(waiting.geometryRuns(), 0);
    }

    void aResizeKeepsTheSelectionAndTheEntries()
    {
        Harness h;
        h.layOut({1000, 700});
        h.model->click(h.centre("Projects/beta"));
        QCOMPARE(h.model->selected()->path, h.at("Projects/beta"));
        // A copy, since the selection is carried over by path and gets the rectangle of the new
        // layout.
        const Rect before = h.model->selected()->rect;
        const std::optional<std::string> key = h.model->snapshotKey();

        // Grown behind the state's back, without a new tree version: a resize must not read the tree again.
        testing::nodeAt(h.state->root(), "notes.txt")->setSize(5000 * MB);
        h.layOut({800, 500});
        QCOMPARE(h.model->snapshotKey(), key);
        QVERIFY(h.model->selected());
        QCOMPARE(h.model->selected()->path, h.at("Projects/beta"));
        QVERIFY(!(h.model->selected()->rect == before));
        // Had the resize read the tree again, notes.txt at 5000 MB would lead the tiles ahead of
        // Projects at 750 MB.
        QCOMPARE(h.model->laidOut().front().path, h.at("Projects"));
    }

    void aFolderWithoutMeasurableItemsIsEmpty()
    {
        // Neither item has a size above 0, so neither gets an entry. The layout must still come to
        // an end with no tiles, or the screen would show itself as busy for good.
        Harness h(dir("home", {dir("Empty"), file("zero", 0)}));
        h.layOut();
        QCOMPARE(h.model->tileCount(), 0);
        QVERIFY(!h.model->isLayingOut());
    }

    // MARK: the folder shown

    void drillingAChildTilePushesItsFolderFirst()
    {
        Harness h;
        h.layOut();
        QVERIFY(h.tile("Projects/alpha"));
        // Depth 1 is the point of the test: the tile belongs to a folder that is itself only a
        // tile in the view, so looking inside has to go down two levels.
        QCOMPARE(h.tile("Projects/alpha")->depth, 1);
        h.model->click(h.centre("Projects/alpha"));
        QVERIFY(h.model->hasSelection());
        QSignalSpy current(h.model.get(), &TreemapModel::currentChanged);
        h.model->doubleClick(h.centre("Projects/alpha"));
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects", "alpha"}));
        // Two folders are pushed but one signal is sent, so a listener doesn't see the state with
        // only Projects on the stack.
        QCOMPARE(current.count(), 1);
        QVERIFY(!h.model->hasSelection());
        QVERIFY(h.model->isLayingOut());
        // The old tiles go at once, before the new ones exist, so a click in between can't land on
        // an item of the folder just left.
        QCOMPARE(h.model->tileCount(), 0);
        h.settle();
        QVERIFY(h.tile("Projects/alpha/inner"));

        // Goes up one folder, not back over both levels the double click went down.
        h.model->back();
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects"}));
    }

    // A resize empties the canvas until its new layout comes; Look Inside on a child tile selected before it
    // still takes the tile's folder along, and every path below keeps it.
    void lookingInsideAChildKeepsItsFolder_data()
    {
        QTest::addColumn<bool>("whileLayingOut");
        QTest::newRow("while the resize lays out") << true;
        QTest::newRow("once the resize is laid out") << false;
    }
    void lookingInsideAChildKeepsItsFolder()
    {
        QFETCH(bool, whileLayingOut);
        Harness h;
        h.layOut({1000, 700});
        h.model->click(h.centre("Projects/alpha"));
        QCOMPARE(h.model->selected()->depth, 1);

        h.model->setCanvasSize({900, 560});
        if (!whileLayingOut) h.settle();
        // The tile count is 0 in exactly the row that skips settle(), which confirms that each row
        // tests the moment it is named for.
        QCOMPARE(h.model->tileCount() == 0, whileLayingOut);
        QCOMPARE(h.model->selected()->path, h.at("Projects/alpha"));
        // Works from the selection alone, which has to know the tile's parent by itself while the
        // canvas has no tiles to look it up in.
        h.model->lookInside();
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects", "alpha"}));
        QCOMPARE(h.model->currentPath(), h.at("Projects/alpha"));
        QCOMPARE(h.model->crumbs(), (QStringList{"your home folder", "Projects", "alpha"}));

        h.settle();
        h.model->click(h.centre("Projects/alpha/a1.bin"));
        // The detail bar shortens the home folder to "~", while the removal and the reveal below
        // need the full path. With Projects lost from the stack, all three would name alpha/a1.bin
        // directly under the home folder, where there is no such file.
        QCOMPARE(h.model->detail().value("path").toString(), QStringLiteral("~/Projects/alpha/a1.bin"));
        h.model->requestRemoval();
        QCOMPARE(h.state->removalSheet()->request()->targets,
                 (std::vector<RemovalBatch::Target>{{h.at("Projects/alpha/a1.bin"), false, {}}}));
        h.model->revealSelected();
        QCOMPARE(h.revealed, (std::vector<std::string>{h.at("Projects/alpha/a1.bin")}));

        h.model->back();
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects"}));
    }

    void crumbsAndBack()
    {
        Harness h;
        h.layOut();
        h.model->doubleClick(h.centre("Projects/alpha"));
        h.settle();
        // After the step into alpha, inner shows its two files as children, so its centre would
        // hit one of them.
        h.model->doubleClick(h.strip("Projects/alpha/inner"));
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects", "alpha", "inner"}));
        QCOMPARE(h.model->crumbs(), (QStringList{"your home folder", "Projects", "alpha", "inner"}));

        // The argument is the number of folders to keep, which is also the index of the crumb, as
        // the home folder is crumb 0. So 1 leaves Projects and 0 leaves the root.
        h.model->popTo(1);
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects"}));
        h.model->popTo(0);
        QVERIFY(h.model->stack().empty());
        // Attached once the root is shown, to make sure that going back from there sends no
        // signal.
        QSignalSpy current(h.model.get(), &TreemapModel::currentChanged);
        h.model->back(); // nothing to go back to
        h.model->popTo(0);
        QCOMPARE(current.count(), 0);
    }

    void whatCannotBeLookedIntoIsRevealed_data()
    {
        QTest::addColumn<QString>("relative");
        // Three different reasons not to look inside: no folder at all, a bundle treated as one
        // item, and a folder with nothing in it. Locked still has a tile, because the Harness
        // gives it 80 MB of its own.
        QTest::newRow("file") << "notes.txt";
        QTest::newRow("bundle") << "Tools.app";
        QTest::newRow("folder without items") << "Locked";
    }
    void whatCannotBeLookedIntoIsRevealed()
    {
        QFETCH(QString, relative);
        Harness h;
        h.layOut();
        QVERIFY(h.tile(relative.toStdString()));
        h.model->click(h.centre(relative.toStdString()));
        QCOMPARE(h.model->detail().value("canLookInside").toBool(), false);
        // The same gesture that opens a folder falls back to a reveal, and the view stays where it
        // was.
        h.model->doubleClick(h.centre(relative.toStdString()));
        QCOMPARE(h.revealed, (std::vector<std::string>{h.at(relative.toStdString())}));
        QVERIFY(h.model->stack().empty());
    }

    void theStackIsCutWhenAFolderOnItGoes()
    {
        Harness h;
        h.layOut();
        h.model->doubleClick(h.centre("Projects/alpha"));
        h.settle();
        h.model->click(h.centre("Projects/alpha/a1.bin"));
        QVERIFY(h.model->hasSelection());

        // Takes away the folder being shown together with the selected file in it. The stack is
        // cut back to the nearest folder that remains, Projects, and not to the root.
        h.state->applyRemoval({h.at("Projects/alpha")}, false);
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects"}));
        QVERIFY(!h.model->hasSelection());
        h.settle();
        QVERIFY(h.tile("Projects/beta"));
        QVERIFY(!h.tile("Projects/alpha"));
        QCOMPARE(h.model->snapshotKey().value_or(""), std::to_string(h.state->treeVersion()) + ":" + h.at("Projects"));

        // A removal elsewhere keeps the stack and clears the selection.
        h.model->click(h.centre("Projects/beta"));
        h.state->applyRemoval({h.at("notes.txt")}, false);
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects"}));
        // Cleared although Projects/beta is still there: a removal drops the selection wherever it
        // happens, unlike a resize, which keeps it.
        QVERIFY(!h.model->hasSelection());
    }

    void aNewScanStartsAtTheNewRoot()
    {
        Harness h;
        h.layOut();
        h.model->doubleClick(h.centre("Projects/alpha"));
        h.settle();
        // The new tree has a Projects/alpha too, but the stack holds nodes of the old tree and so
        // starts over instead of being matched by path.
        h.scan();
        QVERIFY(h.model->stack().empty());
        h.settle();
        QVERIFY(h.tile("Projects"));
        // The tiles point into the new tree.
        QCOMPARE(h.model->laidOut().front().node, testing::nodeAt(h.state->root(), "Projects"));
    }

    void aNewScanDropsEveryTileOfTheOldTree()
    {
        // Even for a screen already left: the state frees the old tree once it publishes the new one.
        for (bool left : {false, true}) {
            Harness h;
            h.layOut();
            // Selecting one tile and hovering another fills everything that refers to the tree, so
            // each of the checks after the scan has something to lose. The clock isn't moved after
            // the scan, so no new layout can bring tiles back before them.
            h.model->click(h.centre("Movies"));
            h.model->hover(h.centre("notes.txt"));
            QVERIFY(h.model->tileCount() > 0);
            if (left) h.model->leave();
            h.scan();
            QCOMPARE(h.model->tileCount(), 0);
            QVERIFY(!h.model->hasSelection());
            QVERIFY(!h.model->hasHover());
            QVERIFY(h.model->stack().empty());
        }
    }

    // MARK: the pointer

    void hitTestingFindsTheTilePaintedLast()
    {
        Harness h;
        h.layOut();
        const LaidOutNode* projects = h.tile("Projects");
        QVERIFY(projects);
        // Projects and alpha both contain this point. Children are painted after their folder, so
        // the last match is the one the user sees.
        h.model->hover(h.centre("Projects/alpha"));
        QCOMPARE(h.model->hovered()->path, h.at("Projects/alpha"));
        // The strip along the top of a folder tile, above its children.
        const QPointF strip(projects->rect.minX + 20, projects->rect.minY + 10);
        h.model->hover(strip);
        QCOMPARE(h.model->hovered()->path, h.at("Projects"));
        QCOMPARE(h.model->hoverPoint(), strip);
        // The gap between tiles belongs to none.
        h.model->hover({1, 1});
        QVERIFY(!h.model->hovered());
        h.model->hover(strip);
        h.model->endHover();
        QVERIFY(!h.model->hovered());
    }

    void theCursorFollowsTheHoveredPath()
    {
        Harness h;
        h.layOut();
        // The signal follows the path under the pointer and not its movement: two points in Movies
        // make one change, and moving into the gap, where the path becomes empty, makes the
        // second.
        QSignalSpy path(h.model.get(), &TreemapModel::hoveredPathChanged);
        const QPointF c = h.centre("Movies");
        h.model->hover(c);
        h.model->hover(c + QPointF(1, 1)); // the same tile
        QCOMPARE(path.count(), 1);
        h.model->hover({1, 1});
        QCOMPARE(path.count(), 2);
    }

    void theCanvasPointsAtTiles()
    {
        Harness h;
        h.layOut();
        TreemapCanvas canvas;
        canvas.setModel(h.model.get());
        h.model->hover(h.centre("Movies"));
        QCOMPARE(canvas.cursor().shape(), Qt::PointingHandCursor);
        h.model->hover({1, 1});
        QCOMPARE(canvas.cursor().shape(), Qt::ArrowCursor);
        h.model->hover(h.centre("Movies"));
        // Leaves while a tile is hovered, so the canvas has to go back to the arrow without any
        // further pointer event.
        h.model->leave();
        QCOMPARE(canvas.cursor().shape(), Qt::ArrowCursor);
    }

    void theSelectedTileGetsNoHighlight()
    {
        Harness h;
        h.layOut();
        h.model->click(h.centre("Movies"));
        h.model->hover(h.centre("Movies"));
        QVERIFY(h.model->hasHover());
        // The tile is both hovered and selected. The hover is still reported; only its highlight
        // is held back in favour of the selection's.
        QVERIFY(!h.model->hoverHighlighted());
        h.model->hover(h.centre("notes.txt"));
        QVERIFY(h.model->hoverHighlighted());
        // A click outside every tile clears the selection.
        h.model->click({1, 1});
        QVERIFY(!h.model->hasSelection());
    }

    // MARK: the detail bar

    void detailTexts()
    {
        Harness h;
        h.layOut();
        const std::int64_t total = h.state->root()->size();
        h.model->click(h.centre("Projects/alpha")); // a child tile: its share is of the folder shown
        const QVariantMap d = h.model->detail();
        QCOMPARE(d.value("name").toString(), QStringLiteral("alpha"));
        // Measured against the root shown, not the parent tile: out of the 750 MB of Projects,
        // alpha would come to 73.3%.
        QCOMPARE(d.value("sizeAndShare").toString(), TreemapModel::sizeAndShare(550 * MB, total));
        // Counts direct children, a1.bin and inner, not the three files found at every level
        // below.
        QCOMPARE(d.value("description").toString(), QStringLiteral("A folder holding 2 items."));
        QCOMPARE(d.value("path").toString(), QStringLiteral("~/Projects/alpha"));
        QCOMPARE(d.value("canLookInside").toBool(), true);
        QCOMPARE(d.value("removalAllowed").toBool(), true);
        QCOMPARE(d.value("trashHelp").toString(), QString::fromUtf8("Moves to the Trash — undo available"));
        QCOMPARE(d.value("deleteHelp").toString(), QString::fromUtf8("Skips the Trash — cannot be undone"));

        h.model->lookInside();
        QCOMPARE(h.stackNames(), (std::vector<std::string>{"Projects", "alpha"}));
    }

    void protectedItemsCannotBeRemoved()
    {
        Harness h;
        h.layOut();
        for (const char* relative : {"Library", "Library/Preferences"}) {
            QVERIFY2(h.tile(relative), relative);
            // Library shows Preferences as a child, so only its top band selects the folder
            // itself. For Preferences any point of the tile would do.
            h.model->click(h.strip(relative));
            QCOMPARE(h.model->selected()->path, h.at(relative));
            const QVariantMap d = h.model->detail();
            QCOMPARE(d.value("removalAllowed").toBool(), false);
            QCOMPARE(d.value("trashHelp").toString(),
                     QString::fromUtf8("Protected location — Quarrow won't remove this"));
            QCOMPARE(d.value("deleteHelp").toString(), d.value("trashHelp").toString());
            // Protection covers removal only; looking inside and revealing stay available.
            QCOMPARE(d.value("canLookInside").toBool(), true);
            h.model->requestRemoval();
            // The request is refused by the model itself and not just greyed out in the detail
            // bar: a direct call opens no sheet.
            QVERIFY(!h.state->removalSheet()->presented());
            h.model->revealSelected();
            QCOMPARE(h.revealed.back(), h.at(relative));
        }
    }

    // What lies in the Trash can only be removed for good: "Move to Trash" would only fail, "Delete Forever…" stays.
    void anItemInTheTrashCanOnlyBeDeletedForGood()
    {
        Harness h(
            dir("home",
                {dir(".local", {dir("share", {dir("Trash", {dir("files", {file("old.bin", 300 * MB),
                                                                          dir("proj", {file("a.bin", 150 * MB)})}),
                                                            dir("info", {file("old.bin.trashinfo", 100 * MB)})})})}),
                 file("mine.bin", 200 * MB)}));
        h.layOut();
        // The centre of .local lies on its child share, so the band is used and one level is
        // entered. The next double click is on Trash, a child of share, and pushes both.
        h.model->doubleClick(h.strip(".local"));
        h.settle();
        h.model->doubleClick(h.centre(".local/share/Trash"));
        h.settle();
        QCOMPARE(h.stackNames(), (std::vector<std::string>{".local", "share", "Trash"}));

        // Two separate permissions: whether an item may be removed at all, and whether it may be
        // moved to the Trash. No row has the second without the first.
        const struct {
            const char* relative;
            bool removable;
            bool trashable;
        } cases[] = {
            {".local/share/Trash/files/old.bin", true, false},
            {".local/share/Trash/files/proj", true, false},
            // The Trash's records and its own folders are kept whole.
            {".local/share/Trash/info/old.bin.trashinfo", false, false},
            {".local/share/Trash/files", false, false},
        };
        for (const auto& c : cases) {
            QVERIFY2(h.tile(c.relative), c.relative);
            // A folder at depth 0 is covered by its children and is clicked on its band; items at
            // depth 1 show none and are clicked in the middle.
            h.model->click(h.tile(c.relative)->depth == 0 ? h.strip(c.relative) : h.centre(c.relative));
            QCOMPARE(h.model->selected()->path, h.at(c.relative));
            const QVariantMap d = h.model->detail();
            QCOMPARE(d.value("removalAllowed").toBool(), c.removable);
            QCOMPARE(d.value("trashAllowed").toBool(), c.trashable);
            const QString protectedHelp = QString::fromUtf8("Protected location — Quarrow won't remove this");
            // Protection comes first: Trash/files lies in the Trash as well, but gets the text for
            // protected locations.
            QCOMPARE(d.value("trashHelp").toString(),
                     !c.removable ? protectedHelp
                                  : QString::fromUtf8("Already in the Trash — delete it for good instead"));
            QCOMPARE(d.value("deleteHelp").toString(),
                     c.removable ? QString::fromUtf8("Skips the Trash — cannot be undone") : protectedHelp);
            h.model->requestRemoval();
            QCOMPARE(h.state->removalSheet()->presented(), c.removable);
            // The sheet must be closed before the next case, or presented() would still be true
            // for the protected items that follow.
            if (c.removable) h.state->removalSheet()->cancel();
        }
    }

    void theRemovalRequestNamesTheRawPath()
    {
        // A lone 0xE9 followed by a space is not valid UTF-8, so the name can't survive a trip
        // through QString. The space also ends the hex escape, which would otherwise take in any
        // hex digit after it.
        const std::string name = "caf\xE9 menu.txt"; // a Latin-1 byte, as an old disk may hold it
        Harness h(dir("home", {file(name, 30 * MB), file("other.bin", 20 * MB)}));
        h.layOut();
        QVERIFY(h.tile(name));
        h.model->click(h.centre(name));
        h.model->requestRemoval();

        QVERIFY(h.state->removalSheet()->presented());
        // A copy, because the second press below replaces the request held by the sheet and its id
        // is needed for comparison.
        const RemovalRequest request = *h.state->removalSheet()->request();
        QCOMPARE(request.rows.size(), 1u);
        QCOMPARE(request.rows[0].size, 30 * MB);
        // What the user reads has the replacement character where the byte was, while the target
        // in the next check keeps the byte itself. A target built from the displayed name would
        // point to a file that doesn't exist.
        QCOMPARE(request.rows[0].name, QString::fromUtf8("caf\uFFFD menu.txt"));
        QCOMPARE(request.targets, (std::vector<RemovalBatch::Target>{{h.at(name), false, {}}}));
        QCOMPARE(request.confirmationText, request.rows[0].name);
        QVERIFY(!request.contentsOnly);
        QCOMPARE(h.model->removalRequest()->id, request.id);

        // Each press makes a request of its own.
        h.model->requestRemoval();
        QVERIFY(h.state->removalSheet()->request()->id != request.id);
    }
};

// Supplies main() and the application object whose event loop delivers the layout results. The
// .moc file has to be included after the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same translation unit.
QTEST_MAIN(TreemapModelTest)
#include "TreemapModelTest.moc"
