#include "storage/TreemapCanvas.h"

#include <QCursor>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QQuickWindow>
#include <QStaticText>
#include <QStyleHints>

#include <algorithm>
#include <array>
#include <cmath>

#include "shell/ContinuousCorners.h"
#include "state/Formatting.h"
#include "storage/TileRaster.h"

namespace quarrow {

namespace {

// The labels' fonts for one paint device: sizes are given in points of the canvas, which a device of another
// resolution would draw at another size.
struct LabelFonts {
    QFont name0, name1, size;
    QFontMetricsF name0Metrics, name1Metrics, sizeMetrics;

    static QFont make(double pixels, QFont::Weight weight, const QPaintDevice* device)
    {
        QFont font = QGuiApplication::font();
        const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
        font.setPointSizeF(pixels * 72.0 / dpi);
        font.setWeight(weight);
        return font;
    }

    explicit LabelFonts(const QPaintDevice* device)
        : name0(make(12.5, QFont::Bold, device)), name1(make(11, QFont::Bold, device)),
          size(make(10.5, QFont::Medium, device)), name0Metrics(name0, device), name1Metrics(name1, device),
          sizeMetrics(size, device)
    {
    }
};

// The outline of a tile whose corners keep their full radius, from one flattened corner template: its four
// quadrants moved out to the tile's corners, joined by the straight edges. A map repaints its thousand and
// more tiles at once, and building and flattening every curve afresh costs more than all the filling.
struct CornerTemplate {
    QPolygonF points;
    double side = 0;

    // Flattened just finely enough for a device of `scale` pixels per point: every point of the outline
    // costs the rasterizer, and more of them than the pixels can show buy nothing.
    CornerTemplate(double radius, double scale) : side(2 * (1 + ContinuousCorners::kSmoothing) * radius + 4)
    {
        const double fine = scale;
        points =
            ContinuousCorners::path(QRectF(0, 0, side, side), radius).toFillPolygon(QTransform::fromScale(fine, fine));
        for (QPointF& p : points)
            p /= fine;
    }

    // Whether a tile of `rect` keeps the template's corners: ContinuousCorners reduces them on shorter sides.
    bool fits(const QRectF& rect) const { return std::min(rect.width(), rect.height()) >= side - 4; }

    void place(const QRectF& rect, QPolygonF& into) const
    {
        into.resize(points.size());
        const double half = side / 2, dx = rect.width() - side, dy = rect.height() - side;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF& p = points[i];
            into[i] = QPointF(rect.x() + p.x() + (p.x() < half ? 0 : dx), rect.y() + p.y() + (p.y() < half ? 0 : dy));
        }
    }
};

// Built once, then only read: each window's render thread paints its own canvas.
const CornerTemplate& cornerTemplate(int depth, double scale)
{
    static const std::array<std::array<CornerTemplate, 4>, 2> templates = [] {
        auto make = [](double radius) {
            return std::array<CornerTemplate, 4>{CornerTemplate(radius, 1), CornerTemplate(radius, 2),
                                                 CornerTemplate(radius, 3), CornerTemplate(radius, 4)};
        };
        return std::array<std::array<CornerTemplate, 4>, 2>{make(TreemapCanvas::kDepth0Radius),
                                                            make(TreemapCanvas::kDepth1Radius)};
    }();
    const int bucket = std::clamp(int(std::ceil(scale)), 1, 4) - 1;
    return templates[depth == 0 ? 0 : 1][std::size_t(bucket)];
}

// A drop shadow of black at 0.35, blurred by about 1.5 points and 0.5 points down: the text drawn dark twice
// about its shadow's centre. A real blur of every label would cost more than the whole map.
constexpr std::array<QPointF, 2> kShadowOffsets = {{{-0.5, 0.2}, {0.5, 0.8}}};
const QColor kShadow(0, 0, 0, 56);

void drawLabel(QPainter& painter, const QRectF& box, const QFont& font, const QFontMetricsF& metrics,
               const QString& text, const QColor& color)
{
    if (!(box.width() > 0)) return;
    // Laid out once and drawn three times; shortened, and laid out again, only when it does not fit.
    QStaticText shown(text);
    shown.setTextFormat(Qt::PlainText);
    shown.prepare(painter.transform(), font);
    if (shown.size().width() > box.width()) {
        shown.setText(metrics.elidedText(text, Qt::ElideRight, box.width()));
        if (shown.text().isEmpty()) return;
        shown.prepare(painter.transform(), font);
    }
    painter.setFont(font);
    painter.setPen(kShadow);
    for (const QPointF& offset : kShadowOffsets)
        painter.drawStaticText(box.topLeft() + offset, shown);
    painter.setPen(color);
    painter.drawStaticText(box.topLeft(), shown);
}

// The name, and below it the size when the tile is tall enough, white over their shadow.
void paintLabels(QPainter& painter, const TreemapModel::LaidOutNode& tile, const LabelFonts& fonts)
{
    const Rect& r = tile.rect;
    drawLabel(painter, QRectF(r.minX + 9, r.minY + 6, r.width - 18, 16), tile.depth == 0 ? fonts.name0 : fonts.name1,
              tile.depth == 0 ? fonts.name0Metrics : fonts.name1Metrics,
              displayText(tile.node->name()), Qt::white);
    if (r.height > 40)
        drawLabel(painter, QRectF(r.minX + 9, r.minY + 22, r.width - 18, 14), fonts.size, fonts.sizeMetrics,
                  fmtBytes(tile.node->size()), QColor(255, 255, 255, int(std::lround(0.92 * 255))));
}

void paintWith(QPainter& painter, std::span<const TreemapModel::LaidOutNode> tiles, const LabelFonts& fonts)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    QPolygonF outline;
    const QTransform transform = painter.deviceTransform();
    const double scale = std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    for (const TreemapModel::LaidOutNode& tile : tiles) {
        const Rect& r = tile.rect;
        if (r.width <= 1 || r.height <= 1) continue;
        const QRectF rect(r.minX, r.minY, r.width, r.height);
        const CornerTemplate& corners = cornerTemplate(tile.depth, scale);
        if (TileRaster::fill(painter, rect, TreemapCanvas::cornerRadius(tile.depth), tile.color)) {
            // Painted straight into the image.
        } else if (corners.fits(rect)) {
            corners.place(rect, outline);
            painter.setBrush(tile.color);
            painter.drawPolygon(outline);
        } else {
            painter.fillPath(ContinuousCorners::path(rect, TreemapCanvas::cornerRadius(tile.depth)), tile.color);
        }
        if (tile.labelVisible && tile.node) {
            paintLabels(painter, tile, fonts);
            painter.setPen(Qt::NoPen);
        }
    }
}

} // namespace

TreemapCanvas::TreemapCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    fade_.setDuration(kFadeMilliseconds);
    // The platform's ease-in-out curve.
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    fade_.setEasingCurve(easeInOut);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        contentOpacity_ = value.toDouble();
        emit contentOpacityChanged();
        update();
    });
    singleClick_.setSingleShot(true);
    connect(&singleClick_, &QTimer::timeout, this, [this] {
        if (model_) model_->click(singleClickAt_);
    });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        outgoing_ = QImage();
        contentOpacity_ = 1;
        emit contentOpacityChanged();
        update();
    });
}

void TreemapCanvas::setModel(TreemapModel* model)
{
    if (model_ == model) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &TreemapModel::laidOutChanged, this, [this] { update(); });
        connect(model_, &TreemapModel::currentChanged, this, &TreemapCanvas::startFade);
        connect(model_, &TreemapModel::hoveredPathChanged, this, &TreemapCanvas::followHoveredPath);
        connect(model_, &TreemapModel::left, this, [this] { setCursor(Qt::ArrowCursor); });
        if (width() > 0 || height() > 0) model_->setCanvasSize(size());
    }
    emit modelChanged();
    update();
}

void TreemapCanvas::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

void TreemapCanvas::startFade()
{
    // Called while the old folder's tiles are still laid out.
    fade_.stop();
    outgoing_ = QImage();
    if (reduceMotion_ || !model_ || !window()) {
        contentOpacity_ = 1;
        emit contentOpacityChanged();
        return;
    }
    if (!model_->laidOut().empty() && width() > 0 && height() > 0) {
        const qreal dpr = window()->effectiveDevicePixelRatio();
        outgoing_ = QImage((size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        outgoing_.setDevicePixelRatio(dpr);
        outgoing_.fill(Qt::transparent);
        QPainter painter(&outgoing_);
        paintTiles(painter, model_->laidOut());
    }
    contentOpacity_ = 0;
    emit contentOpacityChanged();
    fade_.start();
}

void TreemapCanvas::followHoveredPath()
{
    setCursor(model_ && model_->hovered() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TreemapCanvas::paintTiles(QPainter& painter, std::span<const TreemapModel::LaidOutNode> tiles)
{
    const LabelFonts fonts(painter.device());
    paintWith(painter, tiles, fonts);
}

void TreemapCanvas::draw(QPainter& painter, const TreemapModel::LaidOutNode& tile)
{
    paintTiles(painter, std::span<const TreemapModel::LaidOutNode>(&tile, 1));
}

void TreemapCanvas::paint(QPainter* painter)
{
    if (!outgoing_.isNull() && contentOpacity_ < 1) {
        painter->setOpacity(1 - contentOpacity_);
        painter->drawImage(QPointF(0, 0), outgoing_);
    }
    if (!model_) return;
    painter->setOpacity(contentOpacity_);
    paintTiles(*painter, model_->laidOut());
}

void TreemapCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (model_ && newGeometry.size() != oldGeometry.size()) model_->setCanvasSize(newGeometry.size());
}

void TreemapCanvas::hoverEnterEvent(QHoverEvent* event)
{
    if (model_) model_->hover(event->position());
}

void TreemapCanvas::hoverMoveEvent(QHoverEvent* event)
{
    if (model_) model_->hover(event->position());
}

void TreemapCanvas::hoverLeaveEvent(QHoverEvent*)
{
    if (model_) model_->endHover();
}

void TreemapCanvas::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press too far away to make a double click ends the wait of the click before it.
    const QPointF moved = event->position() - singleClickAt_;
    if (singleClick_.isActive() &&
        std::hypot(moved.x(), moved.y()) > QGuiApplication::styleHints()->mouseDoubleClickDistance()) {
        singleClick_.stop();
        if (model_) model_->click(singleClickAt_);
    }
}

void TreemapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a double click is no second single click.
    if (std::exchange(releaseEndsDoubleClick_, false)) return;
    if (!contains(event->position())) return;
    singleClickAt_ = event->position();
    singleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void TreemapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    singleClick_.stop();
    releaseEndsDoubleClick_ = true;
    if (model_) model_->doubleClick(event->position());
}

} // namespace quarrow
