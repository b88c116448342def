// The folder browser: one folder of the scanned tree at a time, biggest first, with Back, a breadcrumb from the
// scan root down, and each row's reveal and removal. The model decides; this lays out and builds only the rows
// in view.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: browserView
    objectName: "BrowserView"
    readonly property string screenName: "BrowserView"
    readonly property alias model: browser

    BrowserModel {
        id: browser
        objectName: "browserModel"
        state: AppState
        onTreeRebuilt: list.positionViewAtBeginning()
    }

    Shortcut {
        objectName: "backShortcut"
        sequence: "Ctrl+Up"
        enabled: browser.canGoBack
        onActivated: browser.goBack()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Toolbar: Back and the breadcrumb.
        RowLayout {
            objectName: "browserToolbar"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 10

            BorderedButton {
                objectName: "backButton"
                text: "Back"
                symbol: "chevron.left"
                labelSpacing: 4
                font: Shell.font(12.5, Font.DemiBold)
                enabled: browser.canGoBack
                onClicked: browser.goBack()
            }

            Flickable {
                id: breadcrumb
                objectName: "breadcrumb"
                // As wide as its crumbs, up to the room left beside the flexible space.
                Layout.fillWidth: true
                // Whole points, as the layout gives them, so that crumbs that fit do not scroll by a fraction.
                Layout.preferredWidth: Math.ceil(crumbRow.width)
                Layout.maximumWidth: Math.ceil(crumbRow.width)
                Layout.preferredHeight: crumbRow.height
                contentWidth: crumbRow.width
                contentHeight: crumbRow.height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                readonly property real endX: Math.max(0, contentWidth - width)

                // A crumb reached with Tab comes into view with its focus ring.
                function reveal(crumb) {
                    const left = crumb.mapToItem(contentItem, 0, 0).x - 4
                    const right = left + crumb.width + 8
                    if (left < contentX)
                        contentX = Math.max(0, left)
                    else if (right > contentX + width)
                        contentX = Math.min(endX, right - width)
                }

                // The crumbs change only when a folder is entered or left: the last one then comes to the
                // trailing edge, as it does when the toolbar's width changes. Once the layout has settled, so
                // that the end is known; an animation of its own, since the flickable moves its content itself
                // when the content's width changes, which would cut a behaviour short.
                onContentWidthChanged: Qt.callLater(scrollToEnd)
                onWidthChanged: Qt.callLater(scrollToEnd)
                function scrollToEnd() {
                    scrollAnimation.stop()
                    if (Accessibility.reduceMotion) {
                        contentX = endX
                        return
                    }
                    scrollAnimation.to = endX
                    scrollAnimation.start()
                }
                NumberAnimation {
                    id: scrollAnimation
                    target: breadcrumb
                    property: "contentX"
                    duration: 250
                    easing.type: Easing.InOutQuad
                }

                Row {
                    id: crumbRow
                    spacing: 6

                    Repeater {
                        model: browser.crumbs
                        Row {
                            required property int index
                            required property string modelData
                            spacing: 6

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: index > 0
                                name: "chevron.right"
                                size: 9
                                color: UI.textSecondary
                            }
                            AbstractButton {
                                objectName: "crumb_" + index
                                text: modelData
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 4
                                bottomPadding: 4
                                font: Shell.font(12, Font.DemiBold)
                                contentItem: Text {
                                    objectName: "crumbLabel"
                                    text: parent.text
                                    font: parent.font
                                    color: UI.textPrimary
                                    textFormat: Text.PlainText
                                    maximumLineCount: 1
                                }
                                background: ContinuousShape {
                                    radius: 6
                                    color: UI.elevated
                                }
                                onClicked: browser.goToCrumb(index)
                                onVisualFocusChanged: if (visualFocus) breadcrumb.reveal(this)

                                FocusRing {
                                    controlRadius: 6
                                }
                            }
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 12
            }
        }

        // Header: the folder's size and item count, and Show in Finder.
        RowLayout {
            objectName: "browserHeader"
            visible: browser.hasCurrent
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.bottomMargin: 10
            spacing: 8

            Text {
                objectName: "headerLine"
                text: browser.header
                textFormat: Text.PlainText
                color: UI.textSecondary
                font: Shell.font(12.5, Font.Normal)
            }
            Item { Layout.fillWidth: true }
            LinkButton {
                objectName: "showInFinderButton"
                text: "Show in Finder"
                font.pixelSize: 12
                onClicked: browser.showInFinder()
            }
        }

        ListView {
            id: list
            objectName: "browserList"
            visible: browser.hasCurrent
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 5
            bottomMargin: 20
            model: browser
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { objectName: "browserScrollBar" }

            delegate: HoverRow {
                id: row
                required property int index
                required property string name
                required property bool isDirectory
                required property var size
                required property string sizeText
                required property string description
                required property bool canDrill
                required property bool removable
                required property bool trashable
                required property string trashHelp

                objectName: "browserRow_" + name
                x: 24
                width: list.width - 48
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8

                // The whole padded row takes the click; the buttons above it take their own.
                MouseArea {
                    objectName: "rowArea"
                    anchors.fill: parent
                    z: -1
                    onClicked: browser.activate(row.index)
                    // One click acts. The second click of a double click (by the platform's interval and
                    // distance) lands on whatever row the first one put there: it does nothing.
                    onDoubleClicked: {}
                }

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
                            objectName: "rowName"
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: UI.textPrimary
                            font: Shell.font(13.5, Font.DemiBold)
                        }
                        Text {
                            objectName: "rowDescription"
                            Layout.fillWidth: true
                            text: row.description
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: UI.textSecondary
                            font: Shell.font(11.5, Font.Normal)
                        }
                    }
                    Item {
                        objectName: "rowBar"
                        implicitWidth: 74
                        implicitHeight: 6
                        ContinuousShape {
                            anchors.fill: parent
                            capsule: true
                            color: UI.elevated
                        }
                        ContinuousShape {
                            objectName: "rowBarFill"
                            width: browser.barWidth(row.size, browser.maxSize, parent.width)
                            height: parent.height
                            capsule: true
                            color: Qt.rgba(UI.accent.r, UI.accent.g, UI.accent.b, 0.75)
                        }
                    }
                    Item {
                        implicitWidth: 76
                        implicitHeight: sizeLabel.implicitHeight
                        MonospacedDigitText {
                            id: sizeLabel
                            objectName: "rowSize"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.sizeText
                            pixelSize: 13
                            weight: Font.DemiBold
                        }
                    }
                    // Its help text shows while it is disabled, for an item already in the Trash.
                    FileRowAction {
                        objectName: "trashButton"
                        text: "Trash"
                        active: row.trashable
                        tint: row.trashable ? UI.accentLight : UI.textSecondary
                        disabledOpacity: 1
                        help: row.trashHelp
                        onTriggered: browser.requestRemoval(row.index)
                    }
                    LinkButton {
                        objectName: "deleteButton"
                        text: "Delete…"
                        font.pixelSize: 12
                        enabled: row.removable
                        // sRGB (255, 59, 48)
                        tint: enabled ? "#ff3b30" : UI.textSecondary
                        onClicked: browser.requestRemoval(row.index)
                    }
                    SymbolImage {
                        objectName: "rowChevron"
                        name: "chevron.right"
                        size: 11
                        font.weight: Font.DemiBold
                        color: UI.textSecondary
                        opacity: row.canDrill ? 1 : 0
                    }
                }
            }

            footer: Item {
                width: list.width
                height: browser.footer === "" ? 0 : footerText.implicitHeight + 16
                visible: browser.footer !== ""
                Text {
                    id: footerText
                    objectName: "browserFooter"
                    anchors.centerIn: parent
                    text: browser.footer
                    color: UI.textSecondary
                    font.pixelSize: 12
                }
            }
        }

        // Without a published tree.
        Item {
            visible: !browser.hasCurrent
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                objectName: "runScanFirst"
                anchors.centerIn: parent
                text: "Run a scan first."
                color: UI.textSecondary
                font.pixelSize: 13
            }
        }
    }
}
