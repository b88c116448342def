/*
 * Walks a folder tree and reports each entry to a callback. The top folder is listed here
 * directly, and walkBelow() is given its subfolders together with the same Enumerator.
 */
#include "platform/DirectoryEnumerator.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "platform/FolderListing.h"
#include "platform/FolderWalk.h"

namespace quarrow::platform {

namespace {

// Per-folder data for the walk, empty because the enumerator keeps none.
struct Nothing {};

class Enumerator {
public:
    explicit Enumerator(const EnumeratedItem& onItem) : onItem_(onItem) {}

    bool stopped() const noexcept { return false; }
    void unopened(Nothing&) {}  // unreadable folders are passed over
    void finished(Nothing&) {}
    void unlisted(Nothing&, bool) {}

    void list(int fd, Nothing&, const std::string& path, std::vector<WalkFolder<Nothing>>& subfolders)
    {
        // The vector is a member so that its memory is reused from folder to folder.
        entries_.clear();
        readFolderEntries(fd, entries_);  // what was read before a failure is kept
        for (FolderEntry& e : entries_) {
            // Must precede the push below, which moves the name away.
            onItem_(fd, path, e.name);
            bool isFolder = e.type == DT_DIR;
            if (e.type == DT_UNKNOWN) {
                struct stat st;
                // Does not follow links, so a link to a folder is reported but not entered.
                isFolder = ::fstatat(fd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder) subfolders.push_back({std::move(e.name), {}});
        }
    }

private:
    const EnumeratedItem& onItem_;
    std::vector<FolderEntry> entries_;
};

}  // namespace

void enumerateDirectory(const std::string& root, const EnumeratedItem& onItem)
{
    // Makes folderPath + "/" + name come out as "/name" at the root, not "//name".
    std::string path = root == "/" ? std::string() : root;
    const UniqueFd fd(openFolder(path));
    if (!fd.valid()) return;
    Enumerator enumerator(onItem);
    Nothing top;
    std::vector<WalkFolder<Nothing>> subfolders;
    enumerator.list(fd.get(), top, path, subfolders);
    walkBelow(fd.get(), path, std::move(subfolders), enumerator);
}

}  // namespace quarrow::platform
