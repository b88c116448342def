// What the storage screens' tests control: a real temporary home folder with a few files, a scan of it that
// reports sizes of the test's choosing (so that small files on disk stand for large ones), the clock every wait
// runs on, and the paths that reveal and the removal sheet received, compared byte for byte. The application
// object is there too, for the tests that open its window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "QuarrowApp.h"
#include "state/AppState.h"

namespace quarrow::testing {

class StorageFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString artefactDir READ artefactDir CONSTANT)
    Q_PROPERTY(int revealCount READ revealCount NOTIFY revealed)

  public:
    StorageFixture();
    ~StorageFixture() override;

    QString home() const;
    QString artefactDir() const;
    int revealCount() const { return static_cast<int>(revealed_.size()); }

    // Scans the home folder; the test waits for the phase to be done.
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void advance(int milliseconds);
    // The fixture's files by key ("movie", "odd", …): whether the last reveal, the request on the sheet or the
    // disk has exactly its raw path.
    Q_INVOKABLE bool lastRevealed(const QString& key) const;
    Q_INVOKABLE bool requested(const QString& key) const;
    Q_INVOKABLE bool existsOnDisk(const QString& key) const;
    Q_INVOKABLE QString displayName(const QString& key) const;
    // One more file under `key`, on disk and in every later scan, reported as `bytes`.
    Q_INVOKABLE void addFile(const QString& key, const QString& relative, qint64 bytes);
    // The Large Files model's collections wait until released, then run on the main thread.
    Q_INVOKABLE void holdCollections(QObject* largeFilesModel);
    Q_INVOKABLE void releaseCollections();

  signals:
    void revealed();

  private:
    std::string rawPath(const QString& key) const;

    QTemporaryDir homeDir_;
    std::string home_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::vector<std::string> revealed_;
    std::vector<std::function<void()>> heldCollections_;
    struct AddedFile {
        std::string key;
        std::string relative;
        std::int64_t reported;
    };
    // Read by the scan on its own thread; changed only between scans.
    std::vector<AddedFile> added_;
    std::unique_ptr<QuarrowApp> app_;
    AppState* state_ = nullptr;
};

} // namespace quarrow::testing
