// What the application's tests put around a state in place of the platform: disk access granted, volume figures
// and a snapshot count that do not depend on the machine, scans that find a tree the test laid out in memory, a
// wait until a scan's tree is published, and reveal kept from the desktop. The models' tests and the screens'
// fixtures build on these.
#pragma once

#include <QTest>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "SyntheticTree.h"
#include "scan/ParallelScan.h"
#include "state/AppState.h"
#include "state/Reveal.h"

namespace quarrow::testing {

// The platform's environment, but with disk access granted and the volume and its local snapshots as given.
inline AppState::Environment testEnvironment(platform::VolumeCapacity volume, std::optional<int> snapshots = 0)
{
    AppState::Environment environment = AppState::Environment::system();
    environment.diskAccessConfirmed = [] { return true; };
    environment.volumeCapacity = [volume] { return std::optional(volume); };
    environment.countSnapshots = [snapshots] { return snapshots; };
    return environment;
}

// What a scan that found `built` returns.
inline ParallelScan::Result scanResult(const SyntheticTree& built)
{
    ParallelScan::Result result;
    result.tree = built.tree;
    result.root = built.root;
    result.stats.totalBytes = built.root->size();
    return result;
}

// Scans that find what the test laid out in memory, whatever path they are given; before a layout is given they
// read the disk. Set from the main thread between scans; read by each scan on its own thread.
class LaidOutScans {
  public:
    // Every later scan finds `layout` (its root named as the scanned folder is, by the test).
    void find(NodeSpec layout)
    {
        std::lock_guard lock(mutex_);
        layout_ = std::move(layout);
    }
    // The next scan finds `built`, a tree the test made itself (one whose folders share children, say).
    void findOnce(SyntheticTree built)
    {
        std::lock_guard lock(mutex_);
        built_ = std::move(built);
    }
    // Later scans read the disk again.
    void readDisk()
    {
        std::lock_guard lock(mutex_);
        layout_.reset();
        built_.reset();
    }

    // What the environment's scan runs.
    AppState::Scanner scanner()
    {
        return [this](const std::string& path, const ParallelScan::Progress& progress, std::stop_token stop) {
            std::unique_lock lock(mutex_);
            if (built_) return scanResult(*std::exchange(built_, std::nullopt));
            if (!layout_) {
                lock.unlock();
                return ParallelScan::scan(path, std::nullopt, progress, std::move(stop));
            }
            return scanResult(SyntheticTree::build(*layout_));
        };
    }

  private:
    std::mutex mutex_;
    std::optional<NodeSpec> layout_;
    std::optional<SyntheticTree> built_;
};

// Starts a scan of `path` and waits, handling events, until its tree is published: false when it is not within
// `timeout` milliseconds.
[[nodiscard]] inline bool scanAndPublish(AppState& state, const std::string& path, int timeout)
{
    const int version = state.treeVersion();
    state.startScan(path);
    return QTest::qWaitFor([&] { return state.phase() == AppState::Phase::done && state.treeVersion() > version; },
                           timeout);
}

// Hands what is revealed to `revealed` while this lives, instead of to the desktop's file manager.
class RevealCapture {
  public:
    explicit RevealCapture(Reveal::Handler revealed) : previous_(Reveal::setHandler(std::move(revealed))) {}
    ~RevealCapture() { Reveal::setHandler(std::move(previous_)); }
    RevealCapture(const RevealCapture&) = delete;
    RevealCapture& operator=(const RevealCapture&) = delete;

  private:
    Reveal::Handler previous_;
};

// HOME names `path` while this lives (a home folder that may exist only in the trees the scans find).
class HomeVariable {
  public:
    explicit HomeVariable(const std::string& path)
    {
        if (const char* old = std::getenv("HOME")) old_ = old;
        ::setenv("HOME", path.c_str(), 1);
    }
    ~HomeVariable()
    {
        if (old_)
            ::setenv("HOME", old_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

  private:
    std::optional<std::string> old_;
};

} // namespace quarrow::testing
