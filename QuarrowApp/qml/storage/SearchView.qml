// Search by name: files and folders whose names contain what the user types, ignoring case, largest first.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: screen
    objectName: "SearchView"

    SearchModel {
        id: search
        objectName: "searchModel"
        appState: AppState
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                objectName: "searchTitle"
                text: "Search everything you scanned"
                color: UI.textPrimary
                font.pixelSize: 26
                font.weight: Font.Bold
            }

            Item {
                objectName: "searchFieldFrame"
                Layout.fillWidth: true
                Layout.maximumWidth: 520
                implicitHeight: fieldRow.implicitHeight + 18

                ContinuousShape {
                    anchors.fill: parent
                    radius: 10
                    color: UI.surface
                    borderColor: UI.cardBorder
                    borderWidth: 1
                }

                RowLayout {
                    id: fieldRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 9
                    anchors.bottomMargin: 9
                    spacing: 8

                    SymbolImage {
                        name: "magnifyingglass"
                        size: 14
                        color: UI.textSecondary
                    }
                    TextField {
                        id: field
                        objectName: "searchField"
                        Layout.fillWidth: true
                        placeholderText: "File or folder name…"
                        placeholderTextColor: UI.textSecondary
                        color: UI.textPrimary
                        font.pixelSize: 14
                        padding: 0
                        background: null
                        selectByMouse: true
                        onTextChanged: search.query = text
                    }
                }

                FocusRing {
                    objectName: "searchFieldFocusRing"
                    control: field
                    controlRadius: 10
                }
            }

            Text {
                objectName: "searchStatus"
                visible: search.statusShown
                text: search.statusLine
                textFormat: Text.PlainText
                color: UI.textSecondary
                font: Shell.font(12.5, Font.Normal)
            }
        }

        FileRowsView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            files: search.results
        }
    }
}
