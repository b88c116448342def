// The application's vertical scroll bar: a slim light handle, on screen whenever there is something to scroll
// to (not only while scrolling, so that a cut-off screen shows that it goes on), hidden when all of it fits.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

ScrollBar {
    id: bar
    objectName: "scrollBar"
    orientation: Qt.Vertical
    policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    padding: 2
    minimumSize: 0.08

    contentItem: Rectangle {
        implicitWidth: bar.hovered || bar.pressed ? 8 : 6
        implicitHeight: 40
        radius: width / 2
        color: UI.textSecondary
        opacity: bar.pressed ? 0.9 : (bar.hovered ? 0.75 : 0.5)
    }
    background: Item {}
}
