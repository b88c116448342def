// A proportional bar: a row of coloured segments laid from the leading edge, clipped to a continuous-corner
// capsule the size of the item, so that the first and last segments take its round ends. The segments' widths
// come from the screen's model, fitted to the bar by fitSegmentWidths(); this item only draws them.
#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <span>
#include <vector>

namespace quarrow {

// The widths of a bar's segments, in order, on `width` points (gaps left out): each segment is as wide as it
// wants but never narrower than its minimum, so that a sliver still shows. When the minimums push the row past
// `width`, the segments above their minimum give up the excess in proportion to their widths, so the row ends
// at the bar's end and those segments stay in proportion to one another; a row shorter than `width` stays so.
// Only when the minimums alone do not fit does every segment get the same share of its minimum. `minimums` has
// one entry per segment.
std::vector<double> fitSegmentWidths(std::span<const double> wanted, std::span<const double> minimums, double width);

class SegmentedCapsuleBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Widths in points, left to right; a segment without a colour of its own is drawn in the last colour given.
    Q_PROPERTY(QVariantList widths READ widths WRITE setWidths NOTIFY widthsChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    // Points of background left between two segments; none by default.
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)

  public:
    explicit SegmentedCapsuleBar(QQuickItem* parent = nullptr);

    QVariantList widths() const { return widths_; }
    void setWidths(const QVariantList& widths);
    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    qreal gap() const { return gap_; }
    void setGap(qreal gap);

    void paint(QPainter* painter) override;

  signals:
    void widthsChanged();
    void colorsChanged();
    void gapChanged();

  private:
    QVariantList widths_;
    QList<QColor> colors_;
    qreal gap_ = 0;
};

} // namespace quarrow
