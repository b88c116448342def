// Runs the shared controls' screen tests in the offscreen platform against the application's own window.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "QuickTestSetup.h"
#include "SheetFixture.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

using Setup = quarrow::testing::QuickTestSetupFor<quarrow::testing::SheetFixture>;

QUICK_TEST_MAIN_WITH_SETUP(controls_screens, Setup)
