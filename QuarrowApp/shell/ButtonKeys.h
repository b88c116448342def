// Return and Enter press the focused button, as Space does: the habit of Linux desktops, where Qt Quick's
// buttons answer Space alone. Text fields and every other control keep their own keys. One filter for the whole
// application, installed once.
#pragma once

#include <QObject>

namespace quarrow {

class ButtonKeys : public QObject {
    Q_OBJECT

  public:
    // Installs the filter on the running application; a second call changes nothing.
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};

} // namespace quarrow
