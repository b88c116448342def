// What the folder browser's and the categories' screen tests control: every screen's fixture, over a home folder
// that each test fills and the real scanner reads, on a volume of its own figures.
#pragma once

#include <QObject>

#include "ScreenFixture.h"

namespace quarrow::testing {

class HomeFixture : public ScreenFixture {
    Q_OBJECT

  public:
    HomeFixture();
};

} // namespace quarrow::testing
