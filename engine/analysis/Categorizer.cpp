#include "analysis/Categorizer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/Paths.h"

namespace quarrow::Categorizer {

namespace {

using Totals = std::array<std::int64_t, allCategories.size()>;

void add(Totals& totals, Category category, std::int64_t bytes) { totals[static_cast<std::size_t>(category)] += bytes; }

// The four extension sets folded into one open-addressing table, earlier sets winning, keyed by the
// lower-cased extension packed into an integer: a file costs one multiplication and a probe or two.
class ExtensionTable {
public:
    ExtensionTable()
    {
        const std::pair<const NameSet*, Category> sets[] = {
            {&imageExts(), Category::photosVideos},
            {&videoExts(), Category::photosVideos},
            {&audioExts(), Category::music},
            {&docExts(), Category::documents},
        };
        for (const auto& [set, category] : sets) {
            for (std::string_view ext : *set) {
                const std::optional<std::uint64_t> key = pack(ext);
                if (!key) throw std::logic_error("extension too long for the table");
                std::size_t i = slot(*key);
                while (keys_[i] != 0 && keys_[i] != *key) i = (i + 1) % kSlots;
                if (keys_[i] != 0) continue;  // already given by an earlier set
                keys_[i] = *key;
                categories_[i] = category;
            }
        }
    }

    Category find(std::string_view ext) const noexcept
    {
        const std::optional<std::uint64_t> key = pack(ext);
        if (!key) return Category::other;
        for (std::size_t i = slot(*key);; i = (i + 1) % kSlots) {
            if (keys_[i] == *key) return categories_[i];
            if (keys_[i] == 0) return Category::other;
        }
    }

private:
    static constexpr std::size_t kSlots = 128;  // under half full, so probes stay short

    // Up to seven bytes after folding, with the length in the low byte; never 0. Every member of the sets
    // is ASCII, so only the letters whose full lower-case form is ASCII need folding: A to Z, and the
    // Kelvin sign (U+212A, UTF-8 E2 84 AA), which becomes "k". Other bytes stay as they are.
    static std::optional<std::uint64_t> pack(std::string_view ext) noexcept
    {
        std::uint64_t key = 0;
        std::size_t length = 0;
        for (std::size_t i = 0; i < ext.size(); ++i) {
            auto b = static_cast<unsigned char>(ext[i]);
            if (b >= 'A' && b <= 'Z') {
                b = static_cast<unsigned char>(b - 'A' + 'a');
            } else if (b == 0xE2 && ext.substr(i, 3) == "\xE2\x84\xAA") {
                b = 'k';
                i += 2;
            }
            if (++length > 7) return std::nullopt;
            key = key << 8 | b;
        }
        if (length == 0) return std::nullopt;
        return key << 8 | length;
    }

    static std::size_t slot(std::uint64_t key) noexcept { return (key * 0x9E3779B97F4A7C15ull) >> 57; }

    std::array<std::uint64_t, kSlots> keys_{};
    std::array<Category, kSlots> categories_{};
};

const ExtensionTable& extensionTable()
{
    static const ExtensionTable table;
    return table;
}

// The Trash folder when the home folder holds it, with the folders on the way to it: its bytes count in
// the Trash alone, so every folder counted whole that holds it gives them up.
class TrashWay {
public:
    TrashWay(const FileNode& home, std::string_view trashPath)
    {
        const FileNode* node = &home;
        for (const std::string_view name : platform::pathComponents(trashPath)) {
            node = node->child(name);
            if (!node) break;
            nodes_.push_back(node);
        }
        if (!node || nodes_.empty() || !node->isDirectory()) nodes_.clear();
    }

    const FileNode* trash() const noexcept { return nodes_.empty() ? nullptr : nodes_.back(); }

    // The bytes of `node` that are not in the Trash.
    std::int64_t bytesOutside(const FileNode& node) const noexcept
    {
        for (const FileNode* n : nodes_)
            if (n == &node) return node.size() - nodes_.back()->size();
        return node.size();
    }

private:
    std::vector<const FileNode*> nodes_;  // from a direct child of the home folder down to the Trash folder
};

// Everything below a folder that is neither a tool folder nor one counted whole. Iterative, since a scanned
// tree may be deeper than a thread's stack allows.
void walkGeneric(const FileNode& start, const TrashWay& way, Totals& totals)
{
    const NameSet& junk = devJunkDirNames();
    std::vector<const FileNode*> pending{&start};
    while (!pending.empty()) {
        const FileNode& node = *pending.back();
        pending.pop_back();
        if (&node == way.trash()) continue;
        if (!node.isDirectory()) {
            add(totals, fileCategory(node.name()), node.size());
        } else if (junk.contains(node.name())) {
            add(totals, Category::devJunk, way.bytesOutside(node));
        } else {
            const auto children = node.children();
            pending.insert(pending.end(), children.begin(), children.end());
        }
    }
}

void walkLibrary(const FileNode& child, const TrashWay& way, Totals& totals)
{
    const std::string_view name = child.name();
    Category category = Category::systemData;
    if (name == "Mail" || name == "Messages")
        category = Category::mail;
    else if (name == "CloudStorage" || name == "Mobile Documents")
        category = Category::cloud;
    else if (name == "Developer")
        category = Category::devJunk;
    add(totals, category, way.bytesOutside(child));
}

void walkTopLevel(const FileNode& node, const TrashWay& way, Totals& totals)
{
    const std::string_view name = node.name();
    if (name == "Library") {
        for (const FileNode* child : node.children()) walkLibrary(*child, way, totals);
        return;
    }
    // Every other name that stands for a category is counted whole, file or folder alike.
    const Category category = displayCategory(name);
    if (category == Category::other)
        walkGeneric(node, way, totals);
    else
        add(totals, category, way.bytesOutside(node));
}

}  // namespace

const NameSet& devJunkDirNames()
{
    static const NameSet set{"node_modules", ".git", "DerivedData", "__pycache__", ".venv", "venv",
                             ".build",       "Pods", ".gradle",     ".tox",        "target"};
    return set;
}

const NameSet& hiddenToolDirNames()
{
    static const NameSet set{".cache",      ".npm",     ".cargo",  ".m2",     ".ollama", ".docker",
                             ".pnpm-store", ".yarn",    ".rustup", ".nvm",    ".gem",    ".cocoapods",
                             ".android",    ".unsloth", ".local",  ".vscode", ".cursor"};
    return set;
}

const NameSet& imageExts()
{
    static const NameSet set{"jpg", "jpeg", "png", "heic", "heif", "gif", "tiff",
                             "raw", "cr2",  "nef", "webp", "svg",  "bmp", "psd"};
    return set;
}

const NameSet& videoExts()
{
    static const NameSet set{"mp4", "mov", "mkv", "avi", "webm", "m4v", "mpg", "wmv"};
    return set;
}

const NameSet& audioExts()
{
    static const NameSet set{"mp3", "wav", "aac", "flac", "m4a", "aiff", "ogg", "mid"};
    return set;
}

const NameSet& docExts()
{
    static const NameSet set{"pdf",     "doc", "docx", "txt", "md",   "rtf", "pages", "key",
                             "numbers", "xls", "xlsx", "ppt", "pptx", "csv", "epub"};
    return set;
}

std::vector<CategoryTotal> homeTotals(const FileNode& root, std::string_view trashPath)
{
    Totals totals{};
    const TrashWay way(root, trashPath);
    for (const FileNode* child : root.children()) walkTopLevel(*child, way, totals);
    if (const FileNode* trash = way.trash()) add(totals, Category::trash, trash->size());

    std::vector<CategoryTotal> result;
    for (Category category : allCategories) {
        const std::int64_t bytes = totals[static_cast<std::size_t>(category)];
        if (bytes > 0) result.push_back({category, bytes});
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.bytes > b.bytes; });
    return result;
}

Category fileCategory(std::string_view name) { return extensionTable().find(platform::pathExtension(name)); }

Category displayCategory(std::string_view topLevelName)
{
    const std::string_view n = topLevelName;
    if (n == "Pictures" || n == "Movies") return Category::photosVideos;
    if (n == "Music") return Category::music;
    if (n == "Documents" || n == "Desktop") return Category::documents;
    if (n == "Downloads") return Category::downloads;
    if (n == "Applications") return Category::apps;
    if (n == "Library") return Category::systemData;
    if (hiddenToolDirNames().contains(n)) return Category::devJunk;
    return Category::other;
}

}  // namespace quarrow::Categorizer
