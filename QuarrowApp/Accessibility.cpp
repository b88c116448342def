/*
 * Holds the reduce-motion flag and signals only when a call really changes it.
 */
#include "Accessibility.h"

namespace quarrow {

Accessibility::Accessibility(QObject* parent) : QObject(parent) {}

void Accessibility::setReduceMotion(bool reduce)
{
    if (reduceMotion_ == reduce) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

}  // namespace quarrow
