#include "platform/Paths.h"

#include <unistd.h>

#include <vector>

namespace quarrow::platform {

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
    for (std::size_t i = end; i-- > 0;) {
        if (path[i] == '/') return {};
        if (path[i] != '.') continue;
        if (i == 0 || path[i - 1] == '/') return {};  // a leading dot starts a name, not an extension
        return path.substr(i + 1, end - i - 1);
    }
    return {};
}

std::string standardizedFileURLPath(std::string_view path)
{
    std::string absolute;
    if (path.empty() || path.front() != '/') {
        std::string cwd(4096, '\0');
        while (!::getcwd(cwd.data(), cwd.size())) cwd.resize(cwd.size() * 2);
        cwd.resize(cwd.find('\0'));
        absolute = cwd + "/" + std::string(path);
    } else {
        absolute = path;
    }

    std::vector<std::string_view> parts;
    const std::string_view view(absolute);
    std::size_t pos = 0;
    while (pos < view.size()) {
        const std::size_t slash = view.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? view.size() : slash;
        const std::string_view part = view.substr(pos, end - pos);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    if (parts.empty()) return "/";
    std::string result;
    for (std::string_view part : parts) {
        result.push_back('/');
        result.append(part);
    }
    return result;
}

}  // namespace quarrow::platform
