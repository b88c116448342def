// The plain bordered push button of secondary actions, in the window's dark palette.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

AbstractButton {
    id: button
    property string symbol
    // The large control size of a screen's button row, else the regular size.
    property bool large: false
    // A label of another colour, such as the red of a permanent removal.
    property color labelColor: enabled ? UI.textPrimary : UI.textSecondary
    property real labelSpacing: 6

    leftPadding: large ? 14 : 10
    rightPadding: leftPadding
    topPadding: large ? 7 : 4
    bottomPadding: topPadding
    hoverEnabled: true
    font.pixelSize: 14

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: button.labelSpacing
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol !== ""
                name: button.symbol
                size: button.font.pixelSize + 1
                color: label.color
            }
            Text {
                id: label
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.labelColor
            }
        }
    }

    background: ContinuousShape {
        radius: button.large ? 7 : 6
        color: button.pressed ? UI.cardBorder : UI.elevated
        borderColor: UI.cardBorder
        borderWidth: 1
        opacity: button.enabled ? 1 : 0.6
    }

    FocusRing {
        controlRadius: button.large ? 7 : 6
    }
}
