// Whether a requested scan may start now, or the whole-disk privilege must be asked for first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarrow::ScanAccessPolicy {

struct Decision {
    enum class Kind { scan, requestDiskAccess };
    Kind kind = Kind::requestDiskAccess;
    std::string path;  // the standardised path, for `scan`

    static Decision scan(std::string path) { return {Kind::scan, std::move(path)}; }
    static Decision requestDiskAccess() { return {Kind::requestDiskAccess, {}}; }
    friend bool operator==(const Decision&, const Decision&) = default;
};

// Standardises `path`; only for "/" is `diskAccessConfirmed` asked.
Decision decision(std::string_view path, const std::function<bool()>& diskAccessConfirmed);

}  // namespace quarrow::ScanAccessPolicy
