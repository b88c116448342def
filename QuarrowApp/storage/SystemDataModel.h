// The System Data screen's rules: the report's rows as the screen shows them, which safe rows are ticked (every
// selectable one once per screen, then the user's ticks), the composition bar's shares and legend, and the one
// contents-only removal request the ticked rows become. Reads the report from the application state; the screen
// lays out and forwards presses here. Lives on the main thread.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/SystemDataScan.h"
#include "state/AppState.h"
#include "state/RemovalRequest.h"
#include "storage/TickedSelection.h"

namespace quarrow {

class SystemDataModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Set once, by the screen that shows the model.
    Q_PROPERTY(quarrow::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    // The report's total, 0 KB without a report.
    Q_PROPERTY(QString totalText READ totalText NOTIFY reportChanged)
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY reportChanged)
    Q_PROPERTY(QString safeLegend READ safeLegend NOTIFY reportChanged)
    Q_PROPERTY(QString reviewLegend READ reviewLegend NOTIFY reportChanged)
    Q_PROPERTY(QString restLegend READ restLegend NOTIFY reportChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(QString reclaimText READ reclaimText NOTIFY selectionChanged)
    Q_PROPERTY(QString cleanupText READ cleanupText NOTIFY selectionChanged)
    Q_PROPERTY(bool canClean READ canClean NOTIFY selectionChanged)

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SecondLineRole,  // the detail when there is one, else the explanation
        ExplanationRole, // the tooltip over the second line
        SizeTextRole,    // "—" for a size the tree cannot measure
        SafetyRole,      // "safe", "review" or "leaveIt"
        SelectableRole,  // safe and holding something: the row has a checkbox
        TickedRole,
        ReviewableRole, // the row offers "Review files"
    };
    Q_ENUM(Role)

    // The composition bar's three segments, left to right, in points.
    struct BarWidths {
        double safe = 0;
        double review = 0;
        double rest = 0;
        friend bool operator==(const BarWidths&, const BarWidths&) = default;
    };
    static constexpr double kBarGap = 2;
    static constexpr double kBarMinimumSegment = 3;
    // The segments of a bar `width` points wide for `safe` and `review` bytes of `total` (at least 1), fitted as
    // fitSegmentWidths() fits any bar: the safe and review segments are never narrower than the minimum while the
    // bar has room for both, and all three and the two gaps fit in `width`.
    static BarWidths barWidths(double width, double total, double safe, double review);

    explicit SystemDataModel(QObject* parent = nullptr);

    AppState* appState() const { return state_; }
    void setAppState(AppState* state);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool hasReport() const;
    QString totalText() const;
    bool showsBar() const;
    // The bytes of the rows to review; what is neither safe nor to review, never below 0.
    qint64 reviewBytes() const;
    qint64 restBytes() const;
    QString safeLegend() const;
    QString reviewLegend() const;
    QString restLegend() const;
    // [safe, review, rest] for the bar as wide as `width`; empty when no bar is drawn.
    Q_INVOKABLE QVariantList segmentWidths(double width) const;

    const std::set<std::string>& selected() const { return selection_.ids(); }
    // The report's rows whose identifiers are ticked, in report order.
    std::vector<SystemDataReport::Row> selectedRows() const;
    qint64 selectedBytes() const;
    QString reclaimText() const;
    QString cleanupText() const;
    bool canClean() const { return !selectedRows().empty(); }

    // Ticks every selectable row, once per model; nothing while there is no report.
    void seedSelection();
    // Ticks or unticks a selectable row; other rows stay unticked.
    Q_INVOKABLE void setTicked(int row, bool ticked);
    // Opens the row's folder to review in the folder browser.
    Q_INVOKABLE void review(int row);
    // Presents the ticked rows on the removal sheet, each clean root emptied but kept; nothing when none is
    // ticked.
    Q_INVOKABLE void prepareRemoval();

    static bool isSelectable(const SystemDataReport::Row& row);
    static bool isReviewable(const SystemDataReport::Row& row);

  signals:
    void appStateChanged();
    void reportChanged();
    void selectionChanged();

  private:
    const std::vector<SystemDataReport::Row>& rows() const;
    const SystemDataReport::Row* rowAt(int row) const;
    // The one removal request of the ticked rows, which the total shown before it also counts from.
    RemovalRequest requestForSelection() const;
    void rebuild();

    QPointer<AppState> state_;
    TickedSelection selection_;
};

} // namespace quarrow
