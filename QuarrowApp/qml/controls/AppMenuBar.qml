// The window's menu bar in the application's dark look; its menus are AppMenus. The desktop's keys reach it:
// F10 opens the first menu, Alt with the underlined letter of a title ("&File") opens that menu, the arrows move
// between menus and commands, Return chooses and Escape closes.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

MenuBar {
    id: bar
    delegate: MenuBarItem {
        id: title
        leftPadding: 10
        rightPadding: 10
        topPadding: 5
        bottomPadding: 5
        hoverEnabled: true
        font.pixelSize: 13
        contentItem: Text {
            text: Shell.mnemonicText(title.text)
            textFormat: Text.StyledText
            font: title.font
            color: title.highlighted ? "white" : UI.textPrimary
        }
        background: ContinuousShape {
            radius: 5
            color: title.highlighted ? UI.accent : "transparent"
        }
    }
    // Opens the first menu as Alt with its letter does; pressed while a menu is open, it closes it.
    Shortcut {
        sequence: "F10"
        onActivated: {
            let open = false
            for (let i = 0; i < bar.count; ++i) {
                if (bar.menuAt(i).visible) {
                    bar.menuAt(i).close()
                    open = true
                }
            }
            if (open || bar.count === 0)
                return
            bar.itemAt(0).triggered()
        }
    }

    // A menu closed by a command or by Escape after the arrows moved to it stays the bar's open menu to the
    // bar, which would then take the next click or key on its title for closing it. Once every menu is closed,
    // the title still lit lets go of it.
    function letGoOfClosedMenu() {
        for (let i = 0; i < bar.count; ++i)
            if (bar.menuAt(i).visible)
                return
        for (let i = 0; i < bar.count; ++i) {
            if (bar.itemAt(i).highlighted) {
                bar.itemAt(i).triggered()
                if (bar.menuAt(i).visible)
                    bar.menuAt(i).close()
            }
        }
    }

    Instantiator {
        model: bar.count
        delegate: Connections {
            required property int index
            target: bar.menuAt(index)
            function onClosed() { Qt.callLater(bar.letGoOfClosedMenu) }
        }
    }

    background: Rectangle {
        implicitHeight: 28
        color: UI.sidebar
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: UI.cardBorder
        }
    }
}
