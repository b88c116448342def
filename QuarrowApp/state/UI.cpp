/*
 * Supplies the fixed colour and sentence of each category, and passes formatting and icon requests
 * from QML on to the free functions that do the work. Categories are reached by enum value from
 * C++ or by name from QML; the name is first turned into the enum, so both routes end in the same
 * two switches. No function here reads or changes instance state.
 */
#include "state/UI.h"

#include "state/Formatting.h"
#include "state/SymbolTable.h"

namespace quarrow {

UI::UI(QObject* parent) : QObject(parent) {}

QColor UI::color(Category category)
{
    // There is no default label, so compilers that check enum switches can point out a category
    // added without a colour. The return after the switch covers a value outside the enum and
    // gives an invalid QColor.
    switch (category) {
    case Category::photosVideos: return {175, 82, 222};
    case Category::music: return {255, 45, 85};
    case Category::documents: return {50, 173, 230};
    case Category::apps: return {0, 122, 255};
    case Category::downloads: return {52, 199, 89};
    case Category::mail: return {88, 86, 214};
    case Category::devJunk: return {255, 159, 10};
    case Category::systemData: return {142, 142, 147};
    case Category::cloud: return {90, 200, 250};
    case Category::trash: return {152, 152, 157};
    case Category::other: return {199, 199, 204};
    }
    return {};
}

QString UI::blurb(Category category)
{
    // Built like the switch in color(): a new category needs a case in both, or its text stays
    // empty.
    switch (category) {
    case Category::photosVideos: return QStringLiteral("Your memories. We never suggest deleting these.");
    case Category::music: return QStringLiteral("Local music and audio files.");
    case Category::documents: return QString::fromUtf8("Your files and folders — yours to manage.");
    case Category::apps: return QStringLiteral("Applications installed in your user folder.");
    case Category::downloads: return QStringLiteral("Old downloads you probably forgot about.");
    case Category::mail: return QStringLiteral("Local mail and message archives.");
    case Category::devJunk: return QStringLiteral("Rebuildable caches and build files from coding tools.");
    case Category::systemData: return QStringLiteral("The mystery number, opened up in the System Data tab.");
    case Category::cloud:
        return QString::fromUtf8("Synced from iCloud and cloud drives — deleting removes it everywhere.");
    case Category::trash: return QStringLiteral("Already in the Trash. Empty it from Finder when ready.");
    case Category::other: return QStringLiteral("Everything that fits nowhere else.");
    }
    return {};
}

namespace {

std::optional<Category> categoryNamed(const QString& name)
{
    // The UTF-8 bytes need a named variable, because the string_view only points into them and
    // they must outlive the call.
    const QByteArray bytes = name.toUtf8();
    return categoryFromRawValue(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace

QColor UI::categoryColor(const QString& category)
{
    const auto known = categoryNamed(category);
    return known ? color(*known) : QColor();
}

QString UI::categoryBlurb(const QString& category)
{
    const auto known = categoryNamed(category);
    return known ? blurb(*known) : QString();
}

// The quarrow:: prefix matters in these forwarding methods: without it the name would resolve to
// the member itself, which would then call itself without end.
QString UI::fmtBytes(qint64 bytes) { return quarrow::fmtBytes(bytes); }

QString UI::abbreviateHome(const QString& path) { return quarrow::abbreviateHome(path); }

QString UI::groupedCount(qint64 count) { return quarrow::groupedCount(count); }

QString UI::plainDescription(const QString& name, bool isDirectory, qint64 childCount, const QString& path)
{
    return quarrow::plainDescription(name, isDirectory, childCount, path);
}

QVariantMap UI::fileIcon(const QString& name, bool isDirectory)
{
    // The struct is unpacked into a map because QML reads a QVariantMap as a plain object, so a
    // caller can write icon.symbol and icon.color. Those two keys are the contract with the QML
    // side.
    const FileIcon icon = quarrow::fileIcon(name, isDirectory);
    return {{QStringLiteral("symbol"), icon.symbol}, {QStringLiteral("color"), icon.color}};
}

QString UI::symbolLigature(const QString& symbol) { return SymbolTable::ligature(symbol); }

}  // namespace quarrow
