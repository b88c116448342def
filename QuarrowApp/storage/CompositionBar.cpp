/*
 * Paints coloured rectangles from left to right inside a capsule-shaped clip, and repaints
 * whenever a setter receives a value that differs from the stored one.
 */
#include "storage/CompositionBar.h"

#include <QPainter>

#include <algorithm>

#include "shell/ContinuousCorners.h"

namespace quarrow {

CompositionBar::CompositionBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CompositionBar::setWidths(const QList<qreal>& widths)
{
    if (widths_ == widths) return;
    widths_ = widths;
    emit widthsChanged();
    update();
}

void CompositionBar::setColors(const QList<QColor>& colors)
{
    if (colors_ == colors) return;
    colors_ = colors;
    emit colorsChanged();
    update();
}

void CompositionBar::setGap(qreal gap)
{
    if (gap_ == gap) return;
    gap_ = gap;
    emit gapChanged();
    update();
}

void CompositionBar::paint(QPainter* painter)
{
    // The colour lookup below falls back to index size - 1, which would be -1 for an empty list.
    if (colors_.isEmpty()) return;
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(ContinuousCorners::path(bounds, std::min(width(), height()) / 2.0));
    qreal x = 0;
    for (qsizetype i = 0; i < widths_.size(); ++i) {
        // A negative width counts as 0 but still takes its gap: widths 10, -5 and 20 with a gap of
        // 2 start at 0, 12 and 14.
        const qreal segment = std::max<qreal>(widths_[i], 0);
        painter->fillRect(QRectF(x, 0, segment, height()), colors_[std::min(i, colors_.size() - 1)]);
        x += segment + gap_;
    }
}

} // namespace quarrow
