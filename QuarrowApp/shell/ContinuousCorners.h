// The one rounded-rectangle outline of the product: corners whose curvature eases in from the straight edges
// instead of jumping to a circle, as the platform's continuous corners do. Capsules are the same shape with the
// radius at half the shorter side.
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quarrow::ContinuousCorners {

// How far the easing reaches along each edge, as a fraction of the radius beyond the radius itself.
inline constexpr double kSmoothing = 0.6;

// The outline of `rect` with corners of `radius`. A radius larger than half the shorter side is reduced to it,
// the easing shrinking first, so that small shapes and capsules stay closed and convex. An empty rectangle gives
// an empty path.
QPainterPath path(const QRectF& rect, double radius);

}  // namespace quarrow::ContinuousCorners
