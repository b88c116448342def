/*
 * Takes path strings apart, cleans them up, compares and joins them. pathComponents() does the
 * splitting for both standardising functions, which differ in how they treat "..":
 * standardizedFileURLPath() drops the step before it by text alone, while standardizedPath() asks
 * the file system where that step really leads. The inside-or-not tests rest on pathBelow(), which
 * compares text as written, so paths should be standardised before they get there.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace quarrow::platform {

// For "/a/b//" the last other character is at 3, the trimmed path is "/a/b" and the slash at 2
// leaves "b". A path of slashes alone gives its first one. The result is a view into `path`.
std::string_view lastPathComponent(std::string_view path) noexcept
{
    if (path.empty()) return path;
    const std::size_t last = path.find_last_not_of('/');
    if (last == std::string_view::npos) return path.substr(0, 1);
    const std::string_view trimmed = path.substr(0, last + 1);
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string_view rootName(std::string_view path) noexcept
{
    const std::string_view last = lastPathComponent(path);
    return last.empty() ? path : last;
}

std::string_view pathExtension(std::string_view path) noexcept
{
    // One backward pass over the last component: the categorizer asks this for every file of a scan.
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    // The first dot met from the end decides: "archive.tar.gz" stops at 11 and gives "gz", and a
    // name ending in a dot gives an empty extension.
    for (std::size_t i = end; i-- > 0;) {
        if (path[i] == '/') return {};
        if (path[i] != '.') continue;
        if (i == 0 || path[i - 1] == '/') return {};  // a leading dot starts a name, not an extension
        return path.substr(i + 1, end - i - 1);
    }
    return {};
}

std::vector<std::string_view> pathComponents(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > pos) parts.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

std::string standardizedFileURLPath(std::string_view path)
{
    // A relative path is taken against the current folder. When that cannot be named (it was removed,
    // or lies behind a folder we may not read), the path stays relative, so nothing else is named by it.
    std::string absolute;
    bool isAbsolute = !path.empty() && path.front() == '/';
    if (isAbsolute) {
        absolute = path;
    } else {
        std::string cwd(4096, '\0');
        while (!::getcwd(cwd.data(), cwd.size()) && errno == ERANGE) cwd.resize(cwd.size() * 2);
        // The buffer is longer than the name, so the name ends at the first zero byte. A result
        // that does not begin with a slash is turned down, as it cannot anchor a path.
        const std::size_t end = cwd.find('\0');
        if (end != std::string::npos && end > 0 && cwd.front() == '/') {
            cwd.resize(end);
            absolute = cwd + "/" + std::string(path);
            isAbsolute = true;
        } else {
            absolute = path;
        }
    }

    // These are views into `absolute`, which must stay unchanged until the result is built.
    std::vector<std::string_view> parts;
    for (const std::string_view part : pathComponents(absolute)) {
        if (part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to drop, so "/a/../../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    if (parts.empty()) return isAbsolute ? "/" : ".";
    std::string result;
    for (std::string_view part : parts) {
        if (isAbsolute || !result.empty()) result.push_back('/');
        result.append(part);
    }
    return result;
}

}  // namespace quarrow::platform

namespace quarrow::platform {

namespace {

// Copies the components into strings of their own, so `parts` outlives the text they came from.
void appendComponents(std::string_view path, std::vector<std::string>& parts)
{
    for (const std::string_view part : pathComponents(path))
        if (part != ".") parts.emplace_back(part);
}

std::string joinAbsolute(const std::vector<std::string>& parts)
{
    if (parts.empty()) return "/";
    std::string result;
    for (const std::string& part : parts) result.append("/").append(part);
    return result;
}

}  // namespace

// Just "~" and "~/..." are expanded; "~ann" stays an ordinary name. An empty path, or "~" with an
// empty home, gives an empty result rather than ".".
std::string standardizedPath(std::string_view path, std::string_view home)
{
    std::string expanded;
    if (path == "~" || path.starts_with("~/"))
        expanded.append(home).append(path.substr(1));
    else
        expanded.assign(path);
    if (expanded.empty()) return expanded;

    std::vector<std::string> pieces;
    appendComponents(expanded, pieces);

    // What a relative path starts from is not known here, so its ".." steps stay in place; "./"
    // has no pieces left and becomes ".".
    if (expanded.front() != '/') {
        std::string result;
        for (const std::string& piece : pieces) result.append(result.empty() ? "" : "/").append(piece);
        return result.empty() ? "." : result;
    }

    // If "/link" leads to "/data/real", "/link/../x" becomes "/data/x", where dropping the step by
    // text would give "/x". Links are resolved just for the part before a "..", so those after the
    // last one stay as written.
    std::vector<std::string> parts;
    for (std::string& piece : pieces) {
        if (piece != "..") {
            parts.push_back(std::move(piece));
            continue;
        }
        // The parent of what the steps so far name on disk, which is not the lexical parent when one of
        // them is a symbolic link.
        if (char* real = ::realpath(joinAbsolute(parts).c_str(), nullptr)) {
            // The resolved path replaces the steps so far. Its components are copied before the
            // buffer from realpath is freed. When realpath fails, the steps stay and the last one
            // is dropped by text.
            parts.clear();
            appendComponents(real, parts);
            std::free(real);
        }
        if (!parts.empty()) parts.pop_back();
    }
    return joinAbsolute(parts);
}

std::string deletingLastPathComponent(std::string_view path)
{
    const std::size_t last = path.find_last_not_of('/');
    if (last == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
    // For "/a//b/" the last name ends at 4 and the slash before it is at 3; skipping back over the
    // doubled slash ends the parent at 1, giving "/a".
    const std::size_t slash = path.rfind('/', last);
    if (slash == std::string_view::npos) return std::string();
    const std::size_t end = path.find_last_not_of('/', slash);
    return end == std::string_view::npos ? std::string("/") : std::string(path.substr(0, end + 1));
}

std::string appendingPathComponent(std::string_view base, std::string_view name)
{
    std::string result(base);
    if (!result.empty() && result.back() != '/') result.push_back('/');
    result.append(name);
    return result;
}

std::optional<std::string_view> pathBelow(std::string_view path, std::string_view folder) noexcept
{
    // The root adds no prefix: what lies inside it is written "/" + the rest.
    const std::string_view stem = folder == "/" ? std::string_view() : folder;
    if (!path.starts_with(stem)) return std::nullopt;
    std::string_view rest = path.substr(stem.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt; // "/a/bc" against "/a/b"
    // A rest made of slashes alone finds no other character, and the npos is capped at its length:
    // "/a/" below "/a" gives "". Removing more than the view holds would be undefined.
    rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
    return rest;
}

bool isInsideFolder(std::string_view path, std::string_view folder) noexcept
{
    const std::optional<std::string_view> below = pathBelow(path, folder);
    // An empty rest means the folder itself, which is not inside itself.
    return below && !below->empty();
}

bool isFolderOrInside(std::string_view path, std::string_view folder) noexcept
{
    return pathBelow(path, folder).has_value();
}

std::string percentEncoded(std::string_view bytes, std::string_view keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed, and a byte from 0x80 up would then give a negative index into kHex.
        // As unsigned, 0xE9 splits into 14 and 9 and is written "%E9".
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        // "%" itself becomes "%25" unless `keep` holds it; keeping it would make a literal "%41"
        // read back as "A".
        if (unreserved || keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

}  // namespace quarrow::platform
