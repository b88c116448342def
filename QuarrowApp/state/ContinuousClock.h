// Waiting on a clock that keeps running while the computer sleeps, so that a 15-second toast does not
// reappear for its remaining seconds after the lid is opened. Tests put a clock of their own in its place.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

namespace quarrow {

class ContinuousClock {
public:
    virtual ~ContinuousClock() = default;
    // Calls `done` on the calling (main) thread once `delay` has passed. Waits still pending when the clock is
    // destroyed never call back.
    virtual void sleep(std::chrono::milliseconds delay, std::function<void()> done) = 0;
};

// The system's boot-time clock, which counts suspended time too; waits are delivered by the event loop.
class SystemContinuousClock : public ContinuousClock {
public:
    SystemContinuousClock();
    ~SystemContinuousClock() override;
    void sleep(std::chrono::milliseconds delay, std::function<void()> done) override;

private:
    std::unique_ptr<QObject> waits_;  // parent of the pending waits
};

}  // namespace quarrow
