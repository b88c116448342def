// The application's one observable state: the screen shown, the published tree and what is derived from it,
// the progress of the running scan, the volume figures and the toast. Lives on the main thread; scans run on a
// background thread and hand their results back with queued calls that drop superseded work.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/Category.h"
#include "state/ContinuousClock.h"
#include "state/RemovalConfirmationSheet.h"
#include "analysis/DevJunkScan.h"
#include "FileNode.h"
#include "scan/ParallelScan.h"
#include "scan/ScanStats.h"
#include "analysis/SystemDataScan.h"
#include "removal/TrashService.h"
#include "removal/TreeSurgery.h"
#include "platform/VolumeCapacity.h"

class QQmlEngine;
class QJSEngine;

namespace quarrow {

class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // QML sees the phase by its case name ("welcome", "diskAccess", "scanning", "done") and the section by its
    // sidebar title ("System Data", …): QML cannot reach enumerators that start in lower case.
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString section READ sectionName WRITE setSectionName NOTIFY sectionChanged)
    Q_PROPERTY(QString scanPath READ scanPathText NOTIFY scanPathChanged)
    Q_PROPERTY(QString treePath READ treePathText NOTIFY treePathChanged)
    Q_PROPERTY(QString scanStage READ scanStage NOTIFY scanStageChanged)
    Q_PROPERTY(qint64 progressFiles READ progressFiles NOTIFY progressFilesChanged)
    Q_PROPERTY(qint64 progressBytes READ progressBytes NOTIFY progressBytesChanged)
    Q_PROPERTY(QDateTime scanDate READ scanDate NOTIFY scanDateChanged)
    Q_PROPERTY(qint64 volumeTotal READ volumeTotal NOTIFY volumeTotalChanged)
    Q_PROPERTY(qint64 volumeFree READ volumeFree NOTIFY volumeFreeChanged)
    Q_PROPERTY(int treeVersion READ treeVersion NOTIFY treeVersionChanged)
    // {id, message, offersUndo}, or undefined when no toast is shown.
    Q_PROPERTY(QVariant toast READ toastValue NOTIFY toastChanged)
    Q_PROPERTY(bool diskAccessConfirmed READ diskAccessConfirmed WRITE setDiskAccessConfirmed NOTIFY
                   diskAccessConfirmedChanged)
    // A null string when absent.
    Q_PROPERTY(QString browsePath READ browsePath WRITE setBrowsePath NOTIFY browsePathChanged)
    Q_PROPERTY(qint64 trashBytes READ trashBytes NOTIFY trashBytesChanged)
    // The folder of the user's Trash, where moved items go (the desktop's own Trash).
    Q_PROPERTY(QString trashPath READ trashPathText CONSTANT)
    Q_PROPERTY(bool showFDAHint READ showFDAHint NOTIFY showFDAHintChanged)
    Q_PROPERTY(bool hasHomeNode READ hasHomeNode NOTIFY homeNodeChanged)
    // Entries the published scan could not read; 0 without a published scan.
    Q_PROPERTY(qint64 skippedCount READ skippedCount NOTIFY statsChanged)
    // The one removal confirmation sheet of the application; screens present their requests on it.
    Q_PROPERTY(quarrow::RemovalConfirmationSheet* removalSheet READ removalSheet CONSTANT)

public:
    enum class Phase { welcome, diskAccess, scanning, done };
    Q_ENUM(Phase)

    // In sidebar order.
    enum class Section { systemData, reclaimable, categories, browse, treemap, largeFiles, search };
    Q_ENUM(Section)
    static constexpr std::array<Section, 7> allSections = {Section::systemData, Section::reclaimable,
                                                           Section::categories, Section::browse,
                                                           Section::treemap,    Section::largeFiles,
                                                           Section::search};
    static QString rawValue(Section section);
    static std::optional<Section> sectionFromRawValue(const QString& raw);

    struct Toast {
        QUuid id;  // new for every toast, so that a toast can be told from a later one with the same text
        QString message;
        // Present, even empty: the toast offers Undo, which moves these items back out of the Trash.
        std::optional<std::vector<TrashService::TrashedItem>> undoItems;
    };

    using Scanner = std::function<ParallelScan::Result(const std::string& path, const ParallelScan::Progress&,
                                                       std::stop_token)>;

    // What the state asks of the world; tests replace parts of it.
    struct Environment {
        std::function<bool()> diskAccessConfirmed;
        std::function<std::optional<platform::VolumeCapacity>()> volumeCapacity;
        Scanner scan;
        // The local snapshot count of the System Data report; it blocks while its command runs.
        std::function<std::optional<int>()> countSnapshots;
        std::shared_ptr<ContinuousClock> clock;
        // Runs the removal sheet's batches on a background thread; RemovalBatch::perform, or empty for it.
        RemovalConfirmationSheet::BatchRunner removeBatch;

        static Environment system();
    };

    static constexpr std::chrono::seconds kToastLifetime{15};

    // Not default-constructible on purpose: QML would build a second state of its own instead of asking create().
    explicit AppState(Environment environment, QObject* parent = nullptr);
    ~AppState() override;

    // The QML engine's singleton: the state that setQmlInstance() named (the application's one state).
    static AppState* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    static void setQmlInstance(AppState* state);

    Phase phase() const { return phase_; }
    Section section() const { return section_; }
    void setSection(Section section);
    // The path of the running or the last scan, standardised; shown while scanning.
    const std::string& scanPath() const { return scanPath_; }
    // The path the published tree was scanned from: every node path, removal and undo is built from it. It
    // differs from scanPath() while a scan runs and after one failed.
    const std::string& treePath() const { return treePath_; }
    FileNode* root() const { return root_; }
    // Keeps the published tree alive for a reader on another thread.
    std::shared_ptr<FileTree> tree() const { return tree_; }
    FileNode* homeNode() const { return homeNode_; }
    const std::optional<ScanStats>& stats() const { return stats_; }
    // Derived from the published tree: the report and the totals of the home folder, the developer junk of the
    // whole tree.
    const std::optional<SystemDataReport>& report() const { return report_; }
    const std::vector<CategoryTotal>& categoryTotals() const { return categoryTotals_; }
    const std::vector<DevJunkItem>& devJunkItems() const { return devJunkItems_; }
    const QString& scanStage() const { return scanStage_; }
    qint64 progressFiles() const { return progressFiles_; }
    qint64 progressBytes() const { return progressBytes_; }
    QDateTime scanDate() const { return scanDate_; }
    qint64 volumeTotal() const { return volumeTotal_; }
    qint64 volumeFree() const { return volumeFree_; }
    int treeVersion() const { return treeVersion_; }
    const std::optional<Toast>& toast() const { return toast_; }
    bool diskAccessConfirmed() const { return diskAccessConfirmed_; }
    void setDiskAccessConfirmed(bool confirmed);
    // The folder a Review action asks the browser to open, as text for QML; a null string when absent.
    QString browsePath() const
    {
        return browsePath_ ? QString::fromStdString(*browsePath_) : QString();
    }
    void setBrowsePath(const QString& path);
    // The same path as the bytes of the tree: a folder whose name is not UTF-8 survives only this way.
    const std::optional<std::string>& browsePathBytes() const { return browsePath_; }
    void setBrowsePathBytes(std::optional<std::string> path);

    // The folder of the user's Trash: the desktop's own, which the file manager lists and empties.
    static std::string trashFolder();
    // Bytes in the user's Trash folders within the published tree (the home Trash's and those of the disks
    // mounted in the home folder); 0 without a home folder in it.
    qint64 trashBytes() const;
    // More than 50 entries could not be read in the published scan and the whole-disk privilege is missing.
    bool showFDAHint() const;

    bool hasHomeNode() const { return homeNode_ != nullptr; }
    qint64 skippedCount() const { return stats_ ? stats_->skippedCount : 0; }
    // Asks the whole-disk privilege probe afresh; the disk access screen stores the answer.
    Q_INVOKABLE bool probeDiskAccess() const;

    Q_INVOKABLE void startScan(const QString& path);
    void startScan(const std::string& path);
    // Tells a running scan to stop and drops whatever it still reports, results and failure alike; the phase
    // stays as it is. For the application's end, which must not wait for a whole disk to be read.
    void stopScan();
    Q_INVOKABLE void showDiskAccess();
    Q_INVOKABLE void leaveDiskAccess();
    Q_INVOKABLE void refreshVolumeInfo();
    Q_INVOKABLE void showToast(const QString& message);
    // Replaces the toast on screen; it clears itself after kToastLifetime unless a newer one replaced it.
    void showToast(const QString& message, std::optional<std::vector<TrashService::TrashedItem>> undo);
    // What the toast's close button does.
    Q_INVOKABLE void clearToast();

    // Brings the published tree up to date after a batch removed `paths`. A move to the Trash keeps the cut
    // nodes, so that Undo can put them back, and adds their bytes to the Trash each went to (`trashed`, the
    // batch's items with a known place; the home Trash for the others); a permanent removal forgets them and
    // lowers the scanned total.
    void applyRemoval(const std::vector<std::string>& paths, bool movedToTrash,
                      const std::vector<TrashService::TrashedItem>& trashed = {});
    // Moves the items of the toast on screen back from the Trash, puts back the nodes still kept for them, and
    // reports the result in a new toast, which offers Undo again for the items that stayed in the Trash.
    // Runs on the main thread: putting items back is one rename each.
    Q_INVOKABLE void undoLastClean();

    RemovalConfirmationSheet* removalSheet() const { return removalSheet_.get(); }
    // The clock every wait of the application runs on (the toast's, the search's).
    const std::shared_ptr<ContinuousClock>& clock() const { return environment_.clock; }

    static QString readingFilesStage();
    static QString organizingStage();
    static QString unreadableLocationMessage();

signals:
    void phaseChanged();
    void sectionChanged();
    void scanPathChanged();
    void treePathChanged();
    void rootChanged();
    void homeNodeChanged();
    void statsChanged();
    void reportChanged();
    void categoryTotalsChanged();
    void devJunkItemsChanged();
    void scanStageChanged();
    void progressFilesChanged();
    void progressBytesChanged();
    void scanDateChanged();
    void volumeTotalChanged();
    void volumeFreeChanged();
    void treeVersionChanged();
    void toastChanged();
    void diskAccessConfirmedChanged();
    void browsePathChanged();
    void trashBytesChanged();
    void showFDAHintChanged();

private:
    struct Published;

    QString phaseName() const;
    QString sectionName() const { return rawValue(section_); }
    void setSectionName(const QString& raw);
    QString scanPathText() const { return QString::fromStdString(scanPath_); }
    QString treePathText() const { return QString::fromStdString(treePath_); }
    static QString trashPathText() { return QString::fromStdString(trashFolder()); }
    QVariant toastValue() const;

    // Stores `value` and notifies observers, but only when it differs from what is held.
    template <class T> void assign(T& field, const T& value, void (AppState::*changed)())
    {
        if (field == value) return;
        field = value;
        emit(this->*changed)();
    }

    void setPhase(Phase phase);
    void setScanPath(const std::string& path);
    void setScanStage(const QString& stage);
    void setProgressFiles(qint64 files);
    void setProgressBytes(qint64 bytes);
    void setScanDate(const QDateTime& date);
    void setVolumeTotal(qint64 bytes);
    void setVolumeFree(qint64 bytes);
    void setStats(const std::optional<ScanStats>& stats);
    void setHomeNode(FileNode* node);
    void setReport(std::optional<SystemDataReport> report);
    void setCategoryTotals(std::vector<CategoryTotal> totals);
    void setDevJunkItems(std::vector<DevJunkItem> items);
    // Brings the junk list up to date with the tree as it is now, and the home folder's report and totals while
    // the tree holds the home folder (without it they stay as the scan left them: absent and empty).
    void rebuildDerived();
    void raiseTreeVersion();

    void runScan(const QUuid& request, const std::string& path, std::stop_token stop);
    void takeProgress(const QUuid& request, std::int64_t files, std::int64_t bytes);
    void finishReading(const QUuid& request, const ScanStats& stats);
    void failScan(const QUuid& request);
    void publish(const QUuid& request, Published& result);

    Environment environment_;

    Phase phase_ = Phase::welcome;
    Section section_ = Section::systemData;
    std::string scanPath_;
    std::string treePath_;
    std::shared_ptr<FileTree> tree_;
    FileNode* root_ = nullptr;
    FileNode* homeNode_ = nullptr;
    std::vector<std::string> trashFolders_;  // the files folders of every Trash of the home folder's disks
    std::optional<ScanStats> stats_;
    std::optional<SystemDataReport> report_;
    std::vector<CategoryTotal> categoryTotals_;
    std::vector<DevJunkItem> devJunkItems_;
    QString scanStage_;
    QUuid scanRequest_ = QUuid::createUuid();
    std::optional<std::stop_source> scanTask_;
    qint64 progressFiles_ = 0;
    qint64 progressBytes_ = 0;
    QDateTime scanDate_;
    qint64 volumeTotal_ = 0;
    qint64 volumeFree_ = 0;
    int treeVersion_ = 0;
    // Cut out of the published tree by the latest move to the Trash; they live in tree_, so every publish
    // forgets them before the tree they belong to can go.
    std::vector<TreeSurgery::Removed> pendingUndoNodes_;
    std::optional<Toast> toast_;
    bool diskAccessConfirmed_ = false;
    std::optional<std::string> browsePath_;

    // Runs the scan tasks; waited for on destruction, so that no task outlives the state it reports to.
    QThreadPool scanPool_;
    std::unique_ptr<RemovalConfirmationSheet> removalSheet_;
};

}  // namespace quarrow
