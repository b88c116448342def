// Large Files: which files the collection lists, and the collections themselves: off the main thread over a tree
// they keep alive, started by the screen and by every change of the scan or the tree, the newest one's list the
// one shown.
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "PublishedTree.h"
#include "storage/LargeFilesModel.h"

using namespace quarrow;
using namespace quarrow::testing;

namespace {

QStringList paths(const std::vector<FoundFile>& entries)
{
    QStringList out;
    for (const FoundFile& f : entries)
        out << QString::fromStdString(f.path);
    return out;
}

QStringList paths(LargeFilesModel& model)
{
    return paths(model.files()->files());
}

} // namespace

class LargeFilesModelTest : public QObject {
    Q_OBJECT

  private slots:
    void theThresholdIsForFilesAndPrunesFolders()
    {
        SyntheticTree t = SyntheticTree::build(
            dir("u", {
                         file("exact.bin", 100'000'000),
                         file("under.bin", 99'999'999),
                         dir("Big", {file("a.mov", 3'000'000'000), dir("Deeper", {file("b.mov", 2'000'000'000)})}),
                         dir("Small", {file("hidden.bin", 100'000'000)}),
                     }));
        // A folder that reports less than the threshold is never entered, whatever it holds.
        nodeAt(t.root, "Small")->setSize(99'999'999);
        QCOMPARE(paths(LargeFilesModel::collectLarge(*t.root, "/Users/u")),
                 (QStringList{"/Users/u/Big/a.mov", "/Users/u/Big/Deeper/b.mov", "/Users/u/exact.bin"}));

        const SyntheticTree lone = SyntheticTree::build(file("huge.img", 5'000'000'000));
        QVERIFY(LargeFilesModel::collectLarge(*lone.root, "/huge.img").empty());
    }

    void atMostTwoHundredWithEqualSizesInWalkOrder()
    {
        NodeSpec first = dir("first"), second = dir("second");
        for (int i = 0; i < 250; ++i)
            (i < 125 ? first : second).children.push_back(file("f" + std::to_string(i), 100'000'000));
        const SyntheticTree t =
            SyntheticTree::build(dir("", {std::move(first), std::move(second), file("top", 300'000'000)}));
        const std::vector<FoundFile> found = LargeFilesModel::collectLarge(*t.root, "/");
        QCOMPARE(found.size(), 200u);
        QCOMPARE(found[0].path, std::string("/top"));
        QCOMPARE(found[1].path, std::string("/first/f0"));
        QCOMPARE(found[125].path, std::string("/first/f124"));
        QCOMPARE(found[126].path, std::string("/second/f125"));
        QCOMPARE(found[199].path, std::string("/second/f198"));
    }

    void theScreenCollectsWhenShownAndAfterEveryChange()
    {
        PublishedTree published;
        published.publish(dir("u", {file("a.iso", 400'000'000), file("b.iso", 300'000'000)}), "/Users/u");
        HeldJobs held;
        LargeFilesModel model;
        model.setRunner(held.runner());
        QSignalSpy loading(&model, &LargeFilesModel::loadingChanged);

        model.setAppState(published.state.get());
        QCOMPARE(held.jobs.size(), 1u);
        QVERIFY(model.loading());
        held.finish(0);
        QVERIFY(!model.loading());
        QCOMPARE(paths(model), (QStringList{"/Users/u/a.iso", "/Users/u/b.iso"}));
        QCOMPARE(loading.size(), 2);

        // A removal: the list already shortened by the sheet stays on screen while the next collection runs.
        model.files()->dropRemoved({"/Users/u/a.iso"});
        published.state->applyRemoval({"/Users/u/a.iso"}, false);
        QCOMPARE(held.jobs.size(), 2u);
        QVERIFY(model.loading());
        QCOMPARE(paths(model), QStringList{"/Users/u/b.iso"});
        held.finish(1);
        QCOMPARE(paths(model), QStringList{"/Users/u/b.iso"});
        QVERIFY(!model.loading());
    }

    void withoutATreeNothingChanges()
    {
        PublishedTree published;
        HeldJobs held;
        LargeFilesModel model;
        model.setRunner(held.runner());
        model.setAppState(published.state.get());
        model.collect();
        QVERIFY(held.jobs.empty());
        QVERIFY(!model.loading());
    }

    // Two collections that overlap and end in the wrong order: the older one, over the tree of the previous scan,
    // ends last and must not put back what the newer tree no longer holds.
    void theNewestCollectionWins()
    {
        PublishedTree published;
        published.publish(dir("u", {file("old.iso", 500'000'000), file("kept.iso", 200'000'000)}), "/Users/u");
        HeldJobs held;
        LargeFilesModel model;
        model.setRunner(held.runner());
        model.setAppState(published.state.get());
        std::weak_ptr<FileTree> oldTree = published.state->tree();

        published.publish(dir("u", {file("kept.iso", 200'000'000), file("new.iso", 100'000'000)}), "/Users/u");
        // The new scan changed both the scan date and the tree version: two more collections.
        QCOMPARE(held.jobs.size(), 3u);
        // The old tree lives on in the collection that reads it.
        QVERIFY(!oldTree.expired());

        held.finish(1); // an older collection first: the newest still runs
        QVERIFY(model.loading());
        QVERIFY(model.files()->files().empty());
        held.finish(2);
        QVERIFY(!model.loading());
        QCOMPARE(paths(model), (QStringList{"/Users/u/kept.iso", "/Users/u/new.iso"}));
        held.finish(0); // the first, over the old tree, ends last
        QCOMPARE(paths(model), (QStringList{"/Users/u/kept.iso", "/Users/u/new.iso"}));
        QVERIFY(!model.loading());

        held.jobs.clear();
        QVERIFY(oldTree.expired());
    }

    // On the shared pool for real: a collection that ends after its screen is gone changes nothing.
    void aCollectionOutlivesItsScreen()
    {
        PublishedTree published;
        published.publish(dir("u", {file("a.iso", 400'000'000)}), "/Users/u");
        auto model = std::make_unique<LargeFilesModel>();
        model->setAppState(published.state.get());
        QTRY_VERIFY(!model->loading());
        QCOMPARE(paths(*model), QStringList{"/Users/u/a.iso"});
        model->collect();
        model.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(LargeFilesModelTest)
#include "LargeFilesModelTest.moc"
