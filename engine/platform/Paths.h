// Path operations on plain strings, with the platform's rules. Paths are byte strings; nothing here
// touches the file system except where it says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarrow::platform {

// The last component: trailing slashes are ignored, "/" stays "/", "" stays "".
std::string_view lastPathComponent(std::string_view path) noexcept;

// The non-empty components of `path` in order, as views into it: "/a//b/" gives "a" and "b"; "." and
// ".." are components like any other.
std::vector<std::string_view> pathComponents(std::string_view path);

// The name a scan gives its root: the last component, or the whole path when that is empty.
std::string_view rootName(std::string_view path) noexcept;

// The extension of the last component: the text after its last dot, as it stands (case kept). Empty for a
// name without a dot and for one whose only dot is its first character (".bashrc").
std::string_view pathExtension(std::string_view path) noexcept;

// The path of the standardised file URL for `path`: made absolute against the current folder, repeated
// slashes collapsed, "." steps removed, ".." steps resolved lexically (never above "/"), and the
// trailing slash dropped.
std::string standardizedFileURLPath(std::string_view path);

// The path string's standardisation used by the removal safety rule: a leading "~" or "~/" becomes
// `home`, repeated slashes and "." steps go, a trailing slash is dropped, and in an absolute path each
// ".." step goes to the real parent of what precedes it (resolving symbolic links through the file system
// when that part exists, lexically otherwise). A relative path keeps its ".." steps.
std::string standardizedPath(std::string_view path, std::string_view home);

// The path without its last component: "/a/b" gives "/a", "/a" gives "/", "/" stays "/", "a" gives "".
// Trailing slashes are ignored.
std::string deletingLastPathComponent(std::string_view path);

// The part of `path` below `folder`, without the slashes between them: "/a/b/c" below "/a" is "b/c", `folder`
// itself gives "" (so does "/a/"), and a path that is neither `folder` nor inside it gives nothing: whole
// components count, so "/a/bc" is not inside "/a/b". `folder` is matched as written, so give it standardised
// ("/a/b" does not lie inside "/a/"). "/" holds every absolute path and adds no prefix, like "" (the way a tree
// scanned from "/" writes its root). Nothing is standardised here: "/a/./b" is not inside "/a/b".
std::optional<std::string_view> pathBelow(std::string_view path, std::string_view folder) noexcept;

// Whether `path` lies inside `folder`, at least one component below it (as `pathBelow` compares them).
bool isInsideFolder(std::string_view path, std::string_view folder) noexcept;

// Whether `path` is `folder` or lies inside it (as `pathBelow` compares them).
bool isFolderOrInside(std::string_view path, std::string_view folder) noexcept;

// `bytes` with every byte percent-encoded as %XX (upper-case hex) except the unreserved ones (letters,
// digits, "-", ".", "_" and "~") and those in `keep`: a raw path, not UTF-8 or holding a line break, then
// reads back byte for byte and cannot break the line or URL it is written into.
std::string percentEncoded(std::string_view bytes, std::string_view keep);

// `base` and `name` joined by exactly one "/" ("/" and "a" give "/a"); an empty base gives `name`.
std::string appendingPathComponent(std::string_view base, std::string_view name);

}  // namespace quarrow::platform
