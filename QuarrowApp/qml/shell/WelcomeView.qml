// The welcome screen: what the product does, "Scan my disk" for the whole disk and a card that scans one
// chosen folder.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Quarrow

ScrollArea {
    id: welcome
    objectName: "WelcomeView"
    readonly property string screenName: "WelcomeView"


    // The desktop's own chooser where it has one, else the application's.
    function chooseFolder(fromKeyboard = false) {
        if (Shell.desktopFolderChooser) {
            folderDialog.currentFolder = Shell.homeFolderUrl
            folderDialog.open()
        } else {
            folderChooser.openAtHome(fromKeyboard)
        }
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        acceptLabel: "Scan"
        onAccepted: folderChooser.scanLocation(selectedFolder)
    }

    FolderChooser {
        id: folderChooser
    }

    Item {
        width: welcome.availableWidth
        implicitHeight: column.height + 72

        // Positioners rather than layouts: wrapped texts change height with their width, which layouts here
        // do not follow.
        Column {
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

            Item {
                id: hero
                objectName: "heroRow"
                width: column.width
                height: Math.max(heroText.height, artworkCard.height)
                readonly property real share: (width - 30) / 2

                Column {
                    id: heroText
                    objectName: "heroText"
                    width: hero.share
                    y: (hero.height - height) / 2
                    spacing: 18

                    Text {
                        objectName: "headline"
                        width: parent.width
                        text: "Make room for\nwhat’s next."
                        wrapMode: Text.Wrap
                        color: UI.textPrimary
                        font.pixelSize: 38
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.6
                    }
                    SpacedText {
                        width: parent.width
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
                        width: parent.width
                        text: "We’ll check disk access before starting."
                        wrapMode: Text.Wrap
                        color: UI.textSecondary
                        font.pixelSize: 14
                    }
                }

                Card {
                    id: artworkCard
                    objectName: "artworkCard"
                    x: hero.share + 30
                    y: (hero.height - height) / 2
                    width: hero.share
                    radius: 16
                    padding: 16
                    contentItem: Column {
                        spacing: 12
                        StorageMapArtwork {
                            objectName: "welcomeArtwork"
                            width: parent.width
                            height: 240
                            active: false
                            reduceMotion: Accessibility.reduceMotion
                            Accessible.ignored: true
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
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

            Row {
                spacing: 14
                ScopeCard {
                    objectName: "chooseFolderCard"
                    width: column.width
                    title: "Choose a folder"
                    subtitle: "Focus on one location"
                    symbol: "folder"
                    // A card pressed with the keyboard still shows its ring.
                    onClicked: welcome.chooseFolder(pressedWithKeys)
                }
            }

            Row {
                id: features
                objectName: "featureRow"
                topPadding: 4
                spacing: 24
                readonly property real share: (column.width - 2 * spacing) / 3
                Feature {
                    width: features.share
                    symbol: "square.grid.2x2"
                    title: "See the whole picture"
                    detail: "Explore large files and a visual storage map."
                }
                Feature {
                    width: features.share
                    symbol: "sparkle.magnifyingglass"
                    title: "Understand the mystery"
                    detail: "Open System Data into explained categories."
                }
                Feature {
                    width: features.share
                    symbol: "checkmark.shield"
                    title: "Stay in control"
                    detail: "Review every cleanup before anything changes."
                }
            }

            Rectangle {
                width: column.width
                height: 1
                color: UI.cardBorder
            }

            Row {
                spacing: 7
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock.shield"
                    size: 15
                    color: UI.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width - 22)
                    text: "Local by design. Your filenames and scan results stay on this Mac."
                    wrapMode: Text.Wrap
                    color: UI.textSecondary
                    font.pixelSize: 14
                }
            }
        }
    }

    // A way to scope the scan: an icon tile, a title over a subtitle, and an arrow at the far end.
    component ScopeCard: AbstractButton {
        id: scope
        property string title
        property string subtitle
        property string symbol

        // Whether the last press came from the keyboard (Space, Return or Enter) rather than the pointer: a card
        // that kept the focus from Tab may still be clicked.
        property bool pressedWithKeys: false
        property bool keyDown: false

        padding: 0
        hoverEnabled: true

        // A key reaches these handlers before the button presses itself.
        // Only the keys that press a button count: Tab and the arrows only pass the focus on.
        Keys.onPressed: event => {
            scope.keyDown = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            event.accepted = false
        }
        onActiveFocusChanged: if (!activeFocus) keyDown = false
        onPressed: {
            pressedWithKeys = keyDown
            keyDown = false
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        FocusRing {
            controlRadius: 12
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
    component Feature: Column {
        id: feature
        property string symbol
        property string title
        property string detail

        spacing: 9

        SymbolImage {
            name: feature.symbol
            size: 18
            color: UI.accentLight
        }
        Text {
            width: parent.width
            text: feature.title
            wrapMode: Text.Wrap
            color: UI.textPrimary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        SpacedText {
            width: parent.width
            text: feature.detail
            extraLineSpacing: 3
            color: UI.textSecondary
            font.pixelSize: 14
        }
    }
}
