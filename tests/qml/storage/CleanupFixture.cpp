/*
 * Starts the application state over the usual test environment with the snapshot count fixed at 2,
 * and lets tests empty both folders and scan the outside one.
 */
#include "CleanupFixture.h"

#include "TempTree.h"

namespace quarrow::testing {

CleanupFixture::CleanupFixture()
{
    AppState::Environment environment = ScreenFixture::environment();
    environment.countSnapshots = [] { return std::optional<int>(2); };
    start(std::move(environment));
}

void CleanupFixture::clear()
{
    for (const char* folder : {"home", "outside"}) {
        removeTree(tempHome().tree().at(folder));
        tempHome().tree().mkdir(folder);
    }
}

bool CleanupFixture::scanOutside()
{
    return scan(tempHome().outside());
}

} // namespace quarrow::testing
