// What the shell's screen tests control, beyond what every screen's fixture does: a scanner, a privilege probe
// and volume figures of the test's choosing, the locations opened on the desktop, and real folders in the home
// folder for what reads the file system itself.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "ScreenFixture.h"
#include "scan/ParallelScan.h"

namespace quarrow::testing {

class ShellFixture : public ScreenFixture {
    Q_OBJECT
    Q_PROPERTY(int probeCount READ probeCount NOTIFY probeCountChanged)
    // What the application asked the desktop to open since recordOpenedUrls().
    Q_PROPERTY(QStringList openedUrls READ openedUrls)

public:
    ShellFixture();
    ~ShellFixture() override;

    int probeCount() const { return probeCount_.load(); }
    QStringList openedUrls() const { return openedUrls_; }

    // What the privilege probe answers from now on.
    Q_INVOKABLE void setDiskAccess(bool granted);
    // The volume figures the state reads next, read at once.
    Q_INVOKABLE void setVolume(qint64 total, qint64 free);
    // The next scan finds a tree holding a Trash of `trashBytes` (when scanned from the home folder) and
    // reports `skipped` unreadable entries; the test then starts the scan.
    Q_INVOKABLE void prepareScan(qint64 trashBytes, qint64 skipped);
    // The next scan waits, reporting what reportProgress() gives, until releaseScan().
    Q_INVOKABLE void holdNextScan();
    // The next scan fails as a root that cannot be examined.
    Q_INVOKABLE void failNextScan();
    Q_INVOKABLE void reportProgress(qint64 files, qint64 bytes);
    Q_INVOKABLE void releaseScan();
    // Records the locations opened from now on, standing for a desktop whose file manager opens "trash:" or
    // one that knows no such location.
    Q_INVOKABLE void recordOpenedUrls(bool desktopKnowsTrash);
    // Real folders under the home folder, for what reads the file system itself (the folder chooser); each
    // name is a path relative to the home folder. False when one could not be made.
    Q_INVOKABLE bool makeFolders(const QStringList& relativePaths);
    // Removes those folders, which must be empty.
    Q_INVOKABLE bool removeFolders(const QStringList& relativePaths);
    // A folder in the home folder whose name is the Latin-1 bytes of `name`: not UTF-8 once a letter lies past
    // ASCII.
    Q_INVOKABLE bool makeLatin1Folder(const QString& name);
    // Removes the home folder with all it holds, as on a first launch before anything made it; makeFolders()
    // makes it again.
    Q_INVOKABLE bool removeHome();
    // The path the last scan was asked for, its bytes read as Latin-1, so that a byte that is not UTF-8 reads as
    // the letter it stands for there; empty before any scan.
    Q_INVOKABLE QString lastScanLatin1();

signals:
    void probeCountChanged();

private slots:
    void urlOpened(const QUrl& url);

private:
    ParallelScan::Result scan(const std::string& path, const ParallelScan::Progress& progress);

    std::atomic<bool> granted_{true};
    std::atomic<int> probeCount_{0};
    std::optional<platform::VolumeCapacity> volume_;

    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    bool fail_ = false;
    bool holding_ = false;
    ParallelScan::Progress progress_;
    qint64 trashBytes_ = 0;
    qint64 skipped_ = 0;
    std::string lastScanPath_;
    QStringList openedUrls_;
};

}  // namespace quarrow::testing
