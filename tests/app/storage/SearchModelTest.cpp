// Search: what a query finds, the 250 ms wait after the last change, cancellation, the two-character rule and
// the status line.
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "PublishedTree.h"
#include "storage/NameMatcher.h"
#include "storage/SearchModel.h"

using namespace quarrow;
using namespace quarrow::testing;
using namespace std::chrono_literals;

namespace {

// The byte 0xFF never occurs in UTF-8, so QString::fromUtf8 turns it into U+FFFD, the bytes EF BF
// BD spelled out in the expected paths.
const std::string kOddName = "Lab \xFF notes.txt"; // not UTF-8

// The sizes differ so that "ab" has one right order: ABBA 9,000, Abacus 6,000 (the sum of its two
// files), abstract.pdf 5,000, the odd name 4,000, lab.txt 3,000, cabal.mp3 2,000. The removal and
// new scan tests count on exactly these six matches.
NodeSpec homeLayout()
{
    return dir("u", {
                        file("lab.txt", 3'000),
                        file("ABBA", 9'000),
                        dir("Abacus", {file("abstract.pdf", 5'000), file("x", 1'000)}),
                        dir("Music", {file("cabal.mp3", 2'000), file("two  spaces.txt", 700)}),
                        file(kOddName, 4'000),
                        file("zzz", 50),
                    });
}

// Bytes that are not UTF-8 are lost here. A test of the raw bytes must compare FoundFile::path
// itself, as foundEntriesKeepTheRawBytes does.
QStringList paths(const std::vector<FoundFile>& entries)
{
    QStringList out;
    for (const FoundFile& f : entries)
        out << QString::fromUtf8(f.path.data(), qsizetype(f.path.size()));
    return out;
}

QStringList paths(SearchModel& model)
{
    return paths(model.results()->files());
}

// A search screen over the home layout, its walks held until the test runs them.
struct Screen {
    // Declared before the model and so destroyed after it, because the model is given a pointer to
    // this state and a runner made from `held`.
    PublishedTree published;
    HeldJobs held;
    SearchModel model;

    Screen()
    {
        published.publish(homeLayout(), "/Users/u");
        model.setRunner(held.runner());
        model.setAppState(published.state.get());
    }
    void type(const QString& query) { model.setQuery(query); }
    // Moves the fixture's clock and not real time, so 249 ms and 250 ms can be told apart exactly.
    void wait(std::chrono::milliseconds ms) { published.clock->advance(ms); }
};

} // namespace

// The first tests call performSearch directly on a tree. Those with a Screen drive the whole model
// by hand: a query starts a wait on the clock, the end of the wait hands a job to the runner, and
// finish(n) runs that job. The last two use real threads.
class SearchModelTest : public QObject {
    Q_OBJECT

  private slots:
    void whatAQueryFinds_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Ab: names in lower case, folders too, largest first")
            << QStringLiteral("Ab")
            << QStringList{"/Users/u/ABBA",
                           "/Users/u/Abacus",
                           "/Users/u/Abacus/abstract.pdf",
                           QString::fromUtf8("/Users/u/Lab \xEF\xBF\xBD notes.txt"),
                           "/Users/u/lab.txt",
                           "/Users/u/Music/cabal.mp3"};
        // The odd name has one space on each side of its bad byte, which is not two in a row. The
        // query must not be trimmed, or nothing would be left of it.
        QTest::newRow("two spaces") << QStringLiteral("  ") << QStringList{"/Users/u/Music/two  spaces.txt"};
        // The trailing space counts: without it lab.txt would match as well.
        QTest::newRow("before the byte that is not UTF-8")
            << QStringLiteral("lab ") << QStringList{QString::fromUtf8("/Users/u/Lab \xEF\xBF\xBD notes.txt")};
        QTest::newRow("after it") << QStringLiteral(" NOTES")
                                  << QStringList{QString::fromUtf8("/Users/u/Lab \xEF\xBF\xBD notes.txt")};
        QTest::newRow("nothing") << QStringLiteral("qq") << QStringList{};
    }
    void whatAQueryFinds()
    {
        QFETCH(QString, query);
        const SyntheticTree t = SyntheticTree::build(homeLayout());
        // needle() prepares the text as typed. The tests that pass a literal straight to
        // performSearch write it in lower case already.
        QTEST(paths(SearchModel::performSearch(*t.root, "/Users/u", SearchModel::needle(query))), "found");
    }

    void foundEntriesKeepTheRawBytes()
    {
        const SyntheticTree t = SyntheticTree::build(homeLayout());
        const std::vector<FoundFile> found = SearchModel::performSearch(*t.root, "/Users/u", QStringLiteral("notes"));
        QCOMPARE(found.size(), 1u);
        QCOMPARE(found[0].path, "/Users/u/" + kOddName);
    }

    void atMostThreeHundredLargestFirst()
    {
        NodeSpec many = dir("many");
        // Sizes run from 1,000 to 1,399, so the 300 largest are match399 down to match100, which
        // has 1,100 bytes. The folder's own name does not match and takes no place.
        for (int i = 0; i < 400; ++i)
            many.children.push_back(file("match" + std::to_string(i), 1000 + i));
        const SyntheticTree t = SyntheticTree::build(dir("", {std::move(many)}));
        const std::vector<FoundFile> found = SearchModel::performSearch(*t.root, "/", QStringLiteral("match"));
        QCOMPARE(found.size(), 300u);
        QCOMPARE(found.front().path, std::string("/many/match399"));
        QCOMPARE(found.back().path, std::string("/many/match100"));
    }

    // The list keeps only the largest matches while it walks; what it shows must be what sorting every match
    // would show: ties in walk order, folders among files, sizes rising and falling along the walk.
    void theShownMatchesAreTheLargestOfAllMatches()
    {
        NodeSpec top = dir("top");
        // A fixed seed gives the same tree on every run, and unsigned arithmetic may wrap.
        unsigned seed = 12345;
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int f = 0; f < 12; ++f) {
            NodeSpec folder = dir((f % 3 == 0 ? "match-folder" : "plain") + std::to_string(f));
            for (int i = 0; i < 150; ++i) {
                // The generator's lowest two bits go up by one with each call. Even folders call
                // it once a file, and 675 of their files match; odd folders call it again for the
                // size, and 450 match. With the four matching folders that makes 1,129, enough for
                // the check below.
                const bool match = next() % 4 != 0;
                // Even folders rise from 100 to 249 bytes. Odd ones draw from at most 40 different
                // sizes between 1 and 976, which makes many ties.
                const std::int64_t size = f % 2 == 0 ? 100 + i : 1 + (next() % 40) * 25;
                folder.children.push_back(file((match ? "match" : "other") + std::to_string(i), size));
            }
            top.children.push_back(std::move(folder));
        }
        const SyntheticTree t = SyntheticTree::build(dir("", {std::move(top)}));

        NameMatcher matcher(QStringLiteral("match"));
        // The reference result: every match is collected first, and only then sorted and cut to
        // the limit. The final comparison goes element by element, so a tie broken differently
        // fails too.
        std::vector<FoundFile> every = collectEntries(
            *t.root, "/", [](const FileNode&) { return true; },
            [&](const FileNode& node) { return matcher.matches(node.name()); });
        QVERIFY(every.size() > 1000);
        sortFoundFiles(every, SearchModel::kLimit);

        const std::vector<FoundFile> shown = SearchModel::performSearch(*t.root, "/", QStringLiteral("match"));
        QCOMPARE(shown.size(), SearchModel::kLimit);
        QVERIFY(shown == every);
    }

    void aCancelledWalkEntersNoFurtherFolder()
    {
        const SyntheticTree t = SyntheticTree::build(homeLayout());
        std::stop_source stop;
        // Stopped before it starts, the walk still looks at the root's own children. So Abacus is
        // found, but not abstract.pdf inside it, nor cabal.mp3 inside Music.
        stop.request_stop();
        QCOMPARE(paths(SearchModel::performSearch(*t.root, "/Users/u", QStringLiteral("ab"), stop.get_token())),
                 (QStringList{"/Users/u/ABBA", "/Users/u/Abacus",
                              QString::fromUtf8("/Users/u/Lab \xEF\xBF\xBD notes.txt"), "/Users/u/lab.txt"}));
    }

    void typingSearchesOnlyAfterTheWait()
    {
        Screen s;
        s.type("A");
        QCOMPARE(s.published.clock->pending(), 0u);
        QCOMPARE(s.model.statusLine(), QStringLiteral("0 results, largest first"));
        s.type("Ab");
        QCOMPARE(s.model.statusLine(), QStringLiteral("Nothing found for \"Ab\""));
        s.wait(100ms);
        s.type("Abs");
        // If the wait begun by "Ab" were not replaced, it would end 150 ms into this step and
        // start a walk.
        s.wait(249ms);
        QCOMPARE(s.held.jobs.size(), 0u);
        s.wait(1ms);
        QCOMPARE(s.held.jobs.size(), 1u); // one walk, for the three letters
        s.wait(1000ms);
        QCOMPARE(s.held.jobs.size(), 1u);
        s.held.finish(0);
        QCOMPARE(paths(s.model), QStringList{"/Users/u/Abacus/abstract.pdf"});
        QCOMPARE(s.model.statusLine(), QStringLiteral("1 result, largest first"));

        // A single letter clears the results at once.
        s.type("A");
        QVERIFY(s.model.results()->files().empty());
        QCOMPARE(s.model.statusLine(), QStringLiteral("0 results, largest first"));
        s.type("");
        QVERIFY(!s.model.statusShown());
    }

    void aCancelledSearchStoresNothing()
    {
        Screen s;
        s.type("ab");
        s.wait(250ms);
        QCOMPARE(s.held.jobs.size(), 1u);
        s.type("abs"); // cancels the walk that is about to run
        // The old job runs only now, after the query has changed, as on a busy pool. Finished jobs
        // keep their place in the list, so the next walk is number 1.
        s.held.finish(0);
        QVERIFY(s.model.results()->files().empty());
        s.wait(250ms);
        s.held.finish(1);
        QCOMPARE(paths(s.model), QStringList{"/Users/u/Abacus/abstract.pdf"});
    }

    void aDecomposedLetterIsOneCharacter()
    {
        Screen s;
        // An e followed by the combining accent U+0301: two QChars, but one character to the
        // reader. Counting QChars would start a search here.
        s.type(QString::fromUtf8("e\xCC\x81"));
        QCOMPARE(s.published.clock->pending(), 0u);
        QCOMPARE(s.model.statusLine(), QStringLiteral("0 results, largest first"));
        // The literal is split because the hex escape would otherwise take the next e as one more
        // digit.
        s.type(QString::fromUtf8("e\xCC\x81"
                                 "e"));
        QCOMPARE(s.published.clock->pending(), 1u);
    }

    void aRemovalSearchesAgainAfterTheWait()
    {
        Screen s;
        s.type("ab");
        s.wait(250ms);
        s.held.finish(0);
        QCOMPARE(s.model.results()->count(), 6);
        // The five entries left stay on show during the wait, whereas a new scan clears the list
        // at once.
        s.model.results()->dropRemoved({"/Users/u/ABBA"});
        s.published.state->applyRemoval({"/Users/u/ABBA"}, false);
        QCOMPARE(s.model.results()->count(), 5);
        s.wait(249ms);
        QCOMPARE(s.held.jobs.size(), 1u);
        s.wait(1ms);
        s.held.finish(1);
        QCOMPARE(s.model.results()->count(), 5);
        QVERIFY(!paths(s.model).contains("/Users/u/ABBA"));
    }

    void aNewScanClearsTheResultsAtOnceAndSearchesTheNewTree()
    {
        Screen s;
        s.type("ab");
        s.wait(250ms);
        s.held.finish(0);
        QCOMPARE(s.model.results()->count(), 6);
        s.published.publish(dir("u", {file("crab.txt", 10)}), "/Users/u");
        QCOMPARE(s.model.results()->count(), 0);
        QCOMPARE(s.model.statusLine(), QStringLiteral("Nothing found for \"ab\""));
        s.wait(250ms);
        // Takes the latest job, however many walks were queued before it.
        s.held.finish(s.held.jobs.size() - 1);
        QCOMPARE(paths(s.model), QStringList{"/Users/u/crab.txt"});
    }

    void withoutATreeTheResultsAreCleared()
    {
        PublishedTree published;
        HeldJobs held;
        SearchModel model;
        model.setRunner(held.runner());
        model.setAppState(published.state.get());
        model.setQuery(QStringLiteral("ab"));
        // Two letters would start a wait if there were a tree to search.
        QCOMPARE(published.clock->pending(), 0u);
        QCOMPARE(model.statusLine(), QStringLiteral("Nothing found for \"ab\""));
    }

    // Leaving the screen: its wait and its walk still end, over the tree the walk keeps alive, and neither touches
    // the screen that is gone.
    void aSearchOutlivesItsScreen()
    {
        PublishedTree published;
        published.publish(homeLayout(), "/Users/u");
        HeldJobs held;
        auto model = std::make_unique<SearchModel>();
        model->setRunner(held.runner());
        model->setAppState(published.state.get());
        model->setQuery(QStringLiteral("ab"));
        published.clock->advance(250ms);
        QCOMPARE(held.jobs.size(), 1u);
        // A weak pointer, because a shared one would itself keep the tree alive and make the
        // checks below meaningless.
        std::weak_ptr<FileTree> searched = published.state->tree();
        // Leaves two things behind when the model goes: the held walk for "ab", now cancelled, and
        // a running wait for "abs".
        model->setQuery(QStringLiteral("abs"));
        model.reset();

        published.publish(dir("u", {file("crab.txt", 10)}), "/Users/u");
        QVERIFY(!searched.expired());
        published.clock->advance(250ms); // the wait of the screen that is gone starts no walk
        QCOMPARE(held.jobs.size(), 1u);
        held.finish(0);
        // Destroys the jobs along with anything they still own, after which the old tree must have
        // no owner.
        held.jobs.clear();
        QVERIFY(searched.expired());
    }

    // Quitting during a broad search: the screen that goes stops its walk, which then ends at once instead of
    // holding up the thread pool that the application waits for. The tree is endless for a walk: forty levels of
    // folders, each holding the next level twice, 2^40 folders to enter.
    void aScreenThatGoesStopsItsWalk()
    {
        SyntheticTree endless;
        endless.tree = std::make_shared<FileTree>();
        Arena& arena = endless.tree->mainArena();
        FileNode* level = arena.makeNode("match.txt", false, 1, 0);
        for (int depth = 0; depth < 40; ++depth) {
            FileNode* folder = arena.makeNode("level" + std::to_string(depth), true, 1, 0);
            // Both children are the same node, so 42 nodes are enough: level39 is entered once,
            // level38 twice, level0 2^39 times.
            FileNode* const twice[] = {level, level};
            folder->setChildren(arena.makeChildren(twice));
            level = folder;
        }
        endless.root = arena.makeNode("data", true, 1, 0);
        FileNode* const top[] = {level};
        endless.root->setChildren(arena.makeChildren(top));
        endless.tree->setRoot(endless.root);

        PublishedTree published;
        published.publish(std::move(endless), "/data");
        std::atomic<bool> started{false}, ended{false};
        std::thread walker;
        auto model = std::make_unique<SearchModel>();
        // Assigning to a std::thread that is still joinable ends the process, so this runner can
        // take one job only, and the test starts a single search.
        model->setRunner([&](std::function<void()> job) {
            walker = std::thread([&started, &ended, job = std::move(job)] {
                started = true;
                job();
                ended = true;
            });
        });
        model->setAppState(published.state.get());
        model->setQuery(QStringLiteral("match"));
        published.clock->advance(250ms);
        // Waits for the thread to begin, or the model could be gone before there is a walk to
        // stop.
        QTRY_VERIFY(started);
        QTest::qWait(20); // well into the walk
        QVERIFY(!ended);

        model.reset();
        const bool stopped = QTest::qWaitFor([&] { return ended.load(); }, 5000);
        // A failing QVERIFY returns before join(), and destroying a joinable std::thread would end
        // the whole test program.
        if (!stopped) walker.detach(); // it would run on for ever
        QVERIFY(stopped);
        walker.join();
    }

    // On the shared pool for real, with the state's clock: the search arrives once its wait is over.
    void theSearchRunsOnTheSharedPool()
    {
        PublishedTree published;
        published.publish(homeLayout(), "/Users/u");
        SearchModel model;
        // No runner is set, so the model uses its own. QTRY_COMPARE keeps the event loop running
        // while it waits for the result.
        model.setAppState(published.state.get());
        model.setQuery(QStringLiteral("cabal"));
        published.clock->advance(250ms);
        QTRY_COMPARE(paths(model), QStringList{"/Users/u/Music/cabal.mp3"});
    }
};

QTEST_GUILESS_MAIN(SearchModelTest)
#include "SearchModelTest.moc"
