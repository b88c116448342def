#include "storage/SearchModel.h"

#include <QPointer>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "state/AppState.h"
#include "storage/NameMatcher.h"

namespace quarrow {

SearchModel::SearchModel(QObject* parent) : QObject(parent)
{
    connect(&results_, &FoundFileListModel::countChanged, this, &SearchModel::statusChanged);
}

// A walk still running stops entering folders, so that it ends soon and quitting does not wait for it.
SearchModel::~SearchModel()
{
    cancelSearch();
}

void SearchModel::setAppState(AppState* state)
{
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    results_.setAppState(state);
    if (state_) {
        connect(state_, &AppState::treeVersionChanged, this, &SearchModel::runSearch);
        connect(state_, &AppState::scanDateChanged, this, [this] {
            setResults({});
            runSearch();
        });
    }
    emit appStateChanged();
}

void SearchModel::setQuery(const QString& query)
{
    if (query_ == query) return;
    query_ = query;
    emit queryChanged();
    emit statusChanged();
    runSearch();
}

QString SearchModel::statusLine() const
{
    if (query_.isEmpty()) return {};
    const int n = results_.count();
    if (n > 0 || characterCount(query_) < kMinimumCharacters)
        return QString::number(n) + QStringLiteral(" result") + (n == 1 ? QString() : QStringLiteral("s")) +
               QStringLiteral(", largest first");
    return QStringLiteral("Nothing found for \"") + query_ + QStringLiteral("\"");
}

QString SearchModel::needle(const QString& query)
{
    return query.toLower();
}

int SearchModel::characterCount(const QString& text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (boundaries.toNextBoundary() != -1)
        ++count;
    return count;
}

void SearchModel::setResults(std::vector<FoundFile> results)
{
    if (results.empty() && results_.count() == 0) return;
    results_.setFiles(std::move(results));
}

void SearchModel::cancelSearch()
{
    if (searchTask_) searchTask_->request_stop();
}

void SearchModel::runSearch()
{
    cancelSearch();
    const QString lowered = needle(query_);
    if (!state_ || !state_->root() || characterCount(lowered) < kMinimumCharacters) {
        setResults({});
        return;
    }

    searchTask_.emplace();
    const std::stop_token stop = searchTask_->get_token();
    // The tree, its root and its path as they are now; the walk holds its own reference to the tree.
    auto walk = [self = QPointer<SearchModel>(this), stop, lowered, tree = state_->tree(), root = state_->root(),
                 rootPath = state_->treePath()] {
        std::vector<FoundFile> found = performSearch(*root, rootPath, lowered, stop);
        onMainThread([self, stop, found = std::move(found)]() mutable {
            if (!self || stop.stop_requested()) return;
            self->setResults(std::move(found));
        });
    };
    state_->clock()->sleep(kWait, [self = QPointer<SearchModel>(this), stop, walk = std::move(walk)]() mutable {
        // A search cancelled during its wait ends here, without an error.
        if (!self || stop.stop_requested()) return;
        self->runner_(std::move(walk));
    });
}

std::vector<FoundFile> SearchModel::performSearch(const FileNode& root, std::string_view rootPath,
                                                  const QString& needle, std::stop_token stop)
{
    NameMatcher matcher(needle);
    // Only the largest kLimit matches are shown, and only those are held: a needle that matches most names of
    // a large tree does not hold a copy of most of it, in whatever order the walk meets the sizes.
    LargestFoundFiles kept(kLimit);
    walkEntries(
        root, rootPath, [&](const FileNode&) { return !stop.stop_requested(); },
        [&](const FileNode& node) { return kept.mayKeep(node.size()) && matcher.matches(node.name()); },
        [&](FoundFile&& entry) { kept.keep(std::move(entry)); });
    return std::move(kept).take();
}

} // namespace quarrow
