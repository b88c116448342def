// The thin line between groups of commands in an AppMenu.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

MenuSeparator {
    objectName: "menuSeparator"
    leftPadding: 10
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: UI.cardBorder
    }
}
