// The scanning screen: what is being scanned, the stage, the bytes and files found so far, and where the scan
// stands in three steps, beside the animated storage map. It offers no control: a scan runs to its end.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: scanning
    objectName: "ScanningView"
    readonly property string screenName: "ScanningView"
    readonly property int activeStep: Shell.activeScanStep(AppState.scanStage)

    ColumnLayout {
        id: column
        objectName: "scanningColumn"
        width: Math.min(parent.width, 1250) - 72
        height: parent.height - 72
        x: (parent.width - width) / 2
        y: 36
        spacing: 26

        RowLayout {
            Layout.fillWidth: true
            SymbolImage {
                name: "viewfinder"
                size: 15
                color: UI.accentLight
            }
            Text {
                text: "Scan in progress"
                color: UI.accentLight
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            SymbolImage {
                name: "lock.shield"
                size: 15
                color: UI.textSecondary
            }
            Text {
                text: "Read-only"
                color: UI.textSecondary
                font.pixelSize: 14
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "scanHeadline"
                Layout.fillWidth: true
                text: Shell.scanHeadline(AppState.scanStage)
                wrapMode: Text.Wrap
                color: UI.textPrimary
                font.pixelSize: 34
                font.weight: Font.DemiBold
                font.letterSpacing: -0.4
            }
            Text {
                objectName: "scanPathLine"
                Layout.fillWidth: true
                // Folder names are the user's: never read as markup.
                textFormat: Text.PlainText
                text: Shell.scanPathLine(AppState.scanPath)
                maximumLineCount: 1
                elide: Text.ElideMiddle
                color: UI.textSecondary
                font.pixelSize: 14
            }
        }

        RowLayout {
            objectName: "scanMainRow"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: 355
            Layout.minimumHeight: 0
            spacing: 20

            Card {
                objectName: "scanArtworkCard"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                radius: 16
                padding: 20
                contentItem: ColumnLayout {
                    spacing: 16
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: "Storage explorer"
                            color: UI.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: "Building your map"
                            color: UI.textSecondary
                            font.pixelSize: 14
                        }
                    }
                    StorageMapArtwork {
                        objectName: "scanArtwork"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 200
                        active: true
                        reduceMotion: Accessibility.reduceMotion
                        Accessible.ignored: true
                    }
                    SpacedText {
                        Layout.fillWidth: true
                        text: "Scan illustration. Your measured storage map appears when ready."
                        extraLineSpacing: 3
                        color: UI.textSecondary
                        font.pixelSize: 14
                    }
                }
            }

            Card {
                objectName: "scanStatusCard"
                Layout.preferredWidth: 270
                Layout.minimumWidth: 270
                Layout.maximumWidth: 270
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                radius: 16
                padding: 22
                contentItem: ColumnLayout {
                    spacing: 20
                    RowLayout {
                        spacing: 10
                        SymbolImage {
                            objectName: "scanHourglass"
                            visible: Accessibility.reduceMotion
                            name: "hourglass"
                            size: 15
                            color: UI.accentLight
                        }
                        BusyIndicator {
                            objectName: "scanSpinner"
                            visible: !Accessibility.reduceMotion
                            running: visible
                            implicitWidth: 16
                            implicitHeight: 16
                            padding: 0
                            palette.dark: UI.textPrimary
                        }
                        Text {
                            objectName: "scanStatus"
                            text: AppState.scanStage
                            color: UI.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        color: UI.cardBorder
                    }
                    Metric {
                        objectName: "bytesMetric"
                        value: UI.fmtBytes(AppState.progressBytes)
                        caption: "space measured"
                        symbol: "internaldrive"
                    }
                    Metric {
                        objectName: "filesMetric"
                        value: UI.groupedCount(AppState.progressFiles)
                        caption: "files discovered"
                        symbol: "doc.on.doc"
                    }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        spacing: 6
                        SymbolImage {
                            name: "checkmark.shield"
                            size: 15
                            color: UI.safeText
                        }
                        Text {
                            text: "Nothing is changed or deleted."
                            color: UI.safeText
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }

        Card {
            objectName: "stepTracker"
            Layout.fillWidth: true
            radius: 12
            padding: 18
            contentItem: RowLayout {
                spacing: 0
                Step { objectName: "step1"; number: "01"; title: "Read files"; active: scanning.activeStep === 1 }
                Connector {}
                Step { objectName: "step2"; number: "02"; title: "Organize storage"; active: scanning.activeStep === 2 }
                Connector {}
                Step { objectName: "step3"; number: "03"; title: "Ready to explore"; active: scanning.activeStep === 3 }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // A figure found so far, over its symbol and caption.
    component Metric: ColumnLayout {
        id: metric
        property string value
        property string caption
        property string symbol

        spacing: 6
        MonospacedDigitText {
            objectName: "metricValue"
            text: metric.value
            color: UI.textPrimary
            pixelSize: 29
            weight: Font.DemiBold
            letterSpacing: -0.8
        }
        Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: metric.symbol
                size: 15
                color: UI.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: metric.caption
                color: UI.textSecondary
                font.pixelSize: 14
            }
        }
    }

    // One step of the tracker: its number in a circle and its title, lit while it is the current step.
    component Step: RowLayout {
        id: step
        property string number
        property string title
        property bool active: false

        spacing: 8
        Item {
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: step.active ? UI.selectedRowBG : UI.elevated
            }
            Text {
                anchors.centerIn: parent
                text: step.number
                color: step.active ? UI.accentLight : UI.textSecondary
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
        Text {
            objectName: "stepTitle"
            Layout.minimumWidth: implicitWidth
            text: step.title
            color: step.active ? UI.textPrimary : UI.textSecondary
            font.pixelSize: 14
            font.weight: step.active ? Font.DemiBold : Font.Normal
        }
    }

    component Connector: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        color: UI.cardBorder
    }
}
