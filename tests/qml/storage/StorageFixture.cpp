/*
 * Puts tiny files in the temporary home folder and starts the application state with a manual
 * clock, fixed volume figures and a scan that never reads the disk. Each scan builds a synthetic
 * tree from the fixed table and the files added since, with the sizes given there. The checks turn
 * a key into its raw path and compare that with what the state received, so names that are not
 * UTF-8 are compared correctly.
 */
#include "StorageFixture.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "SyntheticTree.h"
#include "platform/Paths.h"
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

// Finds the folder that holds `relative`, adding the missing ones:
// "Library/Preferences/huge.plist" yields Preferences, and "lab.txt" yields the root itself.
// Callers use the reference at once, before another call adds folders.
NodeSpec& folderFor(NodeSpec& root, const std::string& relative)
{
    NodeSpec* at = &root;
    const auto parts = platform::pathComponents(relative);
    // Adding 1 on the left keeps an empty path from wrapping the unsigned size around.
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

} // namespace

StorageFixture::StorageFixture()
{
    // On disk each file is a stand-in of a few bytes; the scan reports its size.
    for (const FixtureFile& f : kFiles)
        tempHome().file(f.relative, 4);

    AppState::Environment environment = ScreenFixture::environment();
    environment.clock = clock_;
    environment.volumeCapacity = [] { return platform::VolumeCapacity{994'662'584'320, 301'234'567'890}; };
    environment.scan = [this](const std::string& path, const ParallelScan::Progress&, std::stop_token) {
        NodeSpec layout = dir(std::string(platform::lastPathComponent(path)));
        for (const FixtureFile& f : kFiles)
            folderFor(layout, f.relative)
                .children.push_back(file(std::string(platform::lastPathComponent(f.relative)), f.reported));
        for (const AddedFile& f : added_)
            folderFor(layout, f.relative)
                .children.push_back(file(std::string(platform::lastPathComponent(f.relative)), f.reported));
        ParallelScan::Result result = scanResult(SyntheticTree::build(layout));
        // The count must match the tree: six fixed files plus those added.
        result.stats.fileCount = static_cast<std::int64_t>(std::size(kFiles) + added_.size());
        return result;
    };
    start(std::move(environment));
}

StorageFixture::~StorageFixture()
{
    // The scan reads this class's members through `this`, and they are destroyed before the base
    // class's destructor runs, so the state has to stop here.
    stop();
}

void StorageFixture::advance(int milliseconds)
{
    clock_->advance(std::chrono::milliseconds(milliseconds));
}

void StorageFixture::addFile(const QString& key, const QString& relative, qint64 bytes)
{
    added_.push_back({key.toStdString(), relative.toStdString(), bytes});
    tempHome().file(added_.back().relative, 4);
}

// The fixed table is searched first, so it wins over an added file with the same key. An unknown
// key throws, so a mistyped one cannot pass as a mere false.
std::string StorageFixture::rawPath(const QString& key) const
{
    for (const FixtureFile& f : kFiles)
        if (key == QLatin1StringView(f.key)) return tempHome().at(f.relative);
    for (const AddedFile& f : added_)
        if (key.toStdString() == f.key) return tempHome().at(f.relative);
    throw std::invalid_argument("no fixture file " + key.toStdString());
}

bool StorageFixture::lastRevealed(const QString& key) const
{
    return !revealedPaths().empty() && revealedPaths().back() == rawPath(key);
}

bool StorageFixture::requested(const QString& key) const
{
    // The sheet must hold this one target alone, and as the whole item, not just its contents.
    const auto& request = state().removalSheet()->request();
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
    // The list is emptied before the jobs run, so a collection queued by one of them waits for the
    // next release instead of changing the list being walked.
    for (auto& job : std::exchange(heldCollections_, {}))
        job();
}

QString StorageFixture::displayName(const QString& key) const
{
    const std::string name(platform::lastPathComponent(rawPath(key)));
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace quarrow::testing
