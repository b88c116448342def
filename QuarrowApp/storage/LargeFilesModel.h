// The Large Files screen's state: the largest files of the published tree, collected off the main thread
// whenever the screen is shown and whenever the scan or the tree changes. Main thread only.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/FoundFile.h"
#include "storage/BackgroundRunner.h"
#include "storage/FoundFileListModel.h"

namespace quarrow {

class AppState;

class LargeFilesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Setting the state shows the screen: the first collection starts.
    Q_PROPERTY(quarrow::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(quarrow::FoundFileListModel* files READ files CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

  public:
    static constexpr std::int64_t kThreshold = 100'000'000;
    static constexpr std::size_t kLimit = 200;

    explicit LargeFilesModel(QObject* parent = nullptr);

    AppState* appState() const { return state_; }
    void setAppState(AppState* state);
    FoundFileListModel* files() { return &files_; }
    bool loading() const { return loading_; }

    // Tests run the walks where they choose.
    void setRunner(BackgroundRunner runner) { runner_ = std::move(runner); }

    // Starts a collection over the published tree; without one, nothing changes.
    void collect();

    // The files of at least kThreshold bytes below `root`, largest first, at most kLimit. Any thread; the
    // caller keeps the tree alive.
    static std::vector<FoundFile> collectLarge(const FileNode& root, std::string_view rootPath);

  signals:
    void appStateChanged();
    void loadingChanged();

  private:
    void setLoading(bool loading);

    AppState* state_ = nullptr;
    FoundFileListModel files_;
    bool loading_ = false;
    // Only the newest collection started may store its list: an older one that ends later would bring back
    // entries a removal took away.
    std::uint64_t newestCollection_ = 0;
    BackgroundRunner runner_ = sharedPoolRunner();
};

} // namespace quarrow
