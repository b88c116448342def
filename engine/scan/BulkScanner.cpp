#include "scan/BulkScanner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Folders.h"
#include "platform/Paths.h"

namespace quarrow {

namespace {

// A listed folder's size is the sum of its children's, which are final by the time it is called.
void setSizeFromChildren(FileNode* folder)
{
    std::int64_t total = 0;
    for (const FileNode* c : folder->children()) total += c->size();
    folder->setSize(total);
}

}  // namespace

BulkScanner::BulkScanner() : BulkScanner(Options{}) {}

BulkScanner::BulkScanner(Options options)
    : options_(std::move(options)), tree_(std::make_shared<FileTree>()), arena_(&tree_->newArena())
{
}

std::vector<std::string> BulkScanner::defaultRootSkips(std::string_view path)
{
    if (path != "/") return {};
    return defaultRootSkips(path, platform::mountTable());
}

std::vector<std::string> BulkScanner::defaultRootSkips(std::string_view path, const std::vector<platform::Mount>& mounts)
{
    if (path != "/") return {};
    // The platform's volume and device trees, the kernel's virtual trees of this system, and the folders
    // where removable and network volumes are mounted.
    std::vector<std::string> skips = {"/System/Volumes", "/Volumes", "/dev", "/Network", "/.vol",
                                      "/proc",           "/sys",     "/run", "/media",   "/mnt"};
    // Then every other mount that is not a local disk. A mount inside one already skipped adds nothing but
    // a comparison for every folder of the scan; "/" itself is always scanned.
    for (const platform::Mount& mount : mounts) {
        if (mount.mountPoint == "/" || !platform::isOffDiskFileSystem(mount.fileSystem)) continue;
        const std::string_view point = mount.mountPoint;
        const std::size_t slash = point.rfind('/');
        if (slash == std::string_view::npos || slash + 1 == point.size()) continue;
        if (isSkipped(point.substr(0, slash), point.substr(slash + 1), skips)) continue;
        skips.push_back(mount.mountPoint);
    }
    return skips;
}

FileNode* BulkScanner::scan(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) throw ScanError::cannotOpen(path, errno);
    const std::string_view name = platform::rootName(path);

    if (!S_ISDIR(st.st_mode)) {
        const std::int64_t size = static_cast<std::int64_t>(st.st_blocks) * 512;
        ++stats_.fileCount;
        stats_.totalBytes += size;
        FileNode* node = arena_->makeNode(name, false, size, st.st_mtim.tv_sec);
        tree_->setRoot(node);
        return node;
    }
    const int fd = platform::openFolder(path);
    if (fd < 0) throw ScanError::cannotOpen(path, errno);
    ++stats_.directoryCount;
    FileNode* root = arena_->makeNode(name, true, 0, st.st_mtim.tv_sec);
    scanChildren(root, fd, path == "/" ? std::string() : path);
    ::close(fd);
    setSizeFromChildren(root);
    tree_->setRoot(root);
    return root;
}

void BulkScanner::scanChildren(FileNode* folder, int dirFD, const std::string& dirPath)
{
    // One buffer per level of the current folder chain, released when this listing returns.
    std::vector<std::byte> buffer(kBulkReadBufferSize);
    std::vector<FileNode*> children;
    const std::uint64_t device = folderDevice(dirFD);
    std::string name;

    const bool failed = readFolder(dirFD, buffer.data(), buffer.size(), [&](const RawEntry& entry) {
        const EntryResult r =
            applyEntryRules(entry, dirPath, device, options_.skipPrefixes, linkedSizes_, stats_, *arena_);
        if (r.kind == EntryResult::Kind::file) {
            children.push_back(r.node);
            if (++sinceProgress_ >= options_.progressInterval) {
                sinceProgress_ = 0;
                if (options_.onProgress) options_.onProgress(stats_.fileCount, stats_.totalBytes);
            }
        } else if (r.kind == EntryResult::Kind::folder) {
            name.assign(entry.name);
            const int fd = platform::openFolderAt(dirFD, name.c_str());
            if (fd < 0) {
                ++stats_.skippedCount;
            } else {
                ++stats_.directoryCount;
                scanChildren(r.node, fd, childPath(dirPath, r.node->name()));
                ::close(fd);
                setSizeFromChildren(r.node);
            }
            children.push_back(r.node);
        }
    });
    if (failed) ++stats_.skippedCount;
    folder->setChildren(arena_->makeChildren(children));
}

}  // namespace quarrow
