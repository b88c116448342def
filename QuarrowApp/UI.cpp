/*
 * Forwards formatting, description and icon requests to free functions of the namespace and to the
 * symbol table, keeping no state.
 */
#include "UI.h"

#include "Formatting.h"
#include "SymbolTable.h"

namespace quarrow {

UI::UI(QObject* parent) : QObject(parent) {}

// The quarrow:: qualifier is needed: without it the name would find this member again and recurse.
QString UI::fmtBytes(qint64 bytes) { return quarrow::fmtBytes(bytes); }

QString UI::abbreviateHome(const QString& path) { return quarrow::abbreviateHome(path); }

QString UI::groupedCount(qint64 count) { return quarrow::groupedCount(count); }

QString UI::plainDescription(const QString& name, bool isDirectory, qint64 childCount)
{
    return quarrow::plainDescription(name, isDirectory, childCount);
}

QVariantMap UI::fileIcon(const QString& name, bool isDirectory)
{
    const FileIcon icon = quarrow::fileIcon(name, isDirectory);
    // QML sees the map as an object with symbol and color.
    return {{QStringLiteral("symbol"), icon.symbol}, {QStringLiteral("color"), icon.color}};
}

QString UI::symbolLigature(const QString& symbol) { return SymbolTable::ligature(symbol); }

}  // namespace quarrow
