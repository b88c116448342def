// One line of text whose digits all take the width of the widest digit, so that a figure that keeps changing
// does not jitter. The system font's digits are proportional and this Qt offers no way to ask a font for its
// tabular figures, so each character gets a cell of its own: digits a common width, centred, the rest their
// natural width. Letter spacing goes between the cells.
import QtQuick
import Quarrow

Row {
    id: figure
    property string text
    property color color: UI.textPrimary
    property real pixelSize: 13
    property int weight: Font.Normal
    property real letterSpacing: 0

    readonly property real digitWidth: Math.max(metrics.advanceWidth("0"), metrics.advanceWidth("1"),
                                                metrics.advanceWidth("2"), metrics.advanceWidth("3"),
                                                metrics.advanceWidth("4"), metrics.advanceWidth("5"),
                                                metrics.advanceWidth("6"), metrics.advanceWidth("7"),
                                                metrics.advanceWidth("8"), metrics.advanceWidth("9"))

    spacing: letterSpacing

    // A fractional size (13.5) survives only as a point size: font.pixelSize is a whole number.
    readonly property font cellFont: Shell.font(pixelSize, weight)

    FontMetrics {
        id: metrics
        font: figure.cellFont
    }

    Repeater {
        model: figure.text.split("")
        Text {
            required property string modelData
            readonly property bool digit: modelData >= "0" && modelData <= "9"
            // The metrics give a space its advance, which a text of a lone space would not.
            width: digit ? figure.digitWidth : metrics.advanceWidth(modelData)
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: modelData
            color: figure.color
            font: figure.cellFont
        }
    }
}
