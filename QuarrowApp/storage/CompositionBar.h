// A row of coloured segments with gaps between them, clipped to a capsule: the System Data screen's
// composition bar. The segments' widths come from the screen's model; this item only draws them.
#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quarrow {

class CompositionBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Left to right; a segment without a colour of its own is drawn in the last colour given.
    Q_PROPERTY(QList<qreal> widths READ widths WRITE setWidths NOTIFY widthsChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)

  public:
    explicit CompositionBar(QQuickItem* parent = nullptr);

    QList<qreal> widths() const { return widths_; }
    void setWidths(const QList<qreal>& widths);
    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    qreal gap() const { return gap_; }
    void setGap(qreal gap);

    void paint(QPainter* painter) override;

  signals:
    void widthsChanged();
    void colorsChanged();
    void gapChanged();

  private:
    QList<qreal> widths_;
    QList<QColor> colors_;
    qreal gap_ = 0;
};

} // namespace quarrow
