// The sidebar beside every screen: the logo, the startup volume's card, the section rows, the notices that
// come with a scan's results, and Rescan.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Rectangle {
    id: sidebar
    objectName: "sidebarView"
    color: UI.sidebar
    implicitWidth: 220

    readonly property real usedFraction: Shell.usedFraction(AppState.volumeTotal, AppState.volumeFree)
    readonly property bool done: AppState.phase === "done"
    // Room for window buttons drawn over the content, which only a window without a title bar of its own has.
    // A window's flags never change once it is shown, so they are read when the sidebar joins a window.
    readonly property var hostWindow: Window.window
    property bool windowDrawsItsTitleBar: false
    onHostWindowChanged: windowDrawsItsTitleBar = hostWindow !== null
                                                  && (hostWindow.flags & Qt.FramelessWindowHint) !== 0
    readonly property real padding: 14

    // Everything above Rescan scrolls when the window is too short for it; Rescan stays at the bottom. The
    // column's spacing stays clear above Rescan, so what scrolls is cut there rather than against the button.
    ScrollArea {
        id: upper
        objectName: "sidebarScroll"
        width: parent.width
        height: sidebar.done ? rescan.y - column.spacing : parent.height
        contentHeight: column.implicitHeight + 2 * sidebar.padding

        ColumnLayout {
            id: column
            x: sidebar.padding
            y: sidebar.padding
            width: upper.availableWidth - 2 * sidebar.padding
            spacing: 14

            RowLayout {
                objectName: "logoRow"
                Layout.topMargin: sidebar.windowDrawsItsTitleBar ? 30 : 0
                spacing: 8
                AppIconItem {
                    objectName: "sidebarLogo"
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                }
                Text {
                    text: "Quarrow"
                    color: UI.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
            }

            Card {
                objectName: "volumeCard"
                Layout.fillWidth: true
                radius: 12
                padding: 15
                contentItem: ColumnLayout {
                    spacing: 12
                    RowLayout {
                        spacing: 8
                        SymbolImage {
                            name: "internaldrive"
                            size: 14
                            color: UI.accentLight
                        }
                        Text {
                            text: "Macintosh HD"
                            color: UI.textPrimary
                            font: Shell.font(12.5, Font.DemiBold)
                        }
                        Item { Layout.fillWidth: true }
                    }
                    RowLayout {
                        spacing: 4
                        Text {
                            objectName: "volumeFree"
                            Layout.alignment: Qt.AlignBaseline
                            text: UI.fmtBytes(AppState.volumeFree)
                            color: UI.textPrimary
                            font.pixelSize: 25
                            font.weight: Font.DemiBold
                            font.letterSpacing: -0.7
                        }
                        Text {
                            Layout.alignment: Qt.AlignBaseline
                            text: "free"
                            color: UI.textSecondary
                            font.pixelSize: 11
                        }
                    }
                    Item {
                        objectName: "usageBar"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 5
                        ContinuousShape {
                            anchors.fill: parent
                            capsule: true
                            color: UI.elevated
                        }
                        ContinuousShape {
                            objectName: "usageFill"
                            height: parent.height
                            width: parent.width * Shell.usageBarFraction(sidebar.usedFraction)
                            visible: width > 0
                            capsule: true
                            color: UI.accent
                        }
                    }
                    Text {
                        objectName: "usageLine"
                        text: Shell.usageLine(AppState.volumeTotal, AppState.volumeFree)
                        color: UI.textSecondary
                        font: Shell.font(10.5, Font.Normal)
                    }
                }
            }

            Text {
                Layout.leftMargin: 10
                Layout.topMargin: 6
                text: "Workspace"
                color: UI.textSecondary
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: Shell.sections
                    SidebarNavRow {
                        required property string modelData
                        objectName: "navRow_" + modelData
                        section: modelData
                        isSelected: Shell.rowSelected(AppState.phase, AppState.section, modelData)
                        isAvailable: Shell.rowAvailable(AppState.phase, modelData, AppState.hasHomeNode)
                        tooltip: Shell.rowTooltip(AppState.phase, isAvailable)
                        action: function () { AppState.section = modelData }
                    }
                }
            }

            Notice {
                objectName: "unreadableNotice"
                visible: AppState.showFDAHint
                fill: UI.surface
                outline: UI.cardBorder
                title: Shell.unreadableNotice(AppState.skippedCount)
                titleColor: UI.textPrimary
                detail: "Review disk access to include more locations."
                link: "Grant access"
                onLinkActivated: AppState.showDiskAccess()
            }

            Notice {
                objectName: "trashBanner"
                visible: Shell.trashBannerShown(AppState.phase, AppState.trashBytes)
                fill: UI.reviewBG
                title: Shell.trashBannerTitle(AppState.trashBytes)
                titleColor: UI.reviewText
                detail: "The space isn't free until the Trash is emptied."
                link: "Open Trash in Finder"
                onLinkActivated: Shell.openTrash()
            }
        }
    }

    BorderedButton {
        id: rescan
        objectName: "rescanButton"
        visible: sidebar.done
        x: sidebar.padding
        y: sidebar.height - sidebar.padding - height
        width: sidebar.width - 2 * sidebar.padding
        topPadding: 4 + 7
        bottomPadding: 4 + 7
        symbol: "arrow.clockwise"
        text: "Rescan"
        font: Shell.font(12.5, Font.Medium)
        // Rescan what is shown: after a failed scan the results on screen are still those of the
        // path they were scanned from, not of the path that failed.
        onClicked: AppState.startScan(AppState.treePath)
    }

    // The two notices share one look: a title, a line of explanation and a link.
    component Notice: Control {
        id: notice
        property color fill
        property color outline: "transparent"
        property string title
        property color titleColor
        property string detail
        property string link
        signal linkActivated()

        Layout.fillWidth: true
        padding: 12
        hoverEnabled: false

        background: ContinuousShape {
            radius: 10
            color: notice.fill
            borderColor: notice.outline
            borderWidth: 1
        }
        contentItem: Column {
            spacing: 6
            Text {
                objectName: "noticeTitle"
                width: parent.width
                text: notice.title
                wrapMode: Text.Wrap
                color: notice.titleColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "noticeDetail"
                width: parent.width
                text: notice.detail
                wrapMode: Text.Wrap
                color: UI.textSecondary
                font: Shell.font(11.5, Font.Normal)
            }
            LinkButton {
                objectName: "noticeLink"
                text: notice.link
                font.pixelSize: 12
                font.weight: Font.DemiBold
                onClicked: notice.linkActivated()
            }
        }
    }
}
