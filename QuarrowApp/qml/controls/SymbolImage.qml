// A system symbol by its name, drawn with the Material Icons glyph that the symbol table gives it.
import QtQuick
import Quarrow

Text {
    property string name
    property real size: 13

    text: UI.symbolLigature(name)
    font.family: "Material Icons"
    font.pixelSize: size
    color: UI.textPrimary
}
