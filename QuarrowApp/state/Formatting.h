// The plain words every screen uses: byte counts, paths near the home folder, what a file or folder is, and
// the symbol and colour of its icon. Pure functions, callable from any thread.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <string_view>

namespace quarrow {

// Decimal units (GB, MB, KB; never bytes), always with "." as the decimal point.
QString fmtBytes(std::int64_t bytes);

// A name or path of the tree, as text to show: its bytes read as UTF-8, a byte that is not UTF-8 shown as the
// replacement character. Never the way back to the bytes: paths that act go on as the tree holds them.
QString displayText(std::string_view raw);

// "your disk" for "/", "your home folder" for `home`, "~/…" below it; any other path unchanged.
QString abbreviateHome(const QString& path, const QString& home);
// The same against the user's home folder.
QString abbreviateHome(const QString& path);

// One sentence that tells a non-technical user what the item is and whether it matters. `path`, the item's
// whole path, tells the user's Trash folder apart; without it only the name counts.
QString plainDescription(const QString& name, bool isDirectory, qint64 childCount, const QString& path = QString());

struct FileIcon {
    QString symbol;  // a system symbol name, drawn through SymbolImage
    QColor color;
    friend bool operator==(const FileIcon&, const FileIcon&) = default;
};

FileIcon fileIcon(const QString& name, bool isDirectory);

// A count of items with its digits grouped by thousands as the user's locale groups them (1,234 in English),
// grouped even where the locale would leave them bare.
QString groupedCount(qint64 count);

}  // namespace quarrow
