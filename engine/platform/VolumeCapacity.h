// The size of the volume that holds a path, and how much of it is free for the user's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarrow::platform {

struct VolumeCapacity {
    std::int64_t total = 0;      // bytes
    std::int64_t available = 0;  // bytes an unprivileged process may still write
};

// Absent when the volume cannot be asked (the path does not exist, for example).
std::optional<VolumeCapacity> volumeCapacity(const std::string& path) noexcept;

}  // namespace quarrow::platform
