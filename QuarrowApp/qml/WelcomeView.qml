// The welcome screen: what the product does, "Scan my disk" for the whole disk and a card that scans one
// chosen folder.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Quarrow

ScrollView {
    id: welcome
    objectName: "WelcomeView"
    readonly property string screenName: "WelcomeView"

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    function chooseFolder() {
        folderDialog.open()
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        acceptLabel: "Scan"
        onAccepted: {
            const path = Shell.localPath(selectedFolder)
            if (path !== "")
                AppState.startScan(path)
        }
    }

    Item {
        width: welcome.availableWidth
        implicitHeight: column.implicitHeight + 72

        ColumnLayout {
            id: column
            objectName: "welcomeColumn"
            width: Math.min(parent.width, 1200) - 72
            x: (parent.width - width) / 2
            y: 36
            spacing: 28

            Row {
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "internaldrive"
                    size: 15
                    color: UI.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Your Mac. Your space."
                    color: UI.textSecondary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            RowLayout {
                objectName: "heroRow"
                Layout.fillWidth: true
                spacing: 30

                ColumnLayout {
                    objectName: "heroText"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumWidth: 0
                    Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                    spacing: 18

                    Text {
                        objectName: "headline"
                        Layout.fillWidth: true
                        text: "Make room for\nwhat’s next."
                        wrapMode: Text.Wrap
                        color: UI.textPrimary
                        font.pixelSize: 38
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.6
                    }
                    SpacedText {
                        Layout.fillWidth: true
                        text: "Find the files filling your Mac. Understand System Data. Decide what stays."
                        extraLineSpacing: 5
                        color: UI.textSecondary
                        font.pixelSize: 15
                    }
                    PrimaryButtonStyle {
                        objectName: "scanDiskButton"
                        symbol: "internaldrive"
                        text: "Scan my disk"
                        onClicked: AppState.startScan("/")
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "We’ll check disk access before starting."
                        wrapMode: Text.Wrap
                        color: UI.textSecondary
                        font.pixelSize: 14
                    }
                }

                Card {
                    objectName: "artworkCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumWidth: 0
                    radius: 16
                    padding: 16
                    contentItem: ColumnLayout {
                        spacing: 12
                        StorageMapArtwork {
                            objectName: "welcomeArtwork"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 240
                            active: false
                            reduceMotion: Accessibility.reduceMotion
                        }
                        Row {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: 6
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 5
                                height: 5
                                radius: 2.5
                                color: UI.accentLight
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Your storage map appears after scanning"
                                color: UI.textSecondary
                                font.pixelSize: 14
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                ScopeCard {
                    objectName: "chooseFolderCard"
                    Layout.fillWidth: true
                    title: "Choose a folder"
                    subtitle: "Focus on one location"
                    symbol: "folder"
                    onClicked: welcome.chooseFolder()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 24
                Feature {
                    symbol: "square.grid.2x2"
                    title: "See the whole picture"
                    detail: "Explore large files and a visual storage map."
                }
                Feature {
                    symbol: "sparkle.magnifyingglass"
                    title: "Understand the mystery"
                    detail: "Open System Data into explained categories."
                }
                Feature {
                    symbol: "checkmark.shield"
                    title: "Stay in control"
                    detail: "Review every cleanup before anything changes."
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: UI.cardBorder
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                SymbolImage {
                    name: "lock.shield"
                    size: 15
                    color: UI.textSecondary
                }
                Text {
                    text: "Local by design. Your filenames and scan results stay on this Mac."
                    color: UI.textSecondary
                    font.pixelSize: 14
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    // A way to scope the scan: an icon tile, a title over a subtitle, and an arrow at the far end.
    component ScopeCard: AbstractButton {
        id: scope
        property string title
        property string subtitle
        property string symbol

        padding: 0
        hoverEnabled: true

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        contentItem: Card {
            radius: 12
            padding: 16
            contentItem: RowLayout {
                spacing: 12
                Item {
                    Layout.preferredWidth: 38
                    Layout.preferredHeight: 38
                    ContinuousShape {
                        anchors.fill: parent
                        radius: 9
                        color: UI.selectedRowBG
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        name: scope.symbol
                        size: 19
                        color: UI.accentLight
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Text {
                        text: scope.title
                        color: UI.textPrimary
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        text: scope.subtitle
                        color: UI.textSecondary
                        font.pixelSize: 14
                    }
                }
                Item { Layout.fillWidth: true }
                SymbolImage {
                    name: "arrow.up.right"
                    size: 15
                    color: UI.textSecondary
                }
            }
        }
    }

    // One promise of the product: a symbol, a title and a sentence.
    component Feature: ColumnLayout {
        id: feature
        property string symbol
        property string title
        property string detail

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.minimumWidth: 0
        Layout.alignment: Qt.AlignTop
        spacing: 9

        SymbolImage {
            name: feature.symbol
            size: 18
            color: UI.accentLight
        }
        Text {
            text: feature.title
            color: UI.textPrimary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        SpacedText {
            Layout.fillWidth: true
            text: feature.detail
            extraLineSpacing: 3
            color: UI.textSecondary
            font.pixelSize: 14
        }
    }
}
