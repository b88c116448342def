// The Search screen's state: the query as typed, the results, and the one search that may store them. A search
// waits 250 ms on the application's clock after the last change of the query, the tree or the scan, then walks
// the published tree off the main thread; each change cancels the search before it. Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "analysis/FoundFile.h"
#include "storage/BackgroundRunner.h"
#include "storage/FoundFileListModel.h"

namespace quarrow {

class AppState;

class SearchModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quarrow::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(quarrow::FoundFileListModel* results READ results CONSTANT)
    // Shown only while the query is not empty.
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY statusChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusChanged)

  public:
    static constexpr std::chrono::milliseconds kWait{250};
    static constexpr int kMinimumCharacters = 2;
    static constexpr std::size_t kLimit = 300;

    explicit SearchModel(QObject* parent = nullptr);
    ~SearchModel() override;

    AppState* appState() const { return state_; }
    void setAppState(AppState* state);
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    FoundFileListModel* results() { return &results_; }
    bool statusShown() const { return !query_.isEmpty(); }
    QString statusLine() const;

    // Tests run the walks where they choose.
    void setRunner(BackgroundRunner runner) { runner_ = std::move(runner); }

    // Cancels the search before and starts one for the query as it is now, or clears the results.
    void runSearch();

    // The entries below `root` whose lower-cased names contain `needle` (lower-cased already), largest first,
    // at most kLimit. Once `stop` is requested the walk enters no further folder. Any thread; the caller keeps
    // the tree alive.
    static std::vector<FoundFile> performSearch(const FileNode& root, std::string_view rootPath, const QString& needle,
                                                std::stop_token stop = {});

    // The query as the platform lower-cases it: the full Unicode mapping, the same in every locale.
    static QString needle(const QString& query);
    // User-perceived characters: a letter with its combining accents counts once.
    static int characterCount(const QString& text);

  signals:
    void appStateChanged();
    void queryChanged();
    void statusChanged();

  private:
    void setResults(std::vector<FoundFile> results);
    void cancelSearch();

    AppState* state_ = nullptr;
    QString query_;
    FoundFileListModel results_;
    // The search started last; a stop request cancels it, in its wait or in its walk.
    std::optional<std::stop_source> searchTask_;
    BackgroundRunner runner_ = sharedPoolRunner();
};

} // namespace quarrow
