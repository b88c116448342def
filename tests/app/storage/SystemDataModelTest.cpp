// The System Data screen's rules without a window: the rows as shown, the default ticks once per screen, the
// composition bar's segments and legend, Review files, and the contents-only request the ticks become.
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "PublishedState.h"
#include "storage/SystemDataModel.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::NodeSpec;
using quarrow::testing::PublishedState;

namespace {

// Application caches 5 MB, browser caches 5 MB (Google, then Firefox), logs 1 MB, Xcode 4 MB, device backups
// 6 MB, hidden tools 8 MB, containers 7 MB, the rest of Library 500 KB: 36.5 MB, 15 MB of it safe.
std::vector<NodeSpec> homeWithSystemData()
{
    // Caches holds 10 MB: Google and Firefox take 5 for the browser caches and com.app.cache
    // leaves 5 for the application caches. Documents is there to be left out, and its 10 MB must
    // not show up in any total.
    return {
        dir("Library",
            {dir("Caches", {file("com.app.cache", 5'000'000), dir("Google", {file("g", 3'000'000)}),
                            dir("Firefox", {file("f", 2'000'000)})}),
             dir("Logs", {file("system.log", 1'000'000)}), dir("Developer", {file("simulator.img", 4'000'000)}),
             dir("Application Support", {dir("MobileSync", {dir("Backup", {file("phone", 6'000'000)})})}),
             dir("Containers", {file("data", 7'000'000)}), dir("Preferences", {file("prefs.plist", 500'000)})}),
        dir(".npm", {file("packages", 8'000'000)}),
        dir("Documents", {file("essay.pages", 10'000'000)}),
    };
}

// Finds a row by its id, so that the tests need not know row numbers. Returns -1 for an unknown
// id. rowsAsShown checks for that before it reads any field, so that a missing row can't pass for
// one with empty or false values.
int rowWithId(const SystemDataModel& model, const QString& id)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row), SystemDataModel::IdRole).toString() == id) return row;
    return -1;
}

// Does not check the row number: an id that is missing reaches the model as row -1.
QVariant field(const SystemDataModel& model, const QString& id, int role)
{
    return model.data(model.index(rowWithId(model, id)), role);
}

// Gives the ticks as drawn, in row order, so a comparison with a list checks the order too. This
// can be less than model.selectedRows(): a tick on a row that is no longer selectable is kept
// there but not drawn.
QStringList tickedIds(const SystemDataModel& model)
{
    QStringList ticked;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row), SystemDataModel::TickedRole).toBool())
            ticked << model.data(model.index(row), SystemDataModel::IdRole).toString();
    return ticked;
}

// Sets every row, not just the listed ones. A fresh model has the safe rows ticked already, and
// those not in `ids` have to be unticked or they would join the request.
void tick(SystemDataModel& model, const QStringList& ids)
{
    for (int row = 0; row < model.rowCount(); ++row)
        model.setTicked(row, ids.contains(model.data(model.index(row), SystemDataModel::IdRole).toString()));
}

// In row order, since it is compared with what tickedIds collects.
const QStringList kAllSafe = {"app-caches", "browser-caches", "logs", "xcode"};

} // namespace

// The tests with a model publish a tree in a PublishedState and then call setAppState, which is
// enough to give the model its rows and default ticks. From there two ways lead out:
// prepareRemoval hands the ticked rows to the state's removal sheet, and review changes the
// state's section and browse path. The fixture is declared before the model so that it outlives
// it.
class SystemDataModelTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutAReportThereIsNothingToShowOrClean()
    {
        PublishedState fixture;
        // A folder other than home. It has a Library/Caches with bytes in it, and still there must
        // be no report.
        fixture.publish("/srv/data", dir("data", {dir("Library", {dir("Caches", {file("c", 1'000'000)})})}));
        SystemDataModel model;
        model.setAppState(&fixture.state());

        QVERIFY(!model.hasReport());
        QCOMPARE(model.totalText(), QStringLiteral("0 KB"));
        QVERIFY(!model.showsBar());
        // A usable width, so the empty list comes from the missing report and not from a lack of
        // room.
        QVERIFY(model.segmentWidths(600).isEmpty());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.canClean());
        // Asked for all the same: the sheet must stay closed rather than open with nothing in it.
        model.prepareRemoval();
        QVERIFY(!fixture.state().removalSheet()->presented());
    }

    void rowsAsShown_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("secondLine");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("safety");
        QTest::addColumn<bool>("ticked"); // ticked in advance, and therefore selectable
        QTest::addColumn<bool>("reviewable");

        QTest::newRow("app-caches") << "app-caches"
                                    << "Temporary files your apps rebuild automatically."
                                    << "5.0 MB"
                                    << "safe" << true << false;
        QTest::newRow("browser-caches") << "browser-caches"
                                        << "Safari, Chrome and friends rebuild these as you browse."
                                        << "5.0 MB"
                                        << "safe" << true << false;
        QTest::newRow("logs") << "logs"
                              << "Diagnostic text files. Your Mac won't miss them."
                              << "1.0 MB"
                              << "safe" << true << false;
        QTest::newRow("xcode") << "xcode"
                               << "Left over from Apple's developer tools. They rebuild themselves if ever needed."
                               << "4.0 MB"
                               << "safe" << true << false;
        QTest::newRow("ios-backups") << "ios-backups"
                                     << "Old device backups. Keep the latest, trash the rest."
                                     << "6.0 MB"
                                     << "review" << false << true;
        // With hidden tools found, the second line names their folders instead of explaining the
        // row.
        QTest::newRow("hidden-tools") << "hidden-tools"
                                      << ".npm"
                                      << "8.0 MB"
                                      << "review" << false << true;
        QTest::newRow("containers") << "containers"
                                    << QString::fromUtf8("Private data apps keep for themselves — Docker's virtual "
                                                         "disk and WhatsApp media live here.")
                                    << "7.0 MB"
                                    << "review" << false << true;
        // The two snapshots come from the fixture, as the home layout has none. Only their number
        // is known, so a dash stands where the size would be.
        QTest::newRow("snapshots") << "snapshots"
                                   << "2 snapshots on this Mac" << QString::fromUtf8("—") << "leaveIt" << false
                                   << false;
        QTest::newRow("library-rest") << "library-rest"
                                      << "App settings, fonts and support files your Mac needs. Quarrow leaves "
                                         "these alone."
                                      << "500 KB"
                                      << "leaveIt" << false << false;
    }

    void rowsAsShown()
    {
        QFETCH(QString, id);
        QFETCH(QString, secondLine);
        QFETCH(QString, size);
        QFETCH(QString, safety);
        QFETCH(bool, ticked);
        QFETCH(bool, reviewable);
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());

        QCOMPARE(model.rowCount(), 9);
        QVERIFY(rowWithId(model, id) >= 0);
        QCOMPARE(field(model, id, SystemDataModel::SecondLineRole).toString(), secondLine);
        QCOMPARE(field(model, id, SystemDataModel::SizeTextRole).toString(), size);
        QCOMPARE(field(model, id, SystemDataModel::SafetyRole).toString(), safety);
        // One column serves two checks: on a fresh screen the rows that can be ticked are the ones
        // that are.
        QCOMPARE(field(model, id, SystemDataModel::SelectableRole).toBool(), ticked);
        QCOMPARE(field(model, id, SystemDataModel::TickedRole).toBool(), ticked);
        QCOMPARE(field(model, id, SystemDataModel::ReviewableRole).toBool(), reviewable);
    }

    void headerLegendAndActionTexts()
    {
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());

        // 15 + 21 + 0.5 MB. The safe part is 5 + 5 + 1 + 4 and the part to review is 6 + 8 + 7.
        // The snapshots add nothing.
        QCOMPARE(model.totalText(), QStringLiteral("36.5 MB"));
        QVERIFY(model.showsBar());
        QCOMPARE(model.safeLegend(), QString::fromUtf8("Safe to clean · 15.0 MB"));
        QCOMPARE(model.reviewLegend(), QString::fromUtf8("Worth a look · 21.0 MB"));
        QCOMPARE(model.restLegend(), QString::fromUtf8("Leave alone · 500 KB"));
        // Same amount as the safe legend only because every safe row is ticked by default. With
        // other ticks this text follows the ticks, as ticksInsideTheSameFolderAddUp shows.
        QCOMPARE(model.reclaimText(), QStringLiteral("You can safely reclaim 15.0 MB"));
        QCOMPARE(model.cleanupText(), QString::fromUtf8("Review Cleanup — 15.0 MB"));
        QVERIFY(model.canClean());
    }

    void aReportOfNothingOffersNothing()
    {
        PublishedState fixture;
        // No count at all, which is not the same as a count of zero.
        fixture.setSnapshotCount(std::nullopt);
        fixture.publishHome({dir("Documents", {file("a", 1'000'000)}), dir("Library", {dir("Logs")})});
        SystemDataModel model;
        model.setAppState(&fixture.state());

        // There is a report here, though all its sizes are zero, so the nine rows stay. Without a
        // report there are none.
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.totalText(), QStringLiteral("0 KB"));
        QVERIFY(!model.showsBar());
        for (int row = 0; row < 9; ++row) {
            const QString id = model.data(model.index(row), SystemDataModel::IdRole).toString();
            QCOMPARE(model.data(model.index(row), SystemDataModel::SizeTextRole).toString(),
                     id == "snapshots" ? QString::fromUtf8("—") : QStringLiteral("0 KB"));
            QCOMPARE(model.data(model.index(row), SystemDataModel::SelectableRole).toBool(), false);
        }
        // An empty Logs folder can't be ticked, not even by hand.
        model.setTicked(rowWithId(model, "logs"), true);
        QVERIFY(tickedIds(model).isEmpty());
        QVERIFY(!model.canClean());
        QCOMPARE(model.cleanupText(), QString::fromUtf8("Review Cleanup — 0 KB"));
        // Without a count the snapshots row explains itself; without hidden tools the second line is empty and
        // the explanation is left to the tooltip.
        QCOMPARE(field(model, "snapshots", SystemDataModel::SecondLineRole).toString(),
                 QStringLiteral("Hourly local backups. macOS purges them on its own when space runs low."));
        QCOMPARE(field(model, "hidden-tools", SystemDataModel::SecondLineRole).toString(), QString());
        QCOMPARE(field(model, "hidden-tools", SystemDataModel::ExplanationRole).toString(),
                 QStringLiteral("Caches and downloads from command-line tools, hidden from Finder."));
    }

    void compositionBar_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("safe");
        QTest::addColumn<double>("review");
        QTest::addColumn<double>("safeWidth");
        QTest::addColumn<double>("reviewWidth");
        QTest::addColumn<double>("restWidth");

        // The pattern for the rows below: safe and review get their share of the full width, 300
        // and 150, and the rest gets what they and the two gaps leave, 600 - 450 - 4 = 146.
        QTest::newRow("shares") << 600.0 << 1000.0 << 500.0 << 250.0 << 300.0 << 150.0 << 146.0;
        // 4,000 bytes of 1e12 would be far less than a pixel, so review is raised to 3, and the
        // rest gives way: 600 - 4 - 303 = 293.
        QTest::newRow("a sliver of review still shows") << 600.0 << 1e12 << 5e11 << 4e3 << 300.0 << 3.0 << 293.0;
        QTest::newRow("nothing safe or to review") << 600.0 << 1000.0 << 0.0 << 0.0 << 3.0 << 3.0 << 590.0;
        // Safe and review at or near the whole: the rest has no room, and the row still ends at the bar's end.
        QTest::newRow("all safe") << 600.0 << 1000.0 << 1000.0 << 0.0 << 593.0 << 3.0 << 0.0;
        // The gaps leave 596. Safe has no bytes but keeps its minimum of 3, so review gets 593
        // instead of the 600 it wants.
        QTest::newRow("all to review") << 600.0 << 1000.0 << 0.0 << 1000.0 << 3.0 << 593.0 << 0.0;
        // The shares are 360 and 239.4, together 599.4, but only 596 fit. Both shrink by the same
        // factor, to 357.96 and 238.04.
        QTest::newRow("safe and review fill it") << 600.0 << 1000.0 << 600.0 << 399.0 << 358.0 << 238.0 << 0.0;
        // The gaps leave 4, less than the two minimums of 3 need, so each shrinks to 2.
        QTest::newRow("narrower than the minimums") << 8.0 << 1000.0 << 1000.0 << 0.0 << 2.0 << 2.0 << 0.0;
    }

    void compositionBar()
    {
        QFETCH(double, width);
        QFETCH(double, total);
        QFETCH(double, safe);
        QFETCH(double, review);
        QFETCH(double, safeWidth);
        QFETCH(double, reviewWidth);
        QFETCH(double, restWidth);

        const SystemDataModel::BarWidths bar = SystemDataModel::barWidths(width, total, safe, review);
        // Rounded to a tenth so that the table can hold short numbers such as 358 for 357.96.
        QCOMPARE(std::round(bar.safe * 10) / 10, safeWidth);
        QCOMPARE(std::round(bar.review * 10) / 10, reviewWidth);
        QCOMPARE(std::round(bar.rest * 10) / 10, restWidth);
        // Adds up the widths before rounding. The small tolerance is for floating-point error
        // only; otherwise the row must not pass the end of the bar.
        QVERIFY(bar.safe + bar.review + bar.rest + 2 * SystemDataModel::kBarGap <= width + 1e-9);
    }

    void barOfAReportWhoseBytesAreAllSafe()
    {
        PublishedState fixture;
        fixture.publishHome(
            {dir("Library", {dir("Caches", {file("c", 3'000'000)}), dir("Logs", {file("l", 1'000'000)})})});
        SystemDataModel model;
        model.setAppState(&fixture.state());
        QCOMPARE(model.safeLegend(), QString::fromUtf8("Safe to clean · 4.0 MB"));
        QCOMPARE(model.restLegend(), QString::fromUtf8("Leave alone · 0 KB"));

        // 700 less two gaps is 696. Review keeps its 3 without having any bytes, and safe gets
        // 693. The rest has no width but keeps its place, so there are three entries.
        const QVariantList widths = model.segmentWidths(700);
        QCOMPARE(widths.size(), 3);
        QCOMPARE(widths[0].toDouble(), 693.0);
        QCOMPARE(widths[1].toDouble(), 3.0);
        QCOMPARE(widths[2].toDouble(), 0.0);
    }

    void removalRequest_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("names");
        // Relative to the home folder, each emptied but kept, sparing `spared`.
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QStringList>("spared");

        // The order matters, since the list is compared element by element as part of each target:
        // capitals come before small letters. Names are spared whether or not the home has such a
        // folder; here only Google and Firefox exist.
        const QStringList browsers = {"Arc",
                                      "BraveSoftware",
                                      "Firefox",
                                      "Google",
                                      "Mozilla",
                                      "com.apple.Safari",
                                      "com.microsoft.edgemac",
                                      "com.operasoftware.Opera",
                                      "company.thebrowser.Browser"};
        QTest::newRow("application caches spare the browsers'")
            << QStringList{"app-caches"} << QStringList{"Application caches"} << QStringList{"Library/Caches"}
            << browsers;
        // One row in the sheet but two folders to empty, so `names` and `roots` differ in length.
        // Nothing inside the browsers' own folders is spared.
        QTest::newRow("browser caches, one per folder found")
            << QStringList{"browser-caches"} << QStringList{"Browser caches"}
            << QStringList{"Library/Caches/Google", "Library/Caches/Firefox"} << QStringList{};
        QTest::newRow("in report order") << QStringList{"xcode", "logs"}
                                         << QStringList{"Logs", "Xcode & simulator files"}
                                         << QStringList{"Library/Logs", "Library/Developer"} << QStringList{};
    }

    void removalRequest()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, names);
        QFETCH(QStringList, roots);
        QFETCH(QStringList, spared);
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());
        // Needed before prepareRemoval, because the request is built from the ticks and the
        // defaults would bring in all four safe rows.
        tick(model, ticked);

        model.prepareRemoval();
        const auto& request = fixture.state().removalSheet()->request();
        // Checked before the request is read below; the macro leaves the test if there is none.
        QVERIFY(request.has_value());
        QCOMPARE(request->confirmationText, QStringLiteral("DELETE"));
        QCOMPARE(request->contentsOnly, true);
        QStringList listed;
        for (const RemovalRequest::Row& row : request->rows)
            listed << row.name;
        QCOMPARE(listed, names);
        std::vector<std::string> names9;
        // Converts the names to the type a target holds. One list is expected for all targets of a
        // row of data, which fits because the only row that spares anything has a single root.
        for (const QString& name : spared)
            names9.push_back(name.toStdString());
        // The sizes must agree before the loop uses one list's index in the other.
        QCOMPARE(request->targets.size(), std::size_t(roots.size()));
        for (qsizetype i = 0; i < roots.size(); ++i)
            QCOMPARE(request->targets[i],
                     RemovalBatch::Target(PublishedState::home(roots[i].toStdString()), true, names9));
    }

    // The browser caches lie inside Library/Caches, but emptying the application caches spares them: no row goes
    // with another, and every selection adds up, in the action bar and in the sheet alike.
    void ticksInsideTheSameFolderAddUp_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("bytes");
        // Library/Caches holds 10 MB including the browsers' folders. Counting it whole and adding
        // the browser caches once more would give 15.0 MB.
        QTest::newRow("application and browser caches") << QStringList{"app-caches", "browser-caches"} << "10.0 MB";
        QTest::newRow("browser caches alone") << QStringList{"browser-caches"} << "5.0 MB";
        QTest::newRow("every safe row") << kAllSafe << "15.0 MB";
        QTest::newRow("logs and Xcode") << QStringList{"logs", "xcode"} << "5.0 MB";
    }
    void ticksInsideTheSameFolderAddUp()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, bytes);
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());
        tick(model, ticked);

        QCOMPARE(model.reclaimText(), QStringLiteral("You can safely reclaim ") + bytes);
        QCOMPARE(model.cleanupText(), QString::fromUtf8("Review Cleanup — ") + bytes);
        model.prepareRemoval();
        // Counts ticked rows, not folders: the browser caches alone have two targets and still
        // read as "1 selected".
        QCOMPARE(fixture.state().removalSheet()->summary(),
                 QString::fromUtf8("%1 selected · %2 at last scan").arg(ticked.size()).arg(bytes));
    }

    void defaultsOncePerScreen()
    {
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());
        QCOMPARE(tickedIds(model), kAllSafe);
        // Moves away from the defaults first. Were they applied a second time, the other safe rows
        // would come back and be noticed.
        tick(model, {"logs"});

        // The report rebuilt after a removal ticks nothing again; a tick of a row that is no longer selectable
        // still counts but is not drawn.
        QSignalSpy rebuilt(&model, &SystemDataModel::reportChanged);
        // The removal goes straight to the state and not through the sheet, so the tick on Logs
        // stays although the folder is now empty.
        fixture.state().applyRemoval({PublishedState::home("Library/Logs/system.log")}, false);
        QCOMPARE(rebuilt.size(), 1);
        QVERIFY(tickedIds(model).isEmpty());
        QCOMPARE(model.selectedRows().size(), std::size_t(1));
        QCOMPARE(model.selectedBytes(), 0);
        // What counts is that a row is ticked, not how many bytes it stands for, which is 0 here.
        QVERIFY(model.canClean());

        // A screen made afresh ticks every selectable row again.
        SystemDataModel again;
        again.setAppState(&fixture.state());
        // Logs is missing because its only file is gone and an empty row can't be selected.
        QCOMPARE(tickedIds(again), (QStringList{"app-caches", "browser-caches", "xcode"}));
    }

    void aRemovalLeavesNothingTicked()
    {
        PublishedState fixture;
        fixture.publishHome(homeWithSystemData());
        SystemDataModel model;
        model.setAppState(&fixture.state());
        QCOMPARE(tickedIds(model), kAllSafe);
        // Only the log goes: the other safe rows are still selectable, and still nothing is ticked.
        fixture.setBatchResult({{PublishedState::home("Library/Logs/system.log")}, {}, {}});

        model.prepareRemoval();
        // Belongs to the state and is filled by the prepareRemoval call above, so moveToTrash
        // works on the four default rows.
        RemovalConfirmationSheet& sheet = *fixture.state().removalSheet();
        // The sheet may close only after this call returns. The wait below has to come before the
        // checks, which look at the report after the removal.
        sheet.moveToTrash();
        QTRY_VERIFY(!sheet.presented());
        QCOMPARE(field(model, "logs", SystemDataModel::SizeTextRole).toString(), QStringLiteral("0 KB"));
        QVERIFY(field(model, "app-caches", SystemDataModel::SelectableRole).toBool());
        // Looks at the ticks the model keeps as well as those it draws: a tick left on the empty
        // Logs row would not be drawn. Unlike a removal applied straight to the state, one made
        // through the sheet clears them all.
        QVERIFY(model.selected().empty());
        QVERIFY(tickedIds(model).isEmpty());
        QVERIFY(!model.canClean());
    }

    void reviewFiles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("relativePath"); // absent: no review

        QTest::newRow("device backups") << "ios-backups"
                                        << "Library/Application Support/MobileSync/Backup";
        // Empty but not null, which means the home folder itself, where the hidden folders lie.
        // The rows without a review use a null QString instead, and the test tells the two apart
        // with isNull().
        QTest::newRow("hidden tools") << "hidden-tools"
                                      << "";
        QTest::newRow("containers") << "containers"
                                    << "Library/Containers";
        QTest::newRow("a safe row") << "app-caches" << QString();
        QTest::newRow("a row to leave") << "library-rest" << QString();
    }

    void reviewFiles()
    {
        QFETCH(QString, id);
        QFETCH(QString, relativePath);
        PublishedState fixture;
        // Neither the backups nor the containers exist: their rows still send the user to look.
        fixture.publishHome({dir("Library", {dir("Caches", {file("c", 1'000'000)})})});
        SystemDataModel model;
        model.setAppState(&fixture.state());
        AppState& state = fixture.state();
        QString pathWhenSectionChanged;
        // Reads the path at the moment the section changes. If the section were switched first and
        // the path set afterwards, the final state would look right but this copy would not.
        connect(&state, &AppState::sectionChanged, this, [&] { pathWhenSectionChanged = state.browsePath(); });

        model.review(rowWithId(model, id));
        if (relativePath.isNull()) {
            // The state was on this section from the start, so review must have left both the
            // section and the path as they were.
            QCOMPARE(state.section(), AppState::Section::systemData);
            QVERIFY(state.browsePath().isNull());
            return;
        }
        const QString expected = QString::fromStdString(PublishedState::home(relativePath.toStdString()));
        QCOMPARE(state.section(), AppState::Section::browse);
        QCOMPARE(state.browsePath(), expected);
        QCOMPARE(pathWhenSectionChanged, expected);
    }
};

QTEST_GUILESS_MAIN(SystemDataModelTest)
#include "SystemDataModelTest.moc"
