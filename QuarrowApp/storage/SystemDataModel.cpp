/*
 * Presents the system data report as a list of rows, together with the totals, legends and bar
 * widths drawn from the same report. The rows stay in the application state, and the model adds
 * only the ticks, held by row id in the selection object. Two rules on a row decide what the user
 * can do with it: one opens it to ticking, the other to a look in the folder browser. Ticked rows
 * become one removal request, which the selection object obtains through the callback given to it
 * at construction.
 */
#include "storage/SystemDataModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "state/Formatting.h"
#include "state/RemovalRequest.h"
#include "storage/SegmentedCapsuleBar.h"

namespace quarrow {

namespace {

using Safety = SystemDataReport::Row::Safety;

// An unknown value falls through to the most cautious name. Without a default label, compilers can
// warn when a new enumerator is left out.
QString safetyName(Safety safety)
{
    switch (safety) {
    case Safety::safe:
        return QStringLiteral("safe");
    case Safety::review:
        return QStringLiteral("review");
    case Safety::leaveIt:
        break;
    }
    return QStringLiteral("leaveIt");
}

const QString kMiddleDot = QString::fromUtf8(" · ");

} // namespace

// Precondition: total is above zero, as both shares are divided by it; segmentWidths ensures this
// through showsBar. Shares are taken of the full width, gaps included, so the gaps come out of the
// rest alone. With width 300, total 100, safe 50 and review 20, the shares are 150 and 60, and the
// rest gets 90 less the two gaps, provided neither share is below the minimum.
SystemDataModel::BarWidths SystemDataModel::barWidths(double width, double total, double safe, double review)
{
    const double safeShare = width * safe / total;
    const double reviewShare = width * review / total;
    // The rest takes what the others and the two gaps leave; when that is nothing, the row is fitted as any
    // other bar's.
    const double segments = width - 2 * kBarGap;
    // A share below the minimum will be widened to it by the fitting, so the rest gives up the
    // widened size, not the share. While the rest stays positive, the three then add up to the
    // available width and the fitting has nothing to shrink.
    const double rest =
        std::max(0.0, segments - std::max(safeShare, kBarMinimumSegment) - std::max(reviewShare, kBarMinimumSegment));
    const double wanted[] = {safeShare, reviewShare, rest};
    // The zero lets the rest vanish. If everything is safe, the review segment still gets its
    // minimum and the safe one shrinks to make room for it and the gaps.
    const double minimums[] = {kBarMinimumSegment, kBarMinimumSegment, 0};
    const std::vector<double> fitted = fitSegmentWidths(wanted, minimums, segments);
    return {fitted[0], fitted[1], fitted[2]};
}

SystemDataModel::SystemDataModel(QObject* parent)
    : QAbstractListModel(parent), selection_([this] { return requestForSelection(); })
{
    connect(&selection_, &TickedSelection::changed, this, [this] {
        // Guards against an empty list, where the last index would be row -1.
        if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {TickedRole});
        emit selectionChanged();
    });
}

void SystemDataModel::setAppState(AppState* state)
{
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    // Old and new state may hold different numbers of rows, so the pointer is swapped within the
    // reset.
    beginResetModel();
    state_ = state;
    endResetModel();
    if (state_) connect(state_, &AppState::reportChanged, this, &SystemDataModel::rebuild);
    emit appStateChanged();
    emit reportChanged();
    // The screen is coming into view.
    seedSelection();
    emit selectionChanged();
}

const std::vector<SystemDataReport::Row>& SystemDataModel::rows() const
{
    static const std::vector<SystemDataReport::Row> none;
    // hasReport covers both a missing state and a state without a report, so every row lookup
    // below works in either case and finds nothing.
    return hasReport() ? state_->report()->rows : none;
}

const SystemDataReport::Row* SystemDataModel::rowAt(int row) const
{
    const std::vector<SystemDataReport::Row>& list = rows();
    if (row < 0 || std::size_t(row) >= list.size()) return nullptr;
    return &list[std::size_t(row)];
}

int SystemDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

QVariant SystemDataModel::data(const QModelIndex& index, int role) const
{
    const SystemDataReport::Row* row = rowAt(index.row());
    if (!row || index.parent().isValid()) return {};
    switch (role) {
    case IdRole:
        return QString::fromStdString(row->id);
    case TitleRole:
        return QString::fromStdString(row->title);
    case SecondLineRole:
        // The detail takes the second line when the row has one; the explanation stays available
        // in full under its own role.
        return QString::fromStdString(row->detail.value_or(row->explanation));
    case ExplanationRole:
        return QString::fromStdString(row->explanation);
    case SizeTextRole:
        // A dash means the size is unknown. A known size of zero is still written as a number.
        return row->bytes ? fmtBytes(*row->bytes) : QString::fromUtf8("—");
    case SafetyRole:
        return safetyName(row->safety);
    case SelectableRole:
        return isSelectable(*row);
    case TickedRole:
        // An id can stay ticked while a newer report makes its row unselectable; such a row shows
        // no tick.
        return isSelectable(*row) && selection_.isTicked(row->id);
    case ReviewableRole:
        return isReviewable(*row);
    default:
        return {};
    }
}

QHash<int, QByteArray> SystemDataModel::roleNames() const
{
    return {{IdRole, "rowId"},
            {TitleRole, "title"},
            {SecondLineRole, "secondLine"},
            {ExplanationRole, "explanation"},
            {SizeTextRole, "sizeText"},
            {SafetyRole, "safety"},
            {SelectableRole, "selectable"},
            {TickedRole, "ticked"},
            {ReviewableRole, "reviewable"}};
}

// An unknown size counts as zero here, so a safe row without a size, or with 0 bytes, cannot be
// ticked, while one with 1 byte can. The defaults, the user's ticks and the displayed tick all go
// through this rule.
bool SystemDataModel::isSelectable(const SystemDataReport::Row& row)
{
    return row.safety == Safety::safe && row.bytes.value_or(0) > 0;
}

// Requiring a path here is what lets review() dereference revealPath() without a check of its own.
bool SystemDataModel::isReviewable(const SystemDataReport::Row& row)
{
    return row.safety == Safety::review && row.revealPath().has_value();
}

// The state is tested first. Code that dereferences the report has to pass through here, directly
// or by way of showsBar.
bool SystemDataModel::hasReport() const
{
    return state_ && state_->report().has_value();
}

QString SystemDataModel::totalText() const
{
    return fmtBytes(hasReport() ? state_->report()->totalBytes : 0);
}

bool SystemDataModel::showsBar() const
{
    // At least one byte, which keeps the division in barWidths away from zero.
    return hasReport() && state_->report()->totalBytes >= 1;
}

// Summed from the rows, unlike the safe total, which the report carries itself. Rows of unknown
// size add nothing.
qint64 SystemDataModel::reviewBytes() const
{
    qint64 total = 0;
    for (const SystemDataReport::Row& row : rows())
        if (row.safety == Safety::review) total += row.bytes.value_or(0);
    return total;
}

qint64 SystemDataModel::restBytes() const
{
    if (!hasReport()) return 0;
    const SystemDataReport& report = *state_->report();
    // The review sum and the report's totals come from different fields and need not agree: total
    // 100, safe 70 and review 40 give 0 here, not -10.
    return std::max<qint64>(report.totalBytes - report.safeBytes - reviewBytes(), 0);
}

QString SystemDataModel::safeLegend() const
{
    return QStringLiteral("Safe to clean") + kMiddleDot + fmtBytes(hasReport() ? state_->report()->safeBytes : 0);
}

QString SystemDataModel::reviewLegend() const
{
    return QStringLiteral("Worth a look") + kMiddleDot + fmtBytes(reviewBytes());
}

QString SystemDataModel::restLegend() const
{
    return QStringLiteral("Leave alone") + kMiddleDot + fmtBytes(restBytes());
}

// The bar pairs widths with colours by position, so its colours must follow this order: safe,
// review, rest.
QVariantList SystemDataModel::segmentWidths(double width) const
{
    if (!showsBar()) return {};
    const SystemDataReport& report = *state_->report();
    const BarWidths bar = barWidths(width, double(report.totalBytes), double(report.safeBytes), double(reviewBytes()));
    return {bar.safe, bar.review, bar.rest};
}

std::vector<SystemDataReport::Row> SystemDataModel::selectedRows() const
{
    return selection_.tickedOf(rows());
}

qint64 SystemDataModel::selectedBytes() const
{
    return selection_.bytes();
}

QString SystemDataModel::reclaimText() const
{
    return QStringLiteral("You can safely reclaim ") + fmtBytes(selectedBytes());
}

QString SystemDataModel::cleanupText() const
{
    return QString::fromUtf8("Review Cleanup — ") + fmtBytes(selectedBytes());
}

void SystemDataModel::seedSelection()
{
    // Leaving before tickDefaults keeps a missing report from using up the one seeding.
    if (!hasReport()) return;
    std::set<std::string> defaults;
    for (const SystemDataReport::Row& row : rows())
        if (isSelectable(row)) defaults.insert(row.id);
    // Once for the screen, with the first report it shows.
    selection_.tickDefaults(true, std::move(defaults));
}

void SystemDataModel::setTicked(int row, bool ticked)
{
    const SystemDataReport::Row* chosen = rowAt(row);
    // The tick is stored by id, not by row number, so it still belongs to the same entry after the
    // rows are reordered.
    if (chosen && isSelectable(*chosen)) selection_.setTicked(chosen->id, ticked);
}

void SystemDataModel::review(int row)
{
    const SystemDataReport::Row* chosen = rowAt(row);
    // Past this check state_ is set as well, since a row can only come from a report the state
    // holds.
    if (!chosen || !isReviewable(*chosen)) return;
    state_->setBrowsePathBytes(*chosen->revealPath());
    state_->setSection(AppState::Section::browse);
}

RemovalRequest SystemDataModel::requestForSelection() const
{
    RemovalRequest request;
    for (const SystemDataReport::Row& row : selectedRows()) {
        // Each folder is emptied but stays, and so do the names the row leaves to another row.
        const std::vector<std::string> spared = row.cleanExcludingNames();
        // A row may clean several folders but is added as one item: two roots and 500 bytes make
        // two targets under a single entry of 500, so the size is counted once.
        std::vector<RemovalBatch::Target> targets;
        for (const std::string& root : row.cleanRoots)
            targets.emplace_back(root, true, spared);
        request.add({QString::fromStdString(row.id), QString::fromStdString(row.title), row.bytes.value_or(0)},
                    std::move(targets));
    }
    // Fixed even for a single row, which may stand for several folders and so has no one folder
    // name to offer.
    request.confirmationText = QStringLiteral("DELETE");
    // Matches the true given to each target above.
    request.contentsOnly = true;
    return request;
}

void SystemDataModel::prepareRemoval()
{
    if (state_) selection_.present(*state_->removalSheet());
}

void SystemDataModel::rebuild()
{
    // The new report is already in place. Ticks are not touched, so an id found in both reports
    // keeps its state.
    beginResetModel();
    endResetModel();
    emit reportChanged();
    emit selectionChanged();
}

} // namespace quarrow
