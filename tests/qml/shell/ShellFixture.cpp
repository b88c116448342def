/*
 * Starts the application with its disk access probe, volume capacity and scan replaced by
 * functions that answer from values the test sets. A scan reads nothing from disk but builds a
 * small fixed tree, and it can be held, made to fail or made to report progress on the way. The
 * scan's settings are shared between threads under mutex_. One condition variable, released_,
 * serves both directions: the scan announces that it is holding, and the test lets it go.
 */
#include "ShellFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "SyntheticTree.h"

namespace quarrow::testing {

ShellFixture::ShellFixture()
{
    AppState::Environment environment = ScreenFixture::environment();
    environment.diskAccessConfirmed = [this] {
        ++probeCount_;
        // Queued, so that the signal is emitted on the fixture's own thread whichever thread asks.
        QMetaObject::invokeMethod(this, &ShellFixture::probeCountChanged, Qt::QueuedConnection);
        return granted_.load();
    };
    environment.volumeCapacity = [this] { return volume_; };
    // The stop token is not passed on, so a held scan ends its wait only through releaseScan().
    environment.scan = [this](const std::string& path, const ParallelScan::Progress& progress, std::stop_token) {
        return scan(path, progress);
    };
    start(std::move(environment));
}

ShellFixture::~ShellFixture()
{
    // URL handlers belong to the whole process and these point at this object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("trash"));
    // Must precede stop(), or a held scan would still be waiting.
    releaseScan();
    stop();
}

void ShellFixture::recordOpenedUrls(bool desktopKnowsTrash)
{
    openedUrls_.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "urlOpened");
    if (desktopKnowsTrash)
        QDesktopServices::setUrlHandler(QStringLiteral("trash"), this, "urlOpened");
    else
        QDesktopServices::unsetUrlHandler(QStringLiteral("trash"));
}

void ShellFixture::urlOpened(const QUrl& url) { openedUrls_ << url.toString(); }

void ShellFixture::setDiskAccess(bool granted) { granted_ = granted; }

void ShellFixture::setVolume(qint64 total, qint64 free)
{
    // Stored before the refresh, since volumeCapacity reads volume_ when it is called.
    volume_ = platform::VolumeCapacity{total, free};
    state().refreshVolumeInfo();
}

void ShellFixture::prepareScan(qint64 trashBytes, qint64 skipped)
{
    // These values stay for later scans too, unlike the one-time fail_ and hold_. A scan reads
    // them after its hold, so they can still be changed while it waits.
    std::lock_guard lock(mutex_);
    trashBytes_ = trashBytes;
    skipped_ = skipped;
}

void ShellFixture::failNextScan()
{
    std::lock_guard lock(mutex_);
    fail_ = true;
}

void ShellFixture::holdNextScan()
{
    std::lock_guard lock(mutex_);
    hold_ = true;
}

void ShellFixture::reportProgress(qint64 files, qint64 bytes)
{
    ParallelScan::Progress progress;
    {
        // The scan starts on its own thread: a test that reports right after starting it must not get there
        // before the scan does.
        std::unique_lock lock(mutex_);
        // Needs a holdNextScan() beforehand; otherwise holding_ stays false and the wait runs its
        // full five seconds.
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return holding_; });
        progress = progress_;
    }
    // Called on a copy and outside the lock, so the callback may use the fixture without blocking
    // on mutex_.
    if (progress) progress(files, bytes);
}

void ShellFixture::releaseScan()
{
    std::lock_guard lock(mutex_);
    // Clearing hold_ as well cancels a hold that no scan has reached yet.
    hold_ = false;
    holding_ = false;
    released_.notify_all();
}

bool ShellFixture::makeFolders(const QStringList& relativePaths)
{
    bool made = true;
    // The call stands before "&& made", so later paths are still tried after a failure.
    for (const QString& path : relativePaths)
        made = QDir(home()).mkpath(path) && made;
    return made;
}

bool ShellFixture::removeFolders(const QStringList& relativePaths)
{
    bool removed = true;
    // rmdir takes only empty folders, so list inner folders before the ones around them.
    for (const QString& path : relativePaths)
        removed = QDir(home()).rmdir(path) && removed;
    return removed;
}

bool ShellFixture::makeLatin1Folder(const QString& name)
{
    // Each character becomes one byte, "é" being 0xE9, which makes the name invalid as UTF-8.
    return ::mkdir((QFile::encodeName(home()) + '/' + name.toLatin1()).constData(), 0755) == 0;
}

bool ShellFixture::removeHome()
{
    // By bytes: QDir cannot name a folder whose name is not UTF-8.
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(home()).toStdString(), error);
    return !error;
}

QString ShellFixture::lastScanLatin1()
{
    std::lock_guard lock(mutex_);
    // Latin-1 maps each byte to one character, so no byte of the path is lost.
    return QString::fromLatin1(lastScanPath_.data(), qsizetype(lastScanPath_.size()));
}

ParallelScan::Result ShellFixture::scan(const std::string& path, const ParallelScan::Progress& progress)
{
    qint64 trashBytes = 0, skipped = 0;
    {
        std::unique_lock lock(mutex_);
        lastScanPath_ = path;
        progress_ = progress;
        if (hold_) {
            // Cleared at once so that only this scan is held. The wait gives up the mutex, which
            // lets reportProgress() and releaseScan() in.
            hold_ = false;
            holding_ = true;
            released_.notify_all();
            released_.wait(lock, [this] { return !holding_; });
        }
        progress_ = nullptr;
        if (std::exchange(fail_, false)) throw ScanError::cannotOpen(path, ENOENT);
        trashBytes = trashBytes_;
        skipped = skipped_;
    }
    const std::string name = path == "/" ? std::string() : QDir(QString::fromStdString(path)).dirName().toStdString();
    NodeSpec layout = dir(name, {dir("Documents", {file("report.pdf", 2'000'000)}), file("notes.txt", 40'000)});
    // What the desktop moved to its Trash before the scan.
    if (trashBytes > 0)
        layout.children.push_back(
            dir(".local", {dir("share", {dir("Trash", {dir("files", {file("old.dmg", trashBytes)})})})}));
    ParallelScan::Result result = scanResult(SyntheticTree::build(layout));
    // Kept in step with the layout by hand: two files, plus old.dmg; the root and Documents, plus
    // .local, share, Trash and files, making six folders.
    result.stats.fileCount = trashBytes > 0 ? 3 : 2;
    result.stats.directoryCount = trashBytes > 0 ? 6 : 2;
    result.stats.skippedCount = skipped;
    return result;
}

}  // namespace quarrow::testing
