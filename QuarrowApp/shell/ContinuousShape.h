// The filled and outlined continuous-corner shape behind every card, row, pill, button and tile. A capsule is
// the shape with `capsule` set, its radius following the shorter side.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quarrow {

// Every writable property has its own change signal, and its setter also schedules a repaint, so
// QML bindings alone keep the drawing current.
class ContinuousShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY capsuleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit ContinuousShape(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    // A radius beyond half the shorter side is reduced while drawing only; radius() still returns
    // the value set.
    void setRadius(double radius);
    bool capsule() const { return capsule_; }
    // The stored radius survives while this is set and applies again once it is cleared.
    void setCapsule(bool capsule);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return borderWidth_; }
    // The border lies within the item's bounds, so widening it never enlarges the item.
    void setBorderWidth(double width);

    void paint(QPainter* painter) override;

signals:
    void radiusChanged();
    void capsuleChanged();
    void colorChanged();
    void borderColorChanged();
    void borderWidthChanged();

private:
    // With these defaults nothing shows: the fill is transparent and the border has no width.
    double radius_ = 0;
    bool capsule_ = false;
    QColor color_ = Qt::transparent;
    QColor borderColor_ = Qt::transparent;
    double borderWidth_ = 0;
};

}  // namespace quarrow
