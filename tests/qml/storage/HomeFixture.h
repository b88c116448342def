// What the storage screens' tests control: a real home folder of their own, filled by the test, scanned by
// the real scanner into the application state; the paths handed to reveal; and the request on the removal
// sheet.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

#include "QuarrowApp.h"
#include "state/AppState.h"

namespace quarrow::testing {

class HomeFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString artefactDir READ artefactDir CONSTANT)

  public:
    HomeFixture();
    ~HomeFixture() override;

    QString home() const;
    QString artefactDir() const;

    // A file of `bytes` allocated bytes at `relative` below the home folder, with the folders on the way.
    Q_INVOKABLE void makeFile(const QString& relative, qint64 bytes);
    Q_INVOKABLE bool exists(const QString& relative) const;
    // Every path revealed so far, oldest first.
    Q_INVOKABLE QStringList revealed() const;
    Q_INVOKABLE void clearRevealed() { revealed_.clear(); }
    // The request the removal sheet shows: {rows: [{id, name, size}], targets: [path], confirmationText,
    // contentsOnly}, or undefined while none is presented.
    Q_INVOKABLE QVariant presentedRequest() const;

  private:
    QTemporaryDir dir_;
    std::vector<std::string> revealed_;
    // The application, so that its window and menus find it; it owns the state.
    std::unique_ptr<QuarrowApp> app_;
};

} // namespace quarrow::testing
