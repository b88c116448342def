#include "shell/ContinuousCorners.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarrow::ContinuousCorners {

namespace {

constexpr double radians(double deg) { return deg * std::numbers::pi / 180.0; }

// The measures of one corner, along the edge from where the curve leaves it: two cubic segments that ease the
// curvature in and out, and a circular arc between them.
struct Corner {
    double radius;
    double extent;      // distance from the corner point at which the curve meets the edge
    double a, b, c, d;  // control distances of the easing cubic
    double arcDegrees;  // the arc's sweep
};

Corner measure(double radius, double budget)
{
    radius = std::min(radius, budget);
    const double extent = std::min((1.0 + kSmoothing) * radius, budget);
    const double smoothing = radius > 0 ? std::clamp(extent / radius - 1.0, 0.0, kSmoothing) : 0.0;

    const double arcDegrees = 90.0 * (1.0 - smoothing);
    const double arcChord = std::sin(radians(arcDegrees / 2.0)) * radius * std::numbers::sqrt2;
    const double alpha = (90.0 - arcDegrees) / 2.0;
    const double tangentRun = radius * std::tan(radians(alpha / 2.0));
    const double beta = 45.0 * smoothing;
    const double c = tangentRun * std::cos(radians(beta));
    const double d = c * std::tan(radians(beta));
    const double b = (extent - arcChord - c - d) / 3.0;
    return Corner{radius, extent, 2.0 * b, b, c, d, arcDegrees};
}

}  // namespace

QPainterPath path(const QRectF& rect, double radius)
{
    QPainterPath p;
    if (!(rect.width() > 0) || !(rect.height() > 0)) return p;
    if (!(radius > 0)) {
        p.addRect(rect);
        return p;
    }
    const Corner k = measure(radius, std::min(rect.width(), rect.height()) / 2.0);
    const double l = rect.left(), t = rect.top(), r = rect.right(), bo = rect.bottom();
    const double e = k.extent, a = k.a, b = k.b, c = k.c, d = k.d;
    const double half = k.arcDegrees / 2.0;
    // The arc of the corner whose outward diagonal points at `diagonal` degrees (counter-clockwise, y up).
    auto arc = [&](double cx, double cy, double diagonal) {
        p.arcTo(QRectF(cx - k.radius, cy - k.radius, 2 * k.radius, 2 * k.radius), diagonal + half, -k.arcDegrees);
    };

    p.moveTo(l + e, t);
    // Top right.
    p.lineTo(r - e, t);
    p.cubicTo(r - e + a, t, r - e + a + b, t, r - e + a + b + c, t + d);
    arc(r - k.radius, t + k.radius, 45.0);
    p.cubicTo(r, t + e - a - b, r, t + e - a, r, t + e);
    // Bottom right.
    p.lineTo(r, bo - e);
    p.cubicTo(r, bo - e + a, r, bo - e + a + b, r - d, bo - e + a + b + c);
    arc(r - k.radius, bo - k.radius, -45.0);
    p.cubicTo(r - e + a + b, bo, r - e + a, bo, r - e, bo);
    // Bottom left.
    p.lineTo(l + e, bo);
    p.cubicTo(l + e - a, bo, l + e - a - b, bo, l + e - a - b - c, bo - d);
    arc(l + k.radius, bo - k.radius, -135.0);
    p.cubicTo(l, bo - e + a + b, l, bo - e + a, l, bo - e);
    // Top left.
    p.lineTo(l, t + e);
    p.cubicTo(l, t + e - a, l, t + e - a - b, l + d, t + e - a - b - c);
    arc(l + k.radius, t + k.radius, 135.0);
    p.cubicTo(l + e - a - b, t, l + e - a, t, l + e, t);
    p.closeSubpath();
    return p;
}

}  // namespace quarrow::ContinuousCorners
