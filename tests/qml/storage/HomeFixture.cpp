/*
 * Starts the application state with fixed volume figures, so results do not depend on the
 * machine's disk.
 */
#include "HomeFixture.h"

namespace quarrow::testing {

HomeFixture::HomeFixture()
{
    AppState::Environment environment = ScreenFixture::environment();
    environment.volumeCapacity = [] { return platform::VolumeCapacity{500'000'000'000, 200'000'000'000}; };
    start(std::move(environment));
}

} // namespace quarrow::testing
