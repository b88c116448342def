// What the hidden part of the home folder holds: the total, a bar of how much is safe to clean, worth a look or
// best left alone, and the report's rows; the safe rows are ticked to be emptied together through the removal
// sheet. The rules are SystemDataModel's.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: screen
    objectName: "SystemDataView"
    readonly property color safeColor: "#34C759"
    readonly property color reviewColor: "#FF9F0A"
    readonly property color restColor: "#C7C7CC"

    SystemDataModel {
        id: report
        appState: AppState
    }

    component LegendDot: Row {
        property color dotColor
        property alias text: label.text
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: parent.dotColor
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: UI.textSecondary
            font: Shell.font(11.5, Font.Normal)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Column {
            id: header
            objectName: "systemDataHeader"
            Layout.fillWidth: true
            leftPadding: 24
            rightPadding: 24
            topPadding: 22
            bottomPadding: 14
            spacing: 10

            readonly property real contentWidth: width - leftPadding - rightPadding

            Row {
                spacing: 12
                Text {
                    id: total
                    objectName: "systemDataTotal"
                    text: report.totalText
                    textFormat: Text.PlainText
                    color: UI.textPrimary
                    font.pixelSize: 42
                    font.weight: Font.Bold
                    font.letterSpacing: -0.8
                }
                Text {
                    objectName: "systemDataCaption"
                    // On the first baseline of the total.
                    y: total.baselineOffset - baselineOffset
                    text: "of System Data & hidden files — here's exactly what's inside."
                    textFormat: Text.PlainText
                    color: UI.textSecondary
                    font: Shell.font(14.5, Font.Normal)
                }
            }

            Column {
                objectName: "compositionBar"
                visible: report.showsBar
                spacing: 6

                SegmentedCapsuleBar {
                    id: bar
                    objectName: "compositionSegments"
                    width: header.contentWidth
                    height: 10
                    gap: 2
                    widths: report.showsBar ? report.segmentWidths(width) : []
                    colors: [screen.safeColor, screen.reviewColor, screen.restColor]
                }
                Row {
                    spacing: 16
                    LegendDot {
                        objectName: "safeLegend"
                        dotColor: screen.safeColor
                        text: report.safeLegend
                    }
                    LegendDot {
                        objectName: "reviewLegend"
                        dotColor: screen.reviewColor
                        text: report.reviewLegend
                    }
                    LegendDot {
                        objectName: "restLegend"
                        dotColor: screen.restColor
                        text: report.restLegend
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !report.hasReport

            Text {
                objectName: "noReportMessage"
                anchors.centerIn: parent
                text: "System Data breakdown needs a home-folder scan."
                color: UI.textSecondary
            }
        }

        ListView {
            id: list
            objectName: "systemDataList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: report.hasReport
            clip: true
            spacing: 6
            bottomMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            model: report
            ScrollBar.vertical: AppScrollBar {}

            delegate: Item {
                id: rowSlot
                required property int index
                required property string rowId
                required property string title
                required property string secondLine
                required property string explanation
                required property string sizeText
                required property string safety
                required property bool selectable
                required property bool ticked
                required property bool reviewable

                objectName: "systemDataRow_" + rowId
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

                        // A row that can't be ticked keeps the checkbox's room empty.
                        Item {
                            Layout.preferredWidth: 16
                            implicitHeight: checkbox.implicitHeight
                            PlainCheckBox {
                                id: checkbox
                                objectName: "rowCheckbox"
                                visible: rowSlot.selectable
                                ticked: rowSlot.ticked
                                // No visible label; the row's title names it for assistive technology.
                                Accessible.name: rowSlot.title
                                onTickRequested: on => report.setTicked(rowSlot.index, on)
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                objectName: "rowTitle"
                                Layout.fillWidth: true
                                text: rowSlot.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: rowSlot.safety === "leaveIt" ? UI.textSecondary : UI.textPrimary
                                font: Shell.font(13.5, Font.DemiBold)
                            }
                            Text {
                                objectName: "rowSecondLine"
                                Layout.fillWidth: true
                                text: rowSlot.secondLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: UI.textSecondary
                                font.pixelSize: 12

                                readonly property string tooltip: rowSlot.explanation
                                readonly property bool hovered: secondLineHover.hovered

                                HoverHandler { id: secondLineHover }
                                ToolTip.visible: hovered
                                ToolTip.text: tooltip
                                ToolTip.delay: 600
                            }
                        }

                        LinkButton {
                            objectName: "reviewFilesButton"
                            visible: rowSlot.reviewable
                            text: "Review files"
                            font.pixelSize: 12
                            onClicked: report.review(rowSlot.index)
                        }

                        Item {
                            Layout.preferredWidth: 82
                            implicitHeight: size.implicitHeight
                            MonospacedDigitText {
                                id: size
                                objectName: "rowSize"
                                anchors.right: parent.right
                                text: rowSlot.sizeText
                                pixelSize: 13.5
                                weight: Font.DemiBold
                            }
                        }

                        SafetyPill {
                            objectName: "rowPill"
                            safety: rowSlot.safety
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "actionBar"
            Layout.fillWidth: true
            visible: report.hasReport
            implicitHeight: actionRow.implicitHeight + 28
            color: UI.canvas

            Rectangle {
                width: parent.width
                height: 1
                color: UI.cardBorder
            }

            RowLayout {
                id: actionRow
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 14
                anchors.bottomMargin: 14

                ColumnLayout {
                    spacing: 2
                    Text {
                        objectName: "reclaimTotal"
                        text: report.reclaimText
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
                    objectName: "cleanupButton"
                    compact: true
                    text: report.cleanupText
                    enabled: report.canClean
                    opacity: enabled ? 1 : 0.5
                    onClicked: report.prepareRemoval()
                }
            }
        }
    }
}
