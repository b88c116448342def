// The folder browser's model without a window: the stack and its checks after each change of the tree, the
// rows and the footer, the bundles, the breadcrumb, the bar, and the paths handed to reveal and to the removal
// sheet, which must be the tree's own bytes.
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

#include "ManualClock.h"
#include "StateHarness.h"
#include "SyntheticTree.h"
#include "TempHome.h"
#include "removal/RemovalBatch.h"
#include "state/AppState.h"
#include "state/Reveal.h"
#include "storage/BrowserModel.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::ManualClock;
using quarrow::testing::NodeSpec;
using quarrow::testing::TempHome;
using quarrow::testing::unlistedDir;

namespace {

// Decodes the names as UTF-8, so it suits only trees with valid names. Tests with odd bytes
// compare paths or go by row number.
QStringList names(const std::vector<FileNode*>& nodes)
{
    QStringList out;
    for (const FileNode* n : nodes)
        out << QString::fromStdString(std::string(n->name()));
    return out;
}

// Gives -1 when the folder shown has no such row, and the first match if names repeat. Rows depend
// on the current folder, so look the number up again after each move.
int rowNamed(const BrowserModel& model, const QString& name)
{
    return int(names(model.rows()).indexOf(name));
}

// Sizes rise with the number: three nonzero files are f0 with 1000, f1 with 1001 and f2 with 1002.
// The stored order is thus the reverse of largest first, and since no two nonzero sizes are equal,
// the cut after the last row is exact.
NodeSpec manyFiles(const std::string& name, int nonzero, int zero)
{
    NodeSpec folder = dir(name);
    for (int i = 0; i < nonzero; ++i)
        folder.children.push_back(file("f" + std::to_string(i), 1000 + i));
    for (int i = 0; i < zero; ++i)
        folder.children.push_back(file("z" + std::to_string(i), 0));
    return folder;
}

} // namespace

// Each test makes an AppState from environment(), usually publishes a scan, and then attaches a
// BrowserModel with setState(). The state is declared before the model, so the model, which holds
// a pointer to it, is destroyed first.
class BrowserModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> home_;
    // The tree the next scan finds; without one the scan reads the disk.
    testing::LaidOutScans scans_;
    // Raw bytes, not QString, so that a path which is not valid UTF-8 can be compared exactly.
    std::vector<std::string> revealed_;
    // Optional so that the capture can begin in init() and end in cleanup(), once around each
    // test.
    std::optional<testing::RevealCapture> reveal_;

    AppState::Environment environment()
    {
        AppState::Environment env = testing::testEnvironment({1'000'000, 400'000});
        env.clock = std::make_shared<ManualClock>();
        // The scanner comes from the scans_ member, so a tree given to scans_ after the AppState
        // was built still decides what its next scan finds.
        env.scan = scans_.scanner();
        return env;
    }

    // Returns after the result is published, so callers can read state.root() and the model's rows
    // straight away.
    static void scan(AppState& state, const std::string& path) { QVERIFY(testing::scanAndPublish(state, path, 10000)); }

    // The tree has to be in place before the scan starts. The path, not the name in the tree's
    // first node, says where the root lies: a tree named "top" shows the full scanned path as its
    // first crumb.
    void scanTree(AppState& state, const std::string& path, NodeSpec tree)
    {
        scans_.find(std::move(tree));
        scan(state, path);
    }

    std::string at(const std::string& relative) const { return home_->at(relative); }

  private slots:
    void init()
    {
        home_ = std::make_unique<TempHome>();
        // Drops a tree laid out by an earlier test, so that a test calling scan() alone reads its
        // real temporary home.
        scans_.readDisk();
        revealed_.clear();
        reveal_.emplace([this](const std::string& path) { revealed_.push_back(path); });
    }

    void cleanup()
    {
        reveal_.reset();
        home_.reset();
    }

    void withoutATreeTheBrowserIsEmpty()
    {
        AppState state(environment());
        BrowserModel model;
        model.setState(&state);
        QVERIFY(!model.hasCurrent());
        QVERIFY(!model.canGoBack());
        QCOMPARE(model.crumbs(), QStringList());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.footer(), QString());
        // With no folder to show there is nothing to reveal, and the call must do nothing instead
        // of passing on an empty path.
        model.showInFinder();
        QVERIFY(revealed_.empty());
    }

    void aWholeDiskRoot()
    {
        AppState state(environment());
        scanTree(state, "/", dir("", {dir("Users", {file("a", 5000)}), file("swapfile", 9000)}));
        BrowserModel model;
        model.setState(&state);

        // For the whole disk currentPath() is empty, so a child's path is formed as "/swapfile"
        // and not "//swapfile". Revealing this folder must still hand over "/", as checked below.
        QCOMPARE(model.currentPath(), std::string());
        QCOMPARE(model.crumbs(), QStringList{"your disk"});
        QCOMPARE(names(model.rows()), (QStringList{"swapfile", "Users"}));
        QCOMPARE(model.rowPath(0), std::string("/swapfile"));
        QCOMPARE(model.data(model.index(1), BrowserModel::PathRole).toString(), QStringLiteral("/Users"));
        model.showInFinder();
        model.activate(0); // a file is revealed
        QCOMPARE(revealed_, (std::vector<std::string>{"/", "/swapfile"}));

        model.activate(1);
        QCOMPARE(model.currentPath(), std::string("/Users"));
        QCOMPARE(model.crumbs(), (QStringList{"your disk", "Users"}));
        QCOMPARE(model.rowPath(0), std::string("/Users/a"));
    }

    void rowsAndFooter_data()
    {
        QTest::addColumn<int>("nonzero");
        QTest::addColumn<int>("zero");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("footer");
        // The sizes run from 1000 to 1449 and add up to 551,025 bytes, shown as 551 KB in units of
        // 1000. At most 400 rows are listed, which leaves 50 for the footer.
        QTest::newRow("450 of nonzero size") << 450 << 0 << 400 << "551 KB · 450 items, biggest first"
                                             << "+ 50 smaller items not shown";
        // Items of size 0 never get a row but are counted in both texts: 450 + 20 = 470 in the
        // header, and 470 - 400 = 70 in the footer.
        QTest::newRow("and 20 of size 0") << 450 << 20 << 400 << "551 KB · 470 items, biggest first"
                                          << "+ 70 smaller items not shown";
        // Nothing has a size, so there are no rows at all and the footer accounts for every item.
        QTest::newRow("all of size 0") << 0 << 1500 << 0 << "0 KB · 1,500 items, biggest first"
                                       << "+ 1,500 smaller items not shown";
        // Exactly at the limit: 400 rows, nothing left over, and so an empty footer. The sizes
        // 1000 to 1399 add up to 479,800 bytes, rounded to 480 KB.
        QTest::newRow("all shown") << 400 << 0 << 400 << "480 KB · 400 items, biggest first"
                                   << "";
    }
    void rowsAndFooter()
    {
        QFETCH(int, nonzero);
        QFETCH(int, zero);
        QFETCH(int, rows);
        QFETCH(QString, header);
        QFETCH(QString, footer);
        // The expected texts use a comma between thousands, as in "1,500", so the result must not
        // depend on the locale of the machine. Set before the model exists.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AppState state(environment());
        scanTree(state, home_->home(), manyFiles("home", nonzero, zero));
        BrowserModel model;
        model.setState(&state);

        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.header(), header);
        QCOMPARE(model.footer(), footer);
        if (rows > 0) {
            // Largest first: f449 down to f50 when 450 compete for 400 places.
            QCOMPARE(model.rows().front()->size(), qint64(1000 + nonzero - 1));
            // With 450 files and 400 rows this is 1000 + 450 - 400 = 1050, the size of f50.
            QCOMPARE(model.rows().back()->size(), qint64(1000 + nonzero - rows));
            QCOMPARE(model.maxSize(), qint64(1000 + nonzero - 1));
        } else {
            // With no rows the maximum is reported as 1, not 0.
            QCOMPARE(model.maxSize(), qint64(1));
        }
    }

    // The three files of 7000 bytes stay in the order b, c, d in which the tree holds them, so the
    // sort by size has to be stable. The larger a moves ahead of them, and e, with size 0, gets no
    // row.
    void equalSizesKeepTheirStoredOrder()
    {
        AppState state(environment());
        scanTree(state, home_->home(),
                 dir("home", {file("b", 7000), file("c", 7000), file("a", 9000), file("d", 7000), file("e", 0)}));
        BrowserModel model;
        model.setState(&state);
        QCOMPARE(names(model.rows()), (QStringList{"a", "b", "c", "d"}));
    }

    // A click enters only folders that are not bundles and hold something; everything else is revealed.
    void clickingARow_data()
    {
        // Bundles are told by the end of the name, with case taken into account: "Xcode.app" is
        // revealed, while "Tool.APP" and "my.app.backup" are entered like any folder.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enters");
        QTest::newRow("a photo library") << "Photos Library.photoslibrary" << false;
        QTest::newRow("an application") << "Xcode.app" << false;
        QTest::newRow("a project") << "Game.xcodeproj" << false;
        QTest::newRow("a suffix in other letters") << "Tool.APP" << true;
        QTest::newRow("a suffix inside the name") << "my.app.backup" << true;
        QTest::newRow("a plain folder") << "Stuff" << true;
        QTest::newRow("an empty folder") << "Empty" << false;
        QTest::newRow("a folder never listed") << "Unread" << false;
        QTest::newRow("a file") << "movie.mov" << false;
    }
    void clickingARow()
    {
        QFETCH(QString, name);
        QFETCH(bool, enters);
        const std::string raw = name.toStdString();
        // The default is a folder with one file in it; the three names below replace it with an
        // empty folder, a folder that was never listed and a plain file.
        NodeSpec item = dir(raw, {file("inside", 4000)});
        if (name == "Empty") item = dir(raw);
        if (name == "Unread") item = unlistedDir(raw);
        if (name == "movie.mov") item = file(raw, 4000);
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {dir("top", {item, file("other", 1000)})}));
        // A folder without children sums to 0 and would not be listed; give it a size of its own.
        if (name == "Empty" || name == "Unread") state.root()->descendant("top/" + raw)->setSize(4096);
        // Attached only after the size was set by hand: rows are built from the sizes in the tree,
        // and an item still at 0 would be missing from them.
        BrowserModel model;
        model.setState(&state);
        // Enters "top", the only row, which makes the stack two deep. Entering the item then makes
        // it three, while revealing it leaves two.
        model.activate(0);
        const int row = rowNamed(model, name);
        QVERIFY(row >= 0);

        // The role and the click have to agree, since the role tells the view beforehand what
        // activate() will do.
        QCOMPARE(model.data(model.index(row), BrowserModel::CanDrillRole).toBool(), enters);
        model.activate(row);
        QCOMPARE(model.stack().size(), std::size_t(enters ? 3 : 2));
        QCOMPARE(revealed_, enters ? std::vector<std::string>{} : std::vector<std::string>{at("top/" + raw)});
    }

    void backAndCrumbs()
    {
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {dir("a", {dir("b", {dir("c", {file("f", 1000)})})})}));
        BrowserModel model;
        model.setState(&state);
        // Created after setState(), so that only the moves below are counted.
        QSignalSpy stacks(&model, &BrowserModel::stackChanged);
        model.goBack(); // at the root: nothing to go back to
        QCOMPARE(model.stack().size(), std::size_t(1));
        for (int i = 0; i < 3; ++i)
            model.activate(0);
        QCOMPARE(model.crumbs(), (QStringList{"your home folder", "a", "b", "c"}));
        QCOMPARE(model.currentPath(), at("a/b/c"));
        QVERIFY(model.canGoBack());

        model.goBack();
        QCOMPARE(model.crumbs(), (QStringList{"your home folder", "a", "b"}));
        // Jumps from a depth of three straight to the root in one change; a crumb's number is its
        // position in the stack, counted from the root.
        model.goToCrumb(0);
        QCOMPARE(model.crumbs(), QStringList{"your home folder"});
        QVERIFY(!model.canGoBack());
        // A number past the end of the stack is ignored, and the stack stays as it was.
        model.goToCrumb(5);
        QCOMPARE(model.stack().size(), std::size_t(1));
        // Three folders entered, one step back and one jump make five. goBack() at the root and
        // goToCrumb(5) change nothing and must not signal.
        QCOMPARE(stacks.count(), 5);
    }

    void theBrowsePathOpensWithTheWholeBreadcrumb()
    {
        // Scanned from above the home folder, so that the breadcrumb runs through it.
        const std::string top = home_->tree().path();
        AppState state(environment());
        scanTree(state, top,
                 dir("top", {dir("home", {dir("Downloads", {file("setup.dmg", 5000)}), file("x", 10)}),
                             dir("outside", {file("y", 20)})}));
        // Set before the model is attached, so setState() itself has to follow the path and build
        // the stack down to Downloads.
        state.setBrowsePath(QString::fromStdString(at("Downloads")));
        BrowserModel model;
        model.setState(&state);
        // The scanned folder is neither the disk nor the home folder, so its crumb is its full
        // path; those below it show plain names.
        QCOMPARE(model.crumbs(), (QStringList{QString::fromStdString(top), "home", "Downloads"}));
        QCOMPARE(names(model.rows()), QStringList{"setup.dmg"});

        // Moving around leaves the browse path as it was; a path that leads nowhere keeps the folder shown.
        model.goToCrumb(1);
        QCOMPARE(state.browsePath(), QString::fromStdString(at("Downloads")));
        // Three ways to miss: a folder absent from the tree, a path elsewhere, and one that merely
        // begins with the same characters. For a root /t, "/t2/home" is not inside it, so the
        // match has to end at a slash.
        for (const QString& nowhere : {QString::fromStdString(at("Missing")), QStringLiteral("/elsewhere/home"),
                                       QString::fromStdString(top + "2/home")}) {
            state.setBrowsePath(nowhere);
            QCOMPARE(model.currentPath(), at(""));
        }
        // The root's own path is a valid target, and it leaves a stack holding the root alone.
        state.setBrowsePath(QString::fromStdString(top));
        QCOMPARE(model.stack().size(), std::size_t(1));
    }

    // A Review action hands the browser the tree's own bytes: a folder whose name is not UTF-8 opens too.
    void aBrowsePathThatIsNotUtf8OpensItsFolder()
    {
        const std::string latin1 = "Caf\xe9";
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {dir(latin1, {file("menu.pdf", 4000)}), file("x", 10)}));
        // Goes in as bytes. As a QString the lone E9 would turn into a replacement character, and
        // the path would match no folder in the tree.
        state.setBrowsePathBytes(at(latin1));
        BrowserModel model;
        model.setState(&state);
        QCOMPARE(model.currentPath(), at(latin1));
        QCOMPARE(names(model.rows()), QStringList{"menu.pdf"});
    }

    void aBrowsePathThatLeadsNowhereOpensTheRoot()
    {
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {file("x", 10)}));
        state.setBrowsePath(QString::fromStdString(at("Downloads")));
        BrowserModel model;
        model.setState(&state);
        // No folder was shown before, so there is none to keep: the stack starts at the root
        // instead of staying empty.
        QCOMPARE(model.stack(), std::vector<FileNode*>{state.root()});
    }

    // A new scan builds new nodes: the old stack is no longer linked, whatever the names, unless the browse
    // path leads into the new tree.
    void aNewScan()
    {
        // Used for three scans, each of which gets a copy and builds its own nodes. The names are
        // the same each time, so only the node pointers tell the trees apart.
        const NodeSpec tree =
            dir("home", {dir("Downloads", {file("d", 3000)}), dir("Music", {dir("A", {file("s", 900)})})});
        AppState state(environment());
        scanTree(state, home_->home(), tree);
        BrowserModel model;
        model.setState(&state);
        model.activate(rowNamed(model, "Music"));
        model.activate(0);
        QCOMPARE(model.currentPath(), at("Music/A"));
        // Starts after the first scan and the clicks, so it counts only what the next scan causes.
        QSignalSpy rebuilt(&model, &BrowserModel::treeRebuilt);

        scanTree(state, home_->home(), tree);
        // Music/A exists in the new tree too, but the old stack points to nodes of the old one. It
        // is dropped, not matched up by name.
        QCOMPARE(model.stack(), std::vector<FileNode*>{state.root()});
        QCOMPARE(names(model.rows()), (QStringList{"Downloads", "Music"}));
        QCOMPARE(rebuilt.count(), 1);
        // Every node the rows show belongs to the new tree.
        for (FileNode* row : model.rows())
            QVERIFY(state.root()->child(row->name()) == row);

        // With a browse path set, the model looks it up again in each new tree, so the next scan
        // ends in Music/A and not at the root.
        state.setBrowsePath(QString::fromStdString(at("Music/A")));
        scanTree(state, home_->home(), tree);
        QCOMPARE(model.currentPath(), at("Music/A"));
        // Compares pointers: the path alone would also match if the stack still held the old node.
        QCOMPARE(model.stack().back(), state.root()->descendant("Music/A"));
    }

    // The Trash folder is told by its path, not its name: its row says what it holds.
    void theTrashFolderIsDescribedAsTheTrash()
    {
        // Without this variable the Trash lies in .local/share/Trash under the home folder, which
        // is where the tree below puts it. A value from the surrounding session would move it
        // elsewhere.
        qunsetenv("XDG_DATA_HOME");
        AppState state(environment());
        scanTree(state, home_->home(),
                 dir("home", {dir(".local",
                                  {dir("share", {dir("Trash", {dir("files", {file("old.dmg", 5000)}), dir("info")})})}),
                              dir("files", {file("mine", 100)})}));
        BrowserModel model;
        model.setState(&state);
        // Looks the row up anew at each call, so the same name can be asked about in different
        // folders. Both "files" folders hold one item, and only their paths differ.
        const auto description = [&](const QString& name) {
            return model.data(model.index(rowNamed(model, name)), BrowserModel::DescriptionRole).toString();
        };
        QCOMPARE(description("files"), QStringLiteral("A folder holding 1 item."));
        for (const char* name : {".local", "share", "Trash"})
            model.activate(rowNamed(model, name));
        QCOMPARE(description("files"),
                 QString::fromUtf8("Already deleted — empty the Trash in Finder to actually free this space."));
    }

    void barWidths_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<double>("width");
        // The width is 74 times the row's share of the largest size, but at least 3. Half gives
        // 37; a thousandth would give 0.074 and is raised to 3. Where both sizes are 0 the result
        // is 3 as well, not a division by zero.
        QTest::newRow("the largest row") << qint64(5'000'000) << qint64(5'000'000) << 74.0;
        QTest::newRow("half of it") << qint64(2'500'000) << qint64(5'000'000) << 37.0;
        QTest::newRow("a thousandth") << qint64(5'000) << qint64(5'000'000) << 3.0;
        QTest::newRow("no rows") << qint64(0) << qint64(0) << 3.0;
    }
    void barWidths()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, maxSize);
        QFETCH(double, width);
        QCOMPARE(BrowserModel::barWidth(size, maxSize), width);
    }

    // The rows' paths are the tree's bytes: a name that is not valid UTF-8 reaches reveal and the removal
    // targets unchanged, not decoded for display and encoded again.
    void pathsAreTheTreesBytes()
    {
        // Neither E9 followed by a space nor FF is valid UTF-8, so a single trip through QString
        // would change the name and both comparisons below would fail.
        const std::string odd = "caf\xE9 \xFF.bin";
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {file(odd, 7000)}));
        BrowserModel model;
        model.setState(&state);
        model.revealRow(0);
        QCOMPARE(revealed_, std::vector<std::string>{at(odd)});
        QVERIFY(model.data(model.index(0), BrowserModel::RemovableRole).toBool());
        model.requestRemoval(0);
        QVERIFY(state.removalSheet()->presented());
        QCOMPARE(state.removalSheet()->request()->targets.front().path(), at(odd));
    }

    void theRemovalRequest()
    {
        AppState state(environment());
        scanTree(state, home_->home(), dir("home", {dir("Stuff", {file("big.iso", 9000), file("small", 100)})}));
        BrowserModel model;
        model.setState(&state);
        model.activate(0);
        model.requestRemoval(0);

        const std::optional<RemovalRequest>& request = state.removalSheet()->request();
        QVERIFY(request);
        QVERIFY(!request->id.isNull());
        QCOMPARE(request->rows.size(), std::size_t(1));
        // A row's id is its path as text, meant for the sheet, while the targets below carry the
        // bytes that the removal works on.
        QCOMPARE(request->rows[0].id, QString::fromStdString(at("Stuff/big.iso")));
        QCOMPARE(request->rows[0].name, QStringLiteral("big.iso"));
        QCOMPARE(request->rows[0].size, qint64(9000));
        QCOMPARE(request->targets, (std::vector<RemovalBatch::Target>{{at("Stuff/big.iso"), false, {}}}));
        QCOMPARE(request->confirmationText, QStringLiteral("big.iso"));
        QVERIFY(!request->contentsOnly);
        // Copied before the second request replaces the first. The same row asked for twice must
        // get a new id, so that the two requests can be told apart.
        const QUuid first = request->id;
        model.requestRemoval(0);
        QVERIFY(state.removalSheet()->request()->id != first);
    }

    // Rows the safety rule refuses keep their removal buttons disabled and ask for nothing; revealing and
    // entering them still work.
    void refusedRows()
    {
        // Scanned from above the home folder, so that the tree also holds a folder outside it,
        // which the rule refuses.
        const std::string top = home_->tree().path();
        AppState state(environment());
        scanTree(
            state, top,
            dir("top", {dir("home", {dir("Library", {dir("Preferences", {file("p.plist", 100)})}), file("mine", 50)}),
                        dir("outside", {file("theirs", 500)})}));
        BrowserModel model;
        model.setState(&state);
        const auto removable = [&](int row) {
            return model.data(model.index(row), BrowserModel::RemovableRole).toBool();
        };
        QVERIFY(!removable(rowNamed(model, "outside")));
        QVERIFY(!removable(rowNamed(model, "home"))); // the home folder itself
        // The model applies the rule itself: calling it directly, past the disabled button, must
        // not open the sheet.
        model.requestRemoval(rowNamed(model, "outside"));
        QVERIFY(!state.removalSheet()->presented());

        model.activate(rowNamed(model, "home"));
        QVERIFY(removable(rowNamed(model, "mine")));
        // Library lies inside the home folder just as "mine" does, but is refused even so; its one
        // row, Preferences, is refused as well.
        QVERIFY(!removable(rowNamed(model, "Library")));
        model.activate(rowNamed(model, "Library"));
        QVERIFY(!removable(0));
        // The clicks on "home" and "Library" got here although neither can be removed.
        QCOMPARE(model.currentPath(), at("Library"));
    }

    // Inside the Trash, "Trash" says why it is off; "Delete…" still opens the sheet.
    void insideTheTrashOnlyRemovalForGood()
    {
        qunsetenv("XDG_DATA_HOME");
        AppState state(environment());
        scanTree(
            state, home_->home(),
            dir("home",
                {dir(".local",
                     {dir("share", {dir("Trash", {dir("files", {file("old.dmg", 5000), dir("proj", {file("a", 300)})}),
                                                  dir("info", {file("old.dmg.trashinfo", 60)})})})}),
                 file("mine", 100)}));
        BrowserModel model;
        model.setState(&state);
        // Gathers what the two buttons go by: whether the row can be removed at all, whether it
        // can go to the Trash, and the text saying why it cannot. The help is set only where
        // removal is allowed but the Trash is not.
        const auto offer = [&](const QString& name) {
            const QModelIndex index = model.index(rowNamed(model, name));
            return std::make_tuple(model.data(index, BrowserModel::RemovableRole).toBool(),
                                   model.data(index, BrowserModel::TrashableRole).toBool(),
                                   model.data(index, BrowserModel::TrashHelpRole).toString());
        };
        const QString inTrash = QString::fromUtf8("Already in the Trash — delete it for good instead");
        QCOMPARE(offer("mine"), std::make_tuple(true, true, QString()));
        for (const char* name : {".local", "share", "Trash"})
            model.activate(rowNamed(model, name));
        // The Trash's own folders and its records are kept whole.
        QCOMPARE(offer("files"), std::make_tuple(false, false, QString()));
        QCOMPARE(offer("info"), std::make_tuple(false, false, QString()));
        model.activate(rowNamed(model, "info"));
        QCOMPARE(offer("old.dmg.trashinfo"), std::make_tuple(false, false, QString()));
        // Back to the Trash folder, because "files" is a row there and not inside "info".
        model.goBack();
        model.activate(rowNamed(model, "files"));
        // Items put into the Trash can be deleted for good, but sending them there again makes no
        // sense, so only that button is off, with its reason.
        QCOMPARE(offer("old.dmg"), std::make_tuple(true, false, inTrash));
        QCOMPARE(offer("proj"), std::make_tuple(true, false, inTrash));
        model.requestRemoval(rowNamed(model, "old.dmg"));
        QVERIFY(state.removalSheet()->presented());
        QCOMPARE(state.removalSheet()->request()->targets,
                 (std::vector<RemovalBatch::Target>{{at(".local/share/Trash/files/old.dmg"), false, {}}}));
    }

    // Over a real home folder: a removal through the Trash and its Undo, as the sheet and the toast do them.
    void afterARemovalAndAnUndo()
    {
        // No tree is laid out here, so the scan reads these files from disk, and the removal and
        // its undo work on real files. The sizes fix the order of the rows.
        home_->file("Stuff/big.bin", 400'000);
        home_->file("Stuff/mid.bin", 200'000);
        home_->file("Stuff/small.bin", 100'000);
        AppState state(environment());
        scan(state, home_->home());
        BrowserModel model;
        model.setState(&state);
        model.activate(rowNamed(model, "Stuff"));
        // Keeps the node pointers. Finding the same ones after the removal and after the undo
        // shows that the folders on the stack were kept and not rebuilt, unlike after a new scan.
        const std::vector<FileNode*> stack = model.stack();
        QCOMPARE(names(model.rows()), (QStringList{"big.bin", "mid.bin", "small.bin"}));
        QSignalSpy rebuilt(&model, &BrowserModel::treeRebuilt);

        model.requestRemoval(rowNamed(model, "mid.bin"));
        const RemovalRequest request = *state.removalSheet()->request();
        const RemovalBatch::Result result = RemovalBatch::perform(request.targets, RemovalBatch::Method::trash);
        QCOMPARE(result.removedPaths, std::vector<std::string>{at("Stuff/mid.bin")});
        // The files are already gone from disk; this call takes them out of the tree and makes the
        // model refresh, without any further call to the model.
        state.applyRemoval(result.removedPaths, true);

        QCOMPARE(model.stack(), stack);
        QCOMPARE(names(model.rows()), (QStringList{"big.bin", "small.bin"}));
        QCOMPARE(rebuilt.count(), 1);

        // Has to come before the undo: the toast receives the items that went to the Trash, and
        // undoLastClean() is given none itself.
        state.showToast(QStringLiteral("Moved 1 items to the Trash."), result.trashedItems);
        state.undoLastClean();
        QVERIFY(TempHome::exists(at("Stuff/mid.bin")));
        QCOMPARE(model.stack(), stack);
        QCOMPARE(names(model.rows()), (QStringList{"big.bin", "mid.bin", "small.bin"}));
        // One signal for the removal and one for the undo.
        QCOMPARE(rebuilt.count(), 2);
    }

    void removingTheShownFolderCutsTheStack()
    {
        home_->file("a/b/c/f.bin", 100'000);
        home_->file("a/keep.bin", 100'000);
        AppState state(environment());
        scan(state, home_->home());
        BrowserModel model;
        model.setState(&state);
        for (const char* name : {"a", "b", "c"})
            model.activate(rowNamed(model, name));
        QCOMPARE(model.currentPath(), at("a/b/c"));

        // Removes the parent of the folder being shown, so two entries of the stack, b and c, lose
        // their place in the tree at once.
        const RemovalBatch::Result result =
            RemovalBatch::perform({{at("a/b"), false, {}}}, RemovalBatch::Method::permanently);
        state.applyRemoval(result.removedPaths, false);
        // The stack is cut back to the deepest folder still in the tree, a, instead of starting
        // over at the root.
        QCOMPARE(model.currentPath(), at("a"));
        QCOMPARE(names(model.rows()), QStringList{"keep.bin"});
    }
};

// The model is read through its methods, roles and signals alone, so an application object without
// a GUI is enough.
QTEST_GUILESS_MAIN(BrowserModelTest)

#include "BrowserModelTest.moc"
