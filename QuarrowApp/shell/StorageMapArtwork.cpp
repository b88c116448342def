/*
 * Paints fixed blocks scaled to the item's size and, while animating, a light line with a fading
 * trail. The setters change a flag and call reschedule, which starts or stops the timer; each tick
 * only counts a frame and asks for a repaint. The sweep's position is not stored: paint derives it
 * from the clock, so late or dropped frames do not slow it. The static geometry functions are
 * shared by paint and the invokable queries, so both give the same rectangles.
 */
#include "shell/StorageMapArtwork.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "shell/ContinuousCorners.h"
#include "state/UI.h"

namespace quarrow {

namespace {

// 2001-01-01 00:00 UTC in seconds since 1970.
constexpr double kReferenceEpoch = 978'307'200.0;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

}  // namespace

double StorageMapArtwork::referenceSeconds()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceEpoch;
}

StorageMapArtwork::StorageMapArtwork(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kFrameInterval);
    connect(&timer_, &QTimer::timeout, this, &StorageMapArtwork::frame);
}

void StorageMapArtwork::setActive(bool active)
{
    if (active_ == active) return;
    // Has to be read before the flag changes, so that reschedule can tell whether animating()
    // really changed.
    const bool was = animating();
    active_ = active;
    emit activeChanged();
    reschedule(was);
}

void StorageMapArtwork::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce) return;
    const bool was = animating();
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
    reschedule(was);
}

// The clock must be callable: paint calls it whenever the map is animating.
void StorageMapArtwork::setClock(Clock clock)
{
    clock_ = std::move(clock);
    update();
}

void StorageMapArtwork::reschedule(bool wasAnimating)
{
    if (animating()) timer_.start();
    else timer_.stop();
    if (wasAnimating != animating()) emit animatingChanged();
    // Repaints even if animating() stayed the same, because the blocks' opacity follows the active
    // flag alone, also under reduced motion.
    update();
}

void StorageMapArtwork::frame()
{
    ++frameCount_;
    emit frameCountChanged();
    update();
}

QRectF StorageMapArtwork::blockRect(const Block& block, const QSizeF& size)
{
    // 2 points off the width and height keep a gap between neighbours.
    return {block.x * size.width(), block.y * size.height(), block.width * size.width() - 2,
            block.height * size.height() - 2};
}

// The blocks are dimmer while active: an opacity of 0.85 becomes 0.442, against 0.612 when still.
double StorageMapArtwork::blockOpacity(const Block& block, bool active)
{
    return block.opacity * (active ? 0.52 : 0.72);
}

double StorageMapArtwork::phaseAt(double seconds)
{
    const double phase = std::fmod(seconds, kSweepSeconds);
    // fmod keeps the sign of its input, so a clock before the reference date needs the shift: -1
    // gives 2, while 7.5 gives 1.5 without it.
    return phase < 0 ? phase + kSweepSeconds : phase;
}

QRectF StorageMapArtwork::sweepLine(const QSizeF& size, double phase)
{
    return {size.width() * phase / kSweepSeconds, 0, 1, size.height()};
}

QRectF StorageMapArtwork::sweepTrail(const QSizeF& size, double phase)
{
    const double sx = size.width() * phase / kSweepSeconds;
    // Held at the left edge with its full width: in an area 300 wide, phase 0.1 puts the line at
    // 10 and the trail from 0 to 30.
    return {std::max(sx - kTrailWidth, 0.0), 0, kTrailWidth, size.height()};
}

QRectF StorageMapArtwork::blockRectAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(blocks.size())) return {};
    return blockRect(blocks[static_cast<std::size_t>(index)], size());
}

QRectF StorageMapArtwork::sweepLineAt(double phase) const { return sweepLine(size(), phase); }

QRectF StorageMapArtwork::sweepTrailAt(double phase) const { return sweepTrail(size(), phase); }

void StorageMapArtwork::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF area = size();
    const QPen outline(withOpacity(UI::accentLight(), 0.2), 1);
    for (const Block& block : blocks) {
        const QPainterPath shape = ContinuousCorners::path(blockRect(block, area), kCornerRadius);
        painter->fillPath(shape, withOpacity(UI::accent(), blockOpacity(block, active_)));
        painter->strokePath(shape, outline);
    }
    if (!animating()) return;

    // The clock is read once per paint, so that line and trail share one position.
    const double phase = phaseAt(clock_());
    painter->fillRect(sweepLine(area, phase), withOpacity(UI::accentLight(), 0.7));
    const double sx = area.width() * phase / kSweepSeconds;
    // Runs from the unclamped start, so the fade keeps its slope at the left edge, where the
    // rectangle itself is held at 0.
    QLinearGradient trail(QPointF(sx - kTrailWidth, 0), QPointF(sx, 0));
    trail.setColorAt(0, withOpacity(UI::accentLight(), 0));
    trail.setColorAt(1, withOpacity(UI::accentLight(), 0.12));
    trail.setSpread(QGradient::PadSpread);
    painter->fillRect(sweepTrail(area, phase), trail);
}

}  // namespace quarrow
