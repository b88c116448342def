// Holds a screen's place in the content area until the screen itself is built.
import QtQuick
import Quarrow

Item {
    id: placeholder
    property string title
    property string detail

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            objectName: "placeholderTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            color: UI.textSecondary
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "placeholderDetail"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: placeholder.detail
            color: UI.textSecondary
            font.pixelSize: 13
        }
    }
}
