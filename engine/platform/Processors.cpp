/*
 * Counts processors from the calling thread's affinity mask, else those online, else 1.
 */
#include "platform/Processors.h"

#include <sched.h>
#include <unistd.h>

namespace quarrow::platform {

int activeProcessorCount() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    // Reached, for example, when the kernel's mask is larger than the fixed cpu_set_t.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace quarrow::platform
