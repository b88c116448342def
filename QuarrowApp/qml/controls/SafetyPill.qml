// The label that tells how safe a cleanup is: "safe", "review" or "leaveIt".
import QtQuick
import Quarrow

Item {
    id: pill
    property string safety: "safe"

    readonly property var looks: ({
        "safe": { label: "Safe", text: UI.safeText, fill: UI.safeBG },
        "review": { label: "Review", text: UI.reviewText, fill: UI.reviewBG },
        "leaveIt": { label: "Leave it", text: UI.leaveText, fill: UI.leaveBG }
    })
    readonly property var look: looks[safety] || looks.safe
    readonly property string label: look.label

    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 6

    ContinuousShape {
        anchors.fill: parent
        capsule: true
        color: pill.look.fill
    }
    Text {
        id: text
        objectName: "pillLabel"
        anchors.centerIn: parent
        text: pill.look.label
        color: pill.look.text
        font: Shell.font(11.5, Font.DemiBold)
    }
}
