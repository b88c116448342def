// Runs the treemap screen's tests in the offscreen platform, with an application state of their own.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "QuickTestSetup.h"
#include "TreemapFixture.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

using Setup = quarrow::testing::QuickTestSetupFor<quarrow::testing::TreemapFixture>;

QUICK_TEST_MAIN_WITH_SETUP(treemap_screen, Setup)
