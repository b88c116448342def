#include "platform/DirectoryEnumerator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace quarrow::platform {

void enumerateDirectory(const std::string& root, const std::function<void(const std::string& path)>& onItem)
{
    std::vector<std::string> folders{root == "/" ? std::string() : root};
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
        if (!dir) continue;  // unreadable folders are passed over
        while (const dirent* d = ::readdir(dir)) {
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            std::string path = folder + "/" + d->d_name;
            onItem(path);
            bool isFolder = d->d_type == DT_DIR;
            if (d->d_type == DT_UNKNOWN) {
                struct stat st;
                isFolder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder) folders.push_back(std::move(path));
        }
        ::closedir(dir);
    }
}

}  // namespace quarrow::platform
