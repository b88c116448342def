// Developer junk that rebuilds itself: the findings largest first, ticked to be cleaned together through the
// removal sheet, each with a way to look at its folder first. The rules are ReclaimableModel's.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: screen
    objectName: "ReclaimableView"

    ReclaimableModel {
        id: junk
        appState: AppState
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScreenHeader {
            title: "Developer junk that rebuilds itself"
            subtitle: "Build files and package caches. Everything here comes back automatically when a tool needs it."
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: junk.count === 0

            Text {
                objectName: "emptyMessage"
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No developer junk found — clean machine!"
                color: UI.textSecondary
            }
        }

        ListView {
            id: list
            objectName: "junkList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: junk.count > 0
            clip: true
            spacing: 6
            bottomMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            model: junk
            ScrollBar.vertical: AppScrollBar {}

            delegate: Item {
                id: rowSlot
                required property int index
                required property string title
                required property string note
                required property string pathText
                required property string bytesText
                required property bool trashable
                required property bool ticked

                objectName: "junkRow_" + index
                width: list.width
                implicitHeight: row.implicitHeight

                Control {
                    id: row
                    x: 24
                    width: parent.width - 48
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 10
                    bottomPadding: 10

                    background: ContinuousShape {
                        objectName: "rowShape"
                        radius: 10
                        color: rowSlot.ticked ? UI.selectedRowBG : UI.surface
                        borderColor: rowSlot.ticked ? UI.selectedRowBorder : UI.cardBorder
                        borderWidth: 1
                    }

                    contentItem: RowLayout {
                        spacing: 14

                        PlainCheckBox {
                            objectName: "junkCheckbox"
                            visible: rowSlot.trashable
                            ticked: rowSlot.ticked
                            // No visible label; the row's title names it for assistive technology.
                            Accessible.name: rowSlot.title
                            onTickRequested: on => junk.setTicked(rowSlot.index, on)
                        }
                        SymbolImage {
                            objectName: "advisorySymbol"
                            visible: !rowSlot.trashable
                            Layout.preferredWidth: 16
                            horizontalAlignment: Text.AlignHCenter
                            name: "info.circle"
                            size: 16
                            color: UI.reviewText
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                objectName: "junkTitle"
                                Layout.fillWidth: true
                                text: rowSlot.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: UI.textPrimary
                                font: Shell.font(13.5, Font.DemiBold)
                            }
                            Text {
                                objectName: "junkNote"
                                Layout.fillWidth: true
                                text: rowSlot.note
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: UI.textSecondary
                                font.pixelSize: 12
                            }
                            Text {
                                objectName: "junkPath"
                                Layout.fillWidth: true
                                text: rowSlot.pathText
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                color: Qt.rgba(152 / 255, 152 / 255, 157 / 255, 1)
                                font.pixelSize: 11
                            }
                        }

                        LinkButton {
                            objectName: "reviewButton"
                            text: "Review"
                            font.pixelSize: 12
                            onClicked: junk.review(rowSlot.index)
                        }

                        Item {
                            Layout.preferredWidth: 82
                            implicitHeight: size.implicitHeight
                            MonospacedDigitText {
                                id: size
                                objectName: "junkSize"
                                anchors.right: parent.right
                                text: rowSlot.bytesText
                                pixelSize: 13.5
                                weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "actionBar"
            Layout.fillWidth: true
            visible: junk.count > 0
            implicitHeight: bar.implicitHeight + 28
            color: UI.canvas

            Rectangle {
                width: parent.width
                height: 1
                color: UI.cardBorder
            }

            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 14
                anchors.bottomMargin: 14

                ColumnLayout {
                    spacing: 2
                    Text {
                        objectName: "reclaimTotal"
                        text: junk.reclaimText
                        color: UI.safeText
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                    Text {
                        text: "Choose Move to Trash or Remove Permanently."
                        color: UI.textSecondary
                        font.pixelSize: 12
                    }
                }
                Item { Layout.fillWidth: true }
                PrimaryButtonStyle {
                    objectName: "cleanSelectedButton"
                    compact: true
                    text: "Clean Selected"
                    enabled: junk.canClean
                    opacity: enabled ? 1 : 0.5
                    onClicked: junk.prepareRemoval()
                }
            }
        }
    }
}
