// The rows of a found-file list: what each row shows, its removal verdict, the one request per row it puts on
// the sheet, reveal, and the rows dropped after a removal, all by the raw paths the tree holds.
#include <QtTest>

#include <string>
#include <vector>

#include "PublishedTree.h"
#include "platform/Paths.h"
#include "state/Reveal.h"
#include "storage/FoundFileListModel.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::PublishedTree;

namespace {

// The bytes FF and FE never occur in UTF-8, so each turns into U+FFFD when converted to a QString.
// That cannot be undone: a path rebuilt from the shown text would name another file.
const std::string kOddName = "clip \xFF\xFE.mov"; // not UTF-8

// The tests address these entries by position, so a new one belongs at the end. Entry 1 lies
// inside entry 0, 3 is outside home, 4 is in a protected folder and 5 has the odd name.
std::vector<FoundFile> sample()
{
    return {
        {"/Users/u/Movies/Clips", "Clips", 9'000'000'000, true},
        {"/Users/u/Movies/Clips/a.mov", "a.mov", 4'000'000'000, false},
        {"/Users/u/big.iso", "big.iso", 2'500'000'000, false},
        {"/Applications/Tool.app", "Tool.app", 1'500'000, true},
        {"/Users/u/Library/Preferences/x.plist", "x.plist", 999'999, false},
        {"/Users/u/" + kOddName, kOddName, 150'000'000, false},
        {"/swapfile", "swapfile", 2'000'000'000, false},
    };
}

QVariant role(const FoundFileListModel& model, int row, FoundFileListModel::Role role)
{
    return model.data(model.index(row), role);
}

// For comparing only: the conversion replaces bytes that are not UTF-8, so two different raw paths
// can look the same here.
QStringList paths(const FoundFileListModel& model)
{
    QStringList out;
    for (const FoundFile& f : model.files())
        out << QString::fromStdString(f.path);
    return out;
}

} // namespace

class FoundFileListModelTest : public QObject {
    Q_OBJECT

  private slots:
    void whatARowShows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("isDirectory");
        const auto row = [](const char* tag, int row, const char* name, const char* folder, const char* size,
                            bool isDirectory) {
            QTest::newRow(tag) << row << QString::fromUtf8(name) << QString::fromUtf8(folder) << QString::fromUtf8(size)
                               << isDirectory;
        };
        // The folder column is the parent of the path with the home folder /Users/u shortened to
        // ~.
        row("in a folder below home", 1, "a.mov", "~/Movies/Clips", "4.00 GB", false);
        row("a folder", 0, "Clips", "~/Movies", "9.00 GB", true);
        // An item whose parent is the home folder itself gets words instead of a bare ~, and one
        // directly under / likewise.
        row("directly in home", 2, "big.iso", "your home folder", "2.50 GB", false);
        row("outside home", 3, "Tool.app", "/Applications", "1.5 MB", true);
        row("directly under /", 6, "swapfile", "your disk", "2.00 GB", false);
        // Shown with replacement characters; every path that acts keeps the bytes.
        row("not UTF-8", 5, "clip \xEF\xBF\xBD\xEF\xBF\xBD.mov", "your home folder", "150.0 MB", false);
    }
    void whatARowShows()
    {
        QFETCH(int, row);
        PublishedTree published;
        // No state is set on the model: the texts come from the files alone.
        FoundFileListModel model;
        model.setFiles(sample());
        // QTEST compares with the data column of the given name, which is why only the row is
        // fetched above.
        QTEST(role(model, row, FoundFileListModel::NameRole).toString(), "name");
        QTEST(role(model, row, FoundFileListModel::FolderRole).toString(), "folder");
        QTEST(role(model, row, FoundFileListModel::SizeTextRole).toString(), "size");
        QTEST(role(model, row, FoundFileListModel::IsDirectoryRole).toBool(), "isDirectory");
    }

    void theVerdictDecidesTheRemovalButtons_data()
    {
        // The rows are positions in sample(). Here removable and trashable coincide, as none of
        // these files lies in the Trash.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("removable");
        QTest::newRow("a folder in home") << 0 << true;
        QTest::newRow("a file in home") << 2 << true;
        QTest::newRow("outside home") << 3 << false;
        QTest::newRow("protected Library folder") << 4 << false;
        // Bytes that are not UTF-8 do not make a path protected.
        QTest::newRow("not UTF-8 in home") << 5 << true;
    }
    void theVerdictDecidesTheRemovalButtons()
    {
        QFETCH(int, row);
        QFETCH(bool, removable);
        PublishedTree published;
        FoundFileListModel model;
        model.setFiles(sample());
        QCOMPARE(role(model, row, FoundFileListModel::RemovableRole).toBool(), removable);
        // A refused row shows the same reason on both buttons.
        const QString protectedTip = QString::fromUtf8("Protected location — Quarrow won't remove this");
        QCOMPARE(role(model, row, FoundFileListModel::TrashToolTipRole).toString(),
                 removable ? QStringLiteral("Moves to the Trash") : protectedTip);
        QCOMPARE(role(model, row, FoundFileListModel::DeleteToolTipRole).toString(),
                 removable ? QString::fromUtf8("Remove permanently — cannot be undone") : protectedTip);
    }

    // What lies in the Trash can only be removed for good: a move to the Trash would only fail.
    void anItemInTheTrashOffersOnlyRemovalForGood_data()
    {
        // Three outcomes are possible: both removals, removal for good only, or neither. An item
        // that can be trashed can also be removed in each of these rows.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("trashable");
        const auto row = [](const char* tag, const char* path, bool removable, bool trashable) {
            QTest::newRow(tag) << QString::fromUtf8(path) << removable << trashable;
        };
        row("an item of the Trash", "/Users/u/.local/share/Trash/files/old.mov", true, false);
        row("inside a folder in the Trash", "/Users/u/.local/share/Trash/files/proj/a.bin", true, false);
        row("an info file, whose item it alone names", "/Users/u/.local/share/Trash/info/old.mov.trashinfo", false, false);
        // The verdict goes by where the Trash really is, not by folders that happen to be called
        // Trash/files.
        row("a folder named like the Trash's", "/Users/u/Downloads/Trash/files/x.mov", true, true);
        row("an ordinary file", "/Users/u/big.iso", true, true);
        row("outside home", "/Applications/Tool.app", false, false);
    }
    void anItemInTheTrashOffersOnlyRemovalForGood()
    {
        QFETCH(QString, path);
        QFETCH(bool, removable);
        QFETCH(bool, trashable);
        // A null array means the variable was not set, while one set to nothing gives an empty
        // array that is not null. The last line relies on this to put back only what was there.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Without the variable the Trash is /Users/u/.local/share/Trash, which the data rows
        // assume.
        qunsetenv("XDG_DATA_HOME");
        PublishedTree published;
        FoundFileListModel model;
        model.setAppState(published.state.get());
        const std::string raw = path.toStdString();
        model.setFiles({{raw, std::string(platform::lastPathComponent(raw)), 200'000'000, false}});

        QCOMPARE(role(model, 0, FoundFileListModel::RemovableRole).toBool(), removable);
        QCOMPARE(role(model, 0, FoundFileListModel::TrashableRole).toBool(), trashable);
        // Trashable is tested first, then removable. For old.mov in the Trash the first is false
        // and the second true, which gives the "Already in the Trash" text.
        const QString expectedTrashTip = trashable ? QStringLiteral("Moves to the Trash")
                                         : removable
                                             ? QString::fromUtf8("Already in the Trash — delete it for good instead")
                                             : QString::fromUtf8("Protected location — Quarrow won't remove this");
        QCOMPARE(role(model, 0, FoundFileListModel::TrashToolTipRole).toString(), expectedTrashTip);
        QCOMPARE(role(model, 0, FoundFileListModel::DeleteToolTipRole).toString(),
                 removable ? QString::fromUtf8("Remove permanently — cannot be undone")
                           : QString::fromUtf8("Protected location — Quarrow won't remove this"));
        // "Delete…" still opens the sheet for it.
        model.requestRemoval(0);
        // Follows removable, not trashable: an item in the Trash still gets the sheet, a protected
        // one does not.
        QCOMPARE(published.state->removalSheet()->presented(), removable);
        if (!dataHome.isNull()) qputenv("XDG_DATA_HOME", dataHome);
    }

    void oneRequestPerRowWithTheRawPath()
    {
        PublishedTree published;
        FoundFileListModel model;
        model.setAppState(published.state.get());
        model.setFiles(sample());
        // The sheet belongs to the state, so this reference is good only while published lives.
        RemovalConfirmationSheet& sheet = *published.state->removalSheet();

        model.requestRemoval(5);
        QVERIFY(sheet.presented());
        const RemovalRequest first = *sheet.request();
        QCOMPARE(first.rows.size(), 1u);
        // The name is for display and carries replacement characters, while the target below must
        // hold the original bytes, or the removal would look for a file that does not exist.
        QCOMPARE(first.rows[0].name, QString::fromUtf8("clip \xEF\xBF\xBD\xEF\xBF\xBD.mov"));
        QCOMPARE(first.rows[0].size, 150'000'000);
        QCOMPARE(first.targets, (std::vector<RemovalBatch::Target>{{"/Users/u/" + kOddName, false, {}}}));
        QCOMPARE(first.confirmationText, first.rows[0].name);
        QVERIFY(!first.contentsOnly);

        // Both buttons call the same thing: a second request is the same but for its identifier.
        model.requestRemoval(0);
        // A copy, because the next request replaces the one in the sheet and the two are compared
        // afterwards.
        const RemovalRequest folder = *sheet.request();
        QCOMPARE(folder.rows[0].id, QStringLiteral("/Users/u/Movies/Clips"));
        QCOMPARE(folder.confirmationText, QStringLiteral("Clips"));
        model.requestRemoval(0);
        // The identifier is new for each request, even for the same row, so two requests can be
        // told apart when everything else is equal.
        QVERIFY(sheet.request()->id != folder.id);
        QCOMPARE(sheet.request()->targets, folder.targets);
        QCOMPARE(sheet.request()->rows[0].name, folder.rows[0].name);
    }

    // Row 3 is outside home, row 4 is protected and row 99 does not exist. All three are ignored
    // without an error.
    void aRefusedRowRequestsNothing()
    {
        PublishedTree published;
        FoundFileListModel model;
        model.setAppState(published.state.get());
        model.setFiles(sample());
        model.requestRemoval(3);
        model.requestRemoval(4);
        model.requestRemoval(99);
        QVERIFY(!published.state->removalSheet()->presented());
    }

    void revealGetsTheRawPath()
    {
        std::vector<std::string> revealed;
        // The handler is shared by the whole process and this one refers to a local vector, so the
        // previous one has to be put back before the vector goes away.
        const Reveal::Handler previous = Reveal::setHandler([&](const std::string& path) { revealed.push_back(path); });
        FoundFileListModel model;
        model.setFiles(sample());
        model.reveal(5);
        model.reveal(3); // outside home: revealing is never refused
        // A row that does not exist is skipped, so only two paths are expected.
        model.reveal(-1);
        // Done before the comparison, which leaves the function at once if it fails.
        Reveal::setHandler(previous);
        QCOMPARE(revealed, (std::vector<std::string>{"/Users/u/" + kOddName, "/Applications/Tool.app"}));
    }

    // Through the application's sheet: the paths its batch removed leave the list, and a list that is gone by
    // the time a batch ends is left alone.
    void theSheetsRemovalReachesTheListWhileItLives()
    {
        PublishedTree published;
        // Only the two files removed below are in the tree. The other entries of the list need no
        // node there.
        published.publish(dir("u", {file("big.iso", 2'500'000'000), file(kOddName, 150'000'000)}), "/Users/u");
        // Stands in for the real removal: it reports every target as removed and touches nothing
        // on disk.
        published.batch = [](const std::vector<RemovalBatch::Target>& targets, RemovalBatch::Method) {
            RemovalBatch::Result result;
            for (const RemovalBatch::Target& t : targets)
                result.removedPaths.push_back(t.path());
            return result;
        };
        RemovalConfirmationSheet& sheet = *published.state->removalSheet();
        auto model = std::make_unique<FoundFileListModel>();
        model->setAppState(published.state.get());
        model->setFiles(sample());

        model->requestRemoval(5);
        sheet.moveToTrash();
        // The batch ends later, through the event loop, which QTRY_VERIFY keeps running until the
        // sheet closes.
        QTRY_VERIFY(!sheet.presented());
        QCOMPARE(model->count(), 6);
        QVERIFY(!paths(*model).contains(QString::fromStdString("/Users/u/" + kOddName)));

        // The state still learns of the removal.
        model->requestRemoval(2);
        sheet.moveToTrash();
        // Makes sure the batch is still under way when the model is destroyed. Otherwise its
        // result would arrive before the model is gone and the case would not be tested.
        QVERIFY(sheet.working());
        model.reset();
        QTRY_VERIFY(!sheet.presented());
        // The tree is updated by the state itself and does not depend on the list being alive.
        QVERIFY(!published.state->root()->child("big.iso"));
    }

    void theSameListAgainLeavesTheRowsAlone()
    {
        FoundFileListModel model;
        model.setFiles(sample());
        // Attached after the first setFiles(), so that filling the empty list is not counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setFiles(sample());
        QCOMPARE(resets.size(), 0);
        std::vector<FoundFile> changed = sample();
        // One byte more is enough for a reset, though 2,500,000,001 bytes would still read as 2.50
        // GB: the files are compared, not the texts.
        changed[2].size += 1;
        model.setFiles(changed);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.files(), changed);
    }

    void removedRowsGoByExactPath()
    {
        FoundFileListModel model;
        model.setFiles(sample());
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counts(&model, &FoundFileListModel::countChanged);
        // The folder goes; the file found inside it stays until the owner builds its list again. The path of the
        // odd name is matched by its bytes, not by the text shown for it.
        model.dropRemoved({"/Users/u/Movies/Clips", "/Users/u/" + kOddName, "/Users/u/Movies/Clips/",
                           "/users/u/big.iso", "/Users/u/clip \xEF\xBF\xBD\xEF\xBF\xBD.mov"});
        QCOMPARE(paths(model), (QStringList{"/Users/u/Movies/Clips/a.mov", "/Users/u/big.iso", "/Applications/Tool.app",
                                            "/Users/u/Library/Preferences/x.plist", "/swapfile"}));
        // The two rows, 0 and 5, are not neighbours, so each is removed with its own signal, while
        // the count is announced once for the whole call.
        QCOMPARE(removed.size(), 2);
        QCOMPARE(counts.size(), 1);
        // When nothing matches, the count is not announced again.
        model.dropRemoved({"/nowhere"});
        QCOMPARE(counts.size(), 1);
    }
};

QTEST_GUILESS_MAIN(FoundFileListModelTest)
#include "FoundFileListModelTest.moc"
