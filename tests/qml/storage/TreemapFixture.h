// What the treemap screen's tests control, beyond what every screen's fixture does: files of real sizes in the
// home folder and in folders beside it, scans of those with the real scanner, the clock the waits run on (held, a
// layout stays in flight), and the tiles as the map lays them out.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>
#include <string>

#include "ScreenFixture.h"

namespace quarrow::testing {

class TreemapFixture : public ScreenFixture {
    Q_OBJECT
    // A folder beside the home folder, four levels deep in long names, with a file of a long name at the bottom.
    Q_PROPERTY(QString longNames READ longNames CONSTANT)

  public:
    TreemapFixture();

    QString longNames() const;

    // Scan the folder of zero-size files, or the folder of long names, beside the home folder, and wait until
    // the scan is shown.
    Q_INVOKABLE bool scanFolderOfEmptyFiles();
    Q_INVOKABLE bool scanFolderOfLongNames();
    // While held, every wait that starts (the map's before each layout among them) is kept until released.
    Q_INVOKABLE void holdWaits();
    Q_INVOKABLE void releaseWaits();
    // The centre of a tile, and a point on the band along its top, in the canvas's coordinates; (-1, -1)
    // when the map shows no tile for the path (relative to the home folder, or absolute).
    Q_INVOKABLE QPointF tileCentre(QObject* model, const QString& relative) const;
    Q_INVOKABLE QPointF tileStrip(QObject* model, const QString& relative) const;

  private:
    class HoldableClock;

    std::shared_ptr<HoldableClock> clock_;
};

} // namespace quarrow::testing
