/*
 * Arms a one-shot kernel timer for each wait on Linux and has the event loop watch its descriptor;
 * elsewhere, or if that timer cannot be made or armed, a Qt timer takes over. Both hang on waits_,
 * whose destruction drops them.
 */
#include "state/ContinuousClock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace quarrow {

SystemContinuousClock::SystemContinuousClock() : waits_(std::make_unique<QObject>()) {}

SystemContinuousClock::~SystemContinuousClock() = default;

void SystemContinuousClock::sleep(std::chrono::milliseconds delay, std::function<void()> done)
{
#ifdef __linux__
    // CLOCK_BOOTTIME goes on counting while the machine is suspended; QTimer's monotonic clock does not.
    const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0) {
        // An all-zero expiry would disarm the timer and done would never run, so zero and negative
        // delays wait 1 ms. 1500 ms becomes 1 s and 500,000,000 ns.
        const auto ms = std::max<std::int64_t>(delay.count(), 1);
        itimerspec expiry{};
        expiry.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        expiry.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000;
        if (::timerfd_settime(fd, 0, &expiry, nullptr) == 0) {
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, waits_.get());
            QObject::connect(notifier, &QSocketNotifier::destroyed, [fd] { ::close(fd); });
            QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, done = std::move(done)] {
                // The descriptor is not read and so stays readable; left enabled, the notifier
                // could fire again before its deferred deletion.
                notifier->setEnabled(false);
                notifier->deleteLater();
                done();
            });
            return;
        }
        ::close(fd);
    }
#endif
    QTimer::singleShot(delay, waits_.get(), std::move(done));
}

}  // namespace quarrow
