// A vertically scrolling screen or panel: its content as wide as the area, the application's scroll bar, and
// scrolling by wheel or drag that stops at the ends instead of overshooting and springing back. A control inside
// that takes the keyboard focus is scrolled into view, so that Tab never moves the focus ring out of sight.
// Every scroll area of the application is one of these, or a list with AppScrollBar and Flickable.StopAtBounds.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

ScrollView {
    id: area
    objectName: "scrollArea"
    readonly property Flickable flickable: contentItem
    // Room kept around a focused control brought into view, enough for its focus ring.
    property real revealMargin: 8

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

    function reveal(item) {
        // A control clicked with the pointer is where the user is looking already; only keyboard focus scrolls.
        if (!item || item.visualFocus === false)
            return
        const content = flickable ? flickable.contentItem : null
        let inside = item
        while (inside && inside !== content)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(content, 0, 0).y - revealMargin
        const bottom = top + item.height + 2 * revealMargin
        const end = Math.max(0, flickable.contentHeight - flickable.height)
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(end, bottom - flickable.height)
    }

    Connections {
        target: area.Window.window
        function onActiveFocusItemChanged() {
            area.reveal(area.Window.window.activeFocusItem)
        }
    }
}
