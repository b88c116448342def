// The one table from the system symbol names the screens use to the glyphs that draw them: ligature names of
// the Material Icons font.
#pragma once

#include <QString>
#include <QStringList>

namespace quarrow::SymbolTable {

// The ligature for `symbol`; empty for a name the table does not know, which draws nothing.
QString ligature(const QString& symbol);

// Every symbol name the table knows.
QStringList symbols();

}  // namespace quarrow::SymbolTable
