// How many processors this process may run on.
#pragma once

namespace quarrow::platform {

// The processors in the process's CPU affinity set (at least 1).
int activeProcessorCount() noexcept;

}  // namespace quarrow::platform
