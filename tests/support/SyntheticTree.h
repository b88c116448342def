// Builds trees in memory for tests and benchmarks, with sizes no real file system would give exactly.
//
//   auto t = SyntheticTree::build(dir("home", {file("a.jpg", 50'000'001), dir("Library", {...})}));
//   t.root->size();  // folders are the sum of their children
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FileNode.h"

namespace quarrow::testing {

struct NodeSpec {
    std::string name;
    bool isDirectory = false;
    std::int64_t size = 0;  // for files; folders are summed
    std::int64_t modTime = 0;
    bool listed = true;     // false: a folder whose children are absent (never listed or unreadable)
    std::vector<NodeSpec> children;
};

inline NodeSpec file(std::string name, std::int64_t size, std::int64_t modTime = 0)
{
    return NodeSpec{std::move(name), false, size, modTime, true, {}};
}

inline NodeSpec dir(std::string name, std::vector<NodeSpec> children = {})
{
    return NodeSpec{std::move(name), true, 0, 0, true, std::move(children)};
}

// A folder that was never listed: its children are absent and its size is 0.
inline NodeSpec unlistedDir(std::string name)
{
    return NodeSpec{std::move(name), true, 0, 0, false, {}};
}

struct SyntheticTree {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;

    static SyntheticTree build(const NodeSpec& spec)
    {
        SyntheticTree t;
        t.tree = std::make_shared<FileTree>();
        t.root = make(t.tree->mainArena(), spec);
        t.tree->setRoot(t.root);
        return t;
    }

    // Adds a node to an existing tree's arena (folders summed as in build()).
    static FileNode* make(Arena& arena, const NodeSpec& spec)
    {
        if (!spec.isDirectory) return arena.makeNode(spec.name, false, spec.size, spec.modTime);
        FileNode* node = arena.makeNode(spec.name, true, 0, spec.modTime);
        if (!spec.listed) return node;
        std::vector<FileNode*> children;
        std::int64_t total = 0;
        for (const NodeSpec& c : spec.children) {
            children.push_back(make(arena, c));
            total += children.back()->size();
        }
        node->setChildren(arena.makeChildren(children));
        node->setSize(total);
        return node;
    }
};

// The node at `path` below `root` ("a/b/c"), or nullptr.
inline FileNode* nodeAt(FileNode* root, const std::string& relativePath)
{
    FileNode* node = root;
    std::size_t pos = 0;
    while (node && pos < relativePath.size()) {
        const std::size_t slash = relativePath.find('/', pos);
        const std::size_t end = slash == std::string::npos ? relativePath.size() : slash;
        node = node->child(std::string_view(relativePath).substr(pos, end - pos));
        pos = end + 1;
    }
    return node;
}

}  // namespace quarrow::testing
