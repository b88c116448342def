// One removal the user has confirmed: whole items and folder contents, to the Trash or for good. Every
// item is judged when collected and again right before it is removed; duplicates and items inside other
// removed items are dropped; shallow items go before deep ones; one failure never stops the rest.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "removal/TrashService.h"

namespace quarrow::RemovalBatch {

enum class Method { trash, permanently };

// One thing to remove. The names to spare only count for a contents target, and are kept without
// duplicates in ascending order, so targets that mean the same compare equal.
struct Target {
public:
    Target(std::string path, bool contentsOnly, std::vector<std::string> excludingChildNames);

    const std::string& path() const noexcept { return path_; }
    bool contentsOnly() const noexcept { return contentsOnly_; }
    const std::vector<std::string>& excludingChildNames() const noexcept { return excludingChildNames_; }

    friend bool operator==(const Target&, const Target&) = default;

private:
    std::string path_;
    bool contentsOnly_;
    std::vector<std::string> excludingChildNames_;
};

struct Result {
    std::vector<std::string> removedPaths;                // normalised, in the order of removal
    std::vector<TrashService::TrashedItem> trashedItems;  // those whose place in the Trash is known
    std::vector<std::string> failures;                    // "<path>: <message>", in the order they arose
};

// Runs the whole batch on the calling thread, blocking on the file system. Never throws for a path:
// each problem becomes one failure text.
Result perform(const std::vector<Target>& targets, Method method);

// The rule by which a removal takes each item once: the positions, in input order, of the targets that no
// other one of `targets` takes along. A whole target takes its path and everything below it; a contents target
// everything below its folder except the children it spares, and a contents target of the same folder that
// spares at least those; of targets that take each other along (equal ones), the first. Paths are compared as
// given. A batch removes by this rule, and a total shown before a removal adds up only these targets.
std::vector<std::size_t> outermostTargets(const std::vector<Target>& targets);

// True when `expected` is not empty and `typed` is exactly it.
bool confirmationMatches(std::string_view typed, std::string_view expected);

}  // namespace quarrow::RemovalBatch

template <> struct std::hash<quarrow::RemovalBatch::Target> {
    std::size_t operator()(const quarrow::RemovalBatch::Target& target) const noexcept;
};
