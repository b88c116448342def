// One command of an AppMenu: its title, and its shortcut as the desktop writes it on the trailing side; the
// current item is filled with the accent.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

MenuItem {
    id: item
    readonly property string shortcutText: action ? Shell.shortcutText(action.shortcut) : ""
    readonly property color textColor: !enabled ? UI.textSecondary : (highlighted ? "white" : UI.textPrimary)

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    hoverEnabled: true
    font.pixelSize: 13

    contentItem: RowLayout {
        spacing: 24
        Text {
            objectName: "menuItemText"
            Layout.fillWidth: true
            text: item.text
            font: item.font
            color: item.textColor
            elide: Text.ElideRight
        }
        Text {
            objectName: "menuItemShortcut"
            visible: text !== ""
            text: item.shortcutText
            font: item.font
            color: item.highlighted ? "white" : UI.textSecondary
        }
    }

    background: ContinuousShape {
        objectName: "menuItemHighlight"
        implicitWidth: 220
        radius: 5
        color: item.highlighted && item.enabled ? UI.accent : "transparent"
    }
}
