// The window's menu bar in the application's dark look; its menus are AppMenus.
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
            text: title.text
            font: title.font
            color: title.highlighted ? "white" : UI.textPrimary
        }
        background: ContinuousShape {
            radius: 5
            color: title.highlighted ? UI.accent : "transparent"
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
