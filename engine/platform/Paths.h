// Path operations on plain strings, with the platform's rules. Paths are byte strings; nothing here
// touches the file system except where it says so.
#pragma once

#include <string>
#include <string_view>

namespace quarrow::platform {

// The last component: trailing slashes are ignored, "/" stays "/", "" stays "".
std::string_view lastPathComponent(std::string_view path) noexcept;

// The name a scan gives its root: the last component, or the whole path when that is empty.
std::string_view rootName(std::string_view path) noexcept;

// The extension of the last component: the text after its last dot, as it stands (case kept). Empty for a
// name without a dot and for one whose only dot is its first character (".bashrc").
std::string_view pathExtension(std::string_view path) noexcept;

// The path of the standardised file URL for `path`: made absolute against the current folder, repeated
// slashes collapsed, "." steps removed, ".." steps resolved lexically (never above "/"), and the
// trailing slash dropped.
std::string standardizedFileURLPath(std::string_view path);

}  // namespace quarrow::platform
