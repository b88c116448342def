// What the removal sheet's screen test controls, beyond what every screen's fixture does: a few files in the home
// folder (one named in bytes that are not UTF-8), a removal batch that can be held while the test looks at the
// working sheet, and requests for files in that home.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "removal/RemovalBatch.h"

namespace quarrow::testing {

class SheetFixture : public ScreenFixture {
    Q_OBJECT
    Q_PROPERTY(QStringList lastRemoved READ lastRemoved NOTIFY lastRemovedChanged)

  public:
    SheetFixture();
    ~SheetFixture() override;

    QStringList lastRemoved() const { return lastRemoved_; }

    // Presents a request for `paths` (relative to the home folder, or absolute), one row each.
    Q_INVOKABLE void present(const QStringList& paths, const QString& confirmationText);
    // Presents a request for the file whose name is not UTF-8.
    Q_INVOKABLE void presentOddName();
    Q_INVOKABLE bool oddNameExists() const;
    // Opens one more window of the application, as New Window does, and gives it to the test.
    Q_INVOKABLE QObject* openWindow();
    // Types `text` into the window with the keyboard focus, one key a character, each key carrying its
    // character as a keyboard with that key sends it ("é" as one key, not a letter and a dead key).
    Q_INVOKABLE void typeKeys(const QString& text);
    // Batches started from now on wait until releaseBatches().
    Q_INVOKABLE void holdBatches();
    Q_INVOKABLE void releaseBatches();

  signals:
    void lastRemovedChanged();

  private:
    void presentTargets(const std::vector<std::string>& paths, const QString& confirmationText);
    RemovalBatch::Result run(const std::vector<RemovalBatch::Target>& targets, RemovalBatch::Method method);

    std::string oddPath_;
    QStringList lastRemoved_;

    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
};

} // namespace quarrow::testing
