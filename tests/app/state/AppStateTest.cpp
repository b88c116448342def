// The application state over real temporary trees and a temporary home folder: the scan road, superseded
// scans, failures, the whole-disk privilege, the notices, toasts and their timer, and change notification.
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "state/AppState.h"
#include "ManualClock.h"
#include "SyntheticTree.h"
#include "TempTree.h"

using namespace quarrow;
using namespace std::chrono_literals;
using quarrow::testing::ManualClock;
using quarrow::testing::TempTree;

namespace {

// Records a property's values as they change, to check sequences.
template <typename Read>
void record(AppState& state, void (AppState::*signal)(), Read read, QList<QVariant>& into)
{
    // The value is read when the signal fires, so the list holds the value as of each change. The
    // list is captured by reference and must stay alive while the state can still signal.
    QObject::connect(&state, signal, &state, [&state, read, &into] { into.append(read(state)); });
}

// A scan that blocks until the test lets it go, then reports and returns a tree of its own making.
struct Gate {
    // Guards open; returned is atomic instead, so the test can poll it without the lock.
    std::mutex mutex;
    std::condition_variable cond;
    bool open = false;
    std::atomic<bool> returned{false};

    // Opening is permanent: there is no way to close the gate again, so a wait that begins after
    // the release passes straight through.
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        cond.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a release that came before the wait, as well as spurious wake-ups.
        cond.wait(lock, [this] { return open; });
    }
};

// The tree always holds two files of 1000 and 500 bytes. The figures in stats are passed through,
// not derived from the tree, so a test can report 40 files or 51 skipped items without building
// them.
ParallelScan::Result syntheticResult(const std::string& rootName, ScanStats stats = {})
{
    using namespace quarrow::testing;
    auto built = SyntheticTree::build(dir(rootName, {file("a.bin", 1000), dir("sub", {file("b.bin", 500)})}));
    return {built.tree, built.root, stats};
}

}  // namespace

// Each test builds its own AppState through environment(), while the tree on disk is made once and
// shared. Qt Test runs the private slots as tests, takes rows from the matching "_data" slots, and
// calls initTestCase() first and cleanupTestCase() last.
class AppStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempTree> fixture_;
    std::string home_;
    QByteArray savedHome_;
    QByteArray savedDataHome_;
    std::shared_ptr<ManualClock> clock_;
    std::atomic<int> probeCalls_{0};
    // environment() resets the clock and the call count but not this answer, so a test that
    // changes it sets it back to true at its end.
    bool probeAnswer_ = true;

    // Starts from the system environment and replaces what a test must control: time, the access
    // probe, the volume figures and the snapshot count. Each call makes a new clock_, so
    // clock_->advance() moves time only for the environment built last.
    AppState::Environment environment(AppState::Scanner scanner = {})
    {
        AppState::Environment env = AppState::Environment::system();
        clock_ = std::make_shared<ManualClock>();
        env.clock = clock_;
        probeCalls_ = 0;
        env.diskAccessConfirmed = [this] {
            ++probeCalls_;
            return probeAnswer_;
        };
        env.volumeCapacity = [] { return platform::VolumeCapacity{1'000'000, 400'000}; };
        env.countSnapshots = [] { return std::optional<int>(2); };
        // An empty std::function converts to false, so a test that passes no scanner runs the
        // system's own scan over the temporary tree.
        if (scanner) env.scan = std::move(scanner);
        return env;
    }

    // The QTRY macro runs the event loop while it waits, which lets calls queued by the scan
    // thread reach the main thread. A plain sleep here would never see the phase change.
    static void waitForPhase(AppState& state, AppState::Phase phase)
    {
        QTRY_VERIFY_WITH_TIMEOUT(state.phase() == phase, 10000);
    }

private slots:
    // HOME is redirected here, before a test builds a state, because the state takes its initial
    // scan path from the home folder.
    void initTestCase()
    {
        fixture_ = std::make_unique<TempTree>();
        // Six files lie under home, which is the file count the full scan expects;
        // "elsewhere/x.bin" lies outside it. A file added under home changes that count, and
        // perhaps the category totals.
        fixture_->file("home/Documents/report.pdf", 200'000);
        fixture_->file("home/Documents/notes.txt", 8192);
        // Moved to the desktop's Trash before the scan.
        fixture_->file("home/.local/share/Trash/files/old.zip", 120'000);
        fixture_->file("home/.local/share/Trash/info/old.zip.trashinfo", 70);
        fixture_->file("home/Library/Caches/c.bin", 64'000);
        // One byte over the minimum, so the folder is large enough to be listed as dev junk.
        fixture_->file("home/proj/node_modules/big.bin", DevJunkScan::kNodeModulesMinimum + 1);
        fixture_->file("elsewhere/x.bin", 4096);
        home_ = fixture_->at("home");
        savedHome_ = qgetenv("HOME");
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QByteArray::fromStdString(home_));
        // Without this variable the data folder falls back to ".local/share" under HOME, which is
        // where the Trash of this tree lies. A value inherited from the desktop would point to
        // another place.
        qunsetenv("XDG_DATA_HOME");
    }

    void cleanupTestCase()
    {
        qputenv("HOME", savedHome_);
        // qgetenv() gives a null array for a variable that was not set, so one that was absent
        // stays absent and does not become an empty one.
        if (!savedDataHome_.isNull()) qputenv("XDG_DATA_HOME", savedDataHome_);
        fixture_.reset();
    }

    void initialValues()
    {
        AppState state(environment());
        QCOMPARE(state.phase(), AppState::Phase::welcome);
        QCOMPARE(state.section(), AppState::Section::systemData);
        QCOMPARE(state.scanPath(), home_);
        QCOMPARE(state.root(), nullptr);
        QCOMPARE(state.homeNode(), nullptr);
        QVERIFY(!state.stats());
        QCOMPARE(state.scanStage(), QStringLiteral("Reading files"));
        QCOMPARE(state.progressFiles(), 0);
        QCOMPARE(state.progressBytes(), 0);
        QVERIFY(!state.scanDate().isValid());
        QCOMPARE(state.treeVersion(), 0);
        QVERIFY(!state.toast());
        QVERIFY(!state.diskAccessConfirmed());
        // The initial browse path is null, which is why assigning a null QString later counts as
        // no change.
        QVERIFY(state.browsePath().isNull());
        QCOMPARE(state.trashBytes(), 0);
        QVERIFY(!state.showFDAHint());
        // The initialiser reads the volume figures.
        QCOMPARE(state.volumeTotal(), 1'000'000);
        QCOMPARE(state.volumeFree(), 400'000);
        // Read as properties, the phase gives its enumerator's name but the section gives its
        // title, with the capitals and the space.
        QCOMPARE(state.property("phase").toString(), QStringLiteral("welcome"));
        QCOMPARE(state.property("section").toString(), QStringLiteral("System Data"));
    }

    void sectionsByTitle()
    {
        const QStringList titles = {"System Data", "Dev Junk", "Categories", "Browse",
                                    "Treemap",     "Large Files", "Search"};
        // The sizes are compared first, so the index in the loop is valid for both lists.
        QCOMPARE(qsizetype(AppState::allSections.size()), titles.size());
        for (std::size_t i = 0; i < AppState::allSections.size(); ++i) {
            QCOMPARE(AppState::rawValue(AppState::allSections[i]), titles[qsizetype(i)]);
            QCOMPARE(AppState::sectionFromRawValue(titles[qsizetype(i)]), AppState::allSections[i]);
        }
        // The lookup is case-sensitive, and an unknown title gives an empty result, not a default
        // section.
        QVERIFY(!AppState::sectionFromRawValue(QStringLiteral("system data")));
    }

    // Runs the system's scanner over the temporary home and checks the order of the notifications
    // first, then the published tree and the reports made from it.
    void scanRoadEndToEnd()
    {
        AppState state(environment());
        QList<QVariant> phases, stages, files;
        record(state, &AppState::phaseChanged, [](AppState& s) { return s.property("phase"); }, phases);
        record(state, &AppState::scanStageChanged, [](AppState& s) { return QVariant(s.scanStage()); }, stages);
        record(state, &AppState::progressFilesChanged, [](AppState& s) { return QVariant(s.progressFiles()); },
               files);
        QSignalSpy roots(&state, &AppState::rootChanged);

        state.startScan(QString::fromStdString(home_ + "/"));
        // The phase and the path change inside startScan() itself: the event loop has not run
        // since the call.
        QCOMPARE(state.phase(), AppState::Phase::scanning);
        QCOMPARE(state.scanPath(), home_);  // standardised
        waitForPhase(state, AppState::Phase::done);

        QCOMPARE(phases, (QList<QVariant>{"scanning", "done"}));
        // It starts at "Reading files", so the only change is to the second stage.
        QCOMPARE(stages, (QList<QVariant>{"Organizing your storage"}));
        // How many progress reports arrive depends on the scan's timing, so only their order is
        // checked: the count may never go down.
        for (qsizetype i = 1; i < files.size(); ++i) QVERIFY(files[i].toLongLong() >= files[i - 1].toLongLong());
        QCOMPARE(roots.count(), 1);

        QVERIFY(state.root());
        QCOMPARE(state.treePath(), home_);
        // The scanned folder is the home folder, so both pointers name the same node.
        QCOMPARE(state.homeNode(), state.root());
        QCOMPARE(state.section(), AppState::Section::systemData);
        QCOMPARE(state.stats()->fileCount, 6);
        QCOMPARE(state.progressFiles(), 6);
        QCOMPARE(state.progressBytes(), state.stats()->totalBytes);
        // The expected sizes are the space allocated on disk, measured on the same files, so the
        // checks do not depend on the file system's block size.
        const std::int64_t trashed = TempTree::allocated(fixture_->at("home/.local/share/Trash/files/old.zip"));
        // From here on this local hides the helper function of the same name, so further calls to
        // record() in this test must come earlier.
        const std::int64_t record = TempTree::allocated(fixture_->at("home/.local/share/Trash/info/old.zip.trashinfo"));
        // Only the contents of "Trash/files" count as trash; the small ".trashinfo" record beside
        // them does not.
        QCOMPARE(state.trashBytes(), trashed);
        QCOMPARE(state.treeVersion(), 1);
        QVERIFY(state.scanDate().isValid());

        // The reports come with the tree.
        QVERIFY(state.report());
        QCOMPARE(state.report()->rows.size(), std::size_t(9));
        QVERIFY(!state.categoryTotals().empty());
        QCOMPARE(state.devJunkItems().size(), std::size_t(1));
        QCOMPARE(state.devJunkItems()[0].path, home_ + "/proj/node_modules");
        // The Trash counts once, as the Trash: not in ".local", a hidden tool folder, as well.
        const auto bytesOf = [&](Category category) {
            for (const CategoryTotal& total : state.categoryTotals())
                if (total.category == category) return total.bytes;
            return std::int64_t(0);
        };
        QCOMPARE(bytesOf(Category::trash), trashed);
        // The record file stays in ".local" once the trashed file is taken out, so it is added to
        // the node_modules file here and is all that the hidden-tools row below holds.
        QCOMPARE(bytesOf(Category::devJunk),
                 TempTree::allocated(fixture_->at("home/proj/node_modules/big.bin")) + record);
        QCOMPARE(state.report()->rows[5].id, std::string("hidden-tools"));
        QCOMPARE(state.report()->rows[5].bytes, std::optional<std::int64_t>(record));
    }

    void sectionFollowsTheHomeNode_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("homeBelowRoot");  // null: no home node
        QTest::addColumn<int>("section");
        QTest::newRow("the home folder itself") << "home" << "" << int(AppState::Section::systemData);
        QTest::newRow("a folder holding home") << "" << "home" << int(AppState::Section::systemData);
        QTest::newRow("a folder inside home") << "home/Documents" << QString() << int(AppState::Section::treemap);
        QTest::newRow("a folder beside home") << "elsewhere" << QString() << int(AppState::Section::treemap);
    }
    // The section chosen after a scan depends on whether the tree contains the home folder: System
    // Data if it does, Treemap if not.
    void sectionFollowsTheHomeNode()
    {
        QFETCH(QString, relative);
        QFETCH(QString, homeBelowRoot);
        QFETCH(int, section);
        AppState state(environment());
        // Starts from a section that no row expects, so the check proves that the finished scan
        // set it.
        state.setSection(AppState::Section::search);
        state.startScan(fixture_->path() + "/" + relative.toStdString());
        waitForPhase(state, AppState::Phase::done);

        QCOMPARE(int(state.section()), section);
        // The junk list is built for every tree; the home folder's reports only when the tree holds it.
        QCOMPARE(state.devJunkItems().size(), std::size_t(relative == "home/Documents" || relative == "elsewhere" ? 0 : 1));
        if (homeBelowRoot.isNull()) {
            QCOMPARE(state.homeNode(), nullptr);
            QCOMPARE(state.trashBytes(), 0);
            QVERIFY(!state.report());
            QVERIFY(state.categoryTotals().empty());
        } else {
            QVERIFY(state.homeNode());
            // The home node must be the node inside the published tree, found by its path below
            // the root, not a separate copy.
            QCOMPARE(state.homeNode(), testing::nodeAt(state.root(), homeBelowRoot.toStdString()));
            QVERIFY(state.report());
            QVERIFY(!state.categoryTotals().empty());
        }
    }

    // The displayed count goes 10, 30, then 40. The report of 20 is below the 30 already shown and
    // is dropped without a signal; the 40 comes from the scan's final figures, not from a report.
    void progressKeepsTheLargestFigures()
    {
        AppState state(environment([](const std::string&, const ParallelScan::Progress& onProgress, std::stop_token) {
            onProgress(10, 100);
            onProgress(30, 300);
            onProgress(20, 200);  // a worker that reports late
            return syntheticResult("x", ScanStats{40, 2, 0, 400});
        }));
        QList<QVariant> files, bytes;
        record(state, &AppState::progressFilesChanged, [](AppState& s) { return QVariant(s.progressFiles()); },
               files);
        record(state, &AppState::progressBytesChanged, [](AppState& s) { return QVariant(s.progressBytes()); },
               bytes);
        state.startScan(fixture_->at("elsewhere"));
        waitForPhase(state, AppState::Phase::done);
        QCOMPARE(files, (QList<QVariant>{10, 30, 40}));
        QCOMPARE(bytes, (QList<QVariant>{100, 300, 400}));
    }

    // A worker's report can reach the main thread after the scan has returned; once the stage has moved on, the
    // final counts stand, and a report of a scan that a newer one replaced never shows.
    void lateProgressChangesNothing()
    {
        std::mutex mutex;
        // Keeping a copy of each callback lets the test report on behalf of a scan that has
        // already returned. The index is the order in which the scans started reading: 0 for the
        // first, 1 for the second.
        std::vector<ParallelScan::Progress> receivers;
        // Declared before the state, so they are destroyed after it. The scanner holds references
        // to them and may still be running until the state is gone.
        Gate gate, secondGate;
        const std::string first = fixture_->at("elsewhere");
        AppState state(environment([&](const std::string& path, const ParallelScan::Progress& onProgress,
                                       std::stop_token) {
            {
                std::lock_guard lock(mutex);
                receivers.push_back(onProgress);
            }
            (path == first ? gate : secondGate).wait();
            return syntheticResult("x", ScanStats{40, 2, 0, 400});
        }));
        const auto reportLate = [&](std::size_t scan, std::int64_t files, std::int64_t bytes) {
            std::lock_guard lock(mutex);
            receivers.at(scan)(files, bytes);
        };

        state.startScan(first);
        QTRY_COMPARE(receivers.size(), std::size_t(1));
        gate.release();
        // Waits until the main thread has handled the scan's return, so the report below is
        // certain to come too late.
        QTRY_COMPARE(state.scanStage(), QStringLiteral("Organizing your storage"));
        // Far above the final 40 files and 400 bytes, so the rule that keeps the largest figure
        // would let it through. Only the stage check can reject it.
        reportLate(0, 1'000'000, 1'000'000'000);
        waitForPhase(state, AppState::Phase::done);
        // Gives a report still in the queue its chance to arrive before the counts are compared.
        QCoreApplication::processEvents();
        QCOMPARE(state.progressFiles(), 40);
        QCOMPARE(state.progressBytes(), 400);

        // The next scan is reading; the earlier scan's receiver still holds the earlier request.
        state.startScan(home_);
        // A new scan resets the count from 40 to 0 at once, before its own first report.
        QCOMPARE(state.progressFiles(), 0);
        QTRY_COMPARE(receivers.size(), std::size_t(2));
        // 7 is more than the 0 shown, so here too the largest-figure rule would accept it, and the
        // request must be what tells the scans apart.
        reportLate(0, 7, 7);
        QTest::qWait(20);
        QCOMPARE(state.progressFiles(), 0);
        QCOMPARE(state.progressBytes(), 0);
        // Shows that the current scan's reports do get through, so the zeros above do not come
        // from progress being ignored altogether.
        reportLate(1, 5, 50);
        QTRY_COMPARE(state.progressFiles(), 5);
        secondGate.release();
        waitForPhase(state, AppState::Phase::done);
    }

    void onlyTheSecondOfTwoScansPublishes()
    {
        Gate gate;
        const std::string first = fixture_->at("elsewhere");
        AppState state(environment([&](const std::string& path, const ParallelScan::Progress& onProgress,
                                       std::stop_token) {
            if (path == first) {
                // Ignores its cancellation, so that only the request check can stop what it reports.
                gate.wait();
                onProgress(999, 999'999);
                gate.returned = true;
                return syntheticResult("elsewhere", ScanStats{999, 1, 0, 999'999});
            }
            return syntheticResult("second", ScanStats{2, 2, 0, 1500});
        }));
        state.startScan(first);
        // The second scan has to finish while the first still blocks at the gate. If scans waited
        // for one another, this test would time out.
        state.startScan(home_);
        waitForPhase(state, AppState::Phase::done);
        QCOMPARE(state.treePath(), home_);

        // The spies are attached after the second scan has published, so they count only what the
        // superseded scan causes.
        QSignalSpy roots(&state, &AppState::rootChanged);
        QSignalSpy progress(&state, &AppState::progressFilesChanged);
        QSignalSpy stages(&state, &AppState::scanStageChanged);
        QSignalSpy toasts(&state, &AppState::toastChanged);
        gate.release();
        // The flag is set just before the scanner returns, so the result itself may still be on
        // its way; the wait after it covers that.
        QTRY_VERIFY(gate.returned);
        QTest::qWait(100);  // lets the first scan's queued calls arrive, if it made any

        QCOMPARE(roots.count(), 0);
        QCOMPARE(progress.count(), 0);
        QCOMPARE(stages.count(), 0);
        QCOMPARE(toasts.count(), 0);
        QCOMPARE(state.treePath(), home_);
        QCOMPARE(state.stats()->fileCount, 2);
        QCOMPARE(state.phase(), AppState::Phase::done);
    }

    void aMissingPathReturnsToWelcomeWithAToast()
    {
        AppState state(environment());
        QList<QVariant> phases;
        record(state, &AppState::phaseChanged, [](AppState& s) { return s.property("phase"); }, phases);
        state.startScan(fixture_->at("no such folder"));
        // The failure arrives through the event loop, so the list is polled until both changes are
        // in it.
        QTRY_COMPARE(phases, (QList<QVariant>{"scanning", "welcome"}));
        QVERIFY(state.toast());
        QCOMPARE(state.toast()->message,
                 QString::fromUtf8("This location couldn’t be read. Choose another folder or check access."));
        QCOMPARE(state.root(), nullptr);
        // The version counts published trees, so a failed scan does not raise it.
        QCOMPARE(state.treeVersion(), 0);
    }

    // A failed scan names the failed path as the scan path, but the tree published earlier keeps its own path,
    // so it is never shown or acted on under the path it was not scanned from.
    void aFailedScanKeepsThePublishedTreesPath()
    {
        AppState state(environment());
        state.startScan(home_);
        waitForPhase(state, AppState::Phase::done);
        // Kept to prove later, by pointer, that the failed scan neither replaced nor rebuilt the
        // tree.
        FileNode* const root = state.root();
        const std::string missing = fixture_->at("gone");

        state.startScan(missing);
        // The toast marks the point where the failure has been handled; the checks below depend on
        // waiting for it.
        QTRY_VERIFY(state.toast());
        QCOMPARE(state.phase(), AppState::Phase::welcome);
        QCOMPARE(state.scanPath(), missing);
        QCOMPARE(state.root(), root);
        QCOMPARE(state.treePath(), home_);
        QCOMPARE(state.homeNode(), root);

        // Leaving goes to the finished view because a tree is still held, even though the failure
        // had put the phase back to welcome.
        state.leaveDiskAccess();
        QCOMPARE(state.phase(), AppState::Phase::done);
        QCOMPARE(state.treePath(), home_);
    }

    void wholeDiskAsksForTheProbe_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("granted");
        QTest::newRow("denied") << "/" << false;
        // This spelling reduces to "/", so the whole-disk check must look at the standardised
        // path, not at the text passed in.
        QTest::newRow("denied, spelled oddly") << "/tmp/../" << false;
        QTest::newRow("granted") << "/" << true;
    }
    void wholeDiskAsksForTheProbe()
    {
        QFETCH(QString, path);
        QFETCH(bool, granted);
        // Atomic because the scanner runs off the main thread, while the denied rows read the
        // count with no finished scan to wait for.
        std::atomic<int> scans{0};
        std::string scanned;
        AppState state(environment([&](const std::string& p, const ParallelScan::Progress&, std::stop_token) {
            ++scans;
            scanned = p;
            return syntheticResult("/");
        }));
        probeAnswer_ = granted;
        // Starts from a confirmed state, so the denied rows show that a fresh probe overrides an
        // answer held from before.
        state.setDiskAccessConfirmed(true);

        state.startScan(path);
        QCOMPARE(probeCalls_.load(), 1);
        if (!granted) {
            QCOMPARE(state.phase(), AppState::Phase::diskAccess);
            QVERIFY(!state.diskAccessConfirmed());
            // A refused request leaves the scan path as it was; only an accepted one changes it.
            QCOMPARE(state.scanPath(), home_);
            // Time for a scan to show itself if one had been started in spite of the refusal.
            QTest::qWait(20);
            QCOMPARE(scans.load(), 0);
        } else {
            QCOMPARE(state.phase(), AppState::Phase::scanning);
            QCOMPARE(state.scanPath(), std::string("/"));
            waitForPhase(state, AppState::Phase::done);
            QCOMPARE(scans.load(), 1);
            QCOMPARE(scanned, std::string("/"));
            QCOMPARE(state.treePath(), std::string("/"));
        }
        probeAnswer_ = true;
    }

    void aFolderScanNeverAsksTheProbe()
    {
        AppState state(environment());
        state.startScan(home_);
        waitForPhase(state, AppState::Phase::done);
        QCOMPARE(probeCalls_.load(), 0);
    }

    // While the privilege screen is shown, a scan already running goes on and still publishes.
    void askingForAccessLeavesARunningScanAlone()
    {
        Gate gate;
        AppState state(environment([&](const std::string&, const ParallelScan::Progress&, std::stop_token) {
            gate.wait();
            return syntheticResult("x", ScanStats{2, 2, 0, 1500});
        }));
        probeAnswer_ = false;
        state.startScan(home_);
        // The probe denies this second request, so it opens the access screen without replacing
        // the first. The first scan therefore still counts as the current one and may publish.
        state.startScan(QStringLiteral("/"));
        QCOMPARE(state.phase(), AppState::Phase::diskAccess);
        QCOMPARE(state.scanPath(), home_);
        gate.release();
        waitForPhase(state, AppState::Phase::done);
        QCOMPARE(state.treePath(), home_);
        probeAnswer_ = true;
    }

    void fullDiskAccessHint_data()
    {
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<int>("probes");
        // The hint needs more than 50 skipped items. At 50 the answer is already no, so the probe
        // is not called.
        QTest::newRow("50 skipped") << 50 << false << false << 0;
        QTest::newRow("51 skipped without access") << 51 << false << true << 1;
        QTest::newRow("51 skipped with access") << 51 << true << false << 1;
    }
    void fullDiskAccessHint()
    {
        QFETCH(int, skipped);
        QFETCH(bool, granted);
        QFETCH(bool, hint);
        QFETCH(int, probes);
        AppState state(environment([skipped](const std::string&, const ParallelScan::Progress&, std::stop_token) {
            return syntheticResult("x", ScanStats{2, 2, skipped, 1500});
        }));
        probeAnswer_ = granted;
        QVERIFY(!state.showFDAHint());  // not in phase done
        state.startScan(fixture_->at("elsewhere"));
        waitForPhase(state, AppState::Phase::done);
        // Cleared after the scan so that the count covers only the single showFDAHint() call
        // below; another call before the comparison would spoil it.
        probeCalls_ = 0;
        QCOMPARE(state.showFDAHint(), hint);
        QCOMPARE(probeCalls_.load(), probes);
        probeAnswer_ = true;
    }

    // Where leaving leads depends on whether a tree has been published: to welcome before the
    // first scan, to done after it.
    void leavingTheAccessScreen()
    {
        AppState state(environment());
        state.showDiskAccess();
        QCOMPARE(state.phase(), AppState::Phase::diskAccess);
        state.leaveDiskAccess();
        QCOMPARE(state.phase(), AppState::Phase::welcome);

        state.startScan(home_);
        waitForPhase(state, AppState::Phase::done);
        state.showDiskAccess();
        state.leaveDiskAccess();
        QCOMPARE(state.phase(), AppState::Phase::done);
    }

    // The first toast appears at 0 s and the second at 10 s. The first one's timer fires at 15 s
    // and must leave the second alone, which lasts through 24.999 s and goes at exactly 25 s.
    void toastsReplaceEachOtherAndLiveFifteenSeconds()
    {
        AppState state(environment());
        QSignalSpy changes(&state, &AppState::toastChanged);
        state.showToast(QStringLiteral("First"));
        const QUuid first = state.toast()->id;
        clock_->advance(10s);
        state.showToast(QStringLiteral("First"));  // the same text is a new toast
        // Replacing a toast signals once, with no separate signal for the removal of the old one.
        // The expiry later makes the third.
        QCOMPARE(changes.count(), 2);
        QVERIFY(state.toast()->id != first);

        clock_->advance(5s);  // the first toast's time is up; it must not take the second with it
        QVERIFY(state.toast());
        clock_->advance(9999ms);
        QVERIFY(state.toast());
        clock_->advance(1ms);
        QVERIFY(!state.toast());
        QCOMPARE(changes.count(), 3);
        // With no toast the property is an invalid QVariant, not an empty map.
        QCOMPARE(state.property("toast"), QVariant());
    }

    void closingAToast()
    {
        AppState state(environment());
        state.showToast(QStringLiteral("Hello"));
        const QVariantMap shown = state.property("toast").toMap();
        QCOMPARE(shown.value("message"), QVariant("Hello"));
        QCOMPARE(shown.value("offersUndo"), QVariant(false));
        QSignalSpy changes(&state, &AppState::toastChanged);
        state.clearToast();
        // Nothing is left to clear, so this second call sends no signal.
        state.clearToast();
        QCOMPARE(changes.count(), 1);
        clock_->advance(15s);  // its timer finds nothing to clear
        QCOMPARE(changes.count(), 1);
    }

    void assigningTheHeldValueNotifiesNoOne()
    {
        AppState state(environment());
        QSignalSpy sections(&state, &AppState::sectionChanged);
        QSignalSpy browse(&state, &AppState::browsePathChanged);
        QSignalSpy access(&state, &AppState::diskAccessConfirmedChanged);
        QSignalSpy phases(&state, &AppState::phaseChanged);

        state.setSection(AppState::Section::systemData);
        // An unknown title is ignored: it neither changes the section nor signals.
        state.setProperty("section", QStringLiteral("Not a section"));
        QCOMPARE(sections.count(), 0);
        state.setProperty("section", QStringLiteral("Browse"));
        // The title and the enumerator name the same section, so setting it both ways signals
        // once.
        state.setSection(AppState::Section::browse);
        QCOMPARE(sections.count(), 1);
        QCOMPARE(state.section(), AppState::Section::browse);

        state.setBrowsePath(QString());
        QCOMPARE(browse.count(), 0);
        state.setBrowsePath(QStringLiteral("/a"));
        state.setBrowsePath(QStringLiteral("/a"));
        QCOMPARE(browse.count(), 1);

        state.setDiskAccessConfirmed(false);
        QCOMPARE(access.count(), 0);

        state.showDiskAccess();
        state.showDiskAccess();
        QCOMPARE(phases.count(), 1);
    }

    void volumeFiguresKeepTheirValuesWhenUnreadable()
    {
        // One answer for each read, in order: the constructor takes the first and the two
        // refreshes take the others. A further read would run past the end, so a new refresh needs
        // a new entry.
        std::vector<std::optional<platform::VolumeCapacity>> answers = {
            platform::VolumeCapacity{1000, 400}, std::nullopt, platform::VolumeCapacity{2000, 10}};
        std::size_t next = 0;
        AppState::Environment env = environment();
        env.volumeCapacity = [&] { return answers[next++]; };
        AppState state(std::move(env));
        QCOMPARE(state.volumeTotal(), 1000);
        state.refreshVolumeInfo();
        // The second read gave nothing, so the earlier 1000 and 400 stand; they are not reset to
        // zero.
        QCOMPARE(state.volumeTotal(), 1000);
        QCOMPARE(state.volumeFree(), 400);
        state.refreshVolumeInfo();
        QCOMPARE(state.volumeTotal(), 2000);
        QCOMPARE(state.volumeFree(), 10);
    }

    // Calls the platform function directly, since the states in the other tests get made-up
    // figures. A path that does not exist must give an empty result.
    void theRealVolumeIsRead()
    {
        const auto capacity = platform::volumeCapacity("/");
        QVERIFY(capacity);
        QVERIFY(capacity->total > 0);
        QVERIFY(capacity->available >= 0 && capacity->available <= capacity->total);
        QVERIFY(!platform::volumeCapacity(fixture_->at("no such folder")));
    }

    // Destroying the state while its scan runs waits for the scan task, which never reports to a dead object.
    void destroyedWhileScanning()
    {
        Gate gate;
        auto state = std::make_unique<AppState>(environment(
            [&](const std::string&, const ParallelScan::Progress& onProgress, std::stop_token) {
                gate.wait();
                onProgress(1, 1);
                return syntheticResult("x");
            }));
        state->startScan(home_);
        // The gate is opened from another thread because reset() below blocks this one until the
        // scan returns. A release placed after it would never be reached.
        std::thread releaser([&] {
            std::this_thread::sleep_for(20ms);
            gate.release();
        });
        state.reset();
        releaser.join();
        // Runs what is still queued, so a call aimed at the destroyed state would show up here and
        // not in a later test.
        QCoreApplication::processEvents();
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop that the scans' queued
// calls need and lets the tests run without a display.
QTEST_GUILESS_MAIN(AppStateTest)
#include "AppStateTest.moc"
