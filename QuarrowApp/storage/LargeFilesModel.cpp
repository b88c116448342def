#include "storage/LargeFilesModel.h"

#include <QPointer>

#include <string>
#include <utility>

#include "state/AppState.h"

namespace quarrow {

LargeFilesModel::LargeFilesModel(QObject* parent) : QObject(parent) {}

void LargeFilesModel::setAppState(AppState* state)
{
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    files_.setAppState(state);
    if (state_) {
        connect(state_, &AppState::scanDateChanged, this, &LargeFilesModel::collect);
        connect(state_, &AppState::treeVersionChanged, this, &LargeFilesModel::collect);
    }
    emit appStateChanged();
    collect();
}

void LargeFilesModel::setLoading(bool loading)
{
    if (loading_ == loading) return;
    loading_ = loading;
    emit loadingChanged();
}

void LargeFilesModel::collect()
{
    if (!state_ || !state_->root()) return;
    setLoading(true);
    const std::uint64_t collection = ++newestCollection_;
    // The walk holds its own reference to the tree, so a newer scan published meanwhile cannot free it.
    runner_([self = QPointer<LargeFilesModel>(this), collection, tree = state_->tree(), root = state_->root(),
             rootPath = state_->treePath()] {
        std::vector<FoundFile> found = collectLarge(*root, rootPath);
        onMainThread([self, collection, found = std::move(found)]() mutable {
            if (!self || collection != self->newestCollection_) return;
            self->files_.setFiles(std::move(found));
            self->setLoading(false);
        });
    });
}

std::vector<FoundFile> LargeFilesModel::collectLarge(const FileNode& root, std::string_view rootPath)
{
    // A folder below the threshold cannot hold a file at or above it: its size is the sum of its subtree.
    std::vector<FoundFile> found = collectEntries(
        root, rootPath, [](const FileNode& folder) { return folder.size() >= kThreshold; },
        [](const FileNode& node) { return !node.isDirectory() && node.size() >= kThreshold; });
    sortFoundFiles(found, kLimit);
    return found;
}

} // namespace quarrow
