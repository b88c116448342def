// The card surface: a continuous-corner rectangle in the surface colour behind the caller's content and a
// 1-point outline of the same shape over it. The caller gives the radius and the padding.
import QtQuick
import QtQuick.Controls.Basic
import Quarrow

Control {
    id: card
    property real radius: 0

    padding: 0
    hoverEnabled: false

    background: ContinuousShape {
        radius: card.radius
        color: UI.surface
    }

    ContinuousShape {
        anchors.fill: parent
        z: 1
        radius: card.radius
        borderColor: UI.cardBorder
        borderWidth: 1
    }
}
