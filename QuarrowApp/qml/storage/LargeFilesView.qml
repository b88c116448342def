// The largest files of the scanned tree: every file of at least 100 MB, largest first, at most 200.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: screen
    objectName: "LargeFilesView"

    LargeFilesModel {
        id: largeFiles
        objectName: "largeFilesModel"
        appState: AppState
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScreenHeader {
            title: "Your biggest files"
            subtitle: "Files over 100 MB, largest first. Review before removing — these are yours."
        }

        // An earlier list stays on screen while a new collection runs.
        FileRowsView {
            id: rows
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !largeFiles.loading || largeFiles.files.count > 0
            files: largeFiles.files
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !rows.visible

            Row {
                objectName: "largeFilesLoading"
                anchors.centerIn: parent
                spacing: 10

                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 16
                    implicitHeight: 16
                    padding: 0
                    running: parent.visible
                    // The window's palette keeps its dark shade for the sidebar; the spinner needs a light one.
                    palette.dark: UI.textPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Finding your biggest files…"
                    color: UI.textSecondary
                    font.pixelSize: 13
                }
            }
        }
    }
}
