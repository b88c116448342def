#include "analysis/DevJunkScan.h"

#include <algorithm>

#include "platform/Trash.h"

namespace quarrow::DevJunkScan {

namespace {

// The children of a folder this many levels below the scan root are the deepest ones examined.
constexpr int kDeepestWalkedLevel = 11;

struct CatalogueEntry {
    std::string_view relativePath;  // below the home folder; its components are the parts between slashes
    std::string_view title;
    std::string_view note;
    DevJunkItem::Action action;
};

using Action = DevJunkItem::Action;

const CatalogueEntry kCatalogue[] = {
    {"Library/Developer/Xcode/DerivedData", "Xcode build files", "Xcode rebuilds these on the next build.",
     Action::trashable(true)},
    {"Library/Developer/Xcode/Archives", "Xcode archives", "Old app archives — keep if you need past releases.",
     Action::trashable(false)},
    {"Library/Developer/Xcode/iOS DeviceSupport", "iOS device support", "Recreated when you plug an iPhone in.",
     Action::trashable(true)},
    {"Library/Developer/CoreSimulator", "iOS simulators",
     "Simulator devices and runtimes — re-download in Xcode when needed.", Action::trashable(false)},
    {".npm", "npm cache", "npm re-downloads packages on demand.", Action::trashable(true)},
    {".cache", "Tool caches (~/.cache)", "Command-line tools rebuild these automatically.", Action::trashable(true)},
    {".cargo/registry", "Rust crate cache", "cargo re-downloads crates on demand.", Action::trashable(true)},
    {".gradle/caches", "Gradle cache", "Gradle re-downloads dependencies on demand.", Action::trashable(true)},
    {".m2/repository", "Maven repository", "Maven re-downloads dependencies on demand.", Action::trashable(false)},
    {".ollama", "AI models (Ollama)", "Re-download any model with `ollama pull`.", Action::trashable(false)},
    {"Library/Containers/com.docker.docker", "Docker data",
     "Don't trash this — reclaim space inside Docker Desktop (Settings → Resources → Disk). Trashing it deletes "
     "all your containers.",
     Action::advisory()},
};

constexpr std::string_view kNodeModulesNote =
    "Comes back with `npm install`. Uncheck if you're actively working on this project.";

// `path` is the walked node's path; it is extended for each child and restored before returning.
struct NodeModulesWalk {
    const FileNode* homeRoot;
    std::string_view homePath;
    std::vector<DevJunkItem>& found;
    std::string path;

    // What lies in the Trash is counted once, as the Trash; removing it again frees nothing more.
    bool inTrash() const { return platform::isTrashItem(path, homePath); }

    void walk(const FileNode& node, int depth)
    {
        if (depth > kDeepestWalkedLevel) return;
        const std::size_t base = path.size();
        for (const FileNode* child : node.children()) {
            if (!child->isDirectory()) continue;
            const std::string_view name = child->name();
            if (name == "node_modules") {
                path.append("/").append(name);
                if (child->size() > kNodeModulesMinimum && !inTrash())
                    found.push_back({path, "node_modules — " + std::string(node.name()), path, child->size(),
                                     std::string(kNodeModulesNote), Action::trashable(false)});
                path.resize(base);
                continue;  // never entered: anything inside belongs to the listed folder
            }
            if (name == ".git") continue;
            // Only the home folder's own Library, by node identity: other folders named Library are searched.
            if (name == "Library" && &node == homeRoot) continue;
            if (child->size() <= kNodeModulesMinimum) continue;
            path.append("/").append(name);
            if (!inTrash()) walk(*child, depth + 1);
            path.resize(base);
        }
    }
};

void findInCatalogue(const FileNode& homeRoot, std::string_view homePath, std::vector<DevJunkItem>& found)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        const FileNode* node = homeRoot.descendant(entry.relativePath);
        if (!node || node->size() <= kCatalogueMinimum) continue;
        const std::string path = std::string(homePath) + "/" + std::string(entry.relativePath);
        found.push_back({path, std::string(entry.title), path, node->size(), std::string(entry.note), entry.action});
    }
}

}  // namespace

std::vector<DevJunkItem> find(const FileNode& root, std::string_view scanPath, const FileNode* homeRoot,
                              std::string_view homePath)
{
    std::vector<DevJunkItem> found;
    // With the whole disk the root adds no prefix, so paths start with a single slash.
    NodeModulesWalk walk{homeRoot, homePath, found, scanPath == "/" ? std::string() : std::string(scanPath)};
    walk.walk(root, 0);
    if (homeRoot) findInCatalogue(*homeRoot, homePath, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const DevJunkItem& a, const DevJunkItem& b) { return a.bytes > b.bytes; });
    return found;
}

}  // namespace quarrow::DevJunkScan
