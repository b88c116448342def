// The ticks that the developer junk and System Data screens share, without either screen: ticks by identifier,
// the defaults once per occasion, the total of the request they become, and no tick left after a removal.
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "PublishedState.h"
#include "storage/TickedSelection.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::PublishedState;

namespace {

struct Row {
    std::string id;
    qint64 size = 0;
};

// Not in the order of their identifiers: "other", then a cache and a project inside it.
std::vector<Row> homeRows()
{
    return {{PublishedState::home("other"), 30},
            {PublishedState::home("cache"), 50},
            {PublishedState::home("cache/proj"), 20}};
}

void publishHomeRows(PublishedState& fixture)
{
    fixture.publishHome({dir("cache", {file("c", 30), dir("proj", {file("p", 20)})}), dir("other", {file("o", 30)})});
}

// A screen's part: the rows it lists and the request its ticked rows become, each removed whole.
struct Screen {
    std::vector<Row> rows = homeRows();
    TickedSelection selection{[this] {
        RemovalRequest request;
        for (const Row& row : selection.tickedOf(rows))
            request.add({QString::fromStdString(row.id), QString::fromStdString(row.id), row.size},
                        {{row.id, false, {}}});
        request.confirmationText = QStringLiteral("DELETE");
        return request;
    }};

    void tick(const QStringList& relativePaths)
    {
        for (const QString& relative : relativePaths)
            selection.setTicked(PublishedState::home(relative.toStdString()), true);
    }
    // The ticked rows' paths below the home folder, in list order.
    QStringList tickedRows() const
    {
        QStringList ticked;
        for (const Row& row : selection.tickedOf(rows))
            ticked << QString::fromStdString(row.id.substr(PublishedState::home().size() + 1));
        return ticked;
    }
};

} // namespace

class TickedSelectionTest : public QObject {
    Q_OBJECT

  private slots:
    void ticksAreKeptByIdentifier()
    {
        Screen screen;
        QSignalSpy changed(&screen.selection, &TickedSelection::changed);

        screen.tick({"cache", "other", "cache"});
        screen.selection.setTicked(PublishedState::home("cache/proj"), false);
        QCOMPARE(changed.size(), 2); // ticking what is ticked, or unticking what is not, changes nothing
        QCOMPARE(screen.tickedRows(), (QStringList{"other", "cache"}));
        QCOMPARE(screen.selection.ids().size(), std::size_t(2));

        // A row gone from the list keeps its tick, which counts again once the row is back.
        const std::vector<Row> all = screen.rows;
        screen.rows.erase(screen.rows.begin());
        QCOMPARE(screen.tickedRows(), QStringList{"cache"});
        QVERIFY(screen.selection.isTicked(PublishedState::home("other")));
        screen.rows = all;
        QCOMPARE(screen.tickedRows(), (QStringList{"other", "cache"}));

        screen.selection.setTicked(PublishedState::home("other"), false);
        QCOMPARE(screen.tickedRows(), QStringList{"cache"});
        QCOMPARE(changed.size(), 3);
    }

    // Each step ticks the defaults {"step<i>"} for its occasion: the ticks left tell which step took.
    void defaultsOncePerOccasion_data()
    {
        QTest::addColumn<QVariantList>("occasions");
        QTest::addColumn<QStringList>("ticked");
        const QVariant first(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        const QVariant second(QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
        QTest::newRow("no occasion yet") << QVariantList{QVariant()} << QStringList{};
        QTest::newRow("the first occasion") << QVariantList{first} << QStringList{"step0"};
        QTest::newRow("no occasion, then one") << QVariantList{QVariant(), first} << QStringList{"step1"};
        QTest::newRow("the same occasion again") << QVariantList{first, first} << QStringList{"step0"};
        QTest::newRow("a new occasion") << QVariantList{first, second} << QStringList{"step1"};
        QTest::newRow("once for good") << QVariantList{true, true, true} << QStringList{"step0"};
    }
    void defaultsOncePerOccasion()
    {
        QFETCH(QVariantList, occasions);
        QFETCH(QStringList, ticked);
        Screen screen;
        for (qsizetype i = 0; i < occasions.size(); ++i)
            screen.selection.tickDefaults(occasions[i], {"step" + std::to_string(i)});
        QStringList ids;
        for (const std::string& id : screen.selection.ids())
            ids << QString::fromStdString(id);
        QCOMPARE(ids, ticked);
    }

    void defaultsReplaceTheUsersTicksOnlyOnANewOccasion()
    {
        Screen screen;
        screen.selection.tickDefaults(1, {PublishedState::home("cache")});
        screen.selection.setTicked(PublishedState::home("cache"), false);
        screen.tick({"other"});
        QSignalSpy changed(&screen.selection, &TickedSelection::changed);

        screen.selection.tickDefaults(1, {PublishedState::home("cache")});
        QCOMPARE(screen.tickedRows(), QStringList{"other"});
        QCOMPARE(changed.size(), 0);
        screen.selection.tickDefaults(2, {PublishedState::home("cache")});
        QCOMPARE(screen.tickedRows(), QStringList{"cache"});
        QCOMPARE(changed.size(), 1);
    }

    // The total is the request's, as the sheet counts it: a row inside another ticked one counts once.
    void bytesCountEachItemOnce_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("nothing") << QStringList{} << qint64(0);
        QTest::newRow("the project alone") << QStringList{"cache/proj"} << qint64(20);
        QTest::newRow("the cache and the project in it") << QStringList{"cache", "cache/proj"} << qint64(50);
        QTest::newRow("the project and a folder beside") << QStringList{"cache/proj", "other"} << qint64(50);
        QTest::newRow("all three") << QStringList{"other", "cache", "cache/proj"} << qint64(80);
        QTest::newRow("a tick of no row") << QStringList{"other", "gone"} << qint64(30);
    }
    void bytesCountEachItemOnce()
    {
        QFETCH(QStringList, ticked);
        QFETCH(qint64, bytes);
        Screen screen;
        screen.tick(ticked);
        QCOMPARE(screen.selection.bytes(), bytes);
    }

    void nothingTickedPresentsNothing()
    {
        PublishedState fixture;
        publishHomeRows(fixture);
        Screen screen;
        screen.tick({"gone"});
        screen.selection.present(*fixture.state().removalSheet());
        QVERIFY(!fixture.state().removalSheet()->presented());
    }

    // Whatever failed beside it, a removal that removed something leaves nothing ticked; one that removed
    // nothing leaves the ticks as they were.
    void aRemovalEmptiesTheTicks_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("failed");
        QTest::addColumn<QStringList>("tickedAfter");
        QTest::newRow("all went") << QStringList{"cache", "other"} << QStringList{} << QStringList{};
        QTest::newRow("one went, one failed") << QStringList{"cache"} << QStringList{"other"} << QStringList{};
        QTest::newRow("nothing went") << QStringList{} << QStringList{"cache", "other"}
                                      << QStringList{"other", "cache"};
    }
    void aRemovalEmptiesTheTicks()
    {
        QFETCH(QStringList, removed);
        QFETCH(QStringList, failed);
        QFETCH(QStringList, tickedAfter);
        PublishedState fixture;
        publishHomeRows(fixture);
        RemovalBatch::Result result;
        for (const QString& relative : removed)
            result.removedPaths.push_back(PublishedState::home(relative.toStdString()));
        for (const QString& relative : failed)
            result.failures.push_back(PublishedState::home(relative.toStdString()) + ": refused");
        fixture.setBatchResult(result);
        Screen screen;
        screen.tick({"cache", "other"});

        screen.selection.present(*fixture.state().removalSheet());
        RemovalConfirmationSheet& sheet = *fixture.state().removalSheet();
        QVERIFY(sheet.presented());
        QCOMPARE(sheet.request()->rows.size(), std::size_t(2));
        QCOMPARE(sheet.selectedBytes(), screen.selection.bytes());
        sheet.moveToTrash();
        QTRY_VERIFY(!sheet.working());
        QCOMPARE(screen.tickedRows(), tickedAfter);
    }

    void aSelectionGoneBeforeItsRemovalEnds()
    {
        PublishedState fixture;
        publishHomeRows(fixture);
        fixture.setBatchResult({{PublishedState::home("other")}, {}, {}});
        auto screen = std::make_unique<Screen>();
        screen->tick({"other"});
        screen->selection.present(*fixture.state().removalSheet());
        RemovalConfirmationSheet& sheet = *fixture.state().removalSheet();

        sheet.moveToTrash();
        screen.reset();
        QTRY_VERIFY(!sheet.presented());
        QVERIFY(fixture.state().root()->descendant("other") == nullptr);
    }
};

QTEST_GUILESS_MAIN(TickedSelectionTest)
#include "TickedSelectionTest.moc"
