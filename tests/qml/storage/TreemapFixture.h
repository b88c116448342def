// What the treemap screen's tests control: a real home folder of their own with files of real sizes, the
// application (whose windows the tests open) with its state that scans that folder with the real scanner, the
// reveal function, the clock the waits run on (held, a layout stays in flight), and where rendered screens go.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <string>

#include "QuarrowApp.h"
#include "TempHome.h"
#include "state/AppState.h"
#include "state/Reveal.h"

namespace quarrow::testing {

class TreemapFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    // A folder beside the home folder, four levels deep in long names, with a file of a long name at the bottom.
    Q_PROPERTY(QString longNames READ longNames CONSTANT)
    Q_PROPERTY(QString artefactDir READ artefactDir CONSTANT)
    Q_PROPERTY(QStringList revealed READ revealed NOTIFY revealedChanged)

  public:
    TreemapFixture();
    ~TreemapFixture() override;

    QString home() const;
    QString longNames() const;
    QString artefactDir() const;
    QStringList revealed() const { return revealed_; }

    // Scans the home folder, or the folder of zero-size files beside it, and waits until the scan is shown.
    Q_INVOKABLE bool scanHome();
    Q_INVOKABLE bool scanFolderOfEmptyFiles();
    Q_INVOKABLE bool scanFolderOfLongNames();
    Q_INVOKABLE bool exists(const QString& relative) const;
    // A file on disk that the published tree does not know of.
    Q_INVOKABLE void plantFile(const QString& relative, qint64 bytes);
    // While held, every wait that starts (the map's before each layout among them) is kept until released.
    Q_INVOKABLE void holdWaits();
    Q_INVOKABLE void releaseWaits();
    // The centre of a tile, and a point on the band along its top, in the canvas's coordinates; (-1, -1)
    // when the map shows no tile for the path (relative to the home folder, or absolute).
    Q_INVOKABLE QPointF tileCentre(QObject* model, const QString& relative) const;
    Q_INVOKABLE QPointF tileStrip(QObject* model, const QString& relative) const;
    // The request the removal sheet shows: {rows: [{id, name, size}], targets: [{path, contentsOnly,
    // excluded}], confirmationText, contentsOnly}; empty while it shows none.
    Q_INVOKABLE QVariantMap sheetRequest() const;

  signals:
    void revealedChanged();

  private:
    class HoldableClock;

    bool scan(const std::string& path);
    std::string absolute(const QString& relative) const;

    TempHome home_;
    std::shared_ptr<HoldableClock> clock_;
    std::unique_ptr<QuarrowApp> app_;
    AppState* state_ = nullptr;
    QStringList revealed_;
    Reveal::Handler previousReveal_;
};

} // namespace quarrow::testing
