// What the cleanup screens' tests control, beyond what every screen's fixture does: a home folder and a folder
// outside it that each test empties and fills with files of real allocated sizes, scanned and removed by the real
// scanner and batch, on a volume with local snapshots.
#pragma once

#include <QObject>

#include "ScreenFixture.h"

namespace quarrow::testing {

class CleanupFixture : public ScreenFixture {
    Q_OBJECT

  public:
    CleanupFixture();

    // Empties the home folder and the folder outside it, the Trash included.
    Q_INVOKABLE void clear();
    // Scans the folder outside the home folder and waits until the scan is shown.
    Q_INVOKABLE bool scanOutside();
};

} // namespace quarrow::testing
