/*
 * Translates symbol names into Material Icons ligatures through one constant hash, which both
 * public functions read. A lookup is one exact, case-sensitive match, with no fallback from a
 * longer name to a shorter one. The hash never changes once built, so the functions share no state
 * that calls could disturb and can be called in any order.
 */
#include "state/SymbolTable.h"

#include <QHash>

namespace quarrow::SymbolTable {

namespace {

// The table is a function-local static, so it is built on the first call, and C++ guarantees that
// this happens once even when threads race. The returned reference stays good until static objects
// are destroyed at exit.
const QHash<QString, QString>& table()
{
    // Keys must stay unique, because a repeated key would leave one glyph for both entries.
    // Variants of a name are separate keys: "folder.fill" gives "folder", while plain "folder"
    // gives "folder_open".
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
        {QStringLiteral("internaldrive"), QStringLiteral("dns")},
        {QStringLiteral("internaldrive.fill.badge.checkmark"), QStringLiteral("verified")},
        {QStringLiteral("hammer"), QStringLiteral("handyman")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("grid_view")},
        {QStringLiteral("folder"), QStringLiteral("folder_open")},
        {QStringLiteral("rectangle.split.3x3"), QStringLiteral("grid_on")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("file_copy")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("sparkle.magnifyingglass"), QStringLiteral("manage_search")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("refresh")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("north_east")},
        {QStringLiteral("chevron.left"), QStringLiteral("chevron_left")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        {QStringLiteral("square.dashed"), QStringLiteral("border_clear")},
        {QStringLiteral("lock.shield"), QStringLiteral("security")},
        {QStringLiteral("checkmark.shield"), QStringLiteral("verified_user")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("check_circle_outline")},
        {QStringLiteral("info.circle"), QStringLiteral("info_outline")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("viewfinder"), QStringLiteral("crop_free")},
        {QStringLiteral("trash"), QStringLiteral("delete_outline")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning_amber")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("undo")},
    };
    return glyphs;
}

}  // namespace

// QHash::value() returns a default-constructed QString for a missing key and inserts nothing, so
// unknown names leave the table as it was.
QString ligature(const QString& symbol) { return table().value(symbol); }

// QHash keeps no order, so sort the result before showing it or comparing it with a list.
QStringList symbols() { return table().keys(); }

}  // namespace quarrow::SymbolTable
