// The application's own folder chooser, for desktops that offer none: a bordered, shadowed panel over the dimmed
// window, with the path of the folder shown, its subfolders, and "Scan" as the default button on the trailing
// side. "Scan" chooses the folder selected in the list or, with nothing selected, the folder shown. It opens at
// the home folder with nothing selected. Folders are listed, entered and scanned by the bytes of their names.
//
// Keys: Up and Down select, Right or Ctrl+Down goes into the selected folder, Left, Backspace or Ctrl+Up goes to
// the enclosing one, Return or Enter is "Scan" (or presses the focused button) and Escape cancels. A double click
// goes into a folder.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quarrow

Popup {
    id: chooser
    objectName: "folderChooser"

    readonly property int selectedIndex: folders.selectedIndex
    readonly property string selectedPath: folders.selectedPath
    readonly property string shownPath: folders.shownPath
    readonly property string scanPath: folders.scanPath

    // When a click last changed the listing. A click that follows it within the double-click interval is the
    // rest of a double click, aimed at what was there before: it does nothing.
    property real listingChangedAt: -Infinity

    // The control that had the focus when the chooser opened, which has it again once the chooser closes.
    property Item opener: null
    property bool openedFromKeyboard: false

    // `fromKeyboard`: the chooser was asked for from the keyboard, so its list shows the focus ring at once.
    function openAtHome(fromKeyboard) {
        opener = parent ? parent.Window.activeFocusItem : null
        openedFromKeyboard = fromKeyboard
        folders.showHome()
        list.pointerFocus = !fromKeyboard
        open()
    }

    // What the desktop's own chooser returned.
    function scanLocation(location) {
        folders.scanLocation(location)
    }

    function clickIsDoubleClickTail() {
        return Date.now() - listingChangedAt < Qt.styleHints.mouseDoubleClickInterval
    }

    function listingChangedByClick() {
        listingChangedAt = Date.now()
    }

    function enterSelected() {
        folders.enter(selectedIndex)
    }

    function select(index) {
        folders.select(index)
        if (folders.selectedIndex >= 0)
            list.positionViewAtIndex(folders.selectedIndex, ListView.Contain)
    }

    function scan() {
        close()
        folders.scan()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(640, parent ? parent.width - 80 : 640)
    height: Math.min(460, parent ? parent.height - 80 : 460)
    modal: true
    dim: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape

    onOpened: list.forceActiveFocus(Qt.PopupFocusReason)
    // The ring comes back with the focus only where the keyboard brought the chooser.
    onClosed: {
        if (opener) {
            // The window may have handed the focus back already, for another reason than the one that counts.
            if (opener.activeFocus)
                opener.focus = false
            opener.forceActiveFocus(openedFromKeyboard ? Qt.TabFocusReason : Qt.MouseFocusReason)
        }
        opener = null
    }

    T.Overlay.modal: Rectangle {
        objectName: "folderChooserDim"
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    background: Item {
        ContinuousShadow {
            x: -margin
            y: -margin
            width: parent.width + 2 * margin
            height: parent.height + 2 * margin
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.5)
            blur: 24
            offsetY: 8
        }
        ContinuousShape {
            objectName: "folderChooserFrame"
            anchors.fill: parent
            radius: 12
            color: UI.surface
            borderColor: UI.cardBorder
            borderWidth: 1
        }
    }

    // Return and Enter press the default button wherever the focus is in the chooser.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: chooser.opened
        onActivated: chooser.scan()
    }

    FolderChooserModel {
        id: folders
        state: AppState
    }

    contentItem: ColumnLayout {
        spacing: 14

        // The path of the folder shown, from the root down; any folder on it can be chosen to go back to.
        // A plain row rather than a list view, whose delegates come and go as it lays out: a folder button that
        // holds the keyboard focus must stay while the path stays.
        Item {
            id: pathBar
            objectName: "chooserPathBar"
            readonly property int count: crumbs.count
            readonly property Item contentItem: crumbRow
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            clip: true

            Row {
                id: crumbRow
                // A path too long for the bar keeps its end, the folder shown, in sight.
                x: Math.min(0, pathBar.width - width)
                height: parent.height
                spacing: 2

                Repeater {
                    id: crumbs
                    model: folders.chain

                    delegate: Row {
                        id: crumb
                        required property var modelData
                        required property int index
                        height: pathBar.height
                        spacing: 2

                        SymbolImage {
                            objectName: "pathSeparator"
                            visible: crumb.index > 0
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 16
                            color: UI.textSecondary
                        }
                        AbstractButton {
                            id: crumbButton
                            objectName: "pathComponent"
                            readonly property string folderName: crumb.modelData.name
                            readonly property bool current: crumb.index === pathBar.count - 1
                            anchors.verticalCenter: parent.verticalCenter
                            leftPadding: 7
                            rightPadding: 7
                            topPadding: 4
                            bottomPadding: 4
                            hoverEnabled: true
                            focusPolicy: Qt.TabFocus
                            onClicked: {
                                if (chooser.clickIsDoubleClickTail())
                                    return
                                chooser.listingChangedByClick()
                                folders.goToCrumb(crumb.index)
                            }

                            contentItem: Item {
                                implicitWidth: crumb.index === 0 ? rootSymbol.implicitWidth : crumbText.width
                                implicitHeight: Math.max(rootSymbol.implicitHeight, crumbText.implicitHeight)
                                SymbolImage {
                                    id: rootSymbol
                                    visible: crumb.index === 0
                                    anchors.centerIn: parent
                                    name: "internaldrive"
                                    size: 15
                                    color: crumbText.color
                                }
                                Text {
                                    id: crumbText
                                    objectName: "pathComponentText"
                                    visible: crumb.index > 0
                                    anchors.centerIn: parent
                                    // The folder shown is always in sight: a name longer than the bar keeps its
                                    // start and its end, shortened in the middle.
                                    width: crumbButton.current
                                           ? Math.min(implicitWidth, pathBar.width - crumbButton.leftPadding
                                                      - crumbButton.rightPadding - (crumb.index > 0 ? 20 : 0))
                                           : implicitWidth
                                    text: crumb.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideMiddle
                                    color: crumbButton.current ? UI.textPrimary : UI.textSecondary
                                    font.pixelSize: 13
                                    font.weight: crumbButton.current ? Font.DemiBold : Font.Normal
                                }
                            }
                            background: ContinuousShape {
                                radius: 6
                                color: crumbButton.hovered ? UI.elevated : "transparent"
                            }

                            FocusRing {
                                controlRadius: 6
                                anchors.margins: 0
                            }
                        }
                    }
                }
            }
        }

        // The subfolders of the folder shown.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ContinuousShape {
                anchors.fill: parent
                radius: 8
                color: UI.canvas
                borderColor: UI.cardBorder
                borderWidth: 1
            }

            ListView {
                id: list
                objectName: "chooserList"
                // The focus came from the pointer, so no ring shows until a key is pressed.
                property bool pointerFocus: false

                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: folders
                activeFocusOnTab: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: AppScrollBar {}

                onActiveFocusChanged: if (!activeFocus) pointerFocus = false

                Keys.onPressed: event => {
                    pointerFocus = false
                    const entering = event.key === Qt.Key_Right
                                     || (event.key === Qt.Key_Down && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
                    const leaving = event.key === Qt.Key_Left || event.key === Qt.Key_Backspace
                                    || (event.key === Qt.Key_Up && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
                    if (entering) {
                        chooser.enterSelected()
                    } else if (leaving) {
                        folders.goUp()
                    } else if (event.key === Qt.Key_Down) {
                        chooser.select(chooser.selectedIndex + 1)
                    } else if (event.key === Qt.Key_Up) {
                        chooser.select(chooser.selectedIndex < 0 ? folders.count - 1 : chooser.selectedIndex - 1)
                    } else if (event.key === Qt.Key_Home) {
                        chooser.select(0)
                    } else if (event.key === Qt.Key_End) {
                        chooser.select(folders.count - 1)
                    } else {
                        return
                    }
                    event.accepted = true
                }

                delegate: Item {
                    id: row
                    required property int index
                    required property string fileName
                    readonly property bool selected: index === chooser.selectedIndex
                    objectName: "chooserRow_" + fileName
                    width: list.width
                    height: 30

                    ContinuousShape {
                        anchors.fill: parent
                        radius: 6
                        color: row.selected ? UI.selectedRowBG : (rowMouse.containsMouse ? UI.elevated : "transparent")
                        borderColor: row.selected ? UI.selectedRowBorder : "transparent"
                        borderWidth: 1
                    }
                    Row {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "folder.fill"
                            size: 16
                            color: UI.accentLight
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.width - 44
                            text: row.fileName
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: UI.textPrimary
                            font.pixelSize: 13
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onPressed: {
                            list.pointerFocus = true
                            list.forceActiveFocus(Qt.MouseFocusReason)
                            if (!chooser.clickIsDoubleClickTail())
                                folders.select(row.index)
                        }
                        onDoubleClicked: {
                            if (chooser.clickIsDoubleClickTail())
                                return
                            chooser.listingChangedByClick()
                            folders.enter(row.index)
                        }
                    }
                }

                // A click below the last folder leaves the folder shown as the one to scan.
                TapHandler {
                    onTapped: eventPoint => {
                        list.pointerFocus = true
                        list.forceActiveFocus(Qt.MouseFocusReason)
                        if (!chooser.clickIsDoubleClickTail()
                                && !list.itemAt(eventPoint.position.x + list.contentX, eventPoint.position.y + list.contentY))
                            folders.clearSelection()
                    }
                }
            }

            FocusRing {
                anchors.margins: -3
                radius: 11
                visible: list.activeFocus && !list.pointerFocus
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item {
                Layout.fillWidth: true
            }
            // The panel's two push buttons stand the same height, as a dialog's buttons do.
            BorderedButton {
                objectName: "chooserCancel"
                Layout.preferredHeight: scanButton.implicitHeight
                text: "Cancel"
                font.pixelSize: 13
                onClicked: chooser.close()
            }
            PrimaryButtonStyle {
                id: scanButton
                objectName: "chooserScan"
                compact: true
                text: "Scan"
                font.pixelSize: 13
                onClicked: chooser.scan()
            }
        }
    }
}
