#include "scan/ParallelScan.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "scan/BulkScanner.h"
#include "scan/DirectoryReader.h"
#include "platform/FolderWalk.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Processors.h"
#include "platform/UniqueFd.h"

namespace quarrow::ParallelScan {

namespace {

// A folder whose size is being added up while the scan runs: its own files' bytes and the total of each
// subfolder, added as that subfolder completes. Whoever ends the last open unit (the folder's own
// listing, or a subfolder completing after it) completes the folder and adds its total to its parent, so
// no pass over the folders is left for the end of the scan.
struct Tally {
    FileNode* node = nullptr;
    Tally* parent = nullptr;  // nullptr for the root
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> open{1};  // the folder's own listing plus its subfolders not yet complete
};

// Ends one open unit of `tally`, completing it, and in turn its parents, when it was the last.
void release(Tally* tally) noexcept
{
    // The acquire-release decrement orders every byte added to a tally before the one that completes it.
    while (tally && tally->open.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::int64_t total = tally->bytes.load(std::memory_order_relaxed);
        tally->node->setSize(total);
        tally = tally->parent;
        if (tally) tally->bytes.fetch_add(total, std::memory_order_relaxed);
    }
}

// Tallies made by one worker, at fixed addresses until the scan ends: a tally is completed by whichever
// worker ends its last unit, or after the workers when a stop left it unlisted.
class TallyPool {
public:
    Tally* make(FileNode* node, Tally* parent)
    {
        if (used_ == kBlock || blocks_.empty()) {
            blocks_.push_back(std::make_unique<Tally[]>(kBlock));
            used_ = 0;
        }
        Tally* t = &blocks_.back()[used_++];
        t->node = node;
        t->parent = parent;
        return t;
    }

private:
    static constexpr std::size_t kBlock = 1024;
    std::vector<std::unique_ptr<Tally[]>> blocks_;
    std::size_t used_ = 0;
};

struct Folder {
    std::string path;  // full path; empty for the root "/"
    Tally* tally;
};

// Lives for one scan. Every mutable field is guarded by `mutex`; workers read and decode outside it.
class Engine {
public:
    Engine(FileTree& tree, std::vector<std::string> skips, const Progress& onProgress, std::stop_token stop)
        : tree_(tree), skips_(std::move(skips)), onProgress_(onProgress), stop_(std::move(stop))
    {
    }

    // Lists the tree under `root` and returns the merged counters. Throws std::bad_alloc when a worker
    // ran out of memory: every worker has stopped by then.
    ScanStats run(FileNode* root, std::string rootPath, int workers)
    {
        const auto count = static_cast<std::size_t>(workers);
        pools_.resize(count + 1);
        Tally* rootTally = pools_[count].make(root, nullptr);
        queue_.push_back({std::move(rootPath), rootTally});
        pendingCount_ = 1;
        // One block for every worker's read buffer, freed on this thread once the workers have ended:
        // a buffer freed by its own worker at the end is unmapped while the others still run, and each
        // such unmap stalls every processor the scan runs on. Left uninitialised, only the part that
        // records are written to ever becomes resident.
        const auto buffers = std::make_unique_for_overwrite<std::byte[]>(count * kBulkReadBufferSize);
        {
            std::vector<std::jthread> threads;
            threads.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                threads.emplace_back([this, i, buffer = buffers.get() + i * kBulkReadBufferSize] {
                    workerLoop(buffer, pools_[i]);
                });
        }
        if (outOfMemory_) throw std::bad_alloc();
        // Folders a stop left unlisted keep absent children and size 0; completing them completes the
        // folders above them.
        for (const Folder& f : queue_) release(f.tally);
        queue_.clear();
        mergedStats_.totalBytes -= duplicateBytes_;
        root->setSize(root->size() - duplicateBytes_);
        return mergedStats_;
    }

private:
    struct Worker {
        std::byte* buffer = nullptr;
        LinkedSizes linked;
        ScanStats stats;
        std::int64_t sinceReport = 0;
        std::int64_t reportedFiles = 0;
        std::int64_t reportedBytes = 0;
        // Reused from folder to folder, so that listing a folder allocates nothing but its subfolders' paths.
        std::vector<FileNode*> children;
        std::vector<Folder> subfolders;
        std::vector<platform::WalkFolder<Tally*>> deep;  // subfolders too deep to be opened by path
    };

    void workerLoop(std::byte* buffer, TallyPool& tallies) noexcept
    {
        // Memory running out in one worker ends the whole scan, never the process: the worker stops, and
        // so does every other one at its next folder.
        try {
            Worker w;
            w.buffer = buffer;
            Arena& arena = tree_.newArena();
            while (std::optional<Folder> folder = pop()) {
                listFolder(w, arena, tallies, *folder);
                report(w);
            }
            std::lock_guard lock(mutex_);
            mergedStats_ += w.stats;
            for (const auto& [id, size] : w.linked) {
                const auto [it, inserted] = mergedLinked_.try_emplace(id, size);
                if (!inserted) duplicateBytes_ += size;
            }
        } catch (const std::bad_alloc&) {
            {
                std::lock_guard lock(mutex_);
                outOfMemory_ = true;
            }
            cond_.notify_all();
        }
    }

    void listFolder(Worker& w, Arena& arena, TallyPool& tallies, const Folder& folder)
    {
        const platform::UniqueFd fd(platform::openFolder(folder.path));
        if (!fd.valid()) {
            ++w.stats.skippedCount;
            release(folder.tally);
            finishOne();
            return;
        }
        w.subfolders.clear();
        w.deep.clear();
        listOpenFolder(w, arena, tallies, fd.get(), folder.path, folder.tally, [&](FileNode* node, Tally* tally) {
            const std::string_view name = node->name();
            // A subfolder whose path the system would refuse is walked from this folder's descriptor.
            if (folder.path.size() + 1 + name.size() < PATH_MAX)
                w.subfolders.push_back({childPath(folder.path, name), tally});
            else
                w.deep.push_back({std::string(name), tally});
        });
        finishListed(w.subfolders);
        if (!w.deep.empty()) walkDeep(w, arena, tallies, fd.get(), folder.path);
    }

    // Lists the open folder `fd` of `tally` into its node and gives every subfolder kept to `onSubfolder`
    // with its node and its new tally.
    template <class OnSubfolder>
    void listOpenFolder(Worker& w, Arena& arena, TallyPool& tallies, int fd, std::string_view path, Tally* tally,
                        OnSubfolder&& onSubfolder)
    {
        ++w.stats.directoryCount;
        const FolderDevice device = FolderDevice::of(fd);
        w.children.clear();
        std::int64_t fileBytes = 0;
        std::int64_t subfolders = 0;
        const bool failed = readFolder(fd, w.buffer, kBulkReadBufferSize, [&](const RawEntry& entry) {
            const EntryResult r = applyEntryRules(entry, path, device, skips_, w.linked, w.stats, arena);
            if (r.kind == EntryResult::Kind::file) {
                w.children.push_back(r.node);
                fileBytes += r.node->size();
                ++w.sinceReport;
            } else if (r.kind == EntryResult::Kind::folder) {
                w.children.push_back(r.node);
                onSubfolder(r.node, tallies.make(r.node, tally));
                ++subfolders;
            }
        });
        if (failed) ++w.stats.skippedCount;
        tally->node->setChildren(arena.makeChildren(w.children));
        tally->bytes.fetch_add(fileBytes, std::memory_order_relaxed);
        tally->open.fetch_add(subfolders, std::memory_order_relaxed);
        // Completed before the folder stops being pending, so that no tally is left open once every
        // folder is done.
        release(tally);
    }

    // Folders below the longest path the system opens are rare and are walked by the worker that met
    // them, each opened relative to its parent, with progress and stop requests as between any two folders.
    class DeepWalk {
    public:
        DeepWalk(Engine& engine, Worker& w, Arena& arena, TallyPool& tallies)
            : engine_(engine), w_(w), arena_(arena), tallies_(tallies)
        {
        }

        bool stopped() const noexcept
        {
            return engine_.stop_.stop_requested() || engine_.outOfMemory_.load(std::memory_order_relaxed);
        }
        void list(int fd, Tally*& tally, const std::string& path, std::vector<platform::WalkFolder<Tally*>>& subs)
        {
            engine_.listOpenFolder(w_, arena_, tallies_, fd, path, tally, [&](FileNode* node, Tally* t) {
                subs.push_back({std::string(node->name()), t});
            });
            engine_.report(w_);
        }
        void unopened(Tally*& tally)
        {
            ++w_.stats.skippedCount;
            release(tally);
        }
        void finished(Tally*&) {}
        // A stop leaves it unlisted, as the folders still on the stack are.
        void unlisted(Tally*& tally, bool lost)
        {
            if (lost) ++w_.stats.skippedCount;
            release(tally);
        }

    private:
        Engine& engine_;
        Worker& w_;
        Arena& arena_;
        TallyPool& tallies_;
    };

    void walkDeep(Worker& w, Arena& arena, TallyPool& tallies, int fd, const std::string& path)
    {
        std::string walkPath = path;
        DeepWalk walk(*this, w, arena, tallies);
        platform::walkBelow(fd, walkPath, std::move(w.deep), walk);
    }

    void report(Worker& w)
    {
        if (w.sinceReport < kProgressInterval || !onProgress_) return;
        std::int64_t files = 0;
        std::int64_t bytes = 0;
        {
            std::lock_guard lock(mutex_);
            progressFiles_ += w.stats.fileCount - w.reportedFiles;
            progressBytes_ += w.stats.totalBytes - w.reportedBytes;
            files = progressFiles_;
            bytes = progressBytes_;
        }
        onProgress_(files, bytes);
        w.reportedFiles = w.stats.fileCount;
        w.reportedBytes = w.stats.totalBytes;
        w.sinceReport = 0;
    }

    std::optional<Folder> pop()
    {
        std::unique_lock lock(mutex_);
        const auto ready = [this] { return !queue_.empty() || pendingCount_ <= 0 || outOfMemory_; };
        // Nearly every pop finds work at once; only an empty stack is waited on (a stop request wakes
        // every waiter), so the common path costs no stop callback and no wake-up.
        if (!ready()) {
            ++waiting_;
            cond_.wait(lock, stop_, ready);
            --waiting_;
        }
        if (stop_.stop_requested() || outOfMemory_ || queue_.empty()) return std::nullopt;
        Folder f = std::move(queue_.back());
        queue_.pop_back();
        return f;
    }

    // Pushes the subfolders of a listed folder and ends that folder's own pending unit, under one lock.
    void finishListed(std::vector<Folder>& folders)
    {
        std::size_t wake = 0;
        {
            std::lock_guard lock(mutex_);
            pendingCount_ += static_cast<std::int64_t>(folders.size()) - 1;
            for (Folder& f : folders) queue_.push_back(std::move(f));
            wake = pendingCount_ <= 0 ? waiting_ : std::min(waiting_, folders.size());
        }
        wakeUp(wake);
    }

    void finishOne()
    {
        std::size_t wake = 0;
        {
            std::lock_guard lock(mutex_);
            if (--pendingCount_ <= 0) wake = waiting_;
        }
        wakeUp(wake);
    }

    // Wakes as many waiters as there is new work for, or all of them.
    void wakeUp(std::size_t count)
    {
        if (count == 0) return;
        if (count >= 4) {
            cond_.notify_all();
            return;
        }
        for (std::size_t i = 0; i < count; ++i) cond_.notify_one();
    }

    FileTree& tree_;
    const std::vector<std::string> skips_;
    const Progress& onProgress_;
    const std::stop_token stop_;

    std::mutex mutex_;
    std::condition_variable_any cond_;
    std::vector<Folder> queue_;
    std::int64_t pendingCount_ = 0;
    std::size_t waiting_ = 0;  // workers waiting in pop()
    ScanStats mergedStats_;
    LinkedSizes mergedLinked_;
    std::vector<TallyPool> pools_;  // one per worker, and one for the root
    std::int64_t duplicateBytes_ = 0;
    std::int64_t progressFiles_ = 0;
    std::int64_t progressBytes_ = 0;
    std::atomic<bool> outOfMemory_{false};  // set under `mutex`, read without it by deep walks
};

}  // namespace

int workerCount(int activeProcessors) noexcept { return std::max(4, 2 * activeProcessors); }

Result scan(const std::string& path, const std::optional<std::vector<std::string>>& skipPrefixes,
            const Progress& onProgress, std::stop_token stop)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) throw ScanError::cannotOpen(path, errno);

    try {
        Result result;
        result.tree = std::make_shared<FileTree>();
        Arena& arena = result.tree->mainArena();
        const std::string_view name = platform::rootName(path);

        if (!S_ISDIR(st.st_mode)) {
            const std::int64_t size = static_cast<std::int64_t>(st.st_blocks) * 512;
            result.root = arena.makeNode(name, false, size, st.st_mtim.tv_sec);
            result.stats.fileCount = 1;
            result.stats.totalBytes = size;
        } else {
            result.root = arena.makeNode(name, true, 0, st.st_mtim.tv_sec);
            Engine engine(*result.tree, skipPrefixes ? *skipPrefixes : BulkScanner::defaultRootSkips(path),
                          onProgress, std::move(stop));
            result.stats = engine.run(result.root, path == "/" ? std::string() : path,
                                      workerCount(platform::activeProcessorCount()));
        }
        result.tree->setRoot(result.root);
        return result;
    } catch (const std::bad_alloc&) {
        // What was built so far is released on the way out; the caller sees a scan that could not be made.
        throw ScanError::cannotOpen(path, ENOMEM);
    }
}

}  // namespace quarrow::ParallelScan
