// The red button of a removal for good: a white label on a red rounded rectangle that dims while pressed and
// dims further whenever the button is disabled, pressed or not.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

AbstractButton {
    id: button

    readonly property real fillOpacity: !enabled ? 0.4 : pressed ? 0.8 : 1

    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: true
    font.pixelSize: 14
    font.weight: Font.DemiBold

    contentItem: Text {
        objectName: "buttonLabel"
        text: button.text
        font: button.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: ContinuousShape {
        objectName: "buttonFill"
        radius: 10
        color: Qt.rgba(197 / 255, 50 / 255, 50 / 255, 1)
        opacity: button.fillOpacity
    }

    FocusRing {
        controlRadius: 10
    }
}
