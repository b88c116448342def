// A vertically scrolling screen or panel: its content as wide as the area, the application's scroll bar, and
// scrolling by wheel or drag that stops at the ends instead of overshooting and springing back. Every scroll
// area of the application is one of these, or a list with AppScrollBar and Flickable.StopAtBounds.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

ScrollView {
    id: area
    objectName: "scrollArea"
    readonly property Flickable flickable: contentItem

    contentWidth: availableWidth
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
    ScrollBar.vertical: AppScrollBar {
        parent: area
        x: area.mirrored ? 0 : area.width - width
        y: area.topPadding
        height: area.availableHeight
    }

    Binding {
        target: area.contentItem
        property: "boundsBehavior"
        value: Flickable.StopAtBounds
    }
}
