/*
 * Paints the blurred, tinted and offset silhouette of a continuous-corner shape. The setters store
 * a value, signal the change and schedule a repaint. paint() then fills the shape into an alpha
 * mask, blurs the mask in device pixels and uses it to cut out a solid image of the shadow colour.
 * The item's size is taken to include margin() on every side.
 */
#include "shell/ContinuousShadow.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/ContinuousCorners.h"

namespace quarrow {

namespace {

// One pass of a running-sum box blur over the alpha channel of a premultiplied image, along rows or columns.
// Three passes approximate a Gaussian closely enough for a shadow.
void boxBlurAlpha(QImage& image, int half, bool horizontal)
{
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<int> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line, y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The line is copied first because the running sum must later subtract the original alpha
        // of pixels already overwritten.
        for (int i = 0; i < length; ++i) source[static_cast<std::size_t>(i)] = qAlpha(pixel(i));
        const int window = 2 * half + 1;
        int sum = 0;
        // Positions beyond the ends add nothing, yet the divisor stays the full window, so alpha
        // fades towards the image's edges.
        for (int i = -half; i <= half; ++i)
            if (i >= 0 && i < length) sum += source[static_cast<std::size_t>(i)];
        // One value leaves and one enters per step, so the cost does not grow with `half`. With
        // half 1, the alphas 0, 255, 0 become 85, 85, 85.
        for (int i = 0; i < length; ++i) {
            const int a = sum / window;
            pixel(i) = qRgba(0, 0, 0, a);
            const int leaving = i - half, entering = i + half + 1;
            if (leaving >= 0) sum -= source[static_cast<std::size_t>(leaving)];
            if (entering < length) sum += source[static_cast<std::size_t>(entering)];
        }
    }
}

}  // namespace

ContinuousShadow::ContinuousShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ContinuousShadow::setRadius(double radius)
{
    if (radius_ == radius) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void ContinuousShadow::setColor(const QColor& color)
{
    if (color_ == color) return;
    color_ = color;
    emit colorChanged();
    update();
}

void ContinuousShadow::setBlur(double blur)
{
    if (blur_ == blur) return;
    blur_ = blur;
    emit geometryNeedChanged();
    update();
}

void ContinuousShadow::setOffsetX(double offset)
{
    if (offsetX_ == offset) return;
    offsetX_ = offset;
    emit geometryNeedChanged();
    update();
}

void ContinuousShadow::setOffsetY(double offset)
{
    if (offsetY_ == offset) return;
    offsetY_ = offset;
    emit geometryNeedChanged();
    update();
}

double ContinuousShadow::margin() const
{
    // The larger offset counts on all four sides, which keeps the shape centred in the item before
    // it is shifted: blur 10 with offsets 0 and 4.5 gives 15.
    return std::ceil(blur_ + std::max(std::abs(offsetX_), std::abs(offsetY_)));
}

void ContinuousShadow::paint(QPainter* painter)
{
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * dpr)), static_cast<int>(std::ceil(height() * dpr)));
    if (pixels.isEmpty() || color_.alpha() == 0) return;

    const double m = margin();
    const QRectF shape(m + offsetX_, m + offsetY_, width() - 2 * m, height() - 2 * m);
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(ContinuousCorners::path(shape, radius_), Qt::black);
    }
    // A blur radius r reads as a Gaussian of deviation r / 2; three boxes of that deviation add up to it.
    const double sigma = blur_ / 2.0 * dpr;
    // Solves 3 · (box² − 1) / 12 = sigma² for the box width. Blur 8 at density 1 gives sigma 4,
    // box 8.06 and half 4, a window of 9 pixels; blur 0 gives half 0 and skips the passes.
    const double box = std::sqrt(sigma * sigma * 12.0 / 3.0 + 1.0);
    const int half = static_cast<int>(std::lround((box - 1.0) / 2.0));
    if (half > 0)
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(mask, half, true);
            boxBlurAlpha(mask, half, false);
        }
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color_);
    {
        QPainter p(&tinted);
        // Keeps the colour only in proportion to the mask's alpha, so a half-transparent colour
        // stays half-transparent at the shadow's core.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // Set only after the mask is drawn, so that the two images meet pixel for pixel; the result
    // then covers the item in its own units.
    tinted.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), tinted);
}

}  // namespace quarrow
