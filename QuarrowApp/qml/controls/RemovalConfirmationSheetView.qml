// The removal confirmation sheet as a modal panel over the whole window, which is dimmed behind it. Layout only:
// what it shows, which buttons respond and what they do come from the state's removal sheet.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quarrow

Popup {
    id: popup
    objectName: "removalSheetPopup"

    property RemovalConfirmationSheet sheet: AppState.removalSheet
    readonly property color warningRed: Qt.rgba(255 / 255, 121 / 255, 121 / 255, 1)
    readonly property string monospacedFamily: "DejaVu Sans Mono"

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 590
    padding: 0
    modal: true
    dim: true
    focus: true
    // Only the sheet's own buttons and the cancel key close it, and never while a batch runs.
    closePolicy: Popup.NoAutoClose
    // Every window hosts the one sheet; it shows in the window the request was presented from.
    visible: sheet !== null && sheet.presented && (sheet.hostWindow === null || sheet.hostWindow === shownIn)
    readonly property Window shownIn: parent ? parent.Window.window : null

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    background: ContinuousShape {
        radius: 12
        color: UI.surface
        borderColor: UI.cardBorder
        borderWidth: 1
    }

    contentItem: FocusScope {
        id: frame
        objectName: "removalSheet"
        focus: true
        implicitWidth: popup.width
        implicitHeight: stack.implicitHeight + 56

        Keys.onEscapePressed: popup.sheet.cancel()

        ColumnLayout {
            id: stack
            x: 28
            y: 28
            width: parent.width - 56
            spacing: 20

            // Header
            RowLayout {
                Layout.fillWidth: true
                spacing: 13

                SymbolImage {
                    objectName: "removalSheetSymbol"
                    Layout.alignment: Qt.AlignVCenter
                    name: popup.sheet.confirmingPermanent ? "exclamationmark.triangle.fill" : "trash"
                    size: 25
                    color: popup.sheet.confirmingPermanent ? popup.warningRed : UI.accentLight
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 5

                    Text {
                        objectName: "removalSheetTitle"
                        Layout.fillWidth: true
                        text: popup.sheet.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: UI.textPrimary
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "removalSheetSummary"
                        Layout.fillWidth: true
                        text: popup.sheet.summary
                        textFormat: Text.PlainText
                        color: UI.textSecondary
                        font.pixelSize: 13
                    }
                }
            }

            // Item box
            ContinuousShape {
                id: itemBox
                objectName: "removalSheetItems"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(rowsColumn.implicitHeight + 32, 180)
                radius: 12
                color: UI.elevated

                Flickable {
                    id: itemScroll
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: rowsColumn.implicitHeight + 32
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: AppScrollBar {}

                    Column {
                        id: rowsColumn
                        x: 16
                        y: 16
                        width: itemScroll.width - 32
                        spacing: 12

                        Repeater {
                            objectName: "removalSheetRows"
                            model: popup.sheet.rows

                            Item {
                                id: line
                                required property var modelData
                                width: rowsColumn.width
                                height: Math.max(nameText.height, sizeText.height)

                                Text {
                                    id: nameText
                                    objectName: "removalSheetRowName"
                                    // The size keeps its width; the name wraps before the 10-point gap.
                                    width: Math.min(implicitWidth, line.width - sizeText.width - 16 - 10 - 16)
                                    text: line.modelData.name
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: UI.textPrimary
                                    font.pixelSize: 14
                                }
                                MonospacedDigitText {
                                    id: sizeText
                                    objectName: "removalSheetRowSize"
                                    anchors.right: parent.right
                                    text: line.modelData.sizeText
                                    pixelSize: 14
                                    weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }

            // Explanations
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12

                Repeater {
                    model: [
                        { title: "Move to Trash", symbol: "arrow.uturn.backward", color: UI.safeText,
                          detail: "Undo is available while the items remain in Trash. Empty Trash later to reclaim space." },
                        { title: "Remove Permanently", symbol: "exclamationmark.triangle", color: popup.warningRed,
                          detail: "Skips the Trash. This cannot be undone." }
                    ]

                    RowLayout {
                        id: explanation
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 10

                        Item {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 20
                            implicitHeight: glyph.implicitHeight + 2
                            SymbolImage {
                                id: glyph
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 2
                                name: explanation.modelData.symbol
                                size: 15
                                color: explanation.modelData.color
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 3
                            Text {
                                Layout.fillWidth: true
                                text: explanation.modelData.title
                                textFormat: Text.PlainText
                                color: explanation.modelData.color
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            Text {
                                Layout.fillWidth: true
                                text: explanation.modelData.detail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: UI.textSecondary
                                font.pixelSize: 14
                            }
                        }
                    }
                }

                Text {
                    objectName: "removalSheetContentsNote"
                    Layout.fillWidth: true
                    visible: popup.sheet.contentsOnly
                    text: "Only the contents of the selected groups are removed. Their container folders stay in place."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UI.textSecondary
                    font.pixelSize: 13
                }
            }

            // Typed confirmation
            ColumnLayout {
                objectName: "removalSheetTypedConfirmation"
                Layout.fillWidth: true
                visible: popup.sheet.showsTypedConfirmation
                spacing: 9
                onVisibleChanged: if (visible) confirmationField.forceActiveFocus()

                Text {
                    Layout.fillWidth: true
                    text: "Type the following to confirm permanent removal:"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UI.textSecondary
                    font.pixelSize: 14
                }
                TextEdit {
                    objectName: "removalSheetConfirmationText"
                    Layout.fillWidth: true
                    text: popup.sheet.confirmationText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: UI.textPrimary
                    selectionColor: UI.accent
                    selectedTextColor: "white"
                    font.family: popup.monospacedFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                TextField {
                    id: confirmationField
                    objectName: "removalSheetConfirmationField"
                    Layout.fillWidth: true
                    placeholderText: "Confirmation"
                    placeholderTextColor: UI.textSecondary
                    text: popup.sheet.typed
                    onTextEdited: popup.sheet.typed = text
                    enabled: !popup.sheet.working
                    color: UI.textPrimary
                    selectionColor: UI.accent
                    selectedTextColor: "white"
                    font.pixelSize: 14
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 5
                    bottomPadding: 5
                    Accessible.name: popup.sheet.confirmationAccessibleName
                    background: Rectangle {
                        radius: 6
                        color: UI.canvas
                        border.width: confirmationField.activeFocus ? 2 : 1
                        border.color: confirmationField.activeFocus ? UI.accentLight : UI.cardBorder
                        opacity: confirmationField.enabled ? 1 : 0.6
                    }
                }
            }

            // Progress
            RowLayout {
                objectName: "removalSheetProgress"
                visible: popup.sheet.working
                spacing: 10
                Accessible.role: Accessible.StaticText
                Accessible.name: "Removing selected items…"

                BusyIndicator {
                    implicitWidth: 16
                    implicitHeight: 16
                    padding: 0
                    running: parent.visible
                    // The window's palette keeps its dark shade for the sidebar; the spinner needs a light one.
                    palette.dark: UI.textPrimary
                    Accessible.ignored: true
                }
                Text {
                    text: "Removing selected items…"
                    textFormat: Text.PlainText
                    color: UI.textPrimary
                    font.pixelSize: 14
                    Accessible.ignored: true
                }
            }

            // Outcome
            ColumnLayout {
                Layout.fillWidth: true
                visible: popup.sheet.hasOutcome
                spacing: 8

                Text {
                    objectName: "removalSheetOutcome"
                    Layout.fillWidth: true
                    text: popup.sheet.outcomeSummary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UI.textPrimary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Flickable {
                    id: failureScroll
                    objectName: "removalSheetFailureList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(failureText.implicitHeight, 100)
                    clip: true
                    contentWidth: width
                    contentHeight: failureText.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: AppScrollBar {}

                    // Whether the list scrolls, judged at the full width: the room kept for the scroll bar below
                    // only adds lines, so it cannot change the answer.
                    readonly property bool scrolls: fullWidthFailures.implicitHeight > 100
                    // The bar at its widest, while hovered, and a gap before it.
                    readonly property real barRoom: 16

                    Text {
                        id: fullWidthFailures
                        visible: false
                        width: failureScroll.width
                        text: failureText.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: failureText.font
                    }

                    Text {
                        id: failureText
                        objectName: "removalSheetFailures"
                        // Every line ends clear of the scroll bar.
                        width: failureScroll.width - (failureScroll.scrolls ? failureScroll.barRoom : 0)
                        text: popup.sheet.outcomeFailures
                        // Failure texts carry paths: never read them as markup.
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: UI.textSecondary
                        font.pixelSize: 13
                    }
                }
            }

            // Buttons
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                BorderedButton {
                    objectName: "removalSheetCancel"
                    Layout.alignment: Qt.AlignVCenter
                    text: popup.sheet.cancelTitle
                    enabled: popup.sheet.cancelEnabled
                    onClicked: popup.sheet.cancel()
                }
                Item {
                    Layout.fillWidth: true
                }
                DestructiveButtonStyle {
                    objectName: "removalSheetRemovePermanently"
                    Layout.alignment: Qt.AlignVCenter
                    text: "Remove Permanently"
                    enabled: popup.sheet.removePermanentlyEnabled
                    onClicked: popup.sheet.removePermanently()
                }
                // A disabled button takes no pointer: the hover is watched around it, so that it can say why it is
                // off for items already in the Trash.
                Item {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: moveToTrashButton.implicitWidth
                    implicitHeight: moveToTrashButton.implicitHeight

                    PrimaryButtonStyle {
                        id: moveToTrashButton
                        objectName: "removalSheetMoveToTrash"
                        anchors.fill: parent
                        text: "Move to Trash"
                        enabled: popup.sheet.moveToTrashEnabled
                        opacity: popup.sheet.moveToTrashHelp === "" ? 1 : 0.5
                        onClicked: popup.sheet.moveToTrash()
                        // The tooltip shared by every item that shows one.
                        readonly property var toolTipPopup: ToolTip.toolTip
                    }
                    HoverHandler {
                        id: moveToTrashHover
                    }
                    ToolTip.visible: popup.sheet.moveToTrashHelp !== "" && moveToTrashHover.hovered
                    ToolTip.delay: 500
                    ToolTip.text: popup.sheet.moveToTrashHelp
                }
            }
        }
    }
}
