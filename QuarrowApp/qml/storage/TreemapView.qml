// The treemap screen: one folder of the scanned tree as blocks whose areas follow their sizes, with Back and the
// breadcrumb above, and below, the detail bar of the selected block with its actions. The model decides; this
// file lays out and animates.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: screen
    objectName: "TreemapView"
    readonly property string screenName: "TreemapView"
    readonly property bool reduceMotion: Accessibility.reduceMotion
    readonly property color removalRed: Qt.rgba(255 / 255, 59 / 255, 48 / 255, 1)

    TreemapModel {
        id: treemap
        objectName: "treemapModel"
        state: AppState
    }
    property alias model: treemap

    // A screen lives while its phase and section are current; the root view keeps it a moment longer to fade.
    Connections {
        target: AppState
        function onPhaseChanged() { screen.leaveUnlessShown() }
        function onSectionChanged() { screen.leaveUnlessShown() }
    }
    function leaveUnlessShown() {
        if (AppState.phase !== "done" || AppState.section !== "Treemap")
            treemap.leave()
    }

    Shortcut {
        sequence: "Ctrl+Up"
        enabled: screen.enabled
        onActivated: treemap.back()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScreenHeader {
            title: "Your storage, mapped"
            subtitle: "Bigger blocks use more space. Explore the largest 60 items in each folder."
        }

        // The toolbar: Back, the breadcrumb, and the hint.
        RowLayout {
            objectName: "treemapToolbar"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 10

            HelpButton {
                id: backButton
                objectName: "treemapBack"
                text: "Back"
                symbol: "chevron.left"
                labelSpacing: 4
                font: Shell.font(12.5, Font.DemiBold)
                active: treemap.stackDepth > 0
                help: "Go up one level (⌘↑)"
                onClicked: treemap.back()
            }

            Flickable {
                id: crumbStrip
                objectName: "treemapBreadcrumb"
                Layout.fillWidth: true
                Layout.preferredWidth: crumbRow.implicitWidth
                Layout.maximumWidth: crumbRow.implicitWidth
                Layout.preferredHeight: crumbRow.implicitHeight
                contentWidth: crumbRow.implicitWidth
                contentHeight: crumbRow.implicitHeight
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: crumbRow
                    spacing: 6
                    Repeater {
                        model: treemap.crumbs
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
                                id: crumb
                                objectName: "crumb_" + index
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 4
                                bottomPadding: 4
                                contentItem: Text {
                                    objectName: "crumbLabel"
                                    text: crumb.text
                                    textFormat: Text.PlainText
                                    color: UI.textPrimary
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                }
                                background: ContinuousShape {
                                    radius: 6
                                    color: UI.elevated
                                }
                                onClicked: treemap.popTo(index)
                            }
                        }
                    }
                }

                // The last crumb comes to the strip's trailing edge whenever the stack changes length. The crumbs
                // and the strip's width settle only when the row is next laid out, after the change is announced,
                // so the scroll aims at the end as it is at every step rather than as it was when it began, and
                // stays there until the user moves the strip.
                readonly property real endX: Math.max(0, contentWidth - width)
                property bool followsEnd: false
                property real scrollFrom: 0
                property real scrollProgress: 1
                function placeAtEnd() {
                    if (followsEnd)
                        contentX = scrollFrom + (endX - scrollFrom) * scrollProgress
                }
                onEndXChanged: placeAtEnd()
                onScrollProgressChanged: placeAtEnd()
                onMovementStarted: {
                    crumbScroll.stop()
                    followsEnd = false
                }
                NumberAnimation {
                    id: crumbScroll
                    target: crumbStrip
                    property: "scrollProgress"
                    to: 1
                    duration: 180
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
                Connections {
                    target: treemap
                    function onStackChanged() { crumbStrip.scrollToEnd() }
                }
                function scrollToEnd() {
                    crumbScroll.stop()
                    followsEnd = treemap.stackDepth > 0
                    if (!followsEnd)
                        return
                    scrollFrom = contentX
                    scrollProgress = screen.reduceMotion ? 1 : 0
                    placeAtEnd()
                    if (!screen.reduceMotion)
                        crumbScroll.start()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 12
            }

            Text {
                objectName: "treemapHint"
                text: "Click to select · double-click to look inside"
                color: UI.textSecondary
                font.pixelSize: 12
                wrapMode: Text.NoWrap
            }
        }

        // The canvas area: the tiles, over them the laying-out or empty state, the selection, the hover and the
        // tooltip. It belongs to the folder shown: a change of folder fades it as a whole.
        Item {
            id: canvasArea
            objectName: "treemapCanvasArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: treemap.hasSelection ? 8 : 20

            TreemapCanvas {
                id: canvas
                objectName: "treemapCanvas"
                anchors.fill: parent
                model: treemap
                reduceMotion: screen.reduceMotion
            }

            Item {
                anchors.fill: parent
                opacity: canvas.contentOpacity

                Item {
                    objectName: "treemapLayingOut"
                    anchors.fill: parent
                    visible: treemap.isLayingOut

                    StorageMapArtwork {
                        objectName: "treemapArtwork"
                        anchors.fill: parent
                        active: true
                        reduceMotion: screen.reduceMotion
                        Accessible.ignored: true
                    }
                    Card {
                        anchors.centerIn: parent
                        radius: 12
                        padding: 24
                        contentItem: Column {
                            spacing: 10
                            Item {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 20
                                height: 20
                                SymbolImage {
                                    objectName: "treemapHourglass"
                                    anchors.centerIn: parent
                                    visible: screen.reduceMotion
                                    name: "hourglass"
                                    size: 18
                                    color: UI.accentLight
                                }
                                BusyIndicator {
                                    objectName: "treemapSpinner"
                                    anchors.centerIn: parent
                                    visible: !screen.reduceMotion
                                    running: visible && treemap.isLayingOut
                                    implicitWidth: 18
                                    implicitHeight: 18
                                    padding: 0
                                    palette.dark: UI.textPrimary
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Arranging your storage map"
                                color: UI.textPrimary
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Calculating blocks for this folder…"
                                color: UI.textSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                Column {
                    objectName: "treemapEmpty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 40, 420)
                    visible: !treemap.isLayingOut && treemap.tileCount === 0
                    spacing: 8
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "square.dashed"
                        size: 44
                        color: UI.textSecondary
                    }
                    Text {
                        objectName: "treemapEmptyTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "No measurable files"
                        color: UI.textPrimary
                        font.pixelSize: 20
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "treemapEmptyDetail"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "This folder is empty, unreadable, or contains only zero-size files."
                        color: UI.textSecondary
                        font.pixelSize: 13
                    }
                }

                // The outline and the highlight are stroked on the tile's own edge, half of the line outside it.
                ContinuousShape {
                    objectName: "treemapSelection"
                    readonly property rect tile: treemap.hasSelection ? treemap.selectedTile.rect : Qt.rect(0, 0, 0, 0)
                    readonly property real line: 3
                    visible: treemap.hasSelection && !treemap.isLayingOut
                    x: tile.x - line / 2
                    y: tile.y - line / 2
                    width: tile.width + line
                    height: tile.height + line
                    radius: (treemap.selectedTile.depth === 0 ? 8 : 4) + line / 2
                    borderColor: UI.accent
                    borderWidth: line
                }

                Item {
                    objectName: "treemapHover"
                    readonly property rect tile: treemap.hasHover ? treemap.hoveredTile.rect : Qt.rect(0, 0, 0, 0)
                    readonly property real tileRadius: treemap.hoveredTile.depth === 0 ? 8 : 4
                    visible: treemap.hoverHighlighted
                    x: tile.x
                    y: tile.y
                    width: tile.width
                    height: tile.height
                    ContinuousShape {
                        anchors.fill: parent
                        radius: parent.tileRadius
                        color: Qt.rgba(1, 1, 1, 0.14)
                    }
                    ContinuousShape {
                        anchors.fill: parent
                        anchors.margins: -1
                        radius: parent.tileRadius + 1
                        borderColor: "white"
                        borderWidth: 2
                    }
                }

                Item {
                    id: tooltip
                    objectName: "treemapTooltip"
                    visible: treemap.hasHover
                    // A tooltip wider than the room the model leaves at the trailing edge is pulled back by its
                    // own width, so that all of it stays inside the area.
                    x: Math.max(0, Math.min(treemap.tooltipPosition.x, parent.width - width))
                    y: treemap.tooltipPosition.y
                    width: tooltipColumn.implicitWidth + 22
                    height: tooltipColumn.implicitHeight + 14

                    ContinuousShadow {
                        x: -margin
                        y: -margin
                        width: parent.width + 2 * margin
                        height: parent.height + 2 * margin
                        radius: 8
                        color: Qt.rgba(0, 0, 0, 0.16)
                        blur: 8
                        offsetY: 3
                    }
                    ContinuousShape {
                        anchors.fill: parent
                        radius: 8
                        color: UI.surface
                    }
                    Column {
                        id: tooltipColumn
                        x: 11
                        y: 7
                        spacing: 3
                        Text {
                            objectName: "tooltipName"
                            // Only a name wider than the whole area shortens.
                            width: Math.min(implicitWidth, Math.max(0, tooltip.parent.width - 22))
                            text: treemap.hoveredTile.name || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: UI.textPrimary
                            font: Shell.font(12.5, Font.Bold)
                        }
                        Text {
                            objectName: "tooltipSize"
                            text: treemap.hoveredTile.size || ""
                            color: UI.textSecondary
                            font: Shell.font(11.5, Font.Normal)
                        }
                    }
                }
            }
        }

        // Room for the detail bar while a tile is selected; the bar itself slides in over it.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: treemap.hasSelection ? detailBar.height + 16 : 0
        }
    }

    // The detail bar keeps what it showed while it slides away.
    property var shownDetail: ({})
    Connections {
        target: treemap
        function onSelectedChanged() {
            if (treemap.hasSelection)
                screen.shownDetail = treemap.detail
        }
    }

    Card {
        id: detailBar
        objectName: "treemapDetailBar"
        x: 24
        width: parent.width - 48
        // Only the coming and going moves the bar: its place follows a resize at once.
        property real shown: treemap.hasSelection ? 1 : 0
        y: parent.height - (16 + height) * shown
        opacity: shown
        visible: shown > 0
        enabled: treemap.hasSelection
        radius: 12
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12

        Behavior on shown {
            enabled: !screen.reduceMotion
            NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
        }

        contentItem: RowLayout {
            spacing: 14

            FileIconChip {
                name: screen.shownDetail.name || ""
                isDirectory: screen.shownDetail.isDirectory || false
            }

            // Takes what the buttons leave; its texts shorten rather than push them out, but never below what
            // keeps the name readable.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.minimumWidth: nameRow.nameMinimum
                spacing: 3
                // The name shortens first, but only down to a readable minimum; past that the size gives way.
                Row {
                    id: nameRow
                    readonly property real nameMinimum: Math.min(detailName.implicitWidth, 120)
                    readonly property real room: width - spacing
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        id: detailName
                        objectName: "detailName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, Math.max(nameRow.nameMinimum, nameRow.room - detailSize.implicitWidth))
                        text: screen.shownDetail.name || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: UI.textPrimary
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    Text {
                        id: detailSize
                        objectName: "detailSize"
                        // Where the size and its share do not fit beside the shortest name, the share goes first
                        // and the bytes stay whole.
                        readonly property string full: screen.shownDetail.sizeAndShare || ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, nameRow.room - detailName.width))
                        text: fullSizeMetrics.advanceWidth <= nameRow.room - nameRow.nameMinimum
                              ? full : screen.shownDetail.size || ""
                        TextMetrics {
                            id: fullSizeMetrics
                            font: detailSize.font
                            text: detailSize.full
                        }
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: UI.textSecondary
                        font: Shell.font(12.5, Font.Normal)
                    }
                }
                Text {
                    objectName: "detailDescription"
                    Layout.fillWidth: true
                    text: screen.shownDetail.description || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: UI.textSecondary
                    font: Shell.font(12.5, Font.Normal)
                }
                Text {
                    objectName: "detailPath"
                    Layout.fillWidth: true
                    text: screen.shownDetail.path || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    color: Qt.rgba(152 / 255, 152 / 255, 157 / 255, 1)
                    font.pixelSize: 11
                }
            }

            PrimaryButtonStyle {
                objectName: "detailLookInside"
                visible: screen.shownDetail.canLookInside || false
                compact: true
                text: "Look Inside"
                onClicked: treemap.lookInside()
            }
            HelpButton {
                objectName: "detailReveal"
                text: "Reveal in Finder"
                onClicked: treemap.revealSelected()
            }
            HelpButton {
                objectName: "detailMoveToTrash"
                text: "Move to Trash"
                active: screen.shownDetail.trashAllowed || false
                help: screen.shownDetail.trashHelp || ""
                onClicked: treemap.requestRemoval()
            }
            HelpButton {
                objectName: "detailDeleteForever"
                text: "Delete Forever…"
                active: screen.shownDetail.removalAllowed || false
                enabledLabelColor: screen.removalRed
                help: screen.shownDetail.deleteHelp || ""
                onClicked: treemap.requestRemoval()
            }
            AbstractButton {
                objectName: "detailClose"
                Accessible.name: "Close file details"
                padding: 4
                contentItem: SymbolImage {
                    name: "xmark"
                    size: 10
                    font.weight: Font.Bold
                    color: UI.textSecondary
                }
                onClicked: treemap.clearSelection()
            }
        }
    }

    // A bordered button whose help text shows on hover, also while it is disabled and so tells why: a disabled
    // button takes no pointer, so the hover is watched around it.
    component HelpButton: Item {
        id: wrap
        property string help
        property bool active: true
        property color enabledLabelColor: UI.textPrimary
        property alias text: button.text
        property alias symbol: button.symbol
        property alias labelSpacing: button.labelSpacing
        property alias font: button.font
        readonly property alias button: button
        signal clicked()

        implicitWidth: button.implicitWidth
        implicitHeight: button.implicitHeight

        BorderedButton {
            id: button
            objectName: "button"
            anchors.fill: parent
            enabled: wrap.active
            labelColor: enabled ? wrap.enabledLabelColor : UI.textSecondary
            onClicked: wrap.clicked()
        }
        HoverHandler {
            id: helpHover
        }
        ToolTip.visible: help !== "" && helpHover.hovered
        ToolTip.delay: 500
        ToolTip.text: help
    }
}
