// The toast of AppState at the bottom centre of the window: a check mark, the message, Undo when the toast
// offers it, and a close button. Each new toast moves in from the bottom edge while the old one moves out.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Item {
    id: root
    objectName: "toastView"

    property bool reduceMotion: false
    // A critically damped spring of 0.3 s response, as near as an easing curve comes.
    readonly property int springDuration: 300
    readonly property real bottomSpace: 18

    property Item card: null
    property string cardId: ""

    function follow() {
        const toast = AppState.toast
        const id = toast ? toast.id : ""
        if (id === cardId)
            return
        const animated = !reduceMotion
        if (card)
            card.leave(animated)
        card = toast ? toastCard.createObject(root, { message: toast.message, offersUndo: toast.offersUndo }) : null
        cardId = id
        if (card)
            card.arrive(animated)
    }

    Component.onCompleted: follow()

    Connections {
        target: AppState
        function onToastChanged() { root.follow() }
    }

    Component {
        id: toastCard

        Item {
            id: cardItem
            objectName: "toastCard"
            property string message
            property bool offersUndo: false
            property real shift: height + root.bottomSpace
            property bool animated: false

            width: body.width
            height: body.height
            x: (root.width - width) / 2
            y: root.height - root.bottomSpace - height + shift
            opacity: 0

            Behavior on shift {
                enabled: cardItem.animated
                NumberAnimation { duration: root.springDuration; easing.type: Easing.OutCubic }
            }
            Behavior on opacity {
                enabled: cardItem.animated
                NumberAnimation { duration: root.springDuration; easing.type: Easing.OutCubic }
            }

            function arrive(withAnimation) {
                animated = withAnimation
                shift = 0
                opacity = 1
            }
            function leave(withAnimation) {
                animated = withAnimation
                enabled = false
                shift = height + root.bottomSpace
                opacity = 0
                if (!withAnimation)
                    visible = false
                destroy(withAnimation ? root.springDuration : 0)
            }

            // A soft shadow, black at 0.12 in all, 4 points down and spread over about 14 points.
            Repeater {
                model: 7
                Rectangle {
                    required property int index
                    readonly property real spread: 2 * (index + 1)
                    x: -spread
                    y: 4 - spread
                    width: body.width + 2 * spread
                    height: body.height + 2 * spread
                    radius: 12 + spread
                    color: "black"
                    opacity: 0.12 / 7
                }
            }

            Rectangle {
                id: body
                width: content.width + 36
                height: content.height + 24
                radius: 12
                color: UI.surface
                border.color: UI.cardBorder
                border.width: 1

                // The card is not a window onto the screen below: clicks and wheel turns on its body stop here.
                MouseArea {
                    objectName: "toastBody"
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onWheel: wheel => wheel.accepted = true
                }

                Row {
                    id: content
                    x: 18
                    y: 12
                    spacing: 14

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.circle.fill"
                        size: 16
                        color: Qt.rgba(52 / 255, 199 / 255, 89 / 255, 1)
                    }

                    Text {
                        id: messageText
                        objectName: "toastMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        // Wraps to a second line at most, then is cut.
                        width: Math.min(implicitWidth, Math.max(root.width - 240, 200))
                        text: cardItem.message
                        // Failure texts carry paths: never read them as markup.
                        textFormat: Text.PlainText
                        color: UI.textPrimary
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    LinkButton {
                        objectName: "toastUndo"
                        visible: cardItem.offersUndo
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Undo"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        onClicked: AppState.undoLastClean()
                    }

                    AbstractButton {
                        id: closeButton
                        objectName: "toastClose"
                        anchors.verticalCenter: parent.verticalCenter
                        padding: 0
                        // A larger target than the small cross it draws.
                        containmentMask: Item {
                            parent: closeButton
                            x: -6
                            y: -6
                            width: closeButton.width + 12
                            height: closeButton.height + 12
                        }
                        Accessible.name: "Close"
                        contentItem: SymbolImage {
                            name: "xmark"
                            size: 10
                            font.bold: true
                            color: UI.textSecondary
                        }
                        background: Item {}
                        onClicked: AppState.clearToast()

                        FocusRing {
                            controlRadius: 3
                        }
                    }
                }
            }
        }
    }
}
