// The categories screen's proportional bar: a row of coloured segments laid from the leading edge, clipped to
// a continuous-corner capsule the size of the item, so that the first and last segments take its round ends.
#pragma once

#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quarrow {

class CategoryBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Widths in points, and one colour per width.
    Q_PROPERTY(QVariantList widths READ widths WRITE setWidths NOTIFY widthsChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

  public:
    explicit CategoryBar(QQuickItem* parent = nullptr);

    QVariantList widths() const { return widths_; }
    void setWidths(const QVariantList& widths);
    QVariantList colors() const { return colors_; }
    void setColors(const QVariantList& colors);

    void paint(QPainter* painter) override;

  signals:
    void widthsChanged();
    void colorsChanged();

  private:
    QVariantList widths_;
    QVariantList colors_;
};

} // namespace quarrow
