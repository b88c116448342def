// One of a found-file row's link buttons, 12 points, with a tooltip that shows even while the button is
// disabled, so that a protected row can say why.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Item {
    id: action
    property alias text: button.text
    property color tint: UI.accentLight
    property string help
    // False ignores presses and draws the platform's dimmed look, unless the caller gives a colour of its own
    // for that state (disabledOpacity 1).
    property bool active: true
    property real disabledOpacity: 0.5
    readonly property bool hovered: hover.hovered
    // The tooltip shared by every item that shows one.
    readonly property var toolTipPopup: ToolTip.toolTip

    signal triggered()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    LinkButton {
        id: button
        objectName: "actionButton"
        anchors.fill: parent
        enabled: action.active
        tint: action.tint
        opacity: enabled ? 1 : action.disabledOpacity
        font.pixelSize: 12
        onClicked: action.triggered()
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: help !== "" && hover.hovered
    ToolTip.delay: 600
    ToolTip.text: help
}
