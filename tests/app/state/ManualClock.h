// A continuous clock that moves only when a test advances it.
#pragma once

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "state/ContinuousClock.h"

namespace quarrow::testing {

class ManualClock : public ContinuousClock {
public:
    void sleep(std::chrono::milliseconds delay, std::function<void()> done) override
    {
        waits_.push_back({now_ + delay, std::move(done)});
    }

    // Moves time on and calls back every wait that has ended, earliest first.
    void advance(std::chrono::milliseconds by)
    {
        now_ += by;
        for (;;) {
            auto due = waits_.end();
            for (auto it = waits_.begin(); it != waits_.end(); ++it)
                if (it->first <= now_ && (due == waits_.end() || it->first < due->first)) due = it;
            if (due == waits_.end()) return;
            auto done = std::move(due->second);
            waits_.erase(due);
            done();
        }
    }

    std::size_t pending() const { return waits_.size(); }

private:
    std::chrono::milliseconds now_{0};
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> waits_;
};

}  // namespace quarrow::testing
