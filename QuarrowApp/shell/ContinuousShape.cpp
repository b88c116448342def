/*
 * Paints a continuous-corner shape as a fill with an optional border over it. Each setter returns
 * early on an unchanged value, so a binding that writes the same value again costs neither a
 * signal nor a repaint. paint() works from the stored fields and the item's current size.
 */
#include "shell/ContinuousShape.h"

#include <QPainter>

#include <algorithm>

#include "shell/ContinuousCorners.h"

namespace quarrow {

ContinuousShape::ContinuousShape(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ContinuousShape::setRadius(double radius)
{
    if (radius_ == radius) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void ContinuousShape::setCapsule(bool capsule)
{
    if (capsule_ == capsule) return;
    capsule_ = capsule;
    emit capsuleChanged();
    update();
}

void ContinuousShape::setColor(const QColor& color)
{
    if (color_ == color) return;
    color_ = color;
    emit colorChanged();
    update();
}

void ContinuousShape::setBorderColor(const QColor& color)
{
    if (borderColor_ == color) return;
    borderColor_ = color;
    emit borderColorChanged();
    update();
}

void ContinuousShape::setBorderWidth(double width)
{
    if (borderWidth_ == width) return;
    borderWidth_ = width;
    emit borderWidthChanged();
    update();
}

void ContinuousShape::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    // A capsule ignores radius_: an item of 200 × 40 gets a radius of 20.
    const double radius = capsule_ ? std::min(width(), height()) / 2.0 : radius_;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(ContinuousCorners::path(bounds, radius), color_);
    // A zero width must not reach the pen, since Qt draws a pen of width 0 as a one-pixel line.
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // The stroke is centred on an outline inset by half its width, so that all of it stays inside the item
        // as an overlay of the same shape would.
        const double inset = borderWidth_ / 2.0;
        const QRectF inner = bounds.adjusted(inset, inset, -inset, -inset);
        // Taking the inset off the radius keeps the border's outer edge on the fill's: radius 12
        // with width 2 strokes at 11, reaching out to 12.
        const double innerRadius = capsule_ ? std::min(inner.width(), inner.height()) / 2.0
                                            : std::max(0.0, radius_ - inset);
        QPen pen(borderColor_, borderWidth_);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->strokePath(ContinuousCorners::path(inner, innerRadius), pen);
    }
}

}  // namespace quarrow
