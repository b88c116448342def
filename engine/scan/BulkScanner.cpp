#include "scan/BulkScanner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/FolderWalk.h"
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

// Lists each folder into its node, then the walk opens its subfolders relative to it; sizes are summed
// as each folder's walk is finished.
class BulkScanner::Walk {
public:
    explicit Walk(BulkScanner& scanner)
        : s_(scanner), buffer_(std::make_unique_for_overwrite<std::byte[]>(kBulkReadBufferSize))
    {
    }

    bool stopped() const noexcept { return false; }
    void unopened(FileNode*&) { ++s_.stats_.skippedCount; }
    void finished(FileNode*& folder) { setSizeFromChildren(folder); }
    void unlisted(FileNode*&, bool lost)
    {
        if (lost) ++s_.stats_.skippedCount;
    }

    void list(int dirFD, FileNode*& folder, const std::string& dirPath,
              std::vector<platform::WalkFolder<FileNode*>>& subfolders)
    {
        ++s_.stats_.directoryCount;
        children_.clear();
        const FolderDevice device = FolderDevice::of(dirFD);
        const bool failed = readFolder(dirFD, buffer_.get(), kBulkReadBufferSize, [&](const RawEntry& entry) {
            const EntryResult r = applyEntryRules(entry, dirPath, device, s_.options_.skipPrefixes, s_.linkedSizes_,
                                                  s_.stats_, *s_.arena_);
            if (r.kind == EntryResult::Kind::file) {
                children_.push_back(r.node);
                if (++s_.sinceProgress_ >= s_.options_.progressInterval) {
                    s_.sinceProgress_ = 0;
                    if (s_.options_.onProgress) s_.options_.onProgress(s_.stats_.fileCount, s_.stats_.totalBytes);
                }
            } else if (r.kind == EntryResult::Kind::folder) {
                children_.push_back(r.node);
                subfolders.push_back({std::string(r.node->name()), r.node});
            }
        });
        if (failed) ++s_.stats_.skippedCount;
        folder->setChildren(s_.arena_->makeChildren(children_));
    }

private:
    BulkScanner& s_;
    std::unique_ptr<std::byte[]> buffer_;  // one for the whole scan: a folder is listed whole at once
    std::vector<FileNode*> children_;
};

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
    const platform::UniqueFd fd(platform::openFolder(path));
    if (!fd.valid()) throw ScanError::cannotOpen(path, errno);
    FileNode* root = arena_->makeNode(name, true, 0, st.st_mtim.tv_sec);
    std::string dirPath = path == "/" ? std::string() : path;
    Walk walk(*this);
    std::vector<platform::WalkFolder<FileNode*>> subfolders;
    walk.list(fd.get(), root, dirPath, subfolders);
    platform::walkBelow(fd.get(), dirPath, std::move(subfolders), walk);
    setSizeFromChildren(root);
    tree_->setRoot(root);
    return root;
}

}  // namespace quarrow
