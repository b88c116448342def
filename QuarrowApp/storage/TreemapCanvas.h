// The treemap's tile canvas: one item that paints every laid-out tile of its model itself, with the names and
// sizes on the tiles large enough, and hands the pointer to the model (hover, click, double click, the
// pointing-hand cursor). A single click counts once the double-click interval has passed without a second. When the
// folder changes, the old tiles fade out while the new content fades in, unless the user asks for reduced motion.
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <span>

#include "storage/TreemapModel.h"

namespace quarrow {

class TreemapCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quarrow::TreemapModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // The opacity of the current folder's content: 1, or rising from 0 while a change of folder fades in.
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY contentOpacityChanged)
    Q_PROPERTY(bool fading READ fading NOTIFY contentOpacityChanged)

  public:
    static constexpr int kFadeMilliseconds = 180;
    static constexpr double kDepth0Radius = 8;
    static constexpr double kDepth1Radius = 4;

    explicit TreemapCanvas(QQuickItem* parent = nullptr);

    TreemapModel* model() const { return model_; }
    void setModel(TreemapModel* model);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    double contentOpacity() const { return contentOpacity_; }
    bool fading() const { return fade_.state() == QAbstractAnimation::Running; }

    // Paints `tiles` in order, children over their parents.
    static void paintTiles(QPainter& painter, std::span<const TreemapModel::LaidOutNode> tiles);
    // Paints one tile: nothing for a tile 1 point thin or less; its fill; its labels when they fit.
    static void draw(QPainter& painter, const TreemapModel::LaidOutNode& tile);
    static double cornerRadius(int depth) { return depth == 0 ? kDepth0Radius : kDepth1Radius; }

    void paint(QPainter* painter) override;

  signals:
    void modelChanged();
    void reduceMotionChanged();
    void contentOpacityChanged();

  protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void startFade();
    void followHoveredPath();

    QPointer<TreemapModel> model_;
    bool reduceMotion_ = false;
    double contentOpacity_ = 1;
    QImage outgoing_; // the old folder's tiles while they fade out
    QVariantAnimation fade_;
    bool releaseEndsDoubleClick_ = false;
    // A single click selects only once it has not become a double click: selecting brings the detail bar,
    // which makes the canvas shorter and lays the map out anew under the second click.
    QTimer singleClick_;
    QPointF singleClickAt_;
};

} // namespace quarrow
