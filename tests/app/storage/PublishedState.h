// An application state whose scans publish trees the test lays out in memory, under a home folder that exists
// only in those trees: what the storage screens' models read, without a disk or a window.
#pragma once

#include <QtTest>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "StateHarness.h"
#include "removal/RemovalBatch.h"
#include "state/AppState.h"

namespace quarrow::testing {

class PublishedState {
  public:
    static constexpr const char* kHome = "/nonexistent-quarrow/home/dev";

    PublishedState() : homeVariable_(kHome)
    {
        AppState::Environment env = testEnvironment({1'000'000'000'000, 400'000'000'000});
        env.countSnapshots = [this] {
            std::lock_guard lock(mutex_);
            return snapshots_;
        };
        // The trees live in memory only: a batch "removes" what the test says it did.
        env.removeBatch = [this](const std::vector<RemovalBatch::Target>&, RemovalBatch::Method) {
            std::lock_guard lock(mutex_);
            return batchResult_;
        };
        env.scan = scans_.scanner();
        state_ = std::make_unique<AppState>(std::move(env));
    }
    ~PublishedState() { state_.reset(); }
    PublishedState(const PublishedState&) = delete;
    PublishedState& operator=(const PublishedState&) = delete;

    AppState& state() { return *state_; }
    static std::string home(const std::string& relative = {})
    {
        return relative.empty() ? std::string(kHome) : std::string(kHome) + "/" + relative;
    }

    // Scans `path`, finding `layout` there (its name is the root's), and waits until the tree is published.
    // Each published scan has a later scan date than the one before.
    void publish(const std::string& path, NodeSpec layout)
    {
        scans_.find(std::move(layout));
        // Scan dates are read to the millisecond.
        const QDateTime before = state_->scanDate();
        while (before.isValid() && QDateTime::currentDateTime() <= before)
            QTest::qWait(1);
        QVERIFY(scanAndPublish(*state_, path, 5000));
    }
    // A scan of the home folder holding `children`.
    void publishHome(std::vector<NodeSpec> children) { publish(kHome, dir("dev", std::move(children))); }

    // What the removal sheet's next batches report.
    void setBatchResult(RemovalBatch::Result result)
    {
        std::lock_guard lock(mutex_);
        batchResult_ = std::move(result);
    }

    void setSnapshotCount(std::optional<int> count)
    {
        std::lock_guard lock(mutex_);
        snapshots_ = count;
    }

  private:
    HomeVariable homeVariable_;
    std::mutex mutex_;
    LaidOutScans scans_;
    std::optional<int> snapshots_ = 2;
    RemovalBatch::Result batchResult_;
    std::unique_ptr<AppState> state_;
};

} // namespace quarrow::testing
