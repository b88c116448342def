// The desktop's own wish for less motion, where the desktop publishes one: the animation setting of the desktop
// portal's settings (org.gnome.desktop.interface enable-animations), read once and followed as it changes.
// Without a session bus or a portal nothing is ever reported, and motion stays on.
#pragma once

#include <QObject>

#include <functional>

namespace quarrow::DesktopMotionSetting {

// Calls `reduceMotion` on the main thread with the setting as it is now, and again at each change, for as long
// as `owner` lives. Returns at once; the question is asked asynchronously.
void follow(QObject* owner, std::function<void(bool reduceMotion)> reduceMotion);

}  // namespace quarrow::DesktopMotionSetting
