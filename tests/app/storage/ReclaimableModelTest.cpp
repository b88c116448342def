// The developer junk screen's rules without a window: the default ticks once per scan date and screen, what
// can be ticked, the total, Review, and the removal request the ticks become.
#include <QSignalSpy>
#include <QtTest>

#include "PublishedState.h"
#include "storage/ReclaimableModel.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::NodeSpec;
using quarrow::testing::PublishedState;

namespace {

// Largest first: node_modules — proj (70 MB, not ticked in advance), Xcode build files (60 MB, ticked), Docker
// data (40 MB, advice only), npm cache (30 MB, ticked), Maven repository (20 MB, not ticked).
std::vector<NodeSpec> developerHome()
{
    // The folders are not laid out in order of size, so the largest-first order the tests expect
    // has to come from the model.
    return {
        dir(".npm", {file("packages", 30'000'000)}),
        dir(".m2", {dir("repository", {file("jars", 20'000'000)})}),
        dir("Library", {dir("Containers", {dir("com.docker.docker", {file("Docker.raw", 40'000'000)})}),
                        dir("Developer", {dir("Xcode", {dir("DerivedData", {file("build", 60'000'000)})})})}),
        dir("proj", {dir("node_modules", {file("packages", 70'000'000)})}),
    };
}

QString title(const ReclaimableModel& model, int row)
{
    return model.data(model.index(row), ReclaimableModel::TitleRole).toString();
}

// Finds a row by its exact title, or gives -1 when no row has it. Rows are looked up by title
// because their positions shift when the list is rebuilt.
int rowTitled(const ReclaimableModel& model, const QString& wanted)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (title(model, row) == wanted) return row;
    return -1;
}

// Collects in list order, so the expected lists in the tests are ordered by size and not by the
// order of ticking.
QStringList tickedTitles(const ReclaimableModel& model)
{
    QStringList ticked;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row), ReclaimableModel::TickedRole).toBool()) ticked << title(model, row);
    return ticked;
}

// Sets every row, not just the named ones: a default tick missing from the titles is cleared, and
// an empty list clears them all. A title that matches no row is passed over silently.
void tick(ReclaimableModel& model, const QStringList& titles)
{
    for (int row = 0; row < model.rowCount(); ++row)
        model.setTicked(row, titles.contains(title(model, row)));
}

} // namespace

// Drives ReclaimableModel over an application state whose home folder exists only in memory. Each
// test publishes a layout first and then attaches the model, which lists the findings and ticks
// its defaults. Ticks are changed through setTicked, read back through the model's roles and
// totals, and turned by prepareRemoval into a request that is inspected on the state's removal
// sheet. Later tests change the state under an attached model, by a removal, a new scan or a
// finished batch, and check which ticks survive.
class ReclaimableModelTest : public QObject {
    Q_OBJECT

  private slots:
    void defaultTicksAndTotal()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());

        QCOMPARE(model.count(), 5);
        const QStringList titles = {QString::fromUtf8("node_modules — proj"), "Xcode build files", "Docker data",
                                    "npm cache", "Maven repository"};
        for (int row = 0; row < 5; ++row)
            QCOMPARE(title(model, row), titles[row]);
        QCOMPARE(tickedTitles(model), (QStringList{"Xcode build files", "npm cache"}));
        QCOMPARE(model.data(model.index(2), ReclaimableModel::TrashableRole).toBool(), false);
        QCOMPARE(model.data(model.index(3), ReclaimableModel::PathTextRole).toString(), QStringLiteral("~/.npm"));
        QCOMPARE(model.data(model.index(0), ReclaimableModel::BytesTextRole).toString(), QStringLiteral("70.0 MB"));
        // Only the two default ticks count: 60 MB of Xcode build files and 30 MB of npm cache.
        QCOMPARE(model.selectedBytes(), 90'000'000);
        QCOMPARE(model.reclaimText(), QStringLiteral("Reclaim 90.0 MB"));
        QVERIFY(model.canClean());
    }

    void tickingFollowsTheUserButNeverTicksAdvice()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        // Attached after setAppState, so the signals counted below come from the three setTicked
        // calls alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setTicked(rowTitled(model, "Maven repository"), true);
        model.setTicked(rowTitled(model, "npm cache"), false);
        model.setTicked(rowTitled(model, "Docker data"), true);
        QCOMPARE(tickedTitles(model), (QStringList{"Xcode build files", "Maven repository"}));
        QCOMPARE(model.selected().size(), std::size_t(2));
        // 60 MB of Xcode build files plus 20 MB of Maven repository; the npm cache was unticked
        // and the Docker data never became ticked.
        QCOMPARE(model.reclaimText(), QStringLiteral("Reclaim 80.0 MB"));
        // Three calls but two signals: the refused tick on the advice row changes nothing and so
        // announces nothing.
        QCOMPARE(changed.size(), 2);
    }

    void onlyAdviceLeavesNothingToClean()
    {
        PublishedState fixture;
        fixture.publishHome({dir("Library", {dir("Containers", {dir("com.docker.docker", {file("d", 40'000'000)})})})});
        ReclaimableModel model;
        model.setAppState(&fixture.state());

        QCOMPARE(model.count(), 1);
        QCOMPARE(model.data(model.index(0), ReclaimableModel::TrashableRole).toBool(), false);
        QCOMPARE(model.reclaimText(), QStringLiteral("Reclaim 0 KB"));
        QVERIFY(!model.canClean());
        // With nothing to clean, asking for the removal must leave the sheet closed and not
        // present an empty request.
        model.prepareRemoval();
        QVERIFY(!fixture.state().removalSheet()->presented());
    }

    void removalRequest_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("confirmation");
        // In list order: the rows the sheet lists and the folders it removes whole.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QStringList>("relativePaths");

        const QString nodeModules = QString::fromUtf8("node_modules — proj");
        // For a single finding the text to type is the last component of its path, not its title:
        // "node_modules" for the title "node_modules — proj", and "DerivedData" for "Xcode build
        // files" below.
        QTest::newRow("one node_modules") << QStringList{nodeModules} << "node_modules" << QStringList{nodeModules}
                                          << QList<qint64>{70'000'000} << QStringList{"proj/node_modules"};
        QTest::newRow("one build folder")
            << QStringList{"Xcode build files"} << "DerivedData" << QStringList{"Xcode build files"}
            << QList<qint64>{60'000'000} << QStringList{"Library/Developer/Xcode/DerivedData"};
        // With two findings the text is the fixed word DELETE. The npm cache is named first among
        // the ticks, but the expected rows start with node_modules, since the request follows the
        // list, 70 MB before 30 MB.
        QTest::newRow("two") << QStringList{"npm cache", nodeModules} << "DELETE"
                             << QStringList{nodeModules, "npm cache"} << QList<qint64>{70'000'000, 30'000'000}
                             << QStringList{"proj/node_modules", ".npm"};
    }

    void removalRequest()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, relativePaths);
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        tick(model, ticked);

        model.prepareRemoval();
        const auto& request = fixture.state().removalSheet()->request();
        QVERIFY(request.has_value());
        QCOMPARE(request->confirmationText, confirmation);
        // The folders themselves are to go, not just what they hold.
        QCOMPARE(request->contentsOnly, false);
        QCOMPARE(request->rows.size(), std::size_t(names.size()));
        QCOMPARE(request->targets.size(), std::size_t(names.size()));
        // Rows and targets run in parallel: entry i of both stands for the same folder, the row
        // carrying its path as id and the target carrying it for the batch.
        for (qsizetype i = 0; i < names.size(); ++i) {
            const std::string path = PublishedState::home(relativePaths[i].toStdString());
            QCOMPARE(request->rows[i].id, QString::fromStdString(path));
            QCOMPARE(request->rows[i].name, names[i]);
            QCOMPARE(request->rows[i].size, sizes[i]);
            QCOMPARE(request->targets[i], RemovalBatch::Target(path, false, {}));
        }
    }

    // A finding inside another ticked finding goes with it: every total before the removal counts it once, as
    // the removal will.
    void nestedFindingsCountOnce_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("reclaim");
        QTest::addColumn<QString>("summary");
        const QString lib = QString::fromUtf8("node_modules — lib");
        const QString proj = QString::fromUtf8("node_modules — proj");
        const QString tools = QStringLiteral("Tool caches (~/.cache)");
        const QString web = QString::fromUtf8("node_modules — web");
        // Builds both expected texts from one size, so the screen's button and the sheet's summary
        // cannot disagree. The count is passed separately, because it covers every ticked finding
        // while the bytes leave out the nested ones.
        const auto row = [](const char* tag, const QStringList& ticked, const char* bytes, int count) {
            QTest::newRow(tag)
                << ticked << QStringLiteral("Reclaim ") + QString::fromUtf8(bytes)
                << QString::fromUtf8("%1 selected · %2 at last scan").arg(count).arg(QString::fromUtf8(bytes));
        };
        // The cache's 109.1 MB is its own 42 MB plus the 67.1 MB of the node_modules inside it.
        // Adding both findings as listed would give 176.2 MB.
        row("the cache and a node_modules inside it", {"npm cache", lib}, "109.1 MB", 2);
        row("the inner one alone", {lib}, "67.1 MB", 1);
        row("the outer one alone", {"npm cache"}, "109.1 MB", 1);
        row("beside a node_modules elsewhere", {"npm cache", lib, proj}, "179.1 MB", 3);
        // 109.1 MB for the npm cache plus 55 MB for the tool caches; the two node_modules folders
        // inside them add nothing to the bytes but still count among the four selected.
        row("two caches, each holding one", {"npm cache", lib, tools, web}, "164.1 MB", 4);
        // Nesting matters only when the outer finding is ticked too. The npm cache is not, so lib
        // counts in full: 67.1 MB plus the 55 MB of the other cache.
        row("an inner one beside another cache", {lib, tools}, "122.1 MB", 2);
    }
    void nestedFindingsCountOnce()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, reclaim);
        QFETCH(QString, summary);
        PublishedState fixture;
        // Two caches each hold a node_modules folder that is a finding of its own, and a third
        // node_modules lies outside both.
        fixture.publishHome({
            dir(".npm", {file("index", 42'000'000), dir("lib", {dir("node_modules", {file("p", 67'100'000)})})}),
            dir(".cache", {dir("web", {dir("node_modules", {file("p", 55'000'000)})})}),
            dir("proj", {dir("node_modules", {file("p", 70'000'000)})}),
        });
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        tick(model, ticked);
        // Makes sure every title in the row was found and could be ticked; tick() would not report
        // a misspelt one.
        QCOMPARE(tickedTitles(model).size(), ticked.size());

        QCOMPARE(model.reclaimText(), reclaim);
        model.prepareRemoval();
        const RemovalConfirmationSheet& sheet = *fixture.state().removalSheet();
        QVERIFY(sheet.presented());
        QCOMPARE(sheet.summary(), summary);
        // The sheet's total has to follow the same counting rule as the model's, not merely show
        // the same text after rounding.
        QCOMPARE(sheet.selectedBytes(), model.selectedBytes());
        // Every ticked finding is still listed and handed to the batch, which removes the inner ones once.
        QCOMPARE(sheet.request()->rows.size(), std::size_t(ticked.size()));
        QCOMPARE(sheet.request()->targets.size(), std::size_t(ticked.size()));
    }

    void tickOfAFindingGoneFromTheListIsIgnored()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        model.setTicked(rowTitled(model, QString::fromUtf8("node_modules — proj")), true);
        // The defaults' 90 MB plus the 70 MB just ticked.
        QCOMPARE(model.selectedBytes(), 160'000'000);

        // Removed elsewhere: the list is rebuilt without it, and the other ticks stay.
        fixture.state().applyRemoval({PublishedState::home("proj/node_modules")}, false);
        // Checked without running the event loop, so the list must already be rebuilt when
        // applyRemoval returns.
        QCOMPARE(model.count(), 4);
        QCOMPARE(tickedTitles(model), (QStringList{"Xcode build files", "npm cache"}));
        QCOMPARE(model.selectedBytes(), 90'000'000);
        // The request is built after the removal, so a tick remembered for the vanished folder
        // must not turn into a target.
        model.prepareRemoval();
        const auto& request = fixture.state().removalSheet()->request();
        QVERIFY(request.has_value());
        QCOMPARE(request->targets.size(), std::size_t(2));
        for (const RemovalBatch::Target& target : request->targets)
            QVERIFY(target.path() != PublishedState::home("proj/node_modules"));
    }

    void defaultsOncePerScanDateAndScreen()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        auto model = std::make_unique<ReclaimableModel>();
        model->setAppState(&fixture.state());
        // Clears the defaults, so any tick seen later must have been set again by the model.
        tick(*model, {});
        QVERIFY(tickedTitles(*model).isEmpty());

        // A removal changes the list but not the scan date: nothing is ticked again.
        fixture.state().applyRemoval({PublishedState::home(".m2/repository")}, false);
        // Lets queued work run first, so that a late re-ticking would show up in the check that
        // follows.
        QCoreApplication::processEvents();
        QVERIFY(tickedTitles(*model).isEmpty());

        // A screen made afresh ticks the defaults again.
        ReclaimableModel again;
        // A second model over the same state and the same scan date: whether the defaults were
        // already applied is kept by each screen, not shared through the state.
        again.setAppState(&fixture.state());
        QCOMPARE(tickedTitles(again), (QStringList{"Xcode build files", "npm cache"}));

        // So does a new scan under the screen that stayed, with the defaults of the new list.
        std::vector<NodeSpec> changed = developerHome();
        // At 15 MB the new finding is the smallest, so it comes last in the expected ticks, after
        // the 30 MB npm cache.
        changed.push_back(dir(".cache", {file("pip", 15'000'000)}));
        // Publishing waits until the clock has passed the previous scan date, which gives this
        // scan a later one; that new date is what brings the defaults back.
        fixture.publishHome(changed);
        QTRY_COMPARE(tickedTitles(*model),
                     (QStringList{"Xcode build files", "npm cache", QStringLiteral("Tool caches (~/.cache)")}));
    }

    void findingsOutsideTheHomeFolderCanBeTickedByTheirRawPaths()
    {
        PublishedState fixture;
        // A folder whose name is not UTF-8: the target must name it by its bytes, not by a decoded copy.
        const std::string odd = "caf\xe9";
        // The root is scanned as "/" and has an empty name, so the finding's path is /srv, the odd
        // folder and node_modules, all outside the fixture's home folder.
        fixture.publish("/", dir("", {dir("srv", {dir(odd, {dir("node_modules", {file("p", 60'000'000)})})})}));
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.data(model.index(0), ReclaimableModel::TrashableRole).toBool(), true);
        model.setTicked(0, true);

        model.prepareRemoval();
        const auto& request = fixture.state().removalSheet()->request();
        QVERIFY(request.has_value());
        QCOMPARE(request->targets.size(), std::size_t(1));
        // Compares bytes. A path that had gone through QString would hold a replacement character
        // in place of 0xE9 and name a folder that does not exist.
        QCOMPARE(request->targets.front().path(), "/srv/" + odd + "/node_modules");
        QCOMPARE(request->confirmationText, QStringLiteral("node_modules"));
    }

    void aRemovalLeavesNothingTicked()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        tick(model, {"npm cache", QString::fromUtf8("node_modules — proj")});
        // node_modules goes; the npm cache fails and stays listed.
        fixture.setBatchResult(
            {{PublishedState::home("proj/node_modules")}, {}, {PublishedState::home(".npm") + ": refused"}});

        model.prepareRemoval();
        RemovalConfirmationSheet& sheet = *fixture.state().removalSheet();
        sheet.moveToTrash();
        // The outcome arrives later through the event loop, so the test waits for the sheet to
        // finish before it reads the list.
        QTRY_VERIFY(!sheet.working());
        QVERIFY(sheet.hasOutcome());
        // Five findings less the removed node_modules; the npm cache that failed is still among
        // the four.
        QCOMPARE(model.count(), 4);
        // The failed npm cache loses its tick although it is still listed, so a second removal
        // needs a fresh choice.
        QVERIFY(model.selected().empty());
        QVERIFY(tickedTitles(model).isEmpty());
        QCOMPARE(model.reclaimText(), QStringLiteral("Reclaim 0 KB"));
    }

    void reviewOpensTheFolderInTheBrowser()
    {
        PublishedState fixture;
        fixture.publishHome(developerHome());
        ReclaimableModel model;
        model.setAppState(&fixture.state());
        AppState& state = fixture.state();
        QString pathWhenSectionChanged;
        // Records the path at the moment the section changes. The browser must already point at
        // the folder by then; if the section switched first, the old path would be recorded and
        // the last check would fail.
        connect(&state, &AppState::sectionChanged, this, [&] { pathWhenSectionChanged = state.browsePath(); });

        // Advice rows offer it too.
        model.review(rowTitled(model, "Docker data"));
        const QString docker = QString::fromStdString(PublishedState::home("Library/Containers/com.docker.docker"));
        QCOMPARE(state.section(), AppState::Section::browse);
        QCOMPARE(state.browsePath(), docker);
        QCOMPARE(pathWhenSectionChanged, docker);
    }
};

// Runs under a QCoreApplication without a GUI, which still provides the event loop that the
// waiting checks rely on.
QTEST_GUILESS_MAIN(ReclaimableModelTest)
#include "ReclaimableModelTest.moc"
