// The plain-language categories of the home folder's bytes, and one category's total.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarrow {

// Declared in display order; the raw value of each case is the name the user reads.
enum class Category : std::uint8_t {
    photosVideos,
    music,
    documents,
    apps,
    downloads,
    mail,
    devJunk,
    systemData,
    cloud,
    trash,
    other,
};

inline constexpr std::array<Category, 11> allCategories = {
    Category::photosVideos, Category::music, Category::documents, Category::apps,
    Category::downloads,    Category::mail,  Category::devJunk,   Category::systemData,
    Category::cloud,        Category::trash, Category::other,
};

constexpr std::string_view rawValue(Category category) noexcept
{
    switch (category) {
    case Category::photosVideos:
        return "Photos & Videos";
    case Category::music:
        return "Music & Audio";
    case Category::documents:
        return "Documents";
    case Category::apps:
        return "Apps";
    case Category::downloads:
        return "Downloads";
    case Category::mail:
        return "Mail & Messages";
    case Category::devJunk:
        return "Developer Junk";
    case Category::systemData:
        return "System Data";
    case Category::cloud:
        return "iCloud & Cloud Files";
    case Category::trash:
        return "Trash";
    case Category::other:
        return "Other";
    }
    return {};
}

// The category whose display name is exactly `raw`; none for any other text.
constexpr std::optional<Category> categoryFromRawValue(std::string_view raw) noexcept
{
    for (Category c : allCategories)
        if (rawValue(c) == raw) return c;
    return std::nullopt;
}

struct CategoryTotal {
    Category category = Category::other;
    std::int64_t bytes = 0;

    // Unique within one list of totals.
    std::string_view id() const noexcept { return rawValue(category); }

    friend bool operator==(const CategoryTotal&, const CategoryTotal&) = default;
};

}  // namespace quarrow
