// The decorative storage map of the welcome and scanning screens: ten fixed accent blocks laid out like a small
// treemap and, while active, a light line sweeping across it every three seconds. An illustration, never a
// measurement. It redraws at most 24 times a second, and not at all while still or under reduced motion.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <functional>

namespace quarrow {

class StorageMapArtwork : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // Whether the sweep is shown and frames are scheduled.
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    // Frames scheduled since the item was created; lets a caller see that a still map is never redrawn.
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameCountChanged)

public:
    struct Block {
        double x, y, width, height, opacity;
    };
    // In drawing order; positions and sizes are fractions of the drawing area.
    static constexpr std::array<Block, 10> blocks = {{
        {0, 0, 0.46, 0.57, 0.85},
        {0.47, 0, 0.30, 0.34, 0.60},
        {0.78, 0, 0.22, 0.34, 0.30},
        {0.47, 0.36, 0.18, 0.21, 0.42},
        {0.66, 0.36, 0.34, 0.21, 0.75},
        {0, 0.59, 0.27, 0.41, 0.42},
        {0.28, 0.59, 0.18, 0.41, 0.25},
        {0.47, 0.59, 0.30, 0.41, 0.55},
        {0.78, 0.59, 0.22, 0.19, 0.22},
        {0.78, 0.80, 0.22, 0.20, 0.40},
    }};
    static constexpr double kSweepSeconds = 3.0;
    static constexpr double kTrailWidth = 30.0;
    static constexpr double kCornerRadius = 7.0;
    // 1000 / 24 ms, rounded up so that a frame never comes sooner.
    static constexpr std::chrono::milliseconds kFrameInterval{42};

    // Seconds since the reference date 2001-01-01 00:00 UTC; replaceable so that tests choose the sweep's phase.
    using Clock = std::function<double()>;
    static double referenceSeconds();

    explicit StorageMapArtwork(QQuickItem* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    bool animating() const { return active_ && !reduceMotion_; }
    int frameCount() const { return frameCount_; }
    void setClock(Clock clock);

    // The geometry of one frame in an area of `size` points.
    static QRectF blockRect(const Block& block, const QSizeF& size);
    static double blockOpacity(const Block& block, bool active);
    static double phaseAt(double seconds);           // 0 ≤ phase < 3
    static QRectF sweepLine(const QSizeF& size, double phase);
    static QRectF sweepTrail(const QSizeF& size, double phase);

    Q_INVOKABLE QRectF blockRectAt(int index) const;
    Q_INVOKABLE QRectF sweepLineAt(double phase) const;
    Q_INVOKABLE QRectF sweepTrailAt(double phase) const;

    void paint(QPainter* painter) override;

signals:
    void activeChanged();
    void reduceMotionChanged();
    void animatingChanged();
    void frameCountChanged();

private:
    void reschedule(bool wasAnimating);
    void frame();

    bool active_ = false;
    bool reduceMotion_ = false;
    int frameCount_ = 0;
    Clock clock_ = &StorageMapArtwork::referenceSeconds;
    QTimer timer_;
};

}  // namespace quarrow
