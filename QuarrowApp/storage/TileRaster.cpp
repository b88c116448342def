#include "storage/TileRaster.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "shell/ContinuousCorners.h"

namespace quarrow::TileRaster {

namespace {

constexpr int kSteps = 8; // offsets of a corner within its pixel, per direction

// Premultiplied channels times a / 255, two at a time.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source over, the source covering `coverage` (0 to 255) of the pixel.
inline void blend(quint32& pixel, quint32 source, quint32 coverage)
{
    if (coverage == 0) return;
    const quint32 s = coverage >= 255 ? source : byteMul(source, coverage);
    pixel = s + byteMul(pixel, 255 - (s >> 24));
}

inline quint32 toCoverage(double fraction)
{
    return quint32(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

// The top-left corner of a shape of one radius in device pixels, as the painter covers the pixels of an n × n
// square when the corner point lies at each offset (x, y) / kSteps within the first pixel. The other corners are
// its mirror images.
struct CornerMasks {
    int n = 0;
    std::array<std::vector<quint8>, kSteps * kSteps> coverage;

    explicit CornerMasks(double radius)
    {
        const double extent = (1 + ContinuousCorners::kSmoothing) * radius;
        n = int(std::ceil(extent + 1));
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        for (int qy = 0; qy < kSteps; ++qy)
            for (int qx = 0; qx < kSteps; ++qx) {
                image.fill(Qt::transparent);
                {
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    const QRectF large(double(qx) / kSteps, double(qy) / kSteps, 4.0 * n, 4.0 * n);
                    painter.fillPath(ContinuousCorners::path(large, radius), Qt::white);
                }
                std::vector<quint8>& mask = coverage[std::size_t(qy * kSteps + qx)];
                mask.resize(std::size_t(n * n));
                for (int y = 0; y < n; ++y)
                    for (int x = 0; x < n; ++x)
                        mask[std::size_t(y * n + x)] = quint8(qAlpha(image.pixel(x, y)));
            }
    }
};

// Built once per radius in device pixels, then only read; each window's render thread paints its own canvas.
const CornerMasks& masksFor(double radius)
{
    static std::mutex mutex;
    static std::map<double, std::unique_ptr<CornerMasks>> built;
    std::lock_guard lock(mutex);
    std::unique_ptr<CornerMasks>& masks = built[radius];
    if (!masks) masks = std::make_unique<CornerMasks>(radius);
    return *masks;
}

// A position split into its pixel and its offset in eighths within it.
struct Snapped {
    int pixel;
    int step;
};
Snapped snap(double v)
{
    const double eighths = std::round(v * kSteps);
    const double pixel = std::floor(eighths / kSteps);
    return {int(pixel), int(eighths - pixel * kSteps)};
}

} // namespace

bool fill(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* image = static_cast<QImage*>(device);
    const bool rgba = image->format() == QImage::Format_RGBA8888_Premultiplied;
    if (!rgba && image->format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || !(transform.m11() > 0) || transform.m11() != transform.m22())
        return false;
    const double scale = transform.m11();
    // Corners keep their full size on this tile, as ContinuousCorners would draw them.
    const double full = 2 * (1 + ContinuousCorners::kSmoothing) * radius;
    if (!(std::min(rect.width(), rect.height()) >= full)) return false;

    const QRectF r = transform.mapRect(rect);
    const CornerMasks& masks = masksFor(radius * scale);
    const int n = masks.n;
    // Each corner's mask square, in device pixels: left and top from the tile's edges, right and bottom mirrored.
    const Snapped left = snap(r.left()), top = snap(r.top()), right = snap(-r.right()), bottom = snap(-r.bottom());
    const int rightEnd = -right.pixel;   // one past the last column the right corner's mask covers
    const int bottomEnd = -bottom.pixel; // one past the last row the bottom corner's mask covers
    if (left.pixel + n > rightEnd - n || top.pixel + n > bottomEnd - n) return false;

    QColor c = color;
    c.setAlphaF(float(c.alphaF() * painter.opacity()));
    quint32 source = qPremultiply(c.rgba());
    // In memory RGBA premultiplied is R, G, B, A: as a little-endian word, red and blue trade places.
    if (rgba) source = (source & 0xff00ff00) | ((source >> 16) & 0xff) | ((source & 0xff) << 16);
    const bool opaque = (source >> 24) == 0xff;

    // The straight edges keep their exact coverage; only the corners come from masks at the nearest eighth.
    const double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    const int width = image->width(), height = image->height();
    auto span = [&](quint32* line, int from, int to, quint32 coverage) {
        from = std::max(from, 0);
        to = std::min(to, width);
        if (from >= to || coverage == 0) return;
        if (opaque && coverage == 255)
            std::fill(line + from, line + to, source);
        else
            for (int x = from; x < to; ++x)
                blend(line[x], source, coverage);
    };
    auto horizontal = [&](int x) { return toCoverage(std::min(x + 1.0, rr) - std::max(double(x), l)); };
    auto vertical = [&](int y) { return toCoverage(std::min(y + 1.0, b) - std::max(double(y), t)); };

    for (int band = 0; band < 2; ++band) {
        const bool isTop = band == 0;
        const Snapped& edge = isTop ? top : bottom;
        const std::vector<quint8>& leftMask = masks.coverage[std::size_t(edge.step * kSteps + left.step)];
        const std::vector<quint8>& rightMask = masks.coverage[std::size_t(edge.step * kSteps + right.step)];
        for (int k = 0; k < n; ++k) {
            const int y = isTop ? top.pixel + k : bottomEnd - 1 - k;
            if (y < 0 || y >= height) continue;
            auto* line = reinterpret_cast<quint32*>(image->scanLine(y));
            // Most of a mask is wholly outside or wholly inside the corner.
            auto put = [&](int x, quint32 coverage) {
                if (x < 0 || x >= width || coverage == 0) return;
                if (opaque && coverage == 255)
                    line[x] = source;
                else
                    blend(line[x], source, coverage);
            };
            for (int j = 0; j < n; ++j) {
                put(left.pixel + j, leftMask[std::size_t(k * n + j)]);
                put(rightEnd - 1 - j, rightMask[std::size_t(k * n + j)]);
            }
            span(line, left.pixel + n, rightEnd - n, vertical(y));
        }
    }

    // The rows between the corners: a partial pixel at each side and everything between them whole.
    const quint32 leftCoverage = horizontal(left.pixel), rightCoverage = horizontal(rightEnd - 1);
    for (int y = std::max(top.pixel + n, 0); y < std::min(bottomEnd - n, height); ++y) {
        auto* line = reinterpret_cast<quint32*>(image->scanLine(y));
        span(line, left.pixel, left.pixel + 1, leftCoverage);
        span(line, left.pixel + 1, rightEnd - 1, 255);
        span(line, rightEnd - 1, rightEnd, rightCoverage);
    }
    return true;
}

} // namespace quarrow::TileRaster
