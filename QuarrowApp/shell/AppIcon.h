// The application's icon, drawn in code at whatever size and pixel density it is asked for: a rounded square
// with a lavender-to-violet gradient, a white ring open on the right and a white four-point sparkle.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace quarrow::AppIcon {

// Draws the icon into the square `target` (in the painter's coordinates); outside the rounded square nothing
// is painted.
void draw(QPainter& painter, const QRectF& target);

// A new transparent square image of `pixels` × `pixels` holding the drawing.
QImage makeImage(int pixels);

// The shared icon: an icon engine that draws afresh for every size and density, so it is never a scaled bitmap.
const QIcon& image();

}  // namespace quarrow::AppIcon

namespace quarrow {

// The icon as a Qt Quick item, drawn at the window's pixel density.
class AppIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppIconItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

}  // namespace quarrow
