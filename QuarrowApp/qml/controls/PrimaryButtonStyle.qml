// The accent button of a screen's main action: a white label, optionally after a symbol, on an accent
// rounded rectangle that casts a soft accent shadow and dims while pressed.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

AbstractButton {
    id: button
    property bool compact: false
    property string symbol

    readonly property real fillOpacity: pressed ? 0.75 : 1

    leftPadding: compact ? 16 : 22
    rightPadding: leftPadding
    topPadding: compact ? 8 : 11
    bottomPadding: topPadding
    hoverEnabled: true
    font.pixelSize: compact ? 14 : 15
    font.weight: Font.DemiBold

    contentItem: Row {
        spacing: 7
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== ""
            name: button.symbol
            size: button.font.pixelSize + 1
            color: "white"
        }
        Text {
            objectName: "buttonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: "white"
        }
    }

    background: Item {
        ContinuousShadow {
            id: shadow
            x: -margin
            y: -margin
            width: parent.width + 2 * margin
            height: parent.height + 2 * margin
            radius: 10
            color: Qt.rgba(UI.accent.r, UI.accent.g, UI.accent.b, 0.28)
            blur: 6
            offsetY: 2
        }
        ContinuousShape {
            objectName: "buttonFill"
            anchors.fill: parent
            radius: 10
            color: UI.accent
            opacity: button.fillOpacity
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    FocusRing {
        controlRadius: 10
    }
}
