// A checkbox without a visible label, the size of the platform's own: a small rounded square that fills with
// the accent and shows a check mark while on. It shows `ticked` and asks for a change through `tickRequested`,
// so that what it shows stays what its owner holds.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

CheckBox {
    id: box
    property bool ticked: false
    signal tickRequested(bool on)

    checked: ticked
    onToggled: {
        tickRequested(checked)
        checked = Qt.binding(() => box.ticked)
    }
    padding: 0
    spacing: 0
    implicitWidth: 16
    implicitHeight: 16
    text: ""
    hoverEnabled: true

    indicator: ContinuousShape {
        objectName: "checkBoxSquare"
        implicitWidth: 16
        implicitHeight: 16
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        radius: 4
        color: box.checked ? UI.accent : UI.elevated
        borderColor: box.checked ? UI.accent : (box.hovered ? UI.textSecondary : UI.selectedRowBorder)
        borderWidth: 1
        opacity: box.pressed ? 0.75 : 1

        SymbolImage {
            anchors.centerIn: parent
            visible: box.checked
            name: "checkmark"
            size: 14
            color: "white"
        }
    }
    contentItem: Item {}

    FocusRing {
        controlRadius: 4
    }
}
