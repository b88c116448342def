// Wrapping text with extra room between its lines, on top of the font's own line spacing.
import QtQuick
import Quarrow

Text {
    id: text
    property real extraLineSpacing: 0

    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.lineSpacing + extraLineSpacing

    FontMetrics {
        id: metrics
        font: text.font
    }
}
