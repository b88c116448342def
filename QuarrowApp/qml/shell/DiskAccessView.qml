// The disk access screen: how to grant Full Disk Access in three steps, and a fresh check of it each time the
// user may have come back from System Settings (when shown, when the window or the application becomes active,
// and on "Check access"). Nothing polls: in the background nothing is checked.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quarrow

ScrollArea {
    id: access
    objectName: "DiskAccessView"
    readonly property string screenName: "DiskAccessView"

    property bool hasChecked: false
    property bool relaunching: false
    readonly property bool confirmed: AppState.diskAccessConfirmed
    readonly property bool inBundle: Shell.runsFromBundle


    function checkAccess() {
        AppState.diskAccessConfirmed = AppState.probeDiskAccess()
        hasChecked = true
    }

    function primaryAction() {
        if (confirmed)
            AppState.startScan("/")
        else
            Shell.openDiskAccessSettings()
    }

    function secondaryAction() {
        if (confirmed)
            Shell.openDiskAccessSettings()
        else
            checkAccess()
    }

    function relaunch() {
        relaunching = true
        Shell.relaunch()
    }

    Component.onCompleted: Qt.callLater(access.checkAccess)

    Connections {
        target: Shell
        function onApplicationActivated() { access.checkAccess() }
        function onRelaunchFailed(message) {
            access.relaunching = false
            AppState.showToast(message)
        }
    }

    Connections {
        target: access.Window.window
        function onActiveChanged() {
            if (access.Window.window.active)
                access.checkAccess()
        }
    }

    Item {
        width: access.availableWidth
        implicitHeight: column.height + 72

        // Positioners rather than layouts, so that wrapped texts keep the height of their lines.
        Column {
            id: column
            objectName: "accessColumn"
            width: Math.min(parent.width, 760) - 72
            x: (parent.width - width) / 2
            y: 36
            spacing: 26

            LinkButton {
                objectName: "backButton"
                symbol: "chevron.left"
                text: "Back"
                font.pixelSize: 14
                onClicked: AppState.leaveDiskAccess()
            }

            SymbolImage {
                name: "internaldrive.fill.badge.checkmark"
                size: 40
                color: UI.accentLight
                Accessible.ignored: true
            }

            Column {
                width: column.width
                spacing: 10
                Text {
                    text: "Allow disk access"
                    color: UI.textPrimary
                    font.pixelSize: 34
                    font.weight: Font.DemiBold
                }
                SpacedText {
                    width: parent.width
                    text: "Give Quarrow Full Disk Access before scanning your disk. You control this in System Settings."
                    extraLineSpacing: 4
                    color: UI.textSecondary
                    font.pixelSize: 16
                }
            }

            Card {
                objectName: "stepsCard"
                width: column.width
                radius: 12
                padding: 24
                contentItem: Column {
                    spacing: 20
                    AccessStep {
                        number: 1
                        title: "Open System Settings"
                        detail: "Go to Privacy & Security → Full Disk Access."
                    }
                    AccessStep {
                        number: 2
                        title: "Turn on Quarrow"
                        detail: "If Quarrow isn’t listed, click + and select it from Applications."
                    }
                    AccessStep {
                        number: 3
                        title: "Come back to Quarrow"
                        detail: "Once access is detected, choose Scan my disk. If needed, click Check access or relaunch Quarrow."
                    }
                }
            }

            Row {
                objectName: "accessButtons"
                spacing: 12
                PrimaryButtonStyle {
                    objectName: "primaryAccessButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Shell.primaryAccessButton(access.confirmed)
                    onClicked: access.primaryAction()
                }
                BorderedButton {
                    objectName: "secondaryAccessButton"
                    anchors.verticalCenter: parent.verticalCenter
                    large: true
                    text: Shell.secondaryAccessButton(access.confirmed)
                    onClicked: access.secondaryAction()
                }
                BorderedButton {
                    objectName: "relaunchButton"
                    anchors.verticalCenter: parent.verticalCenter
                    large: true
                    visible: Shell.relaunchShown(access.confirmed, access.inBundle)
                    enabled: !access.relaunching
                    text: Shell.relaunchTitle(access.relaunching)
                    onClicked: access.relaunch()
                }
            }

            Row {
                objectName: "accessStatus"
                visible: access.hasChecked
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: statusText.text
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: Shell.accessStatusSymbol(access.confirmed)
                    size: 15
                    color: statusText.color
                    Accessible.ignored: true
                }
                Text {
                    id: statusText
                    objectName: "accessStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Shell.accessStatus(access.confirmed)
                    color: access.confirmed ? UI.safeText : UI.textSecondary
                    font.pixelSize: 14
                    Accessible.ignored: true
                }
            }

            SpacedText {
                width: column.width
                text: "A scan only measures files. Nothing is changed or deleted. macOS may still restrict some locations or ask for additional access."
                extraLineSpacing: 4
                color: UI.textSecondary
                font.pixelSize: 14
            }

            Text {
                objectName: "installedAppNote"
                width: column.width
                visible: !access.inBundle
                text: "Open the installed Quarrow app to manage its disk access in System Settings."
                wrapMode: Text.Wrap
                color: UI.textSecondary
                font.pixelSize: 14
            }
        }
    }

    // A numbered step: the number in a circle beside its title and detail.
    component AccessStep: Row {
        id: step
        property int number
        property string title
        property string detail

        width: parent.width
        spacing: 14
        Item {
            width: 28
            height: 28
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: UI.selectedRowBG
            }
            Text {
                anchors.centerIn: parent
                text: String(step.number)
                color: UI.accentLight
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        Column {
            width: step.width - 28 - step.spacing
            spacing: 5
            Text {
                objectName: "stepTitle"
                width: parent.width
                text: step.title
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: UI.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            SpacedText {
                objectName: "stepDetail"
                width: parent.width
                text: step.detail
                extraLineSpacing: 3
                color: UI.textSecondary
                font.pixelSize: 14
            }
        }
    }
}
