// A screen's title block: the title over a one-line explanation, across the full width.
import QtQuick
import QtQuick.Layouts
import Quarrow

ColumnLayout {
    id: header
    property string title
    property string subtitle

    Layout.fillWidth: true
    spacing: 4

    Text {
        objectName: "screenTitle"
        Layout.fillWidth: true
        Layout.leftMargin: 28
        Layout.rightMargin: 28
        Layout.topMargin: 24
        text: header.title
        wrapMode: Text.Wrap
        color: UI.textPrimary
        font.pixelSize: 27
        font.weight: Font.Bold
        font.letterSpacing: -0.3
    }
    Text {
        objectName: "screenSubtitle"
        Layout.fillWidth: true
        Layout.leftMargin: 28
        Layout.rightMargin: 28
        Layout.bottomMargin: 16
        text: header.subtitle
        wrapMode: Text.Wrap
        color: UI.textSecondary
        font.pixelSize: 14
    }
}
