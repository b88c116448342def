/*
 * Translates one set of symbol names into another through a fixed hash, which both public
 * functions reach through the same accessor.
 */
#include "SymbolTable.h"

#include <QHash>

namespace quarrow::SymbolTable {

namespace {

// The hash is built on the first call and shared by later ones; the language makes that first
// construction thread-safe.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("hourglass"), QStringLiteral("hourglass_empty")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
        {QStringLiteral("doc.fill"), QStringLiteral("insert_drive_file")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("description")},
        {QStringLiteral("photo.fill"), QStringLiteral("photo")},
        {QStringLiteral("film.fill"), QStringLiteral("movie")},
        {QStringLiteral("music.note"), QStringLiteral("music_note")},
        {QStringLiteral("archivebox.fill"), QStringLiteral("archive")},
        {QStringLiteral("opticaldiscdrive.fill"), QStringLiteral("album")},
        {QStringLiteral("cpu.fill"), QStringLiteral("memory")},
        {QStringLiteral("app.gift.fill"), QStringLiteral("redeem")},
    };
    return glyphs;
}

}  // namespace

// A symbol missing from the table gives an empty string: "xmark" gives "close", "star" gives
// nothing.
QString ligature(const QString& symbol) { return table().value(symbol); }

// The order is the hash's own and may differ between runs.
QStringList symbols() { return table().keys(); }

}  // namespace quarrow::SymbolTable
