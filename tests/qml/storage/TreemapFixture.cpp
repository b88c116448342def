#include "TreemapFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QVariantList>

#include <utility>
#include <vector>

#include "state/ContinuousClock.h"
#include "storage/TreemapModel.h"

namespace quarrow::testing {

namespace {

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
    home_.file("Projects/alpha/a1.bin", 8 * MB);
    home_.file("Projects/alpha/a2.bin", 3 * MB);
    home_.file("Projects/beta/b1.bin", 4 * MB);
    home_.file("Projects/beta/b2.bin", 2 * MB);
    home_.file("Projects/gamma.bin", 2 * MB);
    home_.file("Downloads/movie.mov", 6 * MB);
    home_.file("notes.txt", 1 * MB);
    home_.file("Library/Preferences/settings.plist", 2 * MB);
    home_.tree().file("zeros/empty-1.txt", 0);
    home_.tree().file("zeros/empty-2.txt", 0);
    home_.tree().file("long/Quarterly reports and archived presentations of the studio/"
                      "Client deliverables for the spring campaign of this year/"
                      "Final renders approved by the art director after the review/"
                      "High resolution exports for print and for the web gallery/"
                      "An exported poster with a very long descriptive file name for the print shop.tiff",
                      30 * MB);
    home_.tree().file("long/Quarterly reports and archived presentations of the studio/"
                      "Client deliverables for the spring campaign of this year/"
                      "Final renders approved by the art director after the review/"
                      "Contact sheet of every frame from the shoot, numbered and captioned by the photographer, with "
                      "the retouching notes of the studio and the approvals of the client for each of the selected "
                      "images.pdf",
                      4 * MB);
    home_.tree().file("long/Quarterly reports and archived presentations of the studio/"
                      "Client deliverables for the spring campaign of this year/storyboard.key",
                      4 * MB);
    home_.tree().file("long/Quarterly reports and archived presentations of the studio/budget.numbers", 4 * MB);
    home_.tree().file("long/notes.txt", 2 * MB);

    clock_ = std::make_shared<HoldableClock>();
    AppState::Environment environment = AppState::Environment::system();
    environment.clock = clock_;
    environment.diskAccessConfirmed = [] { return true; };
    environment.volumeCapacity = [] { return platform::VolumeCapacity{500'000'000'000, 120'000'000'000}; };
    environment.countSnapshots = [] { return std::optional<int>(0); };
    app_ = std::make_unique<QuarrowApp>(std::move(environment));
    state_ = &app_->state();
    previousReveal_ = Reveal::setHandler([this](const std::string& path) {
        revealed_ << QString::fromStdString(path);
        emit revealedChanged();
    });
}

TreemapFixture::~TreemapFixture()
{
    Reveal::setHandler(previousReveal_);
    app_.reset();
}

QString TreemapFixture::home() const
{
    return QString::fromStdString(home_.home());
}

QString TreemapFixture::longNames() const
{
    return QString::fromStdString(home_.tree().at("long"));
}

QString TreemapFixture::artefactDir() const
{
    const QString dir = QStringLiteral(QUARROW_SCREEN_ARTEFACTS);
    QDir().mkpath(dir);
    return dir;
}

bool TreemapFixture::scan(const std::string& path)
{
    const int version = state_->treeVersion();
    state_->startScan(path);
    const QDeadlineTimer deadline(10000);
    while (!(state_->phase() == AppState::Phase::done && state_->treeVersion() > version) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return state_->phase() == AppState::Phase::done;
}

bool TreemapFixture::scanHome()
{
    return scan(home_.home());
}

bool TreemapFixture::scanFolderOfEmptyFiles()
{
    return scan(home_.tree().at("zeros"));
}

bool TreemapFixture::scanFolderOfLongNames()
{
    return scan(home_.tree().at("long"));
}

std::string TreemapFixture::absolute(const QString& relative) const
{
    return relative.startsWith(u'/') ? relative.toStdString() : home_.at(relative.toStdString());
}

bool TreemapFixture::exists(const QString& relative) const
{
    return TempHome::exists(absolute(relative));
}

void TreemapFixture::plantFile(const QString& relative, qint64 bytes)
{
    home_.file(relative.toStdString(), bytes);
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
    const std::string path = absolute(relative);
    if (treemap)
        for (const TreemapModel::LaidOutNode& tile : treemap->laidOut())
            if (tile.path == path) return {tile.rect.minX + tile.rect.width / 2, tile.rect.minY + tile.rect.height / 2};
    return {-1, -1};
}

QPointF TreemapFixture::tileStrip(QObject* model, const QString& relative) const
{
    auto* treemap = qobject_cast<TreemapModel*>(model);
    const std::string path = absolute(relative);
    if (treemap)
        for (const TreemapModel::LaidOutNode& tile : treemap->laidOut())
            if (tile.path == path) return {tile.rect.minX + 20, tile.rect.minY + 10};
    return {-1, -1};
}

QVariantMap TreemapFixture::sheetRequest() const
{
    const std::optional<RemovalRequest>& request = state_->removalSheet()->request();
    if (!state_->removalSheet()->presented() || !request) return {};
    QVariantList rows, targets;
    for (const RemovalRequest::Row& row : request->rows)
        rows << QVariantMap{{"id", row.id}, {"name", row.name}, {"size", row.size}};
    for (const RemovalBatch::Target& target : request->targets) {
        QStringList excluded;
        for (const std::string& name : target.excludingChildNames())
            excluded << QString::fromStdString(name);
        targets << QVariantMap{{"path", QString::fromStdString(target.path())},
                               {"contentsOnly", target.contentsOnly()},
                               {"excluded", excluded}};
    }
    return {{"rows", rows},
            {"targets", targets},
            {"confirmationText", request->confirmationText},
            {"contentsOnly", request->contentsOnly}};
}

} // namespace quarrow::testing
