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

#include <array>
#include <cmath>

#include "shell/ContinuousCorners.h"
#include "state/Formatting.h"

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

// A drop shadow of black at 0.35, blurred by about 1.5 points and 0.5 points down: the text drawn dark a few
// times around its shadow's centre. A real blur of every label would cost more than the whole map.
constexpr std::array<QPointF, 4> kShadowOffsets = {{{-0.6, 0.5}, {0.6, 0.5}, {0, -0.1}, {0, 1.1}}};
const QColor kShadow(0, 0, 0, 30);

void drawLabel(QPainter& painter, const QRectF& box, const QFont& font, const QFontMetricsF& metrics,
               const QString& text, const QColor& color)
{
    if (!(box.width() > 0)) return;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    if (shown.isEmpty()) return;
    painter.setFont(font);
    // From the top of its box, as one line of text is set in a frame taller than itself.
    const QPointF baseline(box.left(), box.top() + metrics.ascent());
    painter.setPen(kShadow);
    for (const QPointF& offset : kShadowOffsets)
        painter.drawText(baseline + offset, shown);
    painter.setPen(color);
    painter.drawText(baseline, shown);
}

void paintWith(QPainter& painter, std::span<const TreemapModel::LaidOutNode> tiles, const LabelFonts& fonts)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor sizeColor(255, 255, 255, int(std::lround(0.92 * 255)));
    for (const TreemapModel::LaidOutNode& tile : tiles) {
        const Rect& r = tile.rect;
        if (r.width <= 1 || r.height <= 1) continue;
        const QRectF rect(r.minX, r.minY, r.width, r.height);
        painter.fillPath(ContinuousCorners::path(rect, TreemapCanvas::cornerRadius(tile.depth)), tile.color);
        if (!tile.labelVisible || !tile.node) continue;

        const std::string_view name = tile.node->name();
        drawLabel(painter, QRectF(r.minX + 9, r.minY + 6, r.width - 18, 16),
                  tile.depth == 0 ? fonts.name0 : fonts.name1,
                  tile.depth == 0 ? fonts.name0Metrics : fonts.name1Metrics,
                  QString::fromUtf8(name.data(), qsizetype(name.size())), Qt::white);
        if (r.height > 40)
            drawLabel(painter, QRectF(r.minX + 9, r.minY + 22, r.width - 18, 14), fonts.size, fonts.sizeMetrics,
                      fmtBytes(tile.node->size()), sizeColor);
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
}

void TreemapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a double click is no second single click.
    if (std::exchange(releaseEndsDoubleClick_, false)) return;
    if (model_ && contains(event->position())) model_->click(event->position());
}

void TreemapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    releaseEndsDoubleClick_ = true;
    if (model_) model_->doubleClick(event->position());
}

} // namespace quarrow
