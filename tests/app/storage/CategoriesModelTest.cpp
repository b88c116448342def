// The categories screen's rules without a window: the headline, the bar's segments and what each card leads
// to, following the tree as it is after a removal.
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

#include "ManualClock.h"
#include "StateHarness.h"
#include "SyntheticTree.h"
#include "TempHome.h"
#include "state/AppState.h"
#include "storage/CategoriesModel.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::ManualClock;
using quarrow::testing::NodeSpec;
using quarrow::testing::TempHome;

namespace {

// Gives an empty map when no card has that name. Fields read from it then come out as false or an
// empty string, so a missing card looks like one without an action. A test that needs the card to
// be gone has to check isEmpty().
QVariantMap cardNamed(const CategoriesModel& model, const QString& name)
{
    for (const QVariant& card : model.cards())
        if (card.toMap().value("name") == name) return card.toMap();
    return {};
}

} // namespace

// Each test goes through the same steps: build an AppState from environment(), publish a tree with
// scanHome(), then hand the state to a model and read its cards.
class CategoriesModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> home_;
    // Shared by environment(), which takes the scanner from it, and scanHome(), which gives it the
    // tree to find. A state built with another scanner would not see that tree.
    testing::LaidOutScans scans_;

    AppState::Environment environment()
    {
        AppState::Environment env = testing::testEnvironment({1'000'000, 400'000});
        env.clock = std::make_shared<ManualClock>();
        env.scan = scans_.scanner();
        return env;
    }

    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the
    // calling function still runs on with whatever the state holds.
    void scanHome(AppState& state, NodeSpec tree)
    {
        // The tree has to be in place before the scan starts, since the scan's result comes from
        // scans_ and not from the disk.
        scans_.find(std::move(tree));
        QVERIFY(testing::scanAndPublish(state, home_->home(), 10000));
    }

    // Valid only between init() and cleanup(), while home_ is set.
    std::string at(const std::string& relative) const { return home_->at(relative); }

  private slots:
    // QtTest calls this before every test function and every data row, so no two of them share a
    // home folder.
    void init() { home_ = std::make_unique<TempHome>(); }
    void cleanup() { home_.reset(); }

    // An empty folder and a zero-byte file give no card and no segment, yet the headline is still
    // written, with 0 KB.
    void emptyTotals()
    {
        AppState state(environment());
        scanHome(state, dir("home", {dir("Pictures"), file("zero.txt", 0)}));
        CategoriesModel model;
        model.setState(&state);
        // A real width is set so that the missing segments can only come from the empty totals.
        model.setBarWidth(800);
        QCOMPARE(model.headline(), QStringLiteral("Where your 0 KB lives"));
        QCOMPARE(model.cards(), QVariantList());
        QCOMPARE(model.segments(), QVariantList());
    }

    void segments_data()
    {
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("widths");
        // 1,000,000 bytes on 1000 points is one point per 1000 bytes, so the shares are 999 and 1.
        // The small one is raised to 2 and the wide one gives up that point: 998 + 2 still fills
        // the bar.
        QTest::newRow("a thousandth gets 2 points, from the wider one")
            << QList<qint64>{999'000, 1'000} << 1000.0 << QList<double>{998.0, 2.0};
        // 4000 bytes on 400 points: 3000 take 300 and 1000 take 100. Both are above the minimum,
        // so nothing is shifted.
        QTest::newRow("proportional") << QList<qint64>{3'000, 1'000} << 400.0 << QList<double>{300.0, 100.0};
        // Without a width the minimum of 2 does not apply, but there is still one entry per total.
        QTest::newRow("no width yet") << QList<qint64>{3'000, 1'000} << 0.0 << QList<double>{0.0, 0.0};
        QTest::newRow("nothing") << QList<qint64>{} << 500.0 << QList<double>{};
    }
    void segments()
    {
        QFETCH(QList<qint64>, bytes);
        QFETCH(double, width);
        QFETCH(QList<double>, widths);
        std::vector<CategoryTotal> totals;
        // All totals share one category, so the widths can differ only by their bytes.
        for (qint64 b : bytes)
            totals.push_back({Category::documents, b});
        const std::vector<double> got = CategoriesModel::segmentWidths(totals, width);
        QCOMPARE(QList<double>(got.begin(), got.end()), widths);
    }

    // Which cards act, by category: sections always, folders only when the tree holds them, Other never.
    void cardActions()
    {
        AppState state(environment());
        // One entry per expected card, in falling size. The sizes add up to the headline: 5 + 4 +
        // 3 + 2 + 1.5 + 1 = 16.5 MB.
        scanHome(state, dir("home", {
                                        dir("Movies", {file("clip.mov", 5'000'000)}),
                                        dir("Downloads", {file("setup.dmg", 4'000'000)}),
                                        dir(".npm", {file("pkg.tgz", 3'000'000)}),
                                        dir("Library", {dir("Caches", {file("c", 2'000'000)})}),
                                        file("notes.txt", 1'500'000),
                                        file("blob", 1'000'000),
                                    }));
        CategoriesModel model;
        model.setState(&state);
        QCOMPARE(model.headline(), QStringLiteral("Where your 16.5 MB lives"));

        struct Expected {
            const char* name;
            const char* action; // nullptr: no action
        };
        // In the order the model must give, largest first, because the loop below compares by
        // position.
        const Expected cards[] = {
            {"Photos & Videos", nullptr}, // only ~/Movies: the card would open ~/Pictures
            {"Downloads", "Review files"},
            {"Developer Junk", "See what's reclaimable"}, // no ~/Library/Developer behind it
            {"System Data", "See what's inside"},
            {"Documents", nullptr}, // a file in the home folder, no ~/Documents
            {"Other", nullptr},
        };
        // Checked before the loop: on a mismatch QCOMPARE leaves the test, so the index below
        // stays within the list.
        QCOMPARE(model.cards().size(), qsizetype(std::size(cards)));
        for (std::size_t i = 0; i < std::size(cards); ++i) {
            const QVariantMap card = model.cards()[qsizetype(i)].toMap();
            QCOMPARE(card.value("name").toString(), QString::fromUtf8(cards[i].name));
            QCOMPARE(card.value("hasAction").toBool(), cards[i].action != nullptr);
            QCOMPARE(card.value("actionLabel").toString(), QString::fromUtf8(cards[i].action ? cards[i].action : ""));
        }
        QCOMPARE(cardNamed(model, "Downloads").value("blurb").toString(),
                 QStringLiteral("Old downloads you probably forgot about."));
        QCOMPARE(cardNamed(model, "Other").value("sizeText").toString(), QStringLiteral("1.0 MB"));

        // Cards without an action do nothing.
        QSignalSpy sections(&state, &AppState::sectionChanged);
        // The last name has no card at all and must be ignored in the same way.
        for (const char* name : {"Photos & Videos", "Other", "Documents", "No such category"})
            model.performCardAction(name);
        QCOMPARE(sections.count(), 0);
        // A path set without a change of section would slip past the spy, so it is checked
        // separately.
        QVERIFY(state.browsePath().isNull());

        model.performCardAction("Developer Junk");
        QCOMPARE(state.section(), AppState::Section::reclaimable);
        model.performCardAction("System Data");
        QCOMPARE(state.section(), AppState::Section::systemData);
    }

    // "Review files" sets the browse path first, then selects Browse, so that the browser opens there.
    void reviewFilesOpensTheFolderInTheBrowser()
    {
        AppState state(environment());
        scanHome(state, dir("home", {dir("Downloads", {file("setup.dmg", 4'000'000)})}));
        CategoriesModel model;
        model.setState(&state);
        // Both signals write to one list, since two separate spies would give counts but not which
        // came first.
        QStringList order;
        connect(&state, &AppState::browsePathChanged, this, [&] { order << "browsePath"; });
        connect(&state, &AppState::sectionChanged, this, [&] { order << "section"; });
        model.performCardAction("Downloads");
        QCOMPARE(order, (QStringList{"browsePath", "section"}));
        QCOMPARE(state.browsePath(), QString::fromStdString(at("Downloads")));
        QCOMPARE(state.section(), AppState::Section::browse);
    }

    // The Trash card opens the desktop's Trash folder, which is where the Trash's bytes are counted.
    void theTrashCardOpensTheTrashFolder()
    {
        // With the variable unset, the Trash lies at .local/share/Trash below the home folder,
        // where the tree puts it.
        qunsetenv("XDG_DATA_HOME");
        AppState state(environment());
        // The second folder, .Trash, is there as a decoy: the card must open the first one's files
        // folder.
        scanHome(state,
                 dir("home", {dir(".local", {dir("share", {dir("Trash", {dir("files", {file("old.dmg", 5000)})})})}),
                              dir(".Trash", {file("stale", 100)})}));
        CategoriesModel model;
        model.setState(&state);
        QCOMPARE(cardNamed(model, "Trash").value("actionLabel").toString(), QStringLiteral("Review files"));
        model.performCardAction("Trash");
        QCOMPARE(state.browsePath(), QString::fromStdString(at(".local/share/Trash/files")));
        QCOMPARE(state.section(), AppState::Section::browse);
    }

    void cardsFollowRemovals()
    {
        AppState state(environment());
        scanHome(state,
                 dir("home", {dir("Pictures", {file("p.jpg", 2'000'000)}), dir("Movies", {file("m.mov", 3'000'000)}),
                              dir("Downloads", {file("d.zip", 1'000'000)})}));
        CategoriesModel model;
        model.setState(&state);
        // Attached after setState(), so only changes caused by the removals are counted.
        QSignalSpy changes(&model, &CategoriesModel::cardsChanged);
        QCOMPARE(cardNamed(model, "Photos & Videos").value("hasAction").toBool(), true);

        // Pictures takes 2 MB of the card's 5 MB with it. The card stays for the 3 MB in Movies
        // but loses its action, because the folder it would open is gone.
        state.applyRemoval({at("Pictures")}, false);
        QVERIFY(changes.count() > 0);
        QCOMPARE(cardNamed(model, "Photos & Videos").value("sizeText").toString(), QStringLiteral("3.0 MB"));
        QCOMPARE(cardNamed(model, "Photos & Videos").value("hasAction").toBool(), false);

        // Nothing else counts as a download, so the card disappears instead of staying at zero.
        state.applyRemoval({at("Downloads")}, false);
        QVERIFY(cardNamed(model, "Downloads").isEmpty());
    }
};

QTEST_GUILESS_MAIN(CategoriesModelTest)

#include "CategoriesModelTest.moc"
