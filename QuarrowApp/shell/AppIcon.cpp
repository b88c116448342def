#include "shell/AppIcon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quarrow::AppIcon {

namespace {

constexpr double kDesign = 512.0;

// The gradient's 45° axis in the square from (24, 24) to (488, 488): the start colour at the top-left corner and
// the end colour at the bottom-right one, as a 45° gradient across that rectangle places them.
QLinearGradient background()
{
    QLinearGradient g(QPointF(24, 24), QPointF(488, 488));
    g.setColorAt(0, QColor(199, 183, 255));
    g.setColorAt(1, QColor(121, 96, 206));
    return g;
}

class Engine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const double side = std::min(rect.width(), rect.height());
        draw(*painter, QRectF(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0,
                              side, side));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already; `scale` only labels the result.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        QPixmap pixmap = QPixmap::fromImage(makeImage(std::max(side, 1)));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(64, 64), QSize(128, 128), QSize(256, 256),
                QSize(512, 512)};
    }

    QIconEngine* clone() const override { return new Engine; }
    QString key() const override { return QStringLiteral("quarrow-app-icon"); }
};

}  // namespace

void draw(QPainter& painter, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kDesign, target.height() / kDesign);

    QPainterPath square;
    square.addRoundedRect(QRectF(24, 24, 464, 464), 116, 116);
    painter.fillPath(square, background());

    // A 40 × 40 grid over the middle of the square.
    painter.translate(56, 56);
    painter.scale(10, 10);

    // The ring runs from −52° back through the top, the left and the bottom to 38° (y grows downwards), leaving
    // a quarter open on the right. Qt's angles grow counter-clockwise on screen, so the same arc starts at 52°
    // and sweeps +270°.
    QPainterPath ring;
    const QRectF circle(20 - 13, 20 - 13, 26, 26);
    ring.arcMoveTo(circle, 52);
    ring.arcTo(circle, 52, 270);
    QPen pen(Qt::white, 5.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(ring, pen);

    const QPointF sparkle[] = {{27, 5},  {28.8, 10.2}, {34, 12},   {28.8, 13.8},
                               {27, 19}, {25.2, 13.8}, {20, 12}, {25.2, 10.2}};
    QPainterPath star;
    star.addPolygon(QPolygonF(std::begin(sparkle), std::end(sparkle)));
    star.closeSubpath();
    painter.fillPath(star, Qt::white);
    painter.restore();
}

QImage makeImage(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, pixels, pixels));
    return image;
}

const QIcon& image()
{
    static const QIcon icon(new Engine);
    return icon;
}

}  // namespace quarrow::AppIcon

namespace quarrow {

AppIconItem::AppIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconItem::paint(QPainter* painter)
{
    const double side = std::min(width(), height());
    AppIcon::draw(*painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

}  // namespace quarrow
