// Runs the cleanup screens' tests in the offscreen platform, each test file with its own application state and
// home folder.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "CleanupFixture.h"
#include "QuickTestSetup.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

using Setup = quarrow::testing::QuickTestSetupFor<quarrow::testing::CleanupFixture>;

QUICK_TEST_MAIN_WITH_SETUP(cleanup_screens, Setup)
