#include "storage/CategoryBar.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/ContinuousCorners.h"

namespace quarrow {

CategoryBar::CategoryBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CategoryBar::setWidths(const QVariantList& widths)
{
    if (widths_ == widths) return;
    widths_ = widths;
    emit widthsChanged();
    update();
}

void CategoryBar::setColors(const QVariantList& colors)
{
    if (colors_ == colors) return;
    colors_ = colors;
    emit colorsChanged();
    update();
}

void CategoryBar::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    const QPainterPath capsule = ContinuousCorners::path(bounds, std::min(width(), height()) / 2.0);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    double x = 0;
    const qsizetype count = std::min(widths_.size(), colors_.size());
    for (qsizetype i = 0; i < count && x < bounds.width(); ++i) {
        const double w = widths_[i].toDouble();
        // Each segment runs on to the end and the next one is painted over it, so that no seam of the
        // background shows between two antialiased edges; cut by the capsule rather than clipped, it keeps
        // smooth round ends.
        QPainterPath segment;
        segment.addRect(QRectF(x, 0, bounds.width() - x, bounds.height()));
        painter->fillPath(capsule.intersected(segment), colors_[i].value<QColor>());
        x += w;
    }
}

} // namespace quarrow
