// One section row of the sidebar: the section's symbol and title, filled when selected, lit while hovered,
// dimmed and inert when the section cannot be chosen. Hovering a row that cannot be chosen still shows why.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

Item {
    id: row
    property string section
    property bool isSelected: false
    property bool isAvailable: false
    property var action: function () {}
    property string tooltip
    readonly property bool hovering: hover.hovered
    readonly property color fill: isSelected ? UI.selectedRowBorder
                                             : (hovering && isAvailable ? UI.elevated : "transparent")

    Layout.fillWidth: true
    implicitHeight: button.implicitHeight
    opacity: isAvailable ? 1 : 0.45

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hovering && tooltip !== ""
    ToolTip.delay: 500
    ToolTip.text: tooltip

    AbstractButton {
        id: button
        objectName: "navButton"
        anchors.fill: parent
        enabled: row.isAvailable
        leftPadding: 10
        rightPadding: 10
        topPadding: 8
        bottomPadding: 8
        onClicked: row.action()

        // The hover fill fades; selection shows at once.
        background: Item {
            ContinuousShape {
                objectName: "navRowHover"
                anchors.fill: parent
                radius: 8
                color: UI.elevated
                opacity: row.hovering && row.isAvailable && !row.isSelected ? 1 : 0
                Behavior on opacity {
                    enabled: !Accessibility.reduceMotion
                    // The desktop's own ease-out curve.
                    NumberAnimation {
                        duration: 120
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                    }
                }
            }
            ContinuousShape {
                objectName: "navRowSelection"
                anchors.fill: parent
                radius: 8
                visible: row.isSelected
                color: UI.selectedRowBorder
            }
        }

        contentItem: RowLayout {
            spacing: 10
            SymbolImage {
                Layout.preferredWidth: 18
                horizontalAlignment: Text.AlignHCenter
                name: Shell.sectionSymbol(row.section)
                size: 15
                color: UI.textPrimary
            }
            Text {
                objectName: "navTitle"
                text: row.section
                color: UI.textPrimary
                font.pixelSize: 14
                font.weight: row.isSelected ? Font.DemiBold : Font.Normal
            }
            Item { Layout.fillWidth: true }
        }

        FocusRing {
            anchors.margins: 1
            radius: 8
        }
    }
}
