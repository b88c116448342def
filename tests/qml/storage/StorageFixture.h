// What the storage screens' tests control, beyond what every screen's fixture does: a few files in the home
// folder, a scan of it that reports sizes of the test's choosing (so that small files on disk stand for large
// ones), the clock every wait runs on, and the paths that reveal and the removal sheet received, compared byte for
// byte.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "ScreenFixture.h"

namespace quarrow::testing {

class StorageFixture : public ScreenFixture {
    Q_OBJECT

  public:
    StorageFixture();
    ~StorageFixture() override;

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

  private:
    std::string rawPath(const QString& key) const;

    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::vector<std::function<void()>> heldCollections_;
    struct AddedFile {
        std::string key;
        std::string relative;
        std::int64_t reported;
    };
    // Read by the scan on its own thread; changed only between scans.
    std::vector<AddedFile> added_;
};

} // namespace quarrow::testing
