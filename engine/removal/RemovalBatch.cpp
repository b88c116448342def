/*
 * Runs a removal in two passes. The first turns every target into whole-item paths: a contents
 * target is listed and each child it does not spare becomes a candidate, so the second pass
 * handles only whole items. Between the passes the candidates are ordered by depth and reduced
 * with the same overlap rule that callers can use on their own targets. Problems travel as
 * exceptions derived from EngineError and become failure texts inside the loops, while the removal
 * itself is left to TrashService, which judges and walks each path once more.
 */
#include "removal/RemovalBatch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "removal/FolderChain.h"
#include "SystemError.h"
#include "platform/FolderListing.h"
#include "platform/HomeFolder.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace quarrow::RemovalBatch {

namespace {

constexpr const char* kInvalidPathMessage = "Choose a valid absolute path.";
constexpr const char* kContentsOfHomeMessage = "Quarrow won’t remove the contents of your entire user folder.";
// Stands for an entry directly inside a folder whose contents are to go; never created or looked up.
constexpr const char* kContentsProbeName = "/.quarrow-contents-check";

// A rule of the batch, or a refusal passed on from the safety rule; what() is the user's sentence.
class Refusal : public EngineError {
public:
    explicit Refusal(const std::string& message) : EngineError(message) {}
};

std::size_t componentCount(std::string_view path)
{
    // A component is counted where a non-slash character starts the string or follows a slash, so
    // "/a//b/" gives 2 and "/" gives 0.
    std::size_t count = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] != '/' && (i == 0 || path[i - 1] == '/')) ++count;
    return count;
}

bool hasParentStep(std::string_view path)
{
    // Whole components are compared, so a name such as "a..b" passes.
    const std::vector<std::string_view> parts = platform::pathComponents(path);
    return std::ranges::find(parts, "..") != parts.end();
}

std::string normalized(const std::string& path)
{
    // An embedded NUL has to be refused here because c_str() lookups would stop at it and act on a
    // shorter path than the one judged.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) throw Refusal(kInvalidPathMessage);
    // Refused before any standardisation, even where the steps would cancel out.
    if (hasParentStep(path)) throw Refusal(kParentStepMessage);
    return platform::standardizedFileURLPath(path);
}

void throwIfRefused(const TrashService::Verdict& verdict)
{
    if (!verdict.isAllowed()) throw Refusal(verdict.message);
}

FolderChain validateDirectoryChain(std::string_view folder, std::string_view home)
{
    // The returned chain owns the descriptors, so a caller must keep it alive for as long as it
    // uses fd().
    FolderChain chain = FolderChain::walk(folder, home);
    if (!chain.ok()) throw Refusal(chain.refusal());
    return chain;
}

void attributes(const FolderChain& parent, std::string_view name)
{
    // Nothing is returned: the lookup only proves that the entry exists, and throws if it does
    // not. The name is copied into a string because a string_view need not end in a NUL.
    struct stat st;
    // Any kind of entry will do, a symbolic link included: a link is removed as a link.
    if (::fstatat(parent.fd(), std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw Refusal(cannotInspectMessage(errno));
}

void validateWholeTarget(const std::string& path)
{
    // The rule on the path text comes first, so a forbidden path is refused before the disk is
    // consulted. The descriptors opened here close on return; the later removal does its own walk.
    const std::string home = platform::homeFolder();
    throwIfRefused(TrashService::verdict(path, home));
    const FolderChain parent = validateDirectoryChain(platform::deletingLastPathComponent(path), home);
    attributes(parent, platform::lastPathComponent(path));
}

FolderChain validateContentsRoot(const std::string& folder)
{
    const std::string home = platform::homeFolder();
    // An unusable home folder ("/" included, whose contents would be the whole disk) is left to the
    // safety rule, which refuses everything then.
    if (platform::isUsableHomeFolder(home) && folder == platform::standardizedFileURLPath(home))
        throw Refusal(kContentsOfHomeMessage);
    // The rule is asked about a made-up child because a folder may be barred from going whole
    // while its contents may go: "Library/Foo" is refused as a top-level Library folder, but an
    // entry inside it is allowed. "Library" itself still fails, since its probe is a top-level
    // entry there.
    throwIfRefused(TrashService::verdict(folder + kContentsProbeName, home));
    return validateDirectoryChain(folder, home);
}

// The entry names of a checked folder, or the errno of the failed listing.
int listFolder(const FolderChain& folder, std::vector<std::string>& names)
{
    // The chain's descriptor is opened with O_PATH and cannot be read, so "." is opened relative
    // to it. That gives a readable descriptor for the very folder that was checked, without
    // resolving its path again.
    const platform::UniqueFd fd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    std::vector<platform::FolderEntry> entries;
    if (const int error = platform::readFolderEntries(fd.get(), entries)) return error;
    for (platform::FolderEntry& entry : entries) names.push_back(std::move(entry.name));
    return 0;
}

void appendFailure(std::vector<std::string>& failures, const std::string& path, const EngineError& error)
{
    if (const auto* system = dynamic_cast<const SystemError*>(&error); system && !system->entryFailures().empty()) {
        // A folder removed in part: each entry that stayed speaks for itself.
        failures.insert(failures.end(), system->entryFailures().begin(), system->entryFailures().end());
        return;
    }
    failures.push_back(path + ": " + error.what());
}

// Shallow paths before deep ones, each once, none inside another.
std::vector<std::string> orderAndMerge(const std::set<std::string>& candidates)
{
    // The set yields paths in string order and the stable sort keeps that order within a depth, so
    // the result is predictable: "/h/a/b", "/h/c", "/h/a" become "/h/a", "/h/c", "/h/a/b", and the
    // last is then dropped as lying inside the first.
    std::vector<std::string> order(candidates.begin(), candidates.end());
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return componentCount(a) < componentCount(b);
    });
    std::vector<Target> wholes;
    wholes.reserve(order.size());
    for (std::string& path : order)
        wholes.emplace_back(std::move(path), false, std::vector<std::string>{});
    std::vector<std::string> result;
    for (const std::size_t i : outermostTargets(wholes))
        result.push_back(wholes[i].path());
    return result;
}

// Whether removing `outer` takes `inner` along, both at the same path.
bool takesAlongAtSamePath(const Target& outer, const Target& inner)
{
    // A contents target leaves its folder standing, so it can never cover a whole target at that
    // path. It covers another contents target only if it spares nothing extra: sparing {a} covers
    // sparing {a, b}, not the reverse. std::includes relies on both lists being sorted, which the
    // Target constructor ensures.
    if (!outer.contentsOnly()) return true;
    return inner.contentsOnly() &&
           std::includes(inner.excludingChildNames().begin(), inner.excludingChildNames().end(),
                         outer.excludingChildNames().begin(), outer.excludingChildNames().end());
}

// Whether removing `outer` takes along what lies at its child `childName` and below.
bool takesAlongChild(const Target& outer, std::string_view childName)
{
    const std::vector<std::string>& spared = outer.excludingChildNames();
    return !outer.contentsOnly() || !std::binary_search(spared.begin(), spared.end(), childName);
}

}  // namespace

std::vector<std::size_t> outermostTargets(const std::vector<Target>& targets)
{
    // The keys are views into the paths held by `targets`, which must stay unchanged while the map
    // is in use. Several targets may share a path, hence the multimap.
    std::unordered_multimap<std::string_view, std::size_t> byPath;
    for (std::size_t i = 0; i < targets.size(); ++i)
        byPath.emplace(targets[i].path(), i);

    const auto insideAnother = [&](std::size_t i) {
        const Target& target = targets[i];
        const auto [first, last] = byPath.equal_range(target.path());
        for (auto it = first; it != last; ++it) {
            const std::size_t j = it->second;
            if (j == i || !takesAlongAtSamePath(targets[j], target)) continue;
            // Of two that take each other along, the first stays.
            if (j < i || !takesAlongAtSamePath(target, targets[j])) return true;
        }
        // Climbs towards the root with `child` one step below `folder`, because a contents target
        // above may spare exactly that branch. For "/h/a/b" and a contents target "/h" sparing
        // "a", the check at "/h" sees child "a" and does not drop the target.
        std::string child = target.path();
        for (std::string folder = platform::deletingLastPathComponent(child); !folder.empty() && folder != child;
             child = folder, folder = platform::deletingLastPathComponent(folder)) {
            const auto [above, end] = byPath.equal_range(folder);
            for (auto it = above; it != end; ++it)
                if (takesAlongChild(targets[it->second], platform::lastPathComponent(child))) return true;
        }
        return false;
    };

    std::vector<std::size_t> outermost;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!insideAnother(i)) outermost.push_back(i);
    return outermost;
}

Target::Target(std::string path, bool contentsOnly, std::vector<std::string> excludingChildNames)
    : path_(std::move(path)), contentsOnly_(contentsOnly)
{
    // Names given for a whole target are discarded, so they cannot make two equal removals differ
    // in comparison or hash.
    if (!contentsOnly_) return;
    excludingChildNames_ = std::move(excludingChildNames);
    std::sort(excludingChildNames_.begin(), excludingChildNames_.end());
    excludingChildNames_.erase(std::unique(excludingChildNames_.begin(), excludingChildNames_.end()),
                               excludingChildNames_.end());
}

Result perform(const std::vector<Target>& targets, Method method)
{
    Result result;
    std::unordered_set<Target> seen;
    std::set<std::string> candidates;

    const auto addCandidate = [&](const std::string& path) {
        try {
            validateWholeTarget(path);
            candidates.insert(path);
        } catch (const Refusal& refusal) {
            result.failures.push_back(path + ": " + refusal.what());
        }
    };

    for (const Target& target : targets) {
        std::string path;
        try {
            path = normalized(target.path());
        } catch (const Refusal& refusal) {
            result.failures.push_back((target.path().empty() ? "Empty path" : target.path()) + ": " + refusal.what());
            continue;
        }
        // The key uses the normalised path, so two spellings of one target are expanded, and their
        // failures reported, only once.
        if (!seen.insert(Target(path, target.contentsOnly(), target.excludingChildNames())).second) continue;
        if (!target.contentsOnly()) {
            addCandidate(path);
            continue;
        }

        std::vector<std::string> names;
        try {
            const FolderChain folder = validateContentsRoot(path);
            if (const int error = listFolder(folder, names)) {
                result.failures.push_back(target.path() + ": " + std::strerror(error));
                continue;
            }
        } catch (const Refusal& refusal) {
            result.failures.push_back(target.path() + ": " + refusal.what());
            continue;
        }
        // Sorting makes the order of failure texts independent of the order in which the file
        // system lists entries.
        std::sort(names.begin(), names.end());
        const std::vector<std::string>& spared = target.excludingChildNames();
        for (const std::string& name : names)
            if (!std::binary_search(spared.begin(), spared.end(), name)) addCandidate(path + "/" + name);
    }

    // Merging happens before anything is removed, so an item dropped as lying inside another is
    // not tried separately if that outer removal fails.
    for (const std::string& path : orderAndMerge(candidates)) {
        try {
            validateWholeTarget(path);
        } catch (const Refusal& refusal) {
            result.failures.push_back(path + ": " + refusal.what());
            continue;
        }
        try {
            if (method == Method::trash) {
                // A move without a reported location still counts as removed, so removedPaths can
                // be longer than trashedItems.
                if (std::optional<TrashService::TrashedItem> item = TrashService::trashReporting(path))
                    result.trashedItems.push_back({path, std::move(item->trashURL), item->identity});
            } else {
                TrashService::deleteForever(path);
            }
            result.removedPaths.push_back(path);
        } catch (const EngineError& error) {
            // A folder deleted only in part also ends here, so its path is absent from
            // removedPaths although some of its entries may be gone.
            appendFailure(result.failures, path, error);
        }
    }
    return result;
}

bool confirmationMatches(std::string_view typed, std::string_view expected)
{
    // The comparison is exact, including case and surrounding spaces; an empty expected text must
    // never let an empty input confirm.
    return !expected.empty() && typed == expected;
}

}  // namespace quarrow::RemovalBatch

std::size_t std::hash<quarrow::RemovalBatch::Target>::operator()(
    const quarrow::RemovalBatch::Target& target) const noexcept
{
    // Mixes in the same three fields that equality compares. The name loop depends on order, which
    // is sound only because the names are kept sorted and unique.
    std::size_t h = std::hash<std::string>()(target.path()) ^ (target.contentsOnly() ? 0x9E3779B97F4A7C15ull : 0);
    for (const std::string& name : target.excludingChildNames())
        h = h * 1099511628211ull ^ std::hash<std::string>()(name);
    return h;
}
