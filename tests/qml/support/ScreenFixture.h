// What every screen test's fixture holds: a real temporary home folder (HOME points at it, its Trash is its own
// and the test process's caches stay out of it) with a folder beside it that stands for everything outside it,
// the application over a state that scans it, the paths handed to reveal, the request on the removal sheet as QML
// reads it, and where rendered screens are kept. Each screen's fixture adds its own files and controls.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

#include "QuarrowApp.h"
#include "StateHarness.h"
#include "TempHome.h"
#include "state/AppState.h"

namespace quarrow::testing {

class ScreenFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString outside READ outside CONSTANT)
    Q_PROPERTY(QString artefactDir READ artefactDir CONSTANT)
    // Every path handed to reveal so far, oldest first.
    Q_PROPERTY(QStringList revealed READ revealed NOTIFY revealedChanged)
    Q_PROPERTY(int revealCount READ revealCount NOTIFY revealedChanged)

  public:
    ~ScreenFixture() override;

    QString home() const;
    QString outside() const;
    QString artefactDir() const;
    QStringList revealed() const;
    int revealCount() const { return static_cast<int>(revealed_.size()); }

    Q_INVOKABLE void clearRevealed();
    // Scans the home folder and waits until the scan is shown; false when it is not within 10 seconds.
    Q_INVOKABLE bool scanHome();
    // A file of `bytes` allocated bytes at `path` (as at() reads it), its folders created.
    Q_INVOKABLE void makeFile(const QString& path, qint64 bytes);
    // Whether anything, a dangling link included, lies at `path` (as at() reads it).
    Q_INVOKABLE bool exists(const QString& path) const;
    // The request the removal sheet shows: {rows: [{id, name, size}], targets: [{path, contentsOnly, excluded}],
    // confirmationText, contentsOnly}; undefined while it shows none.
    Q_INVOKABLE QVariant presentedRequest() const;

  signals:
    void revealedChanged();

  protected:
    ScreenFixture();

    // What the application starts from: disk access granted, a volume of 500 GB with 120 GB free, no snapshots.
    static AppState::Environment environment();
    // Starts the application over `environment`; each fixture calls it once, at the end of its constructor.
    void start(AppState::Environment environment);
    // Ends the application, its scan stopped. A fixture whose environment reads its own members calls it from
    // its destructor, before those members go.
    void stop();

    QuarrowApp& app() { return *app_; }
    AppState& state() { return app_->state(); }
    const AppState& state() const { return app_->state(); }
    const TempHome& tempHome() const { return home_; }
    // An absolute path as it is; "outside/…" below the folder outside the home folder; anything else below the
    // home folder.
    std::string at(const QString& path) const;
    // Scans `path` and waits until the scan is shown; false when it is not within 10 seconds.
    bool scan(const std::string& path);
    // The paths handed to reveal, as raw bytes, oldest first.
    const std::vector<std::string>& revealedPaths() const { return revealed_; }

  private:
    TempHome home_;
    std::vector<std::string> revealed_;
    RevealCapture reveal_;
    std::unique_ptr<QuarrowApp> app_;
};

} // namespace quarrow::testing
