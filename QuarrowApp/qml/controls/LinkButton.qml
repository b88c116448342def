// A borderless text button in the accent's light tint, optionally led by a symbol.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

AbstractButton {
    id: button
    property string symbol
    property color tint: UI.accentLight

    padding: 0
    hoverEnabled: true

    contentItem: Row {
        spacing: 4
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== ""
            name: button.symbol
            size: button.font.pixelSize + 2
            color: button.tint
        }
        Text {
            objectName: "buttonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.tint
            opacity: button.pressed ? 0.7 : 1
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    FocusRing {
        controlRadius: 3
    }
}
