#include "storage/SegmentedCapsuleBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/ContinuousCorners.h"

namespace quarrow {

std::vector<double> fitSegmentWidths(std::span<const double> wanted, std::span<const double> minimums, double width)
{
    const std::size_t n = wanted.size();
    width = std::max(width, 0.0);
    std::vector<double> widths(n);
    double floors = 0, total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        widths[i] = std::max(wanted[i], minimums[i]);
        floors += minimums[i];
        total += widths[i];
    }
    if (total <= width) return widths;
    if (floors >= width) {
        const double scale = floors > 0 ? width / floors : 0.0;
        for (std::size_t i = 0; i < n; ++i)
            widths[i] = minimums[i] * scale;
        return widths;
    }

    // One scale for every segment above its minimum, such that the row is exactly `width` wide. Scaling down can
    // bring more segments to their minimum, which leaves less for the rest: settle again until none is added.
    std::vector<bool> atMinimum(n);
    for (std::size_t i = 0; i < n; ++i)
        atMinimum[i] = wanted[i] <= minimums[i];
    double scale = 1;
    for (bool settled = false; !settled;) {
        double fixed = 0, scaled = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (atMinimum[i])
                fixed += minimums[i];
            else
                scaled += wanted[i];
        }
        // Not every segment is at its minimum here, or the minimums alone would not fit.
        scale = (width - fixed) / scaled;
        settled = true;
        for (std::size_t i = 0; i < n; ++i)
            if (!atMinimum[i] && scale * wanted[i] < minimums[i]) {
                atMinimum[i] = true;
                settled = false;
            }
    }
    for (std::size_t i = 0; i < n; ++i)
        widths[i] = atMinimum[i] ? minimums[i] : scale * wanted[i];
    return widths;
}

SegmentedCapsuleBar::SegmentedCapsuleBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SegmentedCapsuleBar::setWidths(const QVariantList& widths)
{
    if (widths_ == widths) return;
    widths_ = widths;
    emit widthsChanged();
    update();
}

void SegmentedCapsuleBar::setColors(const QList<QColor>& colors)
{
    if (colors_ == colors) return;
    colors_ = colors;
    emit colorsChanged();
    update();
}

void SegmentedCapsuleBar::setGap(qreal gap)
{
    if (gap_ == gap) return;
    gap_ = gap;
    emit gapChanged();
    update();
}

void SegmentedCapsuleBar::paint(QPainter* painter)
{
    if (colors_.isEmpty()) return;
    const QRectF bounds(0, 0, width(), height());
    const QPainterPath capsule = ContinuousCorners::path(bounds, std::min(width(), height()) / 2.0);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    qreal x = 0;
    for (qsizetype i = 0; i < widths_.size() && x < bounds.width(); ++i) {
        const qreal w = std::max<qreal>(widths_[i].toDouble(), 0);
        // Segments that meet run on to the end and the next one is painted over each, so that no seam of the
        // background shows between two antialiased edges; with a gap, each ends where its gap begins.
        const qreal right = gap_ > 0 ? x + w : bounds.width();
        QPainterPath segment;
        segment.addRect(QRectF(x, 0, right - x, bounds.height()));
        // Cut by the capsule rather than clipped to it, the end segments keep smooth round ends.
        painter->fillPath(capsule.intersected(segment), colors_[std::min(i, colors_.size() - 1)]);
        x += w + gap_;
    }
}

} // namespace quarrow
