// The icon tile of a file or folder: its symbol in its colour on a tint of the same colour.
import QtQuick
import Quarrow

Item {
    id: chip
    property string name
    property bool isDirectory: false

    readonly property var icon: UI.fileIcon(name, isDirectory)
    readonly property string symbol: icon.symbol
    readonly property color symbolColor: icon.color

    implicitWidth: 30
    implicitHeight: 30

    ContinuousShape {
        objectName: "chipTile"
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(chip.symbolColor.r, chip.symbolColor.g, chip.symbolColor.b, 0.13)
    }
    SymbolImage {
        anchors.centerIn: parent
        name: chip.symbol
        size: 13
        color: chip.symbolColor
    }
}
