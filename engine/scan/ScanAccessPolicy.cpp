/*
 * Turns a path and a yes-or-no callback into a decision, keeping no answer between calls.
 */
#include "scan/ScanAccessPolicy.h"

#include "platform/Paths.h"

namespace quarrow::ScanAccessPolicy {

Decision decision(std::string_view path, const std::function<bool()>& diskAccessConfirmed)
{
    std::string standardized = platform::standardizedFileURLPath(path);
    // Compared after standardising, so another spelling that reduces to "/" is asked about too.
    if (standardized != "/") return Decision::scan(std::move(standardized));
    return diskAccessConfirmed() ? Decision::scan("/") : Decision::requestDiskAccess();
}

}  // namespace quarrow::ScanAccessPolicy
