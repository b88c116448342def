// What the cleanup screens' tests control: a real temporary home folder (HOME points at it) with files of real
// allocated sizes, a folder outside it, the real scanner and batch, and the request the removal sheet was
// last given, as QML reads it.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

#include "QuarrowApp.h"
#include "TempTree.h"

namespace quarrow::testing {

class CleanupFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString outside READ outside CONSTANT)
    Q_PROPERTY(QString artefactDir READ artefactDir CONSTANT)

  public:
    CleanupFixture();
    ~CleanupFixture() override;

    QString home() const;
    QString outside() const;
    QString artefactDir() const;

    // Empties the home folder and the folder outside it, the Trash included.
    Q_INVOKABLE void clear();
    // A file of `bytes` allocated bytes at `relative` below the home folder (or below the folder outside it when
    // `relative` starts with "outside/"), its folders created.
    Q_INVOKABLE void makeFile(const QString& relative, qint64 bytes);
    Q_INVOKABLE bool exists(const QString& relative) const;
    // Scans the home folder or the folder outside it; the test waits for the phase.
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void scanOutside();
    // The request on the removal sheet: {confirmationText, contentsOnly, rows: [{id, name, size}], targets:
    // [{path, contentsOnly, spared}]}, or an empty map when the sheet shows none.
    Q_INVOKABLE QVariantMap presentedRequest() const;

  private:
    std::string path(const QString& relative) const;

    TempTree tree_;
    // The application owns the state, so that the window's menu finds the application it belongs to.
    std::unique_ptr<QuarrowApp> app_;
    AppState* state_ = nullptr;
};

} // namespace quarrow::testing
