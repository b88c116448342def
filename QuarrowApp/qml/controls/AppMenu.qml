// A menu in the application's dark look: a bordered, shadowed panel whose items show their shortcuts and light
// up clearly under the pointer or the keyboard.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Menu {
    id: menu
    padding: 5
    delegate: AppMenuItem {}

    background: Item {
        implicitWidth: 240
        implicitHeight: 20
        ContinuousShadow {
            x: -margin
            y: -margin
            width: parent.width + 2 * margin
            height: parent.height + 2 * margin
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.45)
            blur: 12
            offsetY: 4
        }
        ContinuousShape {
            objectName: "menuPanel"
            anchors.fill: parent
            radius: 8
            color: UI.elevated
            borderColor: UI.cardBorder
            borderWidth: 1
        }
    }
}
