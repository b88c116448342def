// A row on a rounded surface that lights up while the pointer is over it. Its inside and padding are the
// content's.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Control {
    id: row
    readonly property bool hovering: hovered

    padding: 0
    hoverEnabled: true

    background: ContinuousShape {
        objectName: "hoverRowShape"
        radius: 10
        color: row.hovering ? UI.selectedRowBG : UI.surface
        borderColor: row.hovering ? UI.selectedRowBorder : UI.cardBorder
        borderWidth: 1
    }
}
