// The user's wish for reduced motion, the one property every animated item reads. Tests set it.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quarrow {

class Accessibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    explicit Accessibility(QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

signals:
    void reduceMotionChanged();

private:
    bool reduceMotion_ = false;
};

}  // namespace quarrow
