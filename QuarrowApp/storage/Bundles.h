// Folders that the user sees as one item (applications, photo and film libraries, frameworks, project
// packages): the browser reveals them instead of entering them and the treemap gives them no child tiles.
// Which folders the screens enter at all is decided here too, once for every screen.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "FileNode.h"

namespace quarrow::Bundles {

inline constexpr std::array<std::string_view, 7> suffixes = {
    ".app", ".photoslibrary", ".imovielibrary", ".fcpbundle", ".framework", ".bundle", ".xcodeproj"};

// Whether `name` ends with one of the suffixes, compared exactly (case-sensitive).
inline bool isBundle(std::string_view name)
{
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [name](std::string_view suffix) { return name.ends_with(suffix); });
}

// Whether a screen goes inside `node` (the browser drills into it, the treemap looks inside it) rather than
// revealing it: a folder that is not a bundle and has at least one child.
inline bool canEnter(const FileNode& node)
{
    return node.isDirectory() && !isBundle(node.name()) && !node.children().empty();
}

} // namespace quarrow::Bundles
