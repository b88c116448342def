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
    // As Alt with the first menu's letter does; pressed again while that menu is open, it closes it.
    Shortcut {
        sequence: "F10"
        enabled: bar.count > 0
        onActivated: bar.itemAt(0).triggered()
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
