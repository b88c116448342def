// The keyboard focus ring: an accent outline just outside a control, shown only while the control has focus
// from the keyboard (Tab, Backtab or a shortcut), never after a click. A text field, which takes the keys whenever
// it has the focus, shows it whenever it has the focus. Place it inside the control (or around the field's frame),
// give it the control and the control's corner radius.
import QtQuick
import Quarrow

ContinuousShape {
    id: ring
    objectName: "focusRing"
    // The control whose focus it shows: a Qt Quick control (by its `visualFocus`) or a text field.
    property Item control: parent
    property real controlRadius: 6
    readonly property real gap: 3

    anchors.fill: parent
    anchors.margins: -gap
    z: 10
    visible: control !== null
             && (control.visualFocus === true || (control.visualFocus === undefined && control.activeFocus === true))
    radius: controlRadius + gap
    color: "transparent"
    borderColor: UI.accent
    borderWidth: 2
}
