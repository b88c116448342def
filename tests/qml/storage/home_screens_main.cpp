// Runs the folder browser's and the categories' screen tests in the offscreen platform, each test file with its
// own application state over its own home folder.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "HomeFixture.h"
#include "QuickTestSetup.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

using Setup = quarrow::testing::QuickTestSetupFor<quarrow::testing::HomeFixture>;

QUICK_TEST_MAIN_WITH_SETUP(home_screens, Setup)
