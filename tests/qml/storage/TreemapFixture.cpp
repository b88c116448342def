/*
 * Writes files of known sizes into the temporary home folder and two sibling folders, then starts
 * the application over an environment whose clock can keep its waits back. The constructor writes
 * every file before start() and gives the environment the same clock object that clock_ points to,
 * so holdWaits() and releaseWaits() act on the running application. The tile lookups make the path
 * absolute with at() and search the model's current layout for an exact match.
 */
#include "TreemapFixture.h"

#include <utility>
#include <vector>

#include "state/ContinuousClock.h"
#include "storage/TreemapModel.h"

namespace quarrow::testing {

namespace {

// Decimal, so 8 * MB is 8,000,000 bytes and not 8,388,608.
constexpr std::int64_t MB = 1'000'000;

} // namespace

class TreemapFixture::HoldableClock : public ContinuousClock {
  public:
    void sleep(std::chrono::milliseconds delay, std::function<void()> done) override
    {
        if (holding_)
            held_.emplace_back(delay, std::move(done));
        else
            system_.sleep(delay, std::move(done));
    }
    void hold() { holding_ = true; }
    // The kept waits start now, each for its whole delay.
    void release()
    {
        // Cleared first, and the list moved out before the loop, so a wait begun during the loop
        // goes straight to system_: it can neither change the vector being walked nor stay kept
        // with nothing left to start it.
        holding_ = false;
        for (auto& [delay, done] : std::exchange(held_, {}))
            system_.sleep(delay, std::move(done));
    }

  private:
    SystemContinuousClock system_;
    bool holding_ = false;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> held_;
};

TreemapFixture::TreemapFixture()
{
    const TempHome& home = tempHome();
    // By the sizes written, alpha is 11 MB and beta 6, which with gamma.bin makes Projects 19 of
    // the home folder's 28 MB.
    home.file("Projects/alpha/a1.bin", 8 * MB);
    home.file("Projects/alpha/a2.bin", 3 * MB);
    home.file("Projects/beta/b1.bin", 4 * MB);
    home.file("Projects/beta/b2.bin", 2 * MB);
    home.file("Projects/gamma.bin", 2 * MB);
    home.file("Downloads/movie.mov", 6 * MB);
    home.file("notes.txt", 1 * MB);
    home.file("Library/Preferences/settings.plist", 2 * MB);
    // Written through tree(), so these lie beside the home folder and add nothing to its total.
    home.tree().file("zeros/empty-1.txt", 0);
    home.tree().file("zeros/empty-2.txt", 0);
    // The largest file sits deepest, so the long-named folder outweighs its sibling at every
    // level: 30 against 4, 34 against 4, 38 against 4, then 42 against 2 MB.
    home.tree().file("long/Quarterly reports and archived presentations of the studio/"
                     "Client deliverables for the spring campaign of this year/"
                     "Final renders approved by the art director after the review/"
                     "High resolution exports for print and for the web gallery/"
                     "An exported poster with a very long descriptive file name for the print shop.tiff",
                     30 * MB);
    home.tree().file("long/Quarterly reports and archived presentations of the studio/"
                     "Client deliverables for the spring campaign of this year/"
                     "Final renders approved by the art director after the review/"
                     "Contact sheet of every frame from the shoot, numbered and captioned by the photographer, with "
                     "the retouching notes of the studio and the approvals of the client for each of the selected "
                     "images.pdf",
                     4 * MB);
    home.tree().file("long/Quarterly reports and archived presentations of the studio/"
                     "Client deliverables for the spring campaign of this year/storyboard.key",
                     4 * MB);
    home.tree().file("long/Quarterly reports and archived presentations of the studio/budget.numbers", 4 * MB);
    home.tree().file("long/notes.txt", 2 * MB);

    clock_ = std::make_shared<HoldableClock>();
    AppState::Environment environment = ScreenFixture::environment();
    // Must be replaced before start(), which takes the environment away by move.
    environment.clock = clock_;
    start(std::move(environment));
}

QString TreemapFixture::longNames() const
{
    return QString::fromStdString(tempHome().tree().at("long"));
}

bool TreemapFixture::scanFolderOfEmptyFiles()
{
    return scan(tempHome().tree().at("zeros"));
}

bool TreemapFixture::scanFolderOfLongNames()
{
    return scan(tempHome().tree().at("long"));
}

void TreemapFixture::holdWaits()
{
    clock_->hold();
}

void TreemapFixture::releaseWaits()
{
    clock_->release();
}

QPointF TreemapFixture::tileCentre(QObject* model, const QString& relative) const
{
    auto* treemap = qobject_cast<TreemapModel*>(model);
    const std::string path = at(relative);
    // A null model or one of another type skips the search and gives (-1, -1), as an unknown path
    // does.
    if (treemap)
        for (const TreemapModel::LaidOutNode& tile : treemap->laidOut())
            if (tile.path == path) return {tile.rect.minX + tile.rect.width / 2, tile.rect.minY + tile.rect.height / 2};
    return {-1, -1};
}

// The point is 20 right of and 10 below the tile's top-left corner, so it lies inside only when
// the tile is larger than that both ways.
QPointF TreemapFixture::tileStrip(QObject* model, const QString& relative) const
{
    auto* treemap = qobject_cast<TreemapModel*>(model);
    const std::string path = at(relative);
    if (treemap)
        for (const TreemapModel::LaidOutNode& tile : treemap->laidOut())
            if (tile.path == path) return {tile.rect.minX + 20, tile.rect.minY + 10};
    return {-1, -1};
}

} // namespace quarrow::testing
