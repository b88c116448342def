// The list that Large Files and Search share: one row per found entry, largest first, built only as it scrolls
// into view. Each row reveals its item in the file manager or asks the removal sheet to remove it.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

ListView {
    id: list
    objectName: "fileRowsView"
    property FoundFileListModel files

    readonly property color deleteRed: Qt.rgba(255 / 255, 59 / 255, 48 / 255, 1)

    model: files
    spacing: 6
    leftMargin: 24
    rightMargin: 24
    bottomMargin: 20
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: AppScrollBar { objectName: "fileRowsScrollBar" }

    delegate: HoverRow {
        id: row
        objectName: "fileRow"
        required property int index
        required property string name
        required property string folder
        required property string sizeText
        required property bool isDirectory
        required property bool removable
        required property bool trashable
        required property string trashToolTip
        required property string deleteToolTip

        width: list.width - list.leftMargin - list.rightMargin
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8

        contentItem: RowLayout {
            spacing: 14

            FileIconChip {
                name: row.name
                isDirectory: row.isDirectory
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "fileRowName"
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: UI.textPrimary
                    font: Shell.font(13.5, Font.DemiBold)
                }
                Text {
                    objectName: "fileRowFolder"
                    Layout.fillWidth: true
                    text: row.folder
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    color: UI.textSecondary
                    font: Shell.font(11.5, Font.Normal)
                }
            }

            MonospacedDigitText {
                objectName: "fileRowSize"
                text: row.sizeText
                pixelSize: 13.5
                weight: Font.DemiBold
            }

            FileRowAction {
                objectName: "revealButton"
                text: "Reveal"
                onTriggered: list.files.reveal(row.index)
            }
            FileRowAction {
                objectName: "trashButton"
                text: "Trash"
                active: row.trashable
                help: row.trashToolTip
                onTriggered: list.files.requestRemoval(row.index)
            }
            FileRowAction {
                objectName: "deleteButton"
                text: "Delete…"
                active: row.removable
                help: row.deleteToolTip
                tint: row.removable ? list.deleteRed : UI.textSecondary
                disabledOpacity: 1
                onTriggered: list.files.requestRemoval(row.index)
            }
        }
    }
}
