// The application state after removals and Undo, over a real temporary home folder and its real Trash (the
// desktop's, holding an item from before the scan): the published tree must agree with a new scan of the
// disk after every step, but for the Trash's small info files, and the toasts must say exactly what happened.
#include <QSignalSpy>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

#include "state/AppState.h"
#include "ManualClock.h"
#include "PrivateMounts.h"
#include "removal/RemovalBatch.h"
#include "TempHome.h"
#include "removal/TreeSurgery.h"

using namespace quarrow;
using namespace std::chrono_literals;
using quarrow::testing::ManualClock;
using quarrow::testing::TempHome;
using quarrow::testing::TempTree;

namespace {

std::int64_t sizeAt(FileNode* root, const std::string& treePath, const std::string& path)
{
    const auto nodes = TreeSurgery::chain(path, root, treePath);
    return nodes ? nodes->back()->size() : -1;
}

std::int64_t categoryBytes(const std::vector<CategoryTotal>& totals, Category category)
{
    for (const CategoryTotal& total : totals)
        if (total.category == category) return total.bytes;
    return 0;
}

RemovalBatch::Result removeWhole(const std::vector<std::string>& paths, RemovalBatch::Method method)
{
    std::vector<RemovalBatch::Target> targets;
    for (const std::string& path : paths) targets.emplace_back(path, false, std::vector<std::string>{});
    return RemovalBatch::perform(targets, method);
}

}  // namespace

class AppStateRemovalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> home_;
    std::shared_ptr<ManualClock> clock_;
    std::atomic<int> snapshotCounts_{0};

    AppState::Environment environment()
    {
        AppState::Environment env = AppState::Environment::system();
        clock_ = std::make_shared<ManualClock>();
        env.clock = clock_;
        env.diskAccessConfirmed = [] { return true; };
        env.volumeCapacity = [] { return platform::VolumeCapacity{1'000'000, 400'000}; };
        env.countSnapshots = [this] {
            ++snapshotCounts_;
            return std::optional<int>(2);
        };
        return env;
    }

    std::string at(const std::string& relative) const { return home_->at(relative); }

    static void scan(AppState& state, const std::string& path)
    {
        const int version = state.treeVersion();
        state.startScan(path);
        QTRY_VERIFY_WITH_TIMEOUT(state.phase() == AppState::Phase::done && state.treeVersion() > version, 10000);
    }

    // The paths whose sizes in the published tree differ from a new scan of the disk, with both sizes (-1 for
    // a path that is not there). The info files a move writes beside the Trash folder are left out: the tree
    // learns of them with the next scan.
    QStringList disagreements(const AppState& state) const
    {
        const ParallelScan::Result fresh = ParallelScan::scan(state.treePath());
        const std::string info = at(".local/share/Trash/info");
        const std::int64_t infoGrowth = std::max<std::int64_t>(0, sizeAt(fresh.root, state.treePath(), info)) -
                                        std::max<std::int64_t>(0, sizeAt(state.root(), state.treePath(), info));
        QStringList differ;
        for (const char* relative : {"", "Documents", "Documents/report.pdf", "Documents/notes.txt", "Downloads",
                                     "Downloads/movie.mov", ".local", ".local/share/Trash/files", "proj",
                                     "proj/node_modules"}) {
            const std::string path = at(relative);
            const std::int64_t shown = sizeAt(state.root(), state.treePath(), path);
            std::int64_t onDisk = sizeAt(fresh.root, state.treePath(), path);
            if (onDisk > 0 && (*relative == '\0' || std::string_view(relative) == ".local")) onDisk -= infoGrowth;
            if (shown != onDisk)
                differ << QStringLiteral("%1: %2 shown, %3 on disk").arg(relative).arg(shown).arg(onDisk);
        }
        return differ;
    }

    // Moves `relatives` to the Trash, applies the removal and shows the toast a finished move shows.
    RemovalBatch::Result trash(AppState& state, const std::vector<std::string>& relatives)
    {
        std::vector<std::string> paths;
        for (const std::string& relative : relatives) paths.push_back(at(relative));
        RemovalBatch::Result result = removeWhole(paths, RemovalBatch::Method::trash);
        state.applyRemoval(result.removedPaths, true);
        state.showToast(QStringLiteral("Moved to the Trash"), result.trashedItems);
        return result;
    }

private slots:
    void init()
    {
        home_ = std::make_unique<TempHome>();
        home_->file("Documents/report.pdf", 200'000);
        home_->file("Documents/notes.txt", 8192);
        home_->file("Downloads/movie.mov", 300'000);
        // Moved to the Trash by the desktop before the scan.
        home_->file(".local/share/Trash/files/old.zip", 120'000);
        home_->file(".local/share/Trash/info/old.zip.trashinfo", 70);
        home_->file("Library/Caches/c.bin", 64'000);
        home_->file("proj/node_modules/big.bin", DevJunkScan::kNodeModulesMinimum + 1);
        snapshotCounts_ = 0;
    }

    void cleanup() { home_.reset(); }

    void applyingARemoval_data()
    {
        QTest::addColumn<bool>("movedToTrash");
        QTest::newRow("to the Trash") << true;
        QTest::newRow("permanently") << false;
    }
    void applyingARemoval()
    {
        QFETCH(bool, movedToTrash);
        AppState state(environment());
        scan(state, home_->home());
        const std::int64_t total = state.stats()->totalBytes;
        const std::int64_t trashBefore = state.trashBytes();
        const int version = state.treeVersion();
        const std::int64_t bytes = TempTree::allocated(at("Documents/report.pdf")) +
                                   TempTree::allocated(at("Downloads/movie.mov"));
        QSignalSpy versions(&state, &AppState::treeVersionChanged);

        const RemovalBatch::Result result =
            removeWhole({at("Documents/report.pdf"), at("Downloads/movie.mov")},
                        movedToTrash ? RemovalBatch::Method::trash : RemovalBatch::Method::permanently);
        QCOMPARE(result.removedPaths.size(), std::size_t(2));
        state.applyRemoval(result.removedPaths, movedToTrash);

        QCOMPARE(disagreements(state).join(u'\n'), QString());
        QCOMPARE(state.treeVersion(), version + 1);
        QCOMPARE(versions.count(), 1);
        QCOMPARE(state.stats()->totalBytes, movedToTrash ? total : total - bytes);
        QCOMPARE(state.trashBytes(), movedToTrash ? trashBefore + bytes : trashBefore);
        QCOMPARE(sizeAt(state.root(), state.treePath(), at("Documents/report.pdf")), -1);
        // The category totals follow the bytes.
        QCOMPARE(categoryBytes(state.categoryTotals(), Category::documents),
                 TempTree::allocated(at("Documents/notes.txt")));
        QCOMPARE(categoryBytes(state.categoryTotals(), Category::trash), state.trashBytes());
        QCOMPARE(snapshotCounts_.load(), 2);  // the scan's report and the rebuilt one
    }

    // Only a move to the Trash keeps the nodes it cut: a permanent removal afterwards forgets them, so an Undo
    // of the earlier move puts the items back on disk but has nothing to put back into the tree.
    void aPermanentRemovalForgetsTheKeptNodes()
    {
        AppState state(environment());
        scan(state, home_->home());
        trash(state, {"Documents/report.pdf"});
        const std::optional<AppState::Toast> trashToast = state.toast();
        const RemovalBatch::Result gone = removeWhole({at("Downloads/movie.mov")}, RemovalBatch::Method::permanently);
        state.applyRemoval(gone.removedPaths, false);
        const int version = state.treeVersion();

        state.showToast(trashToast->message, trashToast->undoItems);
        state.undoLastClean();
        QVERIFY(TempHome::exists(at("Documents/report.pdf")));
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 1 of 1 item."));
        QCOMPARE(state.treeVersion(), version);
        QCOMPARE(sizeAt(state.root(), state.treePath(), at("Documents/report.pdf")), -1);
    }

    void applyingARemovalWithoutATreeChangesNothing()
    {
        AppState state(environment());
        QSignalSpy versions(&state, &AppState::treeVersionChanged);
        QSignalSpy stats(&state, &AppState::statsChanged);
        state.applyRemoval({at("Documents/report.pdf")}, false);
        state.applyRemoval({at("Documents/report.pdf")}, true);
        QCOMPARE(state.treeVersion(), 0);
        QCOMPARE(versions.count(), 0);
        QCOMPARE(stats.count(), 0);
        QCOMPARE(snapshotCounts_.load(), 0);
    }

    // The home folder's report and totals are rebuilt only when the tree holds the home folder; the junk list
    // always is.
    void rebuildingAfterARemoval_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("holdsHome");
        QTest::newRow("the home folder") << "" << true;
        QTest::newRow("a folder inside it") << "proj" << false;
    }
    void rebuildingAfterARemoval()
    {
        QFETCH(QString, scanned);
        QFETCH(bool, holdsHome);
        AppState state(environment());
        scan(state, at(scanned.toStdString()));
        QCOMPARE(state.devJunkItems().size(), std::size_t(1));
        QCOMPARE(state.report().has_value(), holdsHome);
        const int countsAfterScan = snapshotCounts_;
        QSignalSpy reports(&state, &AppState::reportChanged);
        QSignalSpy totals(&state, &AppState::categoryTotalsChanged);

        trash(state, {"proj/node_modules"});

        QVERIFY(state.devJunkItems().empty());
        QCOMPARE(state.report().has_value(), holdsHome);
        QCOMPARE(state.categoryTotals().empty(), !holdsHome);
        QCOMPARE(snapshotCounts_ - countsAfterScan, holdsHome ? 1 : 0);
        QCOMPARE(reports.count(), 0);  // the report's rows do not count the project folder
        QCOMPARE(totals.count(), holdsHome ? 1 : 0);
        if (holdsHome) QCOMPARE(categoryBytes(state.categoryTotals(), Category::trash), state.trashBytes());
        // Without the home folder in the tree the bytes simply leave it: there is no Trash node to take them.
        QCOMPARE(disagreements(state).join(u'\n'), QString());
    }

    void undoPutsEveryItemBack_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << QStringList{"Documents/report.pdf"} << "Put back 1 of 1 item.";
        QTest::newRow("three") << QStringList{"Documents/report.pdf", "Documents/notes.txt", "Downloads"}
                               << "Put back 3 of 3 items.";
    }
    void undoPutsEveryItemBack()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, message);
        AppState state(environment());
        scan(state, home_->home());
        const std::int64_t trashBefore = state.trashBytes();
        std::vector<std::string> relatives;
        for (const QString& item : items) relatives.push_back(item.toStdString());
        trash(state, relatives);
        QVERIFY(state.property("toast").toMap().value("offersUndo").toBool());
        const int version = state.treeVersion();
        const int counts = snapshotCounts_;
        QList<QVariant> shown;
        connect(&state, &AppState::toastChanged, this, [&] { shown << state.property("toast"); });

        state.undoLastClean();

        // Cleared at once, then the result.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QVariant());
        QCOMPARE(state.toast()->message, message);
        QVERIFY(!state.toast()->undoItems);
        QVERIFY(!state.property("toast").toMap().value("offersUndo").toBool());
        for (const std::string& relative : relatives) QVERIFY(TempHome::exists(at(relative)));
        QCOMPARE(disagreements(state).join(u'\n'), QString());
        QCOMPARE(state.trashBytes(), trashBefore);
        QCOMPARE(state.treeVersion(), version + 1);
        QCOMPARE(snapshotCounts_ - counts, 1);
        // The nodes are back, so nothing is left to undo.
        clock_->advance(15s);
        QVERIFY(!state.toast());
    }

    void undoWithOneOfTwoRestoresFailing()
    {
        AppState state(environment());
        scan(state, home_->home());
        const RemovalBatch::Result moved = trash(state, {"Documents/report.pdf", "Downloads/movie.mov"});
        QCOMPARE(moved.trashedItems.size(), std::size_t(2));
        // Something new took the movie's place, so it must stay in the Trash rather than replace it.
        home_->file("Downloads/movie.mov", 0);
        const int version = state.treeVersion();

        state.undoLastClean();

        QCOMPARE(state.toast()->message,
                 QString::fromUtf8("Put back 1 of 2 items. 1 couldn’t be restored. ") +
                     QString::fromStdString(at("Downloads/movie.mov")) + QStringLiteral(": File exists"));
        QCOMPARE(state.toast()->undoItems, std::optional(std::vector{moved.trashedItems[1]}));
        QVERIFY(TempHome::exists(at("Documents/report.pdf")));
        QVERIFY(TempHome::exists(moved.trashedItems[1].trashURL));
        // The movie's bytes stay in the Trash node; only the empty newcomer is unknown to the tree.
        QCOMPARE(disagreements(state).join(u'\n'), QStringLiteral("Downloads/movie.mov: -1 shown, 0 on disk"));
        QCOMPARE(state.treeVersion(), version + 1);

        // Its node is still kept: once the place is free again, the offered Undo puts it back.
        ::unlink(at("Downloads/movie.mov").c_str());
        state.undoLastClean();
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 1 of 1 item."));
        QVERIFY(!state.toast()->undoItems);
        QCOMPARE(sizeAt(state.root(), state.treePath(), at("Downloads/movie.mov")),
                 TempTree::allocated(at("Downloads/movie.mov")));
        QCOMPARE(disagreements(state).join(u'\n'), QString());
        QCOMPARE(state.treeVersion(), version + 2);
    }

    // A newer scan forgets the kept nodes: the items go back on disk, the new tree stays as it was scanned.
    void undoAfterANewerScan()
    {
        AppState state(environment());
        scan(state, home_->home());
        trash(state, {"Documents/report.pdf"});
        scan(state, home_->home());
        FileNode* const root = state.root();
        const std::int64_t rootSize = root->size();
        const int version = state.treeVersion();
        QVERIFY(state.toast());  // a published scan leaves the toast alone
        const int counts = snapshotCounts_;

        state.undoLastClean();

        QVERIFY(TempHome::exists(at("Documents/report.pdf")));
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 1 of 1 item."));
        QCOMPARE(state.treeVersion(), version);
        QCOMPARE(state.root(), root);
        QCOMPARE(root->size(), rootSize);
        QCOMPARE(sizeAt(root, state.treePath(), at("Documents/report.pdf")), -1);
        QCOMPARE(snapshotCounts_.load(), counts);
    }

    // After a failed scan the scan path names the failed folder, but removals and Undo still act on the tree
    // under the path it was scanned from.
    void removalsFollowThePublishedTreesPath()
    {
        AppState state(environment());
        scan(state, home_->home());
        state.startScan(at("gone"));
        QTRY_COMPARE(state.phase(), AppState::Phase::welcome);
        QCOMPARE(state.scanPath(), at("gone"));

        trash(state, {"Documents/report.pdf"});
        QCOMPARE(sizeAt(state.root(), state.treePath(), at("Documents/report.pdf")), -1);
        QCOMPARE(disagreements(state).join(u'\n'), QString());
        state.undoLastClean();
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 1 of 1 item."));
        QCOMPARE(disagreements(state).join(u'\n'), QString());
    }

    // A second disk mounted inside the home folder: the item goes to that disk's Trash, whose node in the tree
    // takes its bytes and the banner's total counts them; Undo takes them out of that node again.
    void anItemOnADiskInsideTheHomeFolderFollowsThatDisksTrash()
    {
        home_->mkdir("data");
        const std::string data = at("data");
        const std::string report = home_->tree().at("report");
        const int status = testing::inPrivateMountNamespace([&] {
            if (::mount("none", data.c_str(), "tmpfs", 0, nullptr) != 0) return testing::kNoMountNamespace;
            std::string found;
            const auto expect = [&](bool holds, const std::string& what) {
                if (!holds) found += what + "\n";
            };
            {
                std::ofstream(data + "/big.bin") << std::string(100'000, 'x');
                const std::int64_t bytes = TempTree::allocated(data + "/big.bin");
                const std::string disksTrash = data + "/.Trash-" + std::to_string(::getuid()) + "/files";
                AppState state(environment());
                const int version = state.treeVersion();
                state.startScan(home_->home());
                for (int i = 0; i < 1000 && !(state.phase() == AppState::Phase::done && state.treeVersion() > version);
                     ++i)
                    QTest::qWait(10);
                expect(state.phase() == AppState::Phase::done, "no scan");
                const std::int64_t trashBefore = state.trashBytes();
                const std::int64_t homeTrash = sizeAt(state.root(), state.treePath(), at(".local/share/Trash/files"));

                const RemovalBatch::Result result = removeWhole({data + "/big.bin"}, RemovalBatch::Method::trash);
                expect(result.failures.empty(), "failed: " + (result.failures.empty() ? "" : result.failures[0]));
                expect(result.trashedItems.size() == 1 && result.trashedItems[0].trashURL == disksTrash + "/big.bin",
                       "not in the disk's Trash");
                state.applyRemoval(result.removedPaths, true, result.trashedItems);
                expect(sizeAt(state.root(), state.treePath(), disksTrash) == bytes, "the disk's Trash node");
                expect(sizeAt(state.root(), state.treePath(), at(".local/share/Trash/files")) == homeTrash,
                       "the home Trash node changed");
                expect(state.trashBytes() == trashBefore + bytes, "the banner's total");
                expect(sizeAt(state.root(), state.treePath(), data) == bytes, "the disk's folder");

                state.showToast(QStringLiteral("Moved to the Trash"), result.trashedItems);
                state.undoLastClean();
                expect(state.toast() && state.toast()->message == QStringLiteral("Put back 1 of 1 item."),
                       "undo: " + (state.toast() ? state.toast()->message.toStdString() : std::string()));
                expect(TempHome::exists(data + "/big.bin"), "not back on disk");
                expect(sizeAt(state.root(), state.treePath(), data + "/big.bin") == bytes, "not back in the tree");
                expect(sizeAt(state.root(), state.treePath(), disksTrash) == 0, "the disk's Trash node after undo");
                expect(state.trashBytes() == trashBefore, "the banner's total after undo");
            }
            std::ofstream(report) << found;
            return 0;
        });
        if (status == testing::kNoMountNamespace)
            QSKIP("no private mount namespace here (a tmpfs must be mounted inside the home folder)");
        QCOMPARE(status, 0);
        std::ifstream in(report);
        QCOMPARE(QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})), QString());
    }

    void toastsWithAndWithoutUndoReplaceEachOther()
    {
        AppState state(environment());
        scan(state, home_->home());
        const RemovalBatch::Result moved = trash(state, {"Documents/report.pdf"});
        const QUuid withUndo = state.toast()->id;

        state.showToast(QStringLiteral("Something else"));
        QVERIFY(state.toast()->id != withUndo);
        QVERIFY(!state.property("toast").toMap().value("offersUndo").toBool());
        state.undoLastClean();  // the toast on screen offers nothing to undo
        QCOMPARE(state.toast()->message, QStringLiteral("Something else"));
        QVERIFY(!TempHome::exists(at("Documents/report.pdf")));

        // An empty list still offers Undo, which then has nothing to do.
        state.showToast(QStringLiteral("Nothing to put back"), std::vector<TrashService::TrashedItem>{});
        QVERIFY(state.property("toast").toMap().value("offersUndo").toBool());
        const QUuid empty = state.toast()->id;
        state.undoLastClean();
        QCOMPARE(state.toast()->id, empty);

        clock_->advance(10s);
        state.showToast(QStringLiteral("Moved again"), moved.trashedItems);
        clock_->advance(5s);  // the earlier toasts' time is up, not this one's
        QCOMPARE(state.toast()->message, QStringLiteral("Moved again"));
        state.undoLastClean();
        QVERIFY(TempHome::exists(at("Documents/report.pdf")));
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 1 of 1 item."));
        clock_->advance(15s);
        QVERIFY(!state.toast());
    }
};

QTEST_GUILESS_MAIN(AppStateRemovalTest)
#include "AppStateRemovalTest.moc"
