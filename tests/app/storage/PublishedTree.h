// An application state that publishes a tree in memory of the test's choosing, as if scanned from a path of the
// test's choosing, with a clock that moves only when the test says, a home folder the test names, and removal
// batches that report what the test says instead of touching the disk.
#pragma once

#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ManualClock.h"
#include "StateHarness.h"
#include "state/AppState.h"

namespace quarrow::testing {

class PublishedTree {
  public:
    explicit PublishedTree(std::string home = "/Users/u") : home_(std::move(home)), homeVariable_(home_)
    {
        AppState::Environment env = testEnvironment({1'000'000'000'000, 400'000'000'000});
        env.clock = clock;
        env.removeBatch = [this](const std::vector<RemovalBatch::Target>& targets, RemovalBatch::Method method) {
            return batch ? batch(targets, method) : RemovalBatch::Result{};
        };
        env.scan = scans_.scanner();
        state = std::make_unique<AppState>(std::move(env));
    }
    ~PublishedTree() { state.reset(); }

    // Publishes `layout` as the tree scanned from `path`.
    void publish(const NodeSpec& layout, const std::string& path)
    {
        scans_.find(layout);
        QVERIFY(scanAndPublish(*state, path, 5000));
    }

    // Publishes a tree the test built itself (one whose folders share children, for instance) as scanned from
    // `path`.
    void publish(SyntheticTree built, const std::string& path)
    {
        scans_.findOnce(std::move(built));
        QVERIFY(scanAndPublish(*state, path, 5000));
    }

    const std::string& home() const { return home_; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // What the sheet's batches report; called on the batch's own thread. Set it before a batch starts.
    RemovalConfirmationSheet::BatchRunner batch;
    std::unique_ptr<AppState> state;

  private:
    std::string home_;
    HomeVariable homeVariable_;
    LaidOutScans scans_;
};

// A runner that keeps the jobs until the test runs them, in the order it chooses.
struct HeldJobs {
    std::vector<std::function<void()>> jobs;

    std::function<void(std::function<void()>)> runner()
    {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    // Runs job `i` here and delivers what it hands to the main thread.
    void finish(std::size_t i)
    {
        jobs.at(i)();
        QCoreApplication::processEvents();
    }
};

} // namespace quarrow::testing
