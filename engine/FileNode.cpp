// Nodes, child arrays and the arenas that hold them.
#include "FileNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace quarrow {

namespace {
// 33 becomes 40 and 24 stays 24. Arena::allocate() hands out only multiples of 8, so the cursor
// keeps the alignment that child slots, nodes and lists need.
constexpr std::size_t roundUp8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
}  // namespace

const ChildList* ChildList::empty() noexcept
{
    // A real ChildList object: reading count_ through a cast of some other object's storage would break
    // the aliasing rules.
    static constexpr ChildList list(0);
    return &list;
}

FileNode* FileNode::child(std::string_view name) const noexcept
{
    for (FileNode* c : children())
        if (c->name() == name) return c;
    return nullptr;
}

// "Library/Caches" looks up Library here and Caches in the recursive call. An empty component, as
// after a trailing slash, is looked up as an empty name.
FileNode* FileNode::descendant(std::string_view relativePath) const noexcept
{
    const std::size_t slash = relativePath.find('/');
    FileNode* next = child(relativePath.substr(0, slash));
    if (!next || slash == std::string_view::npos) return next;
    return next->descendant(relativePath.substr(slash + 1));
}

std::vector<FileNode*> FileNode::largestChildren(int limit) const
{
    std::vector<FileNode*> result;
    if (limit < 1) return result;
    const auto cap = static_cast<std::size_t>(limit);
    // One extra place, because a new entry goes in before the surplus one is dropped.
    result.reserve(std::min(cap, children().size()) + 1);
    for (FileNode* c : children()) {
        const std::int64_t size = c->size();
        if (size <= 0) continue;
        // The last entry of a full list is its smallest, and an equal size found later ranks
        // behind it. With limit 2 and sizes 5, 9, 5 the list goes [5], then [9, 5], and the last 5
        // is skipped.
        if (result.size() == cap && size <= result.back()->size()) continue;
        // After every kept child of greater or equal size: equal sizes keep child order.
        auto at = std::upper_bound(result.begin(), result.end(), size,
                                   [](std::int64_t s, const FileNode* n) { return s > n->size(); });
        result.insert(at, c);
        if (result.size() > cap) result.pop_back();
    }
    return result;
}

void* Arena::allocate(std::size_t bytes)
{
    bytes = roundUp8(bytes);
    if (static_cast<std::size_t>(end_ - cursor_) < bytes) {
        // Large blocks (the child array of a huge folder) get a block of their own so that the current
        // block's remainder is not wasted.
        const std::size_t chunkSize = bytes > kChunkSize / 4 ? bytes : kChunkSize;
        void* chunk = regions_.allocate(chunkSize);
        reserved_ += chunkSize;
        // A block of its own leaves the cursor alone: 3000 children need 24008 bytes, over the
        // 16384 limit, and later nodes still fill the old chunk.
        if (chunkSize != kChunkSize) return chunk;
        cursor_ = static_cast<char*>(chunk);
        end_ = cursor_ + chunkSize;
    }
    void* p = cursor_;
    cursor_ += bytes;
    return p;
}

FileNode* Arena::makeNode(std::string_view name, bool isDirectory, std::int64_t size, std::int64_t modTime)
{
    // The length is stored in 16 bits, where 65536 would wrap to 0.
    if (name.size() > FileNode::kMaxNameLength) throw std::length_error("file name too long for a FileNode");
    constexpr std::size_t nameOffset = FileNode::kNameOffset;
    static_assert(offsetof(FileNode, nameStart_) == nameOffset);
    static_assert(nameOffset + sizeof FileNode::nameStart_ == sizeof(FileNode));
    // A folder named Caches takes 8 bytes for the slot and 19 + 6 = 25 for the node, rounded up to
    // 40 in all. Names of up to 5 bytes fit within the fixed 24.
    const std::size_t nodeBytes = std::max(sizeof(FileNode), nameOffset + name.size());
    const std::size_t slotBytes = isDirectory ? sizeof(FileNode::ChildSlot) : 0;
    char* block = static_cast<char*>(allocate(slotBytes + nodeBytes));
    if (isDirectory) new (block) FileNode::ChildSlot(nullptr);
    auto* node = new (block + slotBytes) FileNode(static_cast<std::uint16_t>(name.size()), isDirectory, size, modTime);
    if (!name.empty()) std::memcpy(block + slotBytes + nameOffset, name.data(), name.size());
    return node;
}

const ChildList* Arena::makeChildren(std::span<FileNode* const> children)
{
    if (children.empty()) return ChildList::empty();
    // The pointers must start right behind the count, where ChildList::items() reads them.
    void* block = allocate(sizeof(ChildList) + children.size() * sizeof(FileNode*));
    auto* list = new (block) ChildList(children.size());
    std::memcpy(static_cast<char*>(block) + sizeof(ChildList), children.data(), children.size() * sizeof(FileNode*));
    return list;
}

Arena& FileTree::newArena()
{
    std::lock_guard lock(mutex_);
    // Arenas are held by pointer, so references handed out earlier survive growth of the vector.
    arenas_.push_back(std::make_unique<Arena>(regions_));
    return *arenas_.back();
}

Arena& FileTree::mainArena()
{
    {
        std::lock_guard lock(mutex_);
        if (main_) return *main_;
    }
    // newArena() locks the same non-recursive mutex, so the lock is released first and `main_` is
    // checked again afterwards.
    Arena& arena = newArena();
    std::lock_guard lock(mutex_);
    if (!main_) main_ = &arena;
    return *main_;
}

std::size_t FileTree::bytesReserved() const
{
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    // Counts whole chunks, including the unused rest of each arena's last one.
    for (const auto& a : arenas_) total += a->bytesReserved();
    return total;
}

}  // namespace quarrow
