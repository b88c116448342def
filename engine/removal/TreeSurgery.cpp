#include "removal/TreeSurgery.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/Paths.h"
#include "platform/Trash.h"

namespace quarrow::TreeSurgery {

namespace {

// The child-array changes of one operation. Lookups see the folders as they will be once the changes
// are published, so later paths of the same call behave as if each earlier change had already been
// made; publishing builds one new array per changed folder, however many of its children changed. (One
// array per cut would cost time and arena memory quadratic in the size of the folder.)
class Edits {
public:
    bool hasChildren(const FileNode* folder) const
    {
        if (folder->hasChildren()) return true;
        const auto it = changes_.find(folder);
        return it != changes_.end() && !it->second.appended.empty();
    }

    FileNode* child(const FileNode* folder, std::string_view name) const
    {
        const auto it = changes_.find(folder);
        for (FileNode* c : folder->children())
            if (c->name() == name && (it == changes_.end() || !it->second.cut.contains(c))) return c;
        if (it != changes_.end())
            for (FileNode* c : it->second.appended)
                if (c->name() == name) return c;
        return nullptr;
    }

    void cut(FileNode* parent, const FileNode* node) { change(parent).cut.insert(node); }
    void append(FileNode* parent, FileNode* node) { change(parent).appended.push_back(node); }

    void publish(Arena& arena)
    {
        for (FileNode* folder : order_) {
            const Change& c = changes_.at(folder);
            std::vector<FileNode*> children;
            children.reserve(folder->children().size() + c.appended.size());
            for (FileNode* child : folder->children())
                if (!c.cut.contains(child)) children.push_back(child);
            children.insert(children.end(), c.appended.begin(), c.appended.end());
            folder->setChildren(arena.makeChildren(children));
        }
        changes_.clear();
        order_.clear();
    }

private:
    struct Change {
        std::unordered_set<const FileNode*> cut;
        std::vector<FileNode*> appended;
    };

    Change& change(FileNode* folder)
    {
        auto [it, added] = changes_.try_emplace(folder);
        if (added) order_.push_back(folder);
        return it->second;
    }

    std::unordered_map<const FileNode*, Change> changes_;
    std::vector<FileNode*> order_;
};

std::optional<std::vector<FileNode*>> chainThrough(std::string_view path, FileNode* root, std::string_view scanPath,
                                                   const Edits& edits)
{
    const std::optional<std::string_view> below = platform::pathBelow(path, scanPath);
    if (!below) return std::nullopt;

    std::vector<FileNode*> nodes{root};
    for (const std::string_view name : platform::pathComponents(*below)) {
        const FileNode* last = nodes.back();
        FileNode* next = edits.hasChildren(last) ? edits.child(last, name) : nullptr;
        if (!next) return std::nullopt;
        nodes.push_back(next);
    }
    return nodes;
}

void addToAll(const std::vector<FileNode*>& nodes, std::size_t count, std::int64_t delta)
{
    for (std::size_t i = 0; i < count; ++i) nodes[i]->setSize(nodes[i]->size() + delta);
}

// Puts one node back at the end of its parent's children unless `keepPlaceFree` finds the place taken.
// Returns whether it went back.
bool putBack(const Removed& item, FileNode* root, std::string_view scanPath, Edits& edits, bool keepPlaceFree)
{
    const auto nodes = chainThrough(item.parentPath, root, scanPath, edits);
    if (!nodes || nodes->empty()) return false;
    FileNode* parent = nodes->back();
    if (keepPlaceFree && edits.child(parent, item.node->name())) return false;
    edits.append(parent, item.node);
    addToAll(*nodes, nodes->size(), item.node->size());
    return true;
}

}  // namespace

std::string Removed::originalPath() const { return platform::appendingPathComponent(parentPath, node->name()); }

std::optional<std::vector<FileNode*>> chain(std::string_view path, FileNode* root, std::string_view scanPath)
{
    return chainThrough(path, root, scanPath, Edits());
}

RemoveResult remove(const std::vector<std::string>& paths, FileTree& tree, std::string_view scanPath)
{
    RemoveResult result;
    Edits edits;
    for (const std::string& path : paths) {
        const auto nodes = chainThrough(path, tree.root(), scanPath, edits);
        if (!nodes || nodes->size() < 2) continue;
        FileNode* node = nodes->back();
        edits.cut((*nodes)[nodes->size() - 2], node);
        addToAll(*nodes, nodes->size() - 1, -node->size());
        result.bytes += node->size();
        result.removed.push_back({platform::deletingLastPathComponent(path), node});
    }
    edits.publish(tree.mainArena());
    return result;
}

void reattach(const std::vector<Removed>& removed, FileTree& tree, std::string_view scanPath)
{
    Edits edits;
    for (const Removed& item : removed) putBack(item, tree.root(), scanPath, edits, false);
    edits.publish(tree.mainArena());
}

std::int64_t reattachRestored(const std::vector<Removed>& removed, const std::vector<std::string>& originalPaths,
                              FileTree& tree, std::string_view scanPath)
{
    const std::unordered_set<std::string> restored(originalPaths.begin(), originalPaths.end());
    std::int64_t bytes = 0;
    Edits edits;
    for (const Removed& item : removed) {
        if (!restored.contains(item.originalPath())) continue;
        if (putBack(item, tree.root(), scanPath, edits, true)) bytes += item.node->size();
    }
    edits.publish(tree.mainArena());
    return bytes;
}

void adjustTrash(std::int64_t delta, FileTree& tree, std::string_view scanPath, std::string_view homePath)
{
    adjustTrashFolder(delta, tree, scanPath, platform::trashFolder(homePath));
}

void adjustTrashFolder(std::int64_t delta, FileTree& tree, std::string_view scanPath, std::string_view trashPath)
{
    if (delta == 0) return;
    const std::optional<std::string_view> below = platform::pathBelow(trashPath, scanPath);
    if (!below) return;

    std::vector<FileNode*> nodes{tree.root()};
    const std::vector<std::string_view> names = platform::pathComponents(*below);
    std::size_t found = 0;
    while (found < names.size()) {
        FileNode* next = nodes.back()->child(names[found]);
        if (!next) break;
        nodes.push_back(next);
        ++found;
    }
    if (found < names.size()) {
        // A file where a folder of the way should be: the tree does not hold the Trash.
        if (!nodes.back()->isDirectory()) return;
        if (delta < 0) {
            // Nothing was counted in a Trash the tree does not hold; the folders above still give the bytes up.
            addToAll(nodes, nodes.size(), delta);
            return;
        }
        // The move made the missing folders on disk; the tree gains them, empty, to take the bytes.
        Arena& arena = tree.mainArena();
        Edits edits;
        for (std::size_t i = found; i < names.size(); ++i) {
            FileNode* made = arena.makeNode(names[i], true, 0, 0);
            edits.append(nodes.back(), made);
            nodes.push_back(made);
        }
        edits.publish(arena);
    }
    FileNode* trash = nodes.back();
    trash->setSize(std::max<std::int64_t>(0, trash->size() + delta));
    addToAll(nodes, nodes.size() - 1, delta);
}

}  // namespace quarrow::TreeSurgery
