// A screen's title block: the title over a one-line explanation, across the full width.
import QtQuick
import QtQuick.Layouts
import Quarrow

Column {
    id: header
    property string title
    property string subtitle

    Layout.fillWidth: true
    width: parent ? parent.width : implicitWidth
    leftPadding: 28
    rightPadding: 28
    topPadding: 24
    bottomPadding: 16
    spacing: 4

    Text {
        objectName: "screenTitle"
        width: header.width - header.leftPadding - header.rightPadding
        text: header.title
        wrapMode: Text.Wrap
        color: UI.textPrimary
        font.pixelSize: 27
        font.weight: Font.Bold
        font.letterSpacing: -0.3
    }
    Text {
        objectName: "screenSubtitle"
        width: header.width - header.leftPadding - header.rightPadding
        text: header.subtitle
        wrapMode: Text.Wrap
        color: UI.textSecondary
        font.pixelSize: 14
    }
}
