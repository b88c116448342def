#include "state/AppState.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "analysis/Categorizer.h"
#include "state/FullDiskAccess.h"
#include "scan/ScanAccessPolicy.h"
#include "platform/HomeFolder.h"
#include "platform/Paths.h"
#include "platform/Trash.h"

namespace quarrow {

namespace {

AppState* qmlInstance = nullptr;

// The home folder's node in a tree scanned from `scanPath`, found by following the home path's components
// from the root; nullptr when the tree does not hold it.
FileNode* findHomeNode(FileNode* root, const std::string& scanPath, const std::string& home)
{
    if (!root) return nullptr;
    const std::optional<std::string_view> below = platform::pathBelow(home, scanPath);
    if (!below) return nullptr;

    FileNode* node = root;
    for (const std::string_view piece : platform::pathComponents(*below)) {
        node = node->child(piece);
        if (!node) return nullptr;
    }
    return node;
}

// The files folder of the Trash each item went to, by the item's original path.
std::unordered_map<std::string, std::string> trashFolderOf(const std::vector<TrashService::TrashedItem>& items)
{
    std::unordered_map<std::string, std::string> folders;
    for (const TrashService::TrashedItem& item : items)
        folders.emplace(item.originalPath, platform::deletingLastPathComponent(item.trashURL));
    return folders;
}

bool sameReport(const std::optional<SystemDataReport>& a, const std::optional<SystemDataReport>& b)
{
    if (!a || !b) return !a && !b;
    return a->rows == b->rows && a->totalBytes == b->totalBytes && a->safeBytes == b->safeBytes;
}

// The toast after an Undo; counts are plain digits.
QString undoMessage(std::size_t restored, std::size_t asked, const std::vector<std::string>& failures)
{
    const QString put = QStringLiteral("Put back %1 of %2 item").arg(restored).arg(asked);
    if (failures.empty()) return put + (asked == 1 ? QStringLiteral(".") : QStringLiteral("s."));
    return put + QString::fromUtf8("s. %1 couldn’t be restored. ").arg(failures.size()) +
           QString::fromStdString(failures.front());
}

}  // namespace

// What a finished scan hands to the main thread.
struct AppState::Published {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
    ScanStats stats;
    std::string path;
    FileNode* homeNode = nullptr;
    std::optional<SystemDataReport> report;
    std::vector<CategoryTotal> categoryTotals;
    std::vector<DevJunkItem> devJunkItems;
};

AppState::Environment AppState::Environment::system()
{
    Environment environment;
    environment.diskAccessConfirmed = [] { return FullDiskAccess::isConfirmed(); };
    environment.volumeCapacity = [] { return platform::volumeCapacity("/"); };
    environment.scan = [](const std::string& path, const ParallelScan::Progress& onProgress, std::stop_token stop) {
        return ParallelScan::scan(path, std::nullopt, onProgress, std::move(stop));
    };
    environment.countSnapshots = [] { return SystemDataScan::localSnapshotCount(); };
    environment.clock = std::make_shared<SystemContinuousClock>();
    environment.removeBatch = &RemovalBatch::perform;
    return environment;
}

AppState::AppState(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), scanPath_(platform::homeFolder()),
      scanStage_(readingFilesStage()), removalSheet_(std::make_unique<RemovalConfirmationSheet>(*this, environment_.removeBatch))
{
    refreshVolumeInfo();
}

AppState::~AppState()
{
    if (scanTask_) scanTask_->request_stop();
    scanPool_.waitForDone();
    if (qmlInstance == this) qmlInstance = nullptr;
}

AppState* AppState::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT_X(qmlInstance, "AppState", "the application's state must exist before QML asks for it");
    // The application owns its state; the engine must never delete it.
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

void AppState::setQmlInstance(AppState* state) { qmlInstance = state; }

// MARK: names and texts

QString AppState::rawValue(Section section)
{
    switch (section) {
    case Section::systemData: return QStringLiteral("System Data");
    case Section::reclaimable: return QStringLiteral("Dev Junk");
    case Section::categories: return QStringLiteral("Categories");
    case Section::browse: return QStringLiteral("Browse");
    case Section::treemap: return QStringLiteral("Treemap");
    case Section::largeFiles: return QStringLiteral("Large Files");
    case Section::search: return QStringLiteral("Search");
    }
    return {};
}

std::optional<AppState::Section> AppState::sectionFromRawValue(const QString& raw)
{
    for (Section section : allSections)
        if (rawValue(section) == raw) return section;
    return std::nullopt;
}

QString AppState::readingFilesStage() { return QStringLiteral("Reading files"); }

QString AppState::organizingStage() { return QStringLiteral("Organizing your storage"); }

QString AppState::unreadableLocationMessage()
{
    return QString::fromUtf8("This location couldn’t be read. Choose another folder or check access.");
}

QString AppState::phaseName() const
{
    switch (phase_) {
    case Phase::welcome: return QStringLiteral("welcome");
    case Phase::diskAccess: return QStringLiteral("diskAccess");
    case Phase::scanning: return QStringLiteral("scanning");
    case Phase::done: return QStringLiteral("done");
    }
    return {};
}

// MARK: stored properties; assigning the value held already notifies no one

void AppState::setPhase(Phase phase)
{
    if (phase_ == phase) return;
    phase_ = phase;
    emit phaseChanged();
    emit showFDAHintChanged();
}

void AppState::setSection(Section section) { assign(section_, section, &AppState::sectionChanged); }

void AppState::setSectionName(const QString& raw)
{
    if (const auto section = sectionFromRawValue(raw)) setSection(*section);
}

void AppState::setScanPath(const std::string& path) { assign(scanPath_, path, &AppState::scanPathChanged); }

void AppState::setScanStage(const QString& stage) { assign(scanStage_, stage, &AppState::scanStageChanged); }

void AppState::setProgressFiles(qint64 files) { assign(progressFiles_, files, &AppState::progressFilesChanged); }

void AppState::setProgressBytes(qint64 bytes) { assign(progressBytes_, bytes, &AppState::progressBytesChanged); }

void AppState::setScanDate(const QDateTime& date) { assign(scanDate_, date, &AppState::scanDateChanged); }

void AppState::setVolumeTotal(qint64 bytes) { assign(volumeTotal_, bytes, &AppState::volumeTotalChanged); }

void AppState::setVolumeFree(qint64 bytes) { assign(volumeFree_, bytes, &AppState::volumeFreeChanged); }

void AppState::setStats(const std::optional<ScanStats>& stats)
{
    if (stats_ == stats) return;
    stats_ = stats;
    emit statsChanged();
    emit showFDAHintChanged();
}

void AppState::setHomeNode(FileNode* node)
{
    if (homeNode_ == node) return;
    homeNode_ = node;
    // The disks mounted inside the home folder are read once a scan: the banner reads its figure often.
    trashFolders_ = node ? platform::userTrashFolders(platform::homeFolder()) : std::vector<std::string>();
    emit homeNodeChanged();
    emit trashBytesChanged();
}

void AppState::setReport(std::optional<SystemDataReport> report)
{
    if (sameReport(report_, report)) return;
    report_ = std::move(report);
    emit reportChanged();
}

void AppState::setCategoryTotals(std::vector<CategoryTotal> totals)
{
    if (categoryTotals_ == totals) return;
    categoryTotals_ = std::move(totals);
    emit categoryTotalsChanged();
}

void AppState::setDevJunkItems(std::vector<DevJunkItem> items)
{
    if (devJunkItems_ == items) return;
    devJunkItems_ = std::move(items);
    emit devJunkItemsChanged();
}

void AppState::raiseTreeVersion()
{
    ++treeVersion_;
    emit treeVersionChanged();
    emit trashBytesChanged();
}

void AppState::setDiskAccessConfirmed(bool confirmed) { assign(diskAccessConfirmed_, confirmed, &AppState::diskAccessConfirmedChanged); }

void AppState::setBrowsePath(const QString& path)
{
    // A null and an empty string are different values: absent, and a (useless) empty path.
    setBrowsePathBytes(path.isNull() ? std::nullopt : std::optional<std::string>(path.toStdString()));
}

void AppState::setBrowsePathBytes(std::optional<std::string> path)
{
    if (browsePath_ == path) return;
    browsePath_ = std::move(path);
    emit browsePathChanged();
}

QVariant AppState::toastValue() const
{
    if (!toast_) return {};
    return QVariantMap{{QStringLiteral("id"), toast_->id.toString(QUuid::WithoutBraces)},
                       {QStringLiteral("message"), toast_->message},
                       {QStringLiteral("offersUndo"), toast_->undoItems.has_value()}};
}

// MARK: computed values

std::string AppState::trashFolder() { return platform::trashFolder(platform::homeFolder()); }

qint64 AppState::trashBytes() const
{
    if (!homeNode_) return 0;
    qint64 bytes = 0;
    for (const std::string& folder : trashFolders_)
        if (const auto nodes = TreeSurgery::chain(folder, root_, treePath_)) bytes += nodes->back()->size();
    return bytes;
}

bool AppState::probeDiskAccess() const { return environment_.diskAccessConfirmed(); }

bool AppState::showFDAHint() const
{
    // The probe runs only once the cheap conditions hold.
    return phase_ == Phase::done && stats_ && stats_->skippedCount > 50 && !environment_.diskAccessConfirmed();
}

// MARK: the Full Disk Access screen and the volume

void AppState::showDiskAccess()
{
    setDiskAccessConfirmed(false);
    setPhase(Phase::diskAccess);
}

void AppState::leaveDiskAccess() { setPhase(root_ ? Phase::done : Phase::welcome); }

void AppState::refreshVolumeInfo()
{
    const auto capacity = environment_.volumeCapacity ? environment_.volumeCapacity() : std::nullopt;
    if (!capacity) return;
    setVolumeTotal(std::max<qint64>(capacity->total, 0));
    setVolumeFree(std::max<qint64>(capacity->available, 0));
}

// MARK: toasts

void AppState::showToast(const QString& message) { showToast(message, std::nullopt); }

void AppState::showToast(const QString& message, std::optional<std::vector<TrashService::TrashedItem>> undo)
{
    const QUuid id = QUuid::createUuid();
    toast_ = Toast{id, message, std::move(undo)};
    emit toastChanged();
    // Never cancelled: a newer toast makes this wait harmless by changing the id.
    environment_.clock->sleep(kToastLifetime, [self = QPointer<AppState>(this), id] {
        if (!self || !self->toast_ || self->toast_->id != id) return;
        self->clearToast();
    });
}

void AppState::clearToast()
{
    if (!toast_) return;
    toast_.reset();
    emit toastChanged();
}

// MARK: the scan road

void AppState::startScan(const QString& path) { startScan(path.toStdString()); }

void AppState::startScan(const std::string& path)
{
    const auto decision = ScanAccessPolicy::decision(path, environment_.diskAccessConfirmed);
    if (decision.kind == ScanAccessPolicy::Decision::Kind::requestDiskAccess) {
        showDiskAccess();
        return;
    }

    if (scanTask_) scanTask_->request_stop();
    scanRequest_ = QUuid::createUuid();
    setScanStage(readingFilesStage());
    setScanPath(decision.path);
    setPhase(Phase::scanning);
    setProgressFiles(0);
    setProgressBytes(0);

    scanTask_.emplace();
    scanPool_.start([this, request = scanRequest_, scanPath = decision.path, stop = scanTask_->get_token()] {
        runScan(request, scanPath, stop);
    });
}

void AppState::stopScan()
{
    if (!scanTask_) return;
    scanTask_->request_stop();
    scanTask_.reset();
    // A new identifier that no scan carries: the stopped one's last calls find themselves superseded.
    scanRequest_ = QUuid::createUuid();
}

// On the scan's own thread: touches no member; everything it learns crosses to the main thread as a queued
// call that first checks that its request is still the current one.
void AppState::runScan(const QUuid& request, const std::string& path, std::stop_token stop)
{
    const std::string home = platform::homeFolder();
    const ParallelScan::Progress onProgress = [this, request](std::int64_t files, std::int64_t bytes) {
        QMetaObject::invokeMethod(
            this, [this, request, files, bytes] { takeProgress(request, files, bytes); }, Qt::QueuedConnection);
    };

    ParallelScan::Result result;
    bool failed = false;
    try {
        result = environment_.scan(path, onProgress, stop);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed || stop.stop_requested()) {
        QMetaObject::invokeMethod(this, [this, request] { failScan(request); }, Qt::QueuedConnection);
        return;
    }

    QMetaObject::invokeMethod(
        this, [this, request, stats = result.stats] { finishReading(request, stats); }, Qt::QueuedConnection);

    auto published = std::make_shared<Published>();
    published->tree = std::move(result.tree);
    published->root = result.root;
    published->stats = result.stats;
    published->path = path;
    published->homeNode = findHomeNode(result.root, path, home);
    if (published->homeNode) {
        const std::string trash = platform::trashFolderInside(home);
        published->report = SystemDataScan::build(*published->homeNode, home, environment_.countSnapshots, trash);
        published->categoryTotals = Categorizer::homeTotals(*published->homeNode, trash);
    }
    if (stop.stop_requested()) return;
    published->devJunkItems = DevJunkScan::find(*published->root, path, published->homeNode, home);
    if (stop.stop_requested()) return;

    QMetaObject::invokeMethod(
        this, [this, request, published] { publish(request, *published); }, Qt::QueuedConnection);
}

void AppState::takeProgress(const QUuid& request, std::int64_t files, std::int64_t bytes)
{
    // Workers report out of order; the largest figures so far are the true ones.
    if (request != scanRequest_ || scanStage_ != readingFilesStage()) return;
    setProgressFiles(std::max<qint64>(progressFiles_, files));
    setProgressBytes(std::max<qint64>(progressBytes_, bytes));
}

void AppState::finishReading(const QUuid& request, const ScanStats& stats)
{
    if (request != scanRequest_) return;
    setScanStage(organizingStage());
    setProgressFiles(stats.fileCount);
    setProgressBytes(stats.totalBytes);
}

void AppState::failScan(const QUuid& request)
{
    if (request != scanRequest_) return;
    // The tree published earlier, if any, stays, and with it the path it was scanned from.
    setPhase(Phase::welcome);
    showToast(unreadableLocationMessage());
}

void AppState::publish(const QUuid& request, Published& result)
{
    if (request != scanRequest_) return;

    // The tree and its own path change together, so that no reader ever pairs one with the other's old value.
    const bool pathChanged = treePath_ != result.path;
    tree_ = std::move(result.tree);
    root_ = result.root;
    treePath_ = std::move(result.path);
    if (pathChanged) emit treePathChanged();
    emit rootChanged();
    setStats(result.stats);
    setScanDate(QDateTime::currentDateTime());
    setHomeNode(result.homeNode);
    setReport(std::move(result.report));
    setCategoryTotals(std::move(result.categoryTotals));
    setDevJunkItems(std::move(result.devJunkItems));
    setSection(homeNode_ ? Section::systemData : Section::treemap);
    pendingUndoNodes_.clear();
    raiseTreeVersion();
    refreshVolumeInfo();
    setPhase(Phase::done);
}

// MARK: removals

void AppState::rebuildDerived()
{
    if (!root_) return;
    const std::string home = platform::homeFolder();
    if (homeNode_) {
        const std::string trash = platform::trashFolderInside(home);
        setReport(SystemDataScan::build(*homeNode_, home, environment_.countSnapshots, trash));
        setCategoryTotals(Categorizer::homeTotals(*homeNode_, trash));
    }
    setDevJunkItems(DevJunkScan::find(*root_, treePath_, homeNode_, home));
}

// Every path here is matched against the published tree under the path that tree was scanned from, which
// after a failed scan is no longer scanPath().
void AppState::applyRemoval(const std::vector<std::string>& paths, bool movedToTrash,
                            const std::vector<TrashService::TrashedItem>& trashed)
{
    if (!root_) return;
    TreeSurgery::RemoveResult cut = TreeSurgery::remove(paths, *tree_, treePath_);
    if (movedToTrash) {
        // The bytes are still on the disk, now in the Trash each item went to: the scanned total stays.
        const std::unordered_map<std::string, std::string> trashOf = trashFolderOf(trashed);
        const std::string homeTrash = trashFolder();
        std::map<std::string, std::int64_t> bytes;
        for (const TreeSurgery::Removed& removed : cut.removed) {
            const auto it = trashOf.find(removed.originalPath());
            bytes[it == trashOf.end() ? homeTrash : it->second] += removed.node->size();
        }
        for (const auto& [folder, added] : bytes)
            TreeSurgery::adjustTrashFolder(added, *tree_, treePath_, folder);
        pendingUndoNodes_ = std::move(cut.removed);
    } else {
        if (stats_) {
            ScanStats lowered = *stats_;
            lowered.totalBytes -= cut.bytes;
            setStats(lowered);
        }
        pendingUndoNodes_.clear();
    }
    rebuildDerived();
    refreshVolumeInfo();
    raiseTreeVersion();
}

void AppState::undoLastClean()
{
    if (!toast_ || !toast_->undoItems || toast_->undoItems->empty()) return;
    const std::vector<TrashService::TrashedItem> items = std::move(*toast_->undoItems);
    clearToast();

    TrashService::RestoreResult result = TrashService::restoreReporting(items);
    // Nothing is kept once a newer scan was published: its tree already shows the disk as it was then.
    if (root_ && !pendingUndoNodes_.empty()) {
        // The bytes leave the Trash each item came back from.
        std::unordered_map<std::string, std::string> trashOf = trashFolderOf(items);
        std::map<std::string, std::vector<std::string>> restoredFrom;
        for (const std::string& path : result.restoredPaths)
            restoredFrom[trashOf[path]].push_back(path);
        for (const auto& [folder, restored] : restoredFrom) {
            const std::int64_t bytes = TreeSurgery::reattachRestored(pendingUndoNodes_, restored, *tree_, treePath_);
            TreeSurgery::adjustTrashFolder(-bytes, *tree_, treePath_, folder);
        }
        if (!result.restoredPaths.empty()) {
            rebuildDerived();
            refreshVolumeInfo();
            raiseTreeVersion();
        }
    }

    // The nodes of the items still in the Trash stay kept, for the Undo the next toast offers.
    std::erase_if(pendingUndoNodes_, [&](const TreeSurgery::Removed& removed) {
        const std::string original = removed.originalPath();
        return std::none_of(result.failedItems.begin(), result.failedItems.end(),
                            [&](const TrashService::TrashedItem& item) { return item.originalPath == original; });
    });

    const QString message = undoMessage(result.restoredPaths.size(), items.size(), result.failures);
    if (result.failedItems.empty())
        showToast(message, std::nullopt);
    else
        showToast(message, std::move(result.failedItems));
}

}  // namespace quarrow
