// An application state whose scans publish trees the test lays out in memory, under a home folder that exists
// only in those trees: what the storage screens' models read, without a disk or a window.
#pragma once

#include <QtTest>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "SyntheticTree.h"
#include "removal/RemovalBatch.h"
#include "state/AppState.h"

namespace quarrow::testing {

class PublishedState {
  public:
    static constexpr const char* kHome = "/nonexistent-quarrow/home/dev";

    PublishedState()
    {
        if (const char* old = std::getenv("HOME")) oldHome_ = old;
        ::setenv("HOME", kHome, 1);
        AppState::Environment env = AppState::Environment::system();
        env.diskAccessConfirmed = [] { return true; };
        env.volumeCapacity = [] { return platform::VolumeCapacity{1'000'000'000'000, 400'000'000'000}; };
        env.countSnapshots = [this] {
            std::lock_guard lock(mutex_);
            return snapshots_;
        };
        // The trees live in memory only: a batch "removes" what the test says it did.
        env.removeBatch = [this](const std::vector<RemovalBatch::Target>&, RemovalBatch::Method) {
            std::lock_guard lock(mutex_);
            return batchResult_;
        };
        env.scan = [this](const std::string&, const ParallelScan::Progress&, std::stop_token) {
            std::lock_guard lock(mutex_);
            const SyntheticTree built = SyntheticTree::build(layout_);
            ParallelScan::Result result;
            result.tree = built.tree;
            result.root = built.root;
            result.stats.totalBytes = built.root->size();
            return result;
        };
        state_ = std::make_unique<AppState>(std::move(env));
    }
    ~PublishedState()
    {
        state_.reset();
        if (oldHome_)
            ::setenv("HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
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
        {
            std::lock_guard lock(mutex_);
            layout_ = std::move(layout);
        }
        // Scan dates are read to the millisecond.
        const QDateTime before = state_->scanDate();
        while (before.isValid() && QDateTime::currentDateTime() <= before)
            QTest::qWait(1);
        const int version = state_->treeVersion();
        state_->startScan(path);
        QTRY_VERIFY_WITH_TIMEOUT(state_->phase() == AppState::Phase::done && state_->treeVersion() > version, 5000);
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
    std::optional<std::string> oldHome_;
    std::mutex mutex_;
    NodeSpec layout_;
    std::optional<int> snapshots_ = 2;
    RemovalBatch::Result batchResult_;
    std::unique_ptr<AppState> state_;
};

} // namespace quarrow::testing
