// The home folder in plain-language categories: a headline, one proportional bar and a grid of cards, each
// leading to the section or folder behind its number.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Item {
    id: categoriesView
    objectName: "CategoriesView"
    readonly property string screenName: "CategoriesView"
    readonly property alias model: categories

    CategoriesModel {
        id: categories
        objectName: "categoriesModel"
        state: AppState
        barWidth: bar.width
    }

    Column {
        id: header
        objectName: "categoriesHeader"
        x: 24
        y: 22
        width: parent.width - 48
        spacing: 4
        Text {
            objectName: "categoriesHeadline"
            width: parent.width
            text: categories.headline
            wrapMode: Text.Wrap
            color: UI.textPrimary
            font.pixelSize: 26
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: "Plain-language groups, no file paths to decode."
            wrapMode: Text.Wrap
            color: UI.textSecondary
            font.pixelSize: 14
        }
    }

    SegmentedCapsuleBar {
        id: bar
        objectName: "categoryBar"
        x: 24
        y: header.y + header.height + 16
        width: parent.width - 48
        height: 14
        widths: categories.segments
        colors: categories.cards.map(card => card.color)
    }

    ScrollArea {
        id: grid
        objectName: "categoryGrid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        clip: true
        contentHeight: cardGrid.height + 24

        Grid {
            id: cardGrid
            x: 24
            width: grid.availableWidth - 48
            columns: 4
            columnSpacing: 14
            rowSpacing: 14
            verticalItemAlignment: Grid.AlignVCenter

            readonly property real cardWidth: Math.max(10, (width - 3 * columnSpacing) / 4)

            Repeater {
                model: categories.cards
                AbstractButton {
                    id: card
                    required property var modelData
                    objectName: "card_" + modelData.name
                    width: cardGrid.cardWidth
                    padding: 16
                    implicitHeight: Math.max(128, implicitContentHeight + topPadding + bottomPadding)
                    enabled: modelData.hasAction
                    hoverEnabled: true
                    onClicked: categories.performCardAction(modelData.name)

                    background: Card {
                        radius: 12
                    }

                    contentItem: Column {
                        spacing: 8
                        // The look of a disabled card: its content dimmed on the unchanged surface.
                        opacity: card.enabled ? (card.pressed ? 0.7 : 1) : 0.55

                        Row {
                            spacing: 8
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 10
                                height: 10
                                radius: 5
                                color: card.modelData.color
                            }
                            Text {
                                objectName: "cardName"
                                anchors.verticalCenter: parent.verticalCenter
                                text: card.modelData.name
                                color: UI.textSecondary
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                        }
                        Text {
                            objectName: "cardSize"
                            text: card.modelData.sizeText
                            color: UI.textPrimary
                            font.pixelSize: 26
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "cardBlurb"
                            width: card.availableWidth
                            text: card.modelData.blurb
                            wrapMode: Text.Wrap
                            color: UI.textSecondary
                            font.pixelSize: 12
                        }
                        Text {
                            objectName: "cardAction"
                            visible: card.modelData.hasAction
                            text: card.modelData.actionLabel
                            color: UI.accentLight
                            font: Shell.font(12.5, Font.DemiBold)
                        }
                    }

                    HoverHandler {
                        enabled: card.enabled
                        cursorShape: Qt.PointingHandCursor
                    }

                    FocusRing {
                        controlRadius: 12
                    }
                }
            }
        }
    }
}
