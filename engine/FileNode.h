// The scanned tree: one FileNode per file or folder, all owned by one FileTree.
// A FileNode* stays valid for as long as its FileTree lives; hold the tree's shared_ptr to keep it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/RegionAllocator.h"

namespace quarrow {

class FileNode;

// A folder's children: an immutable array, published once and replaced whole by tree surgery.
class ChildList {
public:
    std::span<FileNode* const> items() const noexcept
    {
        return {reinterpret_cast<FileNode* const*>(this + 1), static_cast<std::size_t>(count_)};
    }
    std::size_t size() const noexcept { return static_cast<std::size_t>(count_); }

    // The shared empty list of a folder that was listed and held nothing.
    static const ChildList* empty() noexcept;

private:
    friend class Arena;
    explicit constexpr ChildList(std::uint64_t count) : count_(count) {}
    std::uint64_t count_;
};

// One file or folder, packed: the name's raw bytes follow the fixed fields directly, and only folders
// carry a children pointer, stored just before the node in the same arena block. Sizes and the children
// pointer are atomics so that readers on other threads can walk the tree while the main thread performs
// tree surgery: a reader sees each folder's children either before or after a change, never half of one.
class FileNode {
public:
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    // Taken from the node's address, not from nameStart_: a name longer than that member runs on into the
    // arena block, and bounds checks that follow a member array (fortified string functions, strict
    // bounds sanitizers) would stop at its five bytes.
    std::string_view name() const noexcept
    {
        return {reinterpret_cast<const char*>(this) + kNameOffset, nameLength_};
    }
    bool isDirectory() const noexcept { return isDirectory_; }
    std::int64_t modTime() const noexcept { return modTime_; }

    std::int64_t size() const noexcept { return size_.load(std::memory_order_relaxed); }
    void setSize(std::int64_t size) noexcept { size_.store(size, std::memory_order_relaxed); }

    // Absent for files and for folders that were never listed or could not be opened.
    bool hasChildren() const noexcept { return childList() != nullptr; }
    // The children in file-system order; empty when absent.
    std::span<FileNode* const> children() const noexcept
    {
        const ChildList* list = childList();
        return list ? list->items() : std::span<FileNode* const>{};
    }
    const ChildList* childList() const noexcept
    {
        return isDirectory_ ? childSlot()->load(std::memory_order_acquire) : nullptr;
    }
    // Publishes a new children array of a folder; nullptr makes the children absent. The list must come
    // from the arena of the same tree (or be ChildList::empty()). A file has no children and ignores it.
    void setChildren(const ChildList* list) noexcept
    {
        if (isDirectory_) childSlot()->store(list, std::memory_order_release);
    }

    // The first child whose name equals `name` byte for byte, or nullptr.
    FileNode* child(std::string_view name) const noexcept;
    // The node reached by one child() lookup per component of `relativePath` ("Library/Caches"), or nullptr
    // at the first miss.
    FileNode* descendant(std::string_view relativePath) const noexcept;
    // At most `limit` children of positive size, largest first; equal sizes keep child order.
    std::vector<FileNode*> largestChildren(int limit) const;

    // The longest name a node can hold; file systems allow far shorter ones.
    static constexpr std::size_t kMaxNameLength = 0xFFFF;

private:
    friend class Arena;
    using ChildSlot = std::atomic<const ChildList*>;
    static constexpr std::size_t kNameOffset = 19;

    FileNode(std::uint16_t nameLength, bool isDirectory, std::int64_t size, std::int64_t modTime) noexcept
        : size_(size), modTime_(modTime), nameLength_(nameLength), isDirectory_(isDirectory)
    {
    }
    // The slot is its own object, made by makeNode() in the bytes just before the node. Step back over it
    // in bytes and launder: arithmetic on a ChildSlot* that points at a FileNode, or a detour through an
    // integer, is undefined and free for the optimiser to break.
    ChildSlot* childSlot() const noexcept
    {
        const auto* self = reinterpret_cast<const std::byte*>(this);
        return std::launder(reinterpret_cast<ChildSlot*>(const_cast<std::byte*>(self - sizeof(ChildSlot))));
    }

    std::atomic<std::int64_t> size_;
    std::int64_t modTime_;
    std::uint16_t nameLength_;
    bool isDirectory_;
    // The name's first bytes; the rest follow the node in its arena block.
    char nameStart_[5] = {};
};

static_assert(sizeof(FileNode) == 24, "a node's fixed part, its first name bytes included, is budgeted at 24 bytes");
static_assert(alignof(FileNode) == alignof(std::atomic<const ChildList*>));
// offsetof(FileNode, nameStart_) is only defined for a standard-layout class.
static_assert(std::is_standard_layout_v<FileNode>);

// Bump allocator for nodes, names and child arrays, taking its blocks from the tree's regions. One arena
// is used by one thread at a time; memory is released only with the tree.
class Arena {
public:
    explicit Arena(platform::RegionAllocator& regions) noexcept : regions_(regions) {}
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    FileNode* makeNode(std::string_view name, bool isDirectory, std::int64_t size, std::int64_t modTime);
    // An empty span gives ChildList::empty().
    const ChildList* makeChildren(std::span<FileNode* const> children);

    std::size_t bytesReserved() const noexcept { return reserved_; }

private:
    void* allocate(std::size_t bytes);

    // Small, so that the part of each arena's last block left unused stays small on large pages too.
    static constexpr std::size_t kChunkSize = 64 << 10;
    platform::RegionAllocator& regions_;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t reserved_ = 0;
};

// Owns every node of one scan, plus the arrays that tree surgery retired. Create arenas with newArena()
// (thread-safe); each arena is then used by one thread.
class FileTree {
public:
    FileTree() = default;
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    Arena& newArena();
    // The arena for changes made on the owning (main) thread after the scan.
    Arena& mainArena();

    FileNode* root() const noexcept { return root_; }
    void setRoot(FileNode* root) noexcept { root_ = root; }

    std::size_t bytesReserved() const;

private:
    // Declared first, so that the memory outlives the arenas that hand it out.
    platform::RegionAllocator regions_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Arena>> arenas_;
    Arena* main_ = nullptr;
    FileNode* root_ = nullptr;
};

}  // namespace quarrow
