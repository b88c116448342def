#include "VolumeCapacity.h"

#include <sys/statvfs.h>

namespace quarrow::platform {

std::optional<VolumeCapacity> volumeCapacity(const std::string& path) noexcept
{
    struct statvfs st;
    if (::statvfs(path.c_str(), &st) != 0) return std::nullopt;
    // f_bavail rather than f_bfree: the blocks kept back for the superuser are no use to the user.
    const auto unit = static_cast<std::int64_t>(st.f_frsize);
    return VolumeCapacity{static_cast<std::int64_t>(st.f_blocks) * unit, static_cast<std::int64_t>(st.f_bavail) * unit};
}

}  // namespace quarrow::platform
