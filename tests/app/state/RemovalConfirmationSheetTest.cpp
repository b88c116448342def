// The removal sheet without a window: what it shows and enables in each state, what a batch's result does to the
// state, the screen's callback and the toast, and real batches through it over a temporary home folder.
#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ManualClock.h"
#include "TempHome.h"
#include "removal/RemovalBatch.h"
#include "removal/TreeSurgery.h"
#include "state/AppState.h"
#include "state/RemovalConfirmationSheet.h"

using namespace quarrow;
using quarrow::testing::ManualClock;
using quarrow::testing::TempHome;
using Method = RemovalBatch::Method;

// Drives the removal sheet through the AppState that owns it, with the clock, disk facts and
// usually the batch replaced. A request is presented; moveToTrash starts a batch at once, while
// removePermanently first asks for the typed text and starts one on a second call. The batch runs
// away from the test's thread, and its result is applied once the event loop turns, so tests wait
// for the sheet to become idle before looking at the outcome. The fake batch's answer and hold are
// set before a batch is started. Two tests run real batches on a temporary home folder.
Q_DECLARE_METATYPE(RemovalBatch::Result)
Q_DECLARE_METATYPE(RemovalBatch::Method)

namespace {

// A batch that answers what the test set, and can hold on until the test releases it.
class FakeBatch {
  public:
    // Runs on the batch's thread while the test's thread sets, releases and counts, hence the lock
    // in each method.
    RemovalBatch::Result run(const std::vector<RemovalBatch::Target>& targets, Method method)
    {
        std::unique_lock lock(mutex_);
        // The call is recorded before the wait, so waitForCalls can return while the batch is
        // still held, which is how tests look at the sheet in the middle of a run.
        calls_.push_back({targets, method});
        changed_.notify_all();
        // Waiting gives up the mutex, so the test can still call answer or release. The predicate
        // also covers spurious wake-ups and the case where nothing is held.
        changed_.wait(lock, [this] { return !hold_; });
        // Read after the hold has ended, so an answer set during the hold still counts. It is a
        // copy: further runs get the same result until another is set.
        return result_;
    }

    void answer(RemovalBatch::Result result)
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
    }
    // Affects runs that have not yet passed their wait, so call it before starting the batch.
    void hold()
    {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    // The hold stays off afterwards: the waiting run goes on, and later runs return without
    // stopping until hold is called again.
    void release()
    {
        std::lock_guard lock(mutex_);
        hold_ = false;
        changed_.notify_all();
    }
    std::size_t calls()
    {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Waits until the batch runs `count` times, for at most a few seconds.
    bool waitForCalls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // Gives false when the time is up, so a batch that never starts fails the test instead of
        // hanging it. A count of 0 is met at once, without waiting.
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_.size() >= count; });
    }
    // Needs at least one recorded call, because back() on an empty vector is undefined; tests
    // check the count first.
    Method lastMethod()
    {
        std::lock_guard lock(mutex_);
        return calls_.back().second;
    }

  private:
    std::mutex mutex_;
    // Shared by two kinds of waiters, the held run and the test counting calls, which is why both
    // notifications wake all of them.
    std::condition_variable changed_;
    bool hold_ = false;
    RemovalBatch::Result result_;
    std::vector<std::pair<std::vector<RemovalBatch::Target>, Method>> calls_;
};

// The false flag means the item itself goes, not just its contents, and the empty list spares
// nothing.
RemovalBatch::Target whole(const std::string& path)
{
    return RemovalBatch::Target(path, false, {});
}

// Builds one row per target, each of 1'500'000 bytes, so three items make the 4.5 MB that several
// tests expect.
RemovalRequest request(std::vector<RemovalBatch::Target> targets,
                       const QString& confirmation = QStringLiteral("delete"))
{
    RemovalRequest made;
    for (const RemovalBatch::Target& target : targets)
        made.rows.push_back({QString::fromStdString(target.path()), QString::fromStdString(target.path()), 1'500'000});
    // Moved only after the loop, which still reads the paths from `targets`.
    made.targets = std::move(targets);
    made.confirmationText = confirmation;
    return made;
}

RemovalRequest threeItems(const QString& confirmation = QStringLiteral("delete"))
{
    return request({whole("/h/a"), whole("/h/b"), whole("/h/c")}, confirmation);
}

RemovalBatch::Result result(std::vector<std::string> removed, std::vector<TrashService::TrashedItem> trashed,
                            std::vector<std::string> failures)
{
    return RemovalBatch::Result{std::move(removed), std::move(trashed), std::move(failures)};
}

// Holds the three button states together, so a single comparison checks them all and a button that
// changes unexpectedly is noticed.
struct Enabled {
    bool cancel, removePermanently, moveToTrash;
    friend bool operator==(const Enabled&, const Enabled&) = default;
};

Enabled enabled(const RemovalConfirmationSheet& sheet)
{
    return {sheet.cancelEnabled(), sheet.removePermanentlyEnabled(), sheet.moveToTrashEnabled()};
}

} // namespace

class RemovalConfirmationSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> home_;
    // No test here advances this clock, so whatever sleeps on it does not come due, and a toast
    // cannot time out before it is checked.
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<FakeBatch> fake_;

    // Starts from the real environment and replaces what would depend on the machine: time, disk
    // access, capacity and snapshots. With `realBatches` true the system's own removal stays in
    // place. A new clock is made on each call.
    AppState::Environment environment(bool realBatches)
    {
        AppState::Environment env = AppState::Environment::system();
        clock_ = std::make_shared<ManualClock>();
        env.clock = clock_;
        env.diskAccessConfirmed = [] { return true; };
        env.volumeCapacity = [] { return platform::VolumeCapacity{1'000'000, 400'000}; };
        env.countSnapshots = [] { return std::optional<int>(0); };
        // The function captures its own shared pointer to the fake, so a batch that is still
        // running keeps it alive even after the fixture has moved on to another one.
        if (!realBatches)
            env.removeBatch = [fake = fake_](const std::vector<RemovalBatch::Target>& targets, Method method) {
                return fake->run(targets, method);
            };
        return env;
    }

    static void waitUntilIdle(const RemovalConfirmationSheet& sheet)
    {
        // This wait keeps the event loop turning; a plain sleep would block the thread on which
        // the result has to arrive, and the sheet would stay busy.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.working(), 10000);
    }

    static void scan(AppState& state, const std::string& path)
    {
        // Taken before the scan starts. The phase may still be `done` from an earlier scan, so
        // only a higher version shows that the new tree is in.
        const int version = state.treeVersion();
        state.startScan(path);
        QTRY_VERIFY_WITH_TIMEOUT(state.phase() == AppState::Phase::done && state.treeVersion() > version, 10000);
    }

    static bool inTree(const AppState& state, const std::string& path)
    {
        // The lookup gives an empty optional for a path it cannot follow from the root, which is
        // read here as "not in the tree".
        return TreeSurgery::chain(path, state.root(), state.treePath()).has_value();
    }

  private slots:
    // Counts are grouped as an English locale groups them, whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Qt Test calls this before each test and each data row, so recorded calls, answers and files
    // do not carry over.
    void init()
    {
        home_ = std::make_unique<TempHome>();
        fake_ = std::make_shared<FakeBatch>();
    }

    void cleanup()
    {
        // A run that is still held would otherwise stay blocked; releasing lets it finish before
        // the next init puts a new fake in its place.
        fake_->release();
        home_.reset();
    }

    // The typed text enables a removal for good only when it is exactly the confirmation text.
    void typedConfirmation_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact copy") << "delete 3 items"
                                    << "delete 3 items" << true;
        // An empty confirmation text matches nothing, not even an equally empty field; otherwise
        // such a request could be confirmed without typing.
        QTest::newRow("empty text, empty typing") << ""
                                                  << "" << false;
        QTest::newRow("empty text, something typed") << ""
                                                     << "x" << false;
        QTest::newRow("trailing space") << "delete 3 items"
                                        << "delete 3 items " << false;
        QTest::newRow("leading space") << "delete 3 items"
                                       << " delete 3 items" << false;
        QTest::newRow("other letter case") << "delete 3 items"
                                           << "Delete 3 items" << false;
        QTest::newRow("a prefix") << "delete 3 items"
                                  << "delete 3" << false;
        QTest::newRow("beyond ASCII") << QString::fromUtf8("löschen") << QString::fromUtf8("löschen") << true;
        // Canonically equivalent texts are the same text: a name stored as a letter and a combining mark, typed
        // with the accented key, and the other way round.
        const QString decomposed = QStringLiteral("cafe\u0301-nfd.txt");
        // This has the single character U+00E9 where the other has "e" followed by U+0301. They
        // differ in length and code units, so a plain string comparison would reject the pair.
        const QString composed = QStringLiteral("caf\u00e9-nfd.txt");
        QTest::newRow("stored decomposed, typed composed") << decomposed << composed << true;
        QTest::newRow("stored composed, typed decomposed") << composed << decomposed << true;
        // The marks sit below and above the letter and have different combining classes, so
        // normalisation puts them in one fixed order whichever was typed first.
        QTest::newRow("two marks in either order")
            << QStringLiteral("a\u0323\u0302") << QStringLiteral("a\u0302\u0323") << true;
        QTest::newRow("without the mark") << decomposed << QStringLiteral("cafe-nfd.txt") << false;
        // Normalising must not fold letter case: the accented capital is still a different text.
        QTest::newRow("composed, other letter case") << decomposed << QStringLiteral("CAF\u00c9-nfd.txt") << false;
        QTest::newRow("composed, trailing space") << decomposed << composed + u' ' << false;
        // Only canonical equivalence: a ligature merely looks like its letters.
        QTest::newRow("compatibility only") << QStringLiteral("file") << QStringLiteral("\ufb01le") << false;
    }
    void typedConfirmation()
    {
        QFETCH(QString, expected);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        sheet.present(threeItems(expected));

        // The first call only moves the sheet on to asking for the text; the second one, further
        // down, is what may start a batch.
        sheet.removePermanently();
        QVERIFY(sheet.confirmingPermanent());
        // The field is empty at this point, so the button is off in each row, including those
        // whose expected text is empty.
        QCOMPARE(sheet.removePermanentlyEnabled(), false);
        sheet.setTyped(typed);
        QCOMPARE(sheet.matches(), matches);
        QCOMPARE(sheet.removePermanentlyEnabled(), matches);

        // Called even when the button is off, since the method itself has to refuse a text that
        // does not match.
        sheet.removePermanently();
        QCOMPARE(sheet.working(), matches);
        QVERIFY(fake_->waitForCalls(matches ? 1 : 0));
        waitUntilIdle(sheet);
        // Counted again once the sheet is idle, so a batch started twice would show here.
        QCOMPARE(fake_->calls(), std::size_t(matches ? 1 : 0));
        if (matches) QCOMPARE(fake_->lastMethod(), Method::permanently);
    }

    // What each state shows and which buttons respond, from choosing to confirming.
    void choosingAndConfirming()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        QVERIFY(!sheet.presented());
        // With nothing presented there is nothing to cancel or remove, so all three are off.
        QCOMPARE(enabled(sheet), (Enabled{false, false, false}));

        QSignalSpy presented(&sheet, &RemovalConfirmationSheet::presentedChanged);
        sheet.present(threeItems(QStringLiteral("remove 3")));
        QCOMPARE(presented.count(), 1);
        QVERIFY(sheet.presented());
        QCOMPARE(sheet.title(), QStringLiteral("How would you like to remove these items?"));
        // The total is the sum of the rows, 3 x 1'500'000 = 4'500'000 bytes.
        QCOMPARE(sheet.summary(), QString::fromUtf8("3 selected · 4.5 MB at last scan"));
        QCOMPARE(sheet.cancelTitle(), QStringLiteral("Cancel"));
        QCOMPARE(sheet.showsTypedConfirmation(), false);
        QCOMPARE(enabled(sheet), (Enabled{true, true, true}));

        // Whatever was in the field before, the confirmation starts empty.
        sheet.setTyped(QStringLiteral("remove 3"));
        sheet.removePermanently();
        QCOMPARE(sheet.title(), QStringLiteral("Confirm permanent removal"));
        QCOMPARE(sheet.typed(), QString());
        QCOMPARE(sheet.showsTypedConfirmation(), true);
        QCOMPARE(sheet.confirmationAccessibleName(), QStringLiteral("Type remove 3 to confirm permanent removal"));
        // Asking for the text turns off only the permanent removal; the Trash stays available as a
        // way out of this step.
        QCOMPARE(enabled(sheet), (Enabled{true, false, true}));
        QCOMPARE(fake_->calls(), std::size_t(0));

        sheet.setTyped(QStringLiteral("remove 3"));
        QCOMPARE(enabled(sheet), (Enabled{true, true, true}));

        // Cancel closes; the next presentation starts afresh.
        sheet.cancel();
        QVERIFY(!sheet.presented());
        // The earlier presentation had reached the confirming step with a matching text. Neither
        // may survive, or the new request could be removed for good with one click.
        sheet.present(threeItems());
        QCOMPARE(sheet.confirmingPermanent(), false);
        QCOMPARE(sheet.typed(), QString());
        QCOMPARE(fake_->calls(), std::size_t(0));
    }

    void theHeaderGroupsItsCount()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        RemovalRequest many;
        // 1234 rows of 1000 bytes make 1'234'000 bytes, shown as "1.2 MB", and the count passes a
        // thousand so that its separator shows. The rows come without targets, so their sizes are
        // simply added.
        for (int i = 0; i < 1234; ++i)
            many.rows.push_back({QString::number(i), QString::number(i), 1000});
        sheet.present(many);
        QCOMPARE(sheet.summary(), QString::fromUtf8("1,234 selected · 1.2 MB at last scan"));
    }

    // The header's total is what the batch will take: a listed item inside another listed one counts once, and
    // the item box still lists it with its own size.
    void theSummaryCountsANestedItemOnce()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        // A target for what is inside a folder, with the folder itself staying and the names in
        // `spared` left alone.
        const auto contents = [](const std::string& path, std::vector<std::string> spared = {}) {
            return RemovalBatch::Target(path, true, std::move(spared));
        };
        struct Case {
            const char* what;
            std::vector<std::pair<qint64, std::vector<RemovalBatch::Target>>> rows;
            const char* summary;
        };
        // A row drops out of the total only when all its targets go with another row's. In the
        // first case 67.1 MB lies inside 109.1 MB and adds nothing. In the third, "Safari" is
        // spared by the first row, so the second still counts in full: 5 + 3 = 8 MB. In the fourth
        // nothing is spared and only 5 MB remain. Of two equal rows one still counts, giving 4 MB
        // and not 0 or 8.
        const Case cases[] = {
            {"a folder and one inside it",
             {{109'100'000, {whole("/h/.npm")}}, {67'100'000, {whole("/h/.npm/lib/node_modules")}}},
             "2 selected · 109.1 MB at last scan"},
            {"unrelated items",
             {{1'000'000, {whole("/h/a")}}, {2'000'000, {whole("/h/b")}}},
             "2 selected · 3.0 MB at last scan"},
            {"a row of several folders, one of them inside another row's",
             {{5'000'000, {contents("/h/Caches", {"Safari"})}},
              {3'000'000, {contents("/h/Caches/Safari"), contents("/h/Caches/Other")}}},
             "2 selected · 8.0 MB at last scan"},
            {"a row whose every folder goes with another row's",
             {{5'000'000, {whole("/h/Caches")}},
              {3'000'000, {contents("/h/Caches/Safari"), contents("/h/Caches/Other")}}},
             "2 selected · 5.0 MB at last scan"},
            {"the same item in two rows",
             {{4'000'000, {whole("/h/a")}}, {4'000'000, {whole("/h/a")}}},
             "2 selected · 4.0 MB at last scan"},
        };
        for (const Case& c : cases) {
            RemovalRequest made;
            // Each row is added together with its own targets, so the total can tell which folders
            // belong to which row.
            for (const auto& [size, targets] : c.rows)
                made.add({QStringLiteral("row"), QStringLiteral("row"), size}, targets);
            made.confirmationText = QStringLiteral("DELETE");
            sheet.present(made);
            QVERIFY2(sheet.summary() == QString::fromUtf8(c.summary), c.what);
            // Read by property name, as a QML view would; the list keeps the nested row although
            // the total leaves it out.
            QCOMPARE(sheet.property("rows").toList().size(), qsizetype(c.rows.size()));
            sheet.cancel();
        }
    }

    // Items already in the Trash can only be removed for good: "Move to Trash" is off and says why.
    void itemsInTheTrashOnlyGoForGood()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        const std::string trash = home_->home() + "/.local/share/Trash";
        const QString inTrash = QString::fromUtf8("Already in the Trash — delete it for good instead");

        // Both the stored file and its `.trashinfo` record lie below the Trash folder, so no
        // target of this request is left that could be moved there.
        sheet.present(request({whole(trash + "/files/old.iso"), whole(trash + "/info/old.iso.trashinfo")}));
        QCOMPARE(sheet.moveToTrashHelp(), inTrash);
        QCOMPARE(enabled(sheet), (Enabled{true, true, false}));
        // Called past the disabled button: the method must refuse as well, and the fake must see
        // no call.
        sheet.moveToTrash();
        QCOMPARE(sheet.working(), false);
        QCOMPARE(fake_->calls(), std::size_t(0));

        // One item elsewhere can still go to the Trash.
        sheet.present(request({whole(trash + "/files/old.iso"), whole(home_->home() + "/new.iso")}));
        QCOMPARE(sheet.moveToTrashHelp(), QString());
        QCOMPARE(enabled(sheet), (Enabled{true, true, true}));

        // One path removed and no failures, so the batch can end normally; the answer has to be in
        // place before the second removePermanently starts it.
        fake_->answer(result({trash + "/files/old.iso"}, {}, {}));
        sheet.present(request({whole(trash + "/files/old.iso")}));
        sheet.removePermanently();
        sheet.setTyped(QStringLiteral("delete"));
        sheet.removePermanently();
        waitUntilIdle(sheet);
        QCOMPARE(fake_->calls(), std::size_t(1));
        QCOMPARE(fake_->lastMethod(), Method::permanently);
    }

    // An empty confirmation text can never be typed, but the Trash still takes the items.
    void anEmptyConfirmationTextLeavesOnlyTheTrash()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        // All three are reported as removed without a failure, which is what lets the sheet close
        // at the end of the test.
        fake_->answer(result({"/h/a", "/h/b", "/h/c"}, {}, {}));
        sheet.present(threeItems(QString()));
        sheet.removePermanently();
        QCOMPARE(sheet.removePermanentlyEnabled(), false);
        // The second call would start the batch if an empty field were taken to match the empty
        // text.
        sheet.removePermanently();
        QCOMPARE(sheet.working(), false);
        QVERIFY(sheet.moveToTrashEnabled());
        sheet.moveToTrash();
        waitUntilIdle(sheet);
        QCOMPARE(fake_->calls(), std::size_t(1));
        QCOMPARE(fake_->lastMethod(), Method::trash);
        QVERIFY(!sheet.presented());
    }

    void aRequestWithoutTargetsDoesNothing()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        RemovalRequest empty = request({});
        // A row without a target: the sheet has something to show, but a batch would have nothing
        // to do.
        empty.rows.push_back({QStringLiteral("/h/a"), QStringLiteral("a"), 10});
        sheet.present(empty);
        // Created after the request is presented, so the signals of presenting are not counted.
        QSignalSpy changes(&sheet, &RemovalConfirmationSheet::changed);

        sheet.moveToTrash();
        QCOMPARE(sheet.working(), false);
        // The refused call must not even announce a change, so nothing bound to the sheet is
        // evaluated again for it.
        QCOMPARE(changes.count(), 0);
        sheet.removePermanently();
        sheet.setTyped(QStringLiteral("delete"));
        sheet.removePermanently();
        QCOMPARE(sheet.working(), false);
        // A batch started by mistake would reach the fake from another thread, so it gets a moment
        // to do so before the count is checked.
        QTest::qWait(20);
        QCOMPARE(fake_->calls(), std::size_t(0));
        QVERIFY(sheet.presented());
        QVERIFY(!state.toast());
    }

    // What a batch's result does: the toast, Undo, the screen's callback, the outcome and whether the sheet
    // stays open.
    void afterTheBatch_data()
    {
        // This column type and the next are not Qt's own; the metatype declarations at the top let
        // them be stored in the table and fetched again.
        QTest::addColumn<Method>("method");
        QTest::addColumn<RemovalBatch::Result>("batch");
        QTest::addColumn<QString>("toast"); // empty: no toast
        QTest::addColumn<bool>("undo");
        QTest::addColumn<QString>("outcome"); // empty: the sheet closed
        QTest::addColumn<QString>("failures");

        const TrashService::TrashedItem a{"/h/a", "/t/a"}, b{"/h/b", "/t/b"};
        // The toast's wording does not adapt to a single item, so "1 items" is the expected text.
        QTest::newRow("one item to the Trash")
            << Method::trash << result({"/h/a"}, {a}, {})
            << "Moved 1 items to the Trash. Empty Trash later to reclaim space." << true << ""
            << "";
        // Undo needs to know where the items went. The paths were removed but no location came
        // back, so the toast appears without it.
        QTest::newRow("to the Trash, no location came back")
            << Method::trash << result({"/h/a", "/h/b"}, {}, {})
            << "Moved 2 items to the Trash. Empty Trash later to reclaim space." << false << ""
            << "";
        QTest::newRow("for good") << Method::permanently << result({"/h/a", "/h/b", "/h/c"}, {}, {})
                                  << "Permanently removed 3 items." << false << ""
                                  << "";
        // Nothing was removed, so there is no toast; the failures, one per line, are shown in the
        // sheet, which therefore stays open.
        QTest::newRow("all failed") << Method::trash << result({}, {}, {"/h/a: one", "/h/b: two", "/h/c: three"}) << ""
                                    << false << "0 removed. 3 could not be removed."
                                    << "/h/a: one\n/h/b: two\n/h/c: three";
        // A mixed result does both: a toast with Undo for the two that went, and the open sheet
        // for the one that did not.
        QTest::newRow("two removed, one failed")
            << Method::trash << result({"/h/a", "/h/b"}, {a, b}, {"/h/c: Operation not permitted"})
            << "Moved 2 items to the Trash. Empty Trash later to reclaim space." << true
            << "2 removed. 1 could not be removed."
            << "/h/c: Operation not permitted";
        // The sheet groups its counts; a toast writes plain digits.
        std::vector<std::string> many, manyFailures;
        // 1234 removed and 1001 failed both pass a thousand, so the sheet's "1,234" and "1,001"
        // can be told from the toast's plain "1234".
        for (int i = 0; i < 1234; ++i)
            many.push_back("/h/many/" + std::to_string(i));
        for (int i = 0; i < 1001; ++i)
            manyFailures.push_back("/h/refused/" + std::to_string(i) + ": refused");
        QStringList manyFailureLines;
        for (const std::string& failure : manyFailures)
            manyFailureLines.append(QString::fromStdString(failure));
        QTest::newRow("thousands") << Method::permanently << result(many, {}, manyFailures)
                                   << "Permanently removed 1234 items." << false
                                   << "1,234 removed. 1,001 could not be removed." << manyFailureLines.join(u'\n');
        // Neither removed nor failed: there is nothing to explain in the sheet, so it closes and
        // only the toast tells of it.
        QTest::newRow("nothing left to remove") << Method::permanently << result({}, {}, {})
                                                << "No remaining items were found in this selection." << false << ""
                                                << "";
    }
    void afterTheBatch()
    {
        QFETCH(Method, method);
        QFETCH(RemovalBatch::Result, batch);
        QFETCH(QString, toast);
        QFETCH(bool, undo);
        QFETCH(QString, outcome);
        QFETCH(QString, failures);

        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        fake_->answer(batch);
        std::vector<std::vector<std::string>> reported;
        const RemovalRequest shown = threeItems();
        // Collects each call's list separately, so calling back twice would be told apart from
        // calling back once.
        sheet.present(shown, [&](const std::vector<std::string>& paths) { reported.push_back(paths); });
        if (method == Method::permanently) {
            sheet.removePermanently();
            sheet.setTyped(QStringLiteral("delete"));
            sheet.removePermanently();
        } else {
            sheet.moveToTrash();
        }
        // The sheet counts as busy as soon as the call returns, before the batch has answered;
        // waiting for idle relies on that.
        QVERIFY(sheet.working());
        waitUntilIdle(sheet);

        QCOMPARE(state.toast().has_value(), !toast.isEmpty());
        if (state.toast()) {
            QCOMPARE(state.toast()->message, toast);
            QCOMPARE(state.toast()->undoItems.has_value(), undo);
            if (undo) QCOMPARE(*state.toast()->undoItems, batch.trashedItems);
        }
        // With nothing removed the callback must not run at all, not even with an empty list;
        // otherwise it runs once with the removed paths.
        if (batch.removedPaths.empty())
            QVERIFY(reported.empty());
        else
            QCOMPARE(reported, std::vector<std::vector<std::string>>{batch.removedPaths});

        QCOMPARE(sheet.presented(), !outcome.isEmpty());
        // An empty outcome means that the sheet has closed, so the checks on an open one below do
        // not apply.
        if (outcome.isEmpty()) return;
        QCOMPARE(sheet.outcomeSummary(), outcome);
        QCOMPARE(sheet.outcomeFailures(), failures);
        QCOMPARE(sheet.cancelTitle(), QStringLiteral("Close"));
        // The batch has had its turn: the sheet can only be closed, not run again for the items
        // that failed.
        QCOMPARE(enabled(sheet), (Enabled{true, false, false}));
        // The header and the item box still show the whole request, removed items included.
        QCOMPARE(sheet.request()->rows.size(), shown.rows.size());
        // Still three times 1'500'000 bytes: the total belongs to the request and is not reduced
        // by what was removed.
        QCOMPARE(sheet.selectedBytes(), qint64(4'500'000));
        QCOMPARE(sheet.summary(), QString::fromUtf8("3 selected · 4.5 MB at last scan"));
        // A removal for good no longer asks for its text once the outcome is in.
        QCOMPARE(sheet.showsTypedConfirmation(), false);
        sheet.moveToTrash();
        // The count stays at the one batch from above, so the call just made was ignored.
        QCOMPARE(fake_->calls(), std::size_t(1));
        sheet.cancel();
        QVERIFY(!sheet.presented());
    }

    // While the batch runs nothing closes the sheet or starts a second batch; afterwards the cancel key works.
    void whileWorking()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        fake_->answer(result({}, {}, {"/h/a: failed"}));
        // Set before the batch is started, so that it cannot finish before the checks below are
        // made.
        fake_->hold();
        sheet.present(threeItems());
        sheet.removePermanently();
        sheet.setTyped(QStringLiteral("delete"));
        sheet.removePermanently();
        // Makes sure the batch is really inside the fake, and so is held there, before the sheet
        // is tried.
        QVERIFY(fake_->waitForCalls(1));

        QVERIFY(sheet.working());
        QCOMPARE(enabled(sheet), (Enabled{false, false, false}));
        // These four calls stand for a user or a shortcut getting past the disabled controls; each
        // must leave the sheet, its text and the running batch alone.
        sheet.cancel();
        sheet.moveToTrash();
        sheet.removePermanently();
        sheet.setTyped(QStringLiteral("other"));
        QVERIFY(sheet.presented());
        QCOMPARE(sheet.typed(), QStringLiteral("delete"));
        // Leaves time for a second batch, had one been started, to reach the fake.
        QTest::qWait(20);
        QCOMPARE(fake_->calls(), std::size_t(1));

        fake_->release();
        waitUntilIdle(sheet);
        // The fake answered with a failure, so there is an outcome to read and the sheet is still
        // there to be cancelled.
        QVERIFY(sheet.hasOutcome());
        sheet.cancel();
        QVERIFY(!sheet.presented());
    }

    // The screen's callback runs after the state has applied the removal and before the toast.
    void theStateFirstThenTheScreenThenTheToast()
    {
        home_->file("Documents/report.pdf", 40'000);
        AppState state(environment(true));
        scan(state, home_->home());
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        // Taken after the scan, so that the step of exactly one in the callback can only come from
        // the removal.
        const int version = state.treeVersion();
        const std::string path = home_->at("Documents/report.pdf");
        bool called = false;
        sheet.present(request({whole(path)}), [&](const std::vector<std::string>& paths) {
            called = true;
            // The batch works on another thread, but the callback must arrive on the state's own,
            // where a screen may touch its objects.
            QCOMPARE(QThread::currentThread(), state.thread());
            QCOMPARE(paths, std::vector<std::string>{path});
            // The tree was updated once and the path is already gone from it, so a screen that
            // reads the tree here sees the new state.
            QCOMPARE(state.treeVersion(), version + 1);
            QVERIFY(!inTree(state, path));
            QVERIFY(!state.toast());
        });
        sheet.moveToTrash();
        waitUntilIdle(sheet);
        // The comparisons above sit inside the callback, so without this check a callback that
        // never ran would let the test pass.
        QVERIFY(called);
        QVERIFY(state.toast());
    }

    // Real batches over a temporary home folder, a file whose name is not UTF-8 among them: the disk, the tree,
    // the toast and, after a move to the Trash, Undo.
    void realBatches_data()
    {
        QTest::addColumn<Method>("method");
        QTest::newRow("to the Trash") << Method::trash;
        QTest::newRow("for good") << Method::permanently;
    }
    void realBatches()
    {
        QFETCH(Method, method);
        // The path stays a std::string of raw bytes; passing it through QString would replace the
        // invalid bytes and the file could no longer be found. The space after \xe9 also ends that
        // escape.
        const std::string oddName = "caf\xe9 \xff.txt"; // Latin-1 bytes: not UTF-8
        home_->file("Documents/report.pdf", 40'000);
        home_->file("Downloads/" + oddName, 8192);
        home_->file("Library/Caches/app/c.bin", 8192);
        home_->file("Library/Caches/keep/k.bin", 8192);
        AppState state(environment(true));
        scan(state, home_->home());
        RemovalConfirmationSheet& sheet = *state.removalSheet();

        const std::string report = home_->at("Documents/report.pdf");
        const std::string odd = home_->at("Downloads/" + oddName);
        const std::string caches = home_->at("Library/Caches");
        QVERIFY(inTree(state, odd));
        RemovalRequest asked = request({whole(report), whole(odd)}, QStringLiteral("Delete 3 items"));
        // The third target takes what is inside the caches folder except "keep". It adds a target
        // without a row of its own, since only the batch's effect is checked here.
        asked.targets.emplace_back(caches, true, std::vector<std::string>{"keep"});
        asked.contentsOnly = false;
        std::vector<std::string> reported;
        sheet.present(asked, [&](const std::vector<std::string>& paths) { reported = paths; });
        if (method == Method::trash) {
            sheet.moveToTrash();
        } else {
            sheet.removePermanently();
            sheet.setTyped(QStringLiteral("Delete 3 items"));
            sheet.removePermanently();
        }
        waitUntilIdle(sheet);

        // A target for a folder's contents is reported by the children that went, so "app" is
        // expected here, not the caches folder itself. That makes three removed items.
        const std::string app = caches + "/app";
        QCOMPARE(reported, (std::vector<std::string>{report, odd, app}));
        for (const std::string& gone : {report, odd, app}) {
            QVERIFY2(!TempHome::exists(gone), gone.c_str());
            QVERIFY2(!inTree(state, gone), gone.c_str());
        }
        // The spared folder is still there, which also shows that its parent was not removed.
        QVERIFY(TempHome::exists(caches + "/keep"));
        QVERIFY(!sheet.presented());
        QVERIFY(state.toast());
        if (method == Method::permanently) {
            QCOMPARE(state.toast()->message, QStringLiteral("Permanently removed 3 items."));
            QVERIFY(!state.toast()->undoItems);
            return;
        }
        QCOMPARE(state.toast()->message,
                 QStringLiteral("Moved 3 items to the Trash. Empty Trash later to reclaim space."));
        QVERIFY(state.toast()->undoItems);
        // Puts the items back before it returns: the new toast, the disk and the tree are all
        // checked without waiting.
        state.undoLastClean();
        QCOMPARE(state.toast()->message, QStringLiteral("Put back 3 of 3 items."));
        for (const std::string& back : {report, odd, app}) {
            QVERIFY2(TempHome::exists(back), back.c_str());
            // Undo must also bring the items back into the scanned tree, not just onto the disk,
            // and without a new scan.
            QVERIFY2(inTree(state, back), back.c_str());
        }
    }

    // While a batch runs, a request from another window neither takes the sheet over nor starts a second batch:
    // it is refused and the window showing the sheet comes to the front. The first batch's failures are then
    // shown; only once they are closed can the other request be presented.
    void aRequestWhileWorkingIsRefused()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        QWindow first, second;
        first.show();
        second.show();
        first.requestActivate();
        // The window system grants the focus later, through the event loop. The sheet takes the
        // focused window as its host, so presenting before this point could pick the wrong one.
        QTRY_COMPARE(QGuiApplication::focusWindow(), &first);
        fake_->answer(result({}, {}, {"/h/b: failed"}));
        fake_->hold();
        sheet.present(threeItems());
        QCOMPARE(sheet.hostWindow(), &first);
        sheet.moveToTrash();
        QVERIFY(fake_->waitForCalls(1));

        second.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &second);
        bool secondCalled = false;
        // The same request is tried three times: during the batch, while its failures are shown,
        // and after they are closed. The first two must give false and the last one true.
        const auto other = [&] {
            return sheet.present(request({whole("/h/z")}),
                                 [&](const std::vector<std::string>&) { secondCalled = true; });
        };
        QVERIFY(!other());
        // The refusal brings the first window back to the front; that takes effect through the
        // event loop as well.
        QTRY_COMPARE(QGuiApplication::focusWindow(), &first);
        QVERIFY(sheet.working());
        QCOMPARE(sheet.hostWindow(), &first);
        // Three targets are those of the first request; the refused one has a single target.
        QCOMPARE(sheet.request()->targets.size(), std::size_t(3));
        // Asks for a second batch while the first is held; the count of one further down shows
        // that it was ignored.
        sheet.moveToTrash();

        fake_->release();
        waitUntilIdle(sheet);
        QCOMPARE(fake_->calls(), std::size_t(1));
        // Nothing was removed, so only the outcome tells of it: it must not be taken away either.
        QVERIFY(sheet.hasOutcome());
        QCOMPARE(sheet.outcomeSummary(), QStringLiteral("0 removed. 1 could not be removed."));
        // A finished batch whose failures are still on show also blocks a new request, although
        // nothing is running.
        QVERIFY(!other());
        QVERIFY(sheet.hasOutcome());

        sheet.cancel();
        QVERIFY(other());
        QCOMPARE(sheet.request()->targets.front().path(), std::string("/h/z"));
        QVERIFY(!sheet.hasOutcome());
        QVERIFY(sheet.moveToTrashEnabled());
        // The second request was shown but never run, so its callback has had no reason to be
        // called.
        QVERIFY(!secondCalled);
    }

    // A sheet that is only asked, with nothing run yet, gives way to a request from another window.
    void replacedBeforeItRuns()
    {
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        sheet.present(threeItems(QStringLiteral("first")));
        sheet.removePermanently();
        // A half-typed text, in the confirming step, so that there is a step and a text for the
        // new request to reset.
        sheet.setTyped(QStringLiteral("fir"));
        // Accepted without a cancel first: until a batch has started, nothing would be lost by
        // replacing the request.
        QVERIFY(sheet.present(request({whole("/h/z")}, QStringLiteral("second"))));
        QCOMPARE(sheet.confirmationText(), QStringLiteral("second"));
        QVERIFY(!sheet.confirmingPermanent());
        QCOMPARE(sheet.typed(), QString());
        QCOMPARE(fake_->calls(), std::size_t(0));
    }

    // The sheet belongs to the window that had the focus when it was presented, and goes when that window is
    // closed or destroyed.
    void theSheetGoesWithItsWindow_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void theSheetGoesWithItsWindow()
    {
        QFETCH(bool, destroyed);
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        sheet.present(threeItems());
        // No window has the focus yet, so the sheet is presented without a host, which is allowed.
        QCOMPARE(sheet.hostWindow(), nullptr);

        auto window = std::make_unique<QWindow>();
        window->show();
        window->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.get());
        // Presenting again replaces the first request and picks up the window that now has the
        // focus.
        sheet.present(threeItems());
        QCOMPARE(sheet.hostWindow(), window.get());

        if (destroyed)
            window.reset();
        else
            QVERIFY(window->close());
        // Checked without turning the event loop, so the sheet has to go while the window is being
        // closed or destroyed, not later.
        QVERIFY(!sheet.presented());
        QCOMPARE(sheet.hostWindow(), nullptr);
        QCOMPARE(fake_->calls(), std::size_t(0));
    }

    // While its batch runs, the sheet's window refuses to close; once the result is in, it closes as usual.
    // Should it be hidden or destroyed all the same, the sheet stays on, shown in every other window, and the
    // batch's failures are shown there.
    void theWindowStaysWhileItsBatchRuns_data()
    {
        QTest::addColumn<QString>("meanwhile"); // what happens to the window once its close was refused
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("destroyed") << "destroyed";
    }
    void theWindowStaysWhileItsBatchRuns()
    {
        QFETCH(QString, meanwhile);
        AppState state(environment(false));
        RemovalConfirmationSheet& sheet = *state.removalSheet();
        auto window = std::make_unique<QWindow>();
        window->show();
        window->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.get());
        // One removed and one failed, so the callback, the toast and the outcome all have
        // something to report after the window's fate is decided.
        fake_->answer(result({"/h/a"}, {}, {"/h/b: failed"}));
        fake_->hold();
        bool called = false;
        sheet.present(threeItems(), [&](const std::vector<std::string>&) { called = true; });
        sheet.moveToTrash();
        QVERIFY(fake_->waitForCalls(1));

        // QWindow::close returns false when the close event is refused, and the window must then
        // still be visible.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(sheet.presented());
        QVERIFY(sheet.working());
        QCOMPARE(sheet.hostWindow(), window.get());

        if (meanwhile == "destroyed")
            window.reset();
        else if (meanwhile == "hidden")
            window->hide();
        QVERIFY(sheet.presented());
        QVERIFY(sheet.working());
        // A hidden or destroyed window stops being the host, but the sheet stays presented without
        // one.
        QCOMPARE(sheet.hostWindow(), meanwhile == "nothing" ? window.get() : nullptr);
        // Losing its host does not free the sheet: the batch is still running, so another request
        // is refused.
        QVERIFY(!sheet.present(request({whole("/h/z")})));

        fake_->release();
        waitUntilIdle(sheet);
        QVERIFY(called);
        QVERIFY(state.toast());
        // The expected text comes from the sheet's own helper, for the single item that was
        // removed.
        QCOMPARE(state.toast()->message, RemovalConfirmationSheet::trashToast(1));
        QVERIFY(sheet.presented());
        QCOMPARE(sheet.outcomeSummary(), QStringLiteral("1 removed. 1 could not be removed."));
        QCOMPARE(fake_->calls(), std::size_t(1));
        if (meanwhile == "nothing") {
            // With the batch over the window may close again, and it takes the outcome with it.
            QVERIFY(window->close());
            QVERIFY(!sheet.presented());
        }
    }

    // The state, and its sheet with it, may go while a batch runs: the batch ends and its result is dropped.
    void theStateGoesWhileABatchRuns()
    {
        // Held by pointer so that it can be destroyed in the middle of the test, while the batch
        // is held.
        auto state = std::make_unique<AppState>(environment(false));
        fake_->answer(result({"/h/a"}, {}, {}));
        fake_->hold();
        bool called = false;
        state->removalSheet()->present(threeItems(), [&](const std::vector<std::string>&) { called = true; });
        state->removalSheet()->moveToTrash();
        QVERIFY(fake_->waitForCalls(1));
        // Destroying the state may have to wait for the batch, and then this thread could not
        // release it. Another thread does so after 50 ms, when the destruction should already be
        // under way, using its own shared pointer to the fake.
        std::thread releaser([fake = fake_] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fake->release();
        });
        state.reset();
        releaser.join();
        // Delivers whatever the batch may have queued for this thread, so a result that was not
        // dropped would show itself before the check.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }
};

// The full GUI application is needed here, unlike in a test without windows, because some tests
// show windows and wait for the focus.
QTEST_MAIN(RemovalConfirmationSheetTest)

#include "RemovalConfirmationSheetTest.moc"
