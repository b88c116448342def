// Runs the storage screens' tests in the offscreen platform, each test file with its own application state.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "QuickTestSetup.h"
#include "StorageFixture.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

using Setup = quarrow::testing::QuickTestSetupFor<quarrow::testing::StorageFixture>;

QUICK_TEST_MAIN_WITH_SETUP(storage_screens, Setup)
