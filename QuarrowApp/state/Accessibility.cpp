/*
 * Passes the desktop's motion setting on to the reduceMotion property, which notifies its readers
 * only when the value changes.
 */
#include "state/Accessibility.h"

#include "state/DesktopMotionSetting.h"

namespace quarrow {

Accessibility::Accessibility(QObject* parent) : QObject(parent)
{
    DesktopMotionSetting::follow(this, [this](bool reduce) { setReduceMotion(reduce); });
}

void Accessibility::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

}  // namespace quarrow
