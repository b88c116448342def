// A soft shadow cast by a continuous-corner shape. The item covers the shape plus `margin` on every side, so the
// blur has room; place it with that margin around the shape that casts it, beneath it.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quarrow {

class ContinuousShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The blur radius in points: how far the shadow fades out past the shape's edge.
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY geometryNeedChanged)
    Q_PROPERTY(double offsetX READ offsetX WRITE setOffsetX NOTIFY geometryNeedChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY geometryNeedChanged)
    Q_PROPERTY(double margin READ margin NOTIFY geometryNeedChanged)

public:
    explicit ContinuousShadow(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double blur() const { return blur_; }
    void setBlur(double blur);
    double offsetX() const { return offsetX_; }
    void setOffsetX(double offset);
    double offsetY() const { return offsetY_; }
    void setOffsetY(double offset);
    double margin() const;

    void paint(QPainter* painter) override;

signals:
    void radiusChanged();
    void colorChanged();
    void geometryNeedChanged();

private:
    double radius_ = 0;
    QColor color_ = Qt::transparent;
    double blur_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

}  // namespace quarrow
