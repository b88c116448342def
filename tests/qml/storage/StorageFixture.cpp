#include "StorageFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "SyntheticTree.h"
#include "TempTree.h"
#include "platform/Paths.h"
#include "state/Reveal.h"
#include "storage/LargeFilesModel.h"

namespace quarrow::testing {

namespace {

struct FixtureFile {
    const char* key;
    const char* relative;  // raw bytes
    std::int64_t reported; // the size the scan reports
};

// Folders first, then files, as the scan lists them.
const FixtureFile kFiles[] = {
    {"movie", "Movies/holiday.mov", 2'000'000'000},     {"installer", "Downloads/installer.dmg", 800'000'000},
    {"odd", "Downloads/\xFF\xFE odd.bin", 300'000'000}, {"prefs", "Library/Preferences/huge.plist", 150'000'000},
    {"abba", "Music/ABBA Gold.mp3", 90'000'000},        {"lab", "lab.txt", 40'000},
};

NodeSpec& folderFor(NodeSpec& root, const std::string& relative)
{
    NodeSpec* at = &root;
    const auto parts = platform::pathComponents(relative);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        NodeSpec* next = nullptr;
        for (NodeSpec& c : at->children)
            if (c.isDirectory && c.name == parts[i]) next = &c;
        if (!next) {
            at->children.push_back(dir(std::string(parts[i])));
            next = &at->children.back();
        }
        at = next;
    }
    return *at;
}

void makeFile(const std::string& path)
{
    QDir().mkpath(QString::fromStdString(platform::deletingLastPathComponent(path)));
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "data", 4) != 4) throw std::runtime_error("cannot create " + path);
    ::close(fd);
}

} // namespace

StorageFixture::StorageFixture() : home_(homeDir_.path().toStdString())
{
    qputenv("HOME", homeDir_.path().toUtf8());
    // The Trash is the one inside the temporary home, on the same file system.
    qunsetenv("XDG_DATA_HOME");
    for (const FixtureFile& f : kFiles)
        makeFile(home_ + "/" + f.relative);

    AppState::Environment environment = AppState::Environment::system();
    environment.clock = clock_;
    environment.diskAccessConfirmed = [] { return true; };
    environment.volumeCapacity = [] { return platform::VolumeCapacity{994'662'584'320, 301'234'567'890}; };
    environment.countSnapshots = [] { return std::optional<int>(0); };
    environment.scan = [this](const std::string& path, const ParallelScan::Progress&, std::stop_token) {
        NodeSpec layout = dir(std::string(platform::lastPathComponent(path)));
        for (const FixtureFile& f : kFiles)
            folderFor(layout, f.relative)
                .children.push_back(file(std::string(platform::lastPathComponent(f.relative)), f.reported));
        for (const AddedFile& f : added_)
            folderFor(layout, f.relative)
                .children.push_back(file(std::string(platform::lastPathComponent(f.relative)), f.reported));
        SyntheticTree built = SyntheticTree::build(layout);
        ParallelScan::Result result;
        result.tree = built.tree;
        result.root = built.root;
        result.stats.fileCount = static_cast<std::int64_t>(std::size(kFiles) + added_.size());
        result.stats.totalBytes = built.root->size();
        return result;
    };
    app_ = std::make_unique<QuarrowApp>(std::move(environment));
    state_ = &app_->state();
    Reveal::setHandler([this](const std::string& path) {
        revealed_.push_back(path);
        emit revealed();
    });
}

StorageFixture::~StorageFixture()
{
    Reveal::setHandler({});
    state_ = nullptr;
    app_.reset();
    // A name that is not UTF-8 cannot be named through Qt's file functions; remove the home folder by its bytes.
    removeTree(home_);
}

QString StorageFixture::home() const
{
    return homeDir_.path();
}

QString StorageFixture::artefactDir() const
{
    const QString dir = QStringLiteral(QUARROW_SCREEN_ARTEFACTS);
    QDir().mkpath(dir);
    return dir;
}

void StorageFixture::scanHome()
{
    state_->startScan(home_);
}

void StorageFixture::advance(int milliseconds)
{
    clock_->advance(std::chrono::milliseconds(milliseconds));
}

void StorageFixture::addFile(const QString& key, const QString& relative, qint64 bytes)
{
    added_.push_back({key.toStdString(), relative.toStdString(), bytes});
    makeFile(home_ + "/" + added_.back().relative);
}

std::string StorageFixture::rawPath(const QString& key) const
{
    for (const FixtureFile& f : kFiles)
        if (key == QLatin1StringView(f.key)) return home_ + "/" + f.relative;
    for (const AddedFile& f : added_)
        if (key.toStdString() == f.key) return home_ + "/" + f.relative;
    throw std::invalid_argument("no fixture file " + key.toStdString());
}

bool StorageFixture::lastRevealed(const QString& key) const
{
    return !revealed_.empty() && revealed_.back() == rawPath(key);
}

bool StorageFixture::requested(const QString& key) const
{
    const auto& request = state_->removalSheet()->request();
    return request && request->targets.size() == 1 && request->targets[0].path() == rawPath(key) &&
           !request->targets[0].contentsOnly();
}

bool StorageFixture::existsOnDisk(const QString& key) const
{
    return ::access(rawPath(key).c_str(), F_OK) == 0;
}

void StorageFixture::holdCollections(QObject* largeFilesModel)
{
    auto* model = qobject_cast<LargeFilesModel*>(largeFilesModel);
    if (!model) throw std::invalid_argument("not a Large Files model");
    model->setRunner([this](std::function<void()> job) { heldCollections_.push_back(std::move(job)); });
}

void StorageFixture::releaseCollections()
{
    for (auto& job : std::exchange(heldCollections_, {}))
        job();
}

QString StorageFixture::displayName(const QString& key) const
{
    const std::string name(platform::lastPathComponent(rawPath(key)));
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace quarrow::testing
