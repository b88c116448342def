/*
 * Turns the state's category totals into what the categories screen shows: a headline sum, one map
 * per card and one width per bar segment. None of these results is stored; each read computes them
 * again from the state, and the signals only tell QML when to read. A card's action is built when
 * the card is drawn and once more when it is performed, so a click follows the tree as it is at
 * that moment. Without a state the lists are empty and the sum is 0.
 */
#include "storage/CategoriesModel.h"

#include <QVariantMap>

#include <algorithm>
#include <string>

#include "platform/HomeFolder.h"
#include "removal/TreeSurgery.h"
#include "state/Formatting.h"
#include "state/UI.h"
#include "storage/SegmentedCapsuleBar.h"

namespace quarrow {

namespace {

// performCardAction() finds a category by its raw value, so a card's id or name leads back to its
// category only while this text stays equal to that value.
QString displayName(Category category)
{
    return displayText(rawValue(category));
}

} // namespace

CategoriesModel::CategoriesModel(QObject* parent) : QObject(parent)
{
    // The segments are computed from the same totals as the cards, so whatever announces the cards
    // announces the segments too.
    connect(this, &CategoriesModel::cardsChanged, this, &CategoriesModel::segmentsChanged);
}

void CategoriesModel::setState(AppState* state)
{
    if (state_ == state) return;
    // Drops every connection from the old state to this model; otherwise its changes would go on
    // refreshing cards that no longer show it.
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    if (state_) {
        // The folder actions follow the tree, not only the totals.
        for (auto changed : {&AppState::categoryTotalsChanged, &AppState::rootChanged, &AppState::treePathChanged,
                             &AppState::treeVersionChanged})
            connect(state_, changed, this, &CategoriesModel::cardsChanged);
    }
    emit stateChanged();
    emit cardsChanged();
}

qint64 CategoriesModel::scannedTotal() const
{
    if (!state_) return 0;
    qint64 total = 0;
    for (const CategoryTotal& t : state_->categoryTotals())
        total += t.bytes;
    return total;
}

QString CategoriesModel::headline() const
{
    return QStringLiteral("Where your ") + fmtBytes(scannedTotal()) + QStringLiteral(" lives");
}

std::optional<CategoriesModel::CardAction> CategoriesModel::folderAction(const std::string& path) const
{
    if (!state_ || !state_->root()) return std::nullopt;
    // The chain serves only as a test here: a path that does not lead to a node of the current
    // tree gives the card no action.
    if (!TreeSurgery::chain(path, state_->root(), state_->treePath())) return std::nullopt;
    // The action may be kept longer than the state lives, so it holds a guarded pointer that turns
    // null with the state, and not `this`.
    QPointer<AppState> state = state_;
    return CardAction{QStringLiteral("Review files"), [state, path] {
                          if (!state) return;
                          // The path is set before the section changes, because the browser looks
                          // for it when its screen is shown.
                          state->setBrowsePathBytes(path);
                          state->setSection(AppState::Section::browse);
                      }};
}

std::optional<CategoriesModel::CardAction> CategoriesModel::cardAction(Category category) const
{
    const auto select = [this](const char* label, AppState::Section section) {
        QPointer<AppState> state = state_;
        return CardAction{QString::fromUtf8(label), [state, section] {
                              if (state) state->setSection(section);
                          }};
    };
    const std::string home = platform::homeFolder();
    switch (category) {
    case Category::devJunk:
        return select("See what's reclaimable", AppState::Section::reclaimable);
    case Category::systemData:
        return select("See what's inside", AppState::Section::systemData);
    case Category::photosVideos:
        return folderAction(home + "/Pictures");
    case Category::music:
        return folderAction(home + "/Music");
    case Category::documents:
        return folderAction(home + "/Documents");
    case Category::apps:
        return folderAction(home + "/Applications");
    case Category::downloads:
        return folderAction(home + "/Downloads");
    case Category::mail:
        return folderAction(home + "/Library/Mail");
    case Category::cloud:
        return folderAction(home + "/Library/CloudStorage");
    case Category::trash:
        return folderAction(AppState::trashFolder());
    case Category::other:
        return std::nullopt;
    }
    // Reached only by a value that no case names. With no default, compilers that check enum
    // switches can point out a category added later.
    return std::nullopt;
}

void CategoriesModel::performCardAction(const QString& name) const
{
    const auto category = categoryFromRawValue(name.toStdString());
    if (!category) return;
    // The card on screen may be older than the tree: when its folder has gone since, no action
    // comes back and the click does nothing.
    if (const auto action = cardAction(*category)) action->perform();
}

QVariantList CategoriesModel::cards() const
{
    QVariantList list;
    if (!state_) return list;
    for (const CategoryTotal& total : state_->categoryTotals()) {
        const auto action = cardAction(total.category);
        list.append(QVariantMap{{QStringLiteral("id"), displayName(total.category)},
                                {QStringLiteral("name"), displayName(total.category)},
                                {QStringLiteral("sizeText"), fmtBytes(total.bytes)},
                                {QStringLiteral("color"), UI::color(total.category)},
                                {QStringLiteral("blurb"), UI::blurb(total.category)},
                                {QStringLiteral("actionLabel"), action ? action->label : QString()},
                                {QStringLiteral("hasAction"), action.has_value()}});
    }
    return list;
}

std::vector<double> CategoriesModel::segmentWidths(const std::vector<CategoryTotal>& totals, double width)
{
    qint64 total = 0;
    for (const CategoryTotal& t : totals)
        total += t.bytes;
    std::vector<double> shares;
    shares.reserve(totals.size());
    // Each share is proportional: totals of 600, 300 and 100 on a bar 200 wide give 120, 60 and
    // 20. When the sum is 0, every share is 0 and the division is skipped.
    for (const CategoryTotal& t : totals)
        shares.push_back(total < 1 ? 0.0 : width * (double(t.bytes) / double(total)));
    const std::vector<double> minimums(totals.size(), kMinSegmentWidth);
    return fitSegmentWidths(shares, minimums, width);
}

void CategoriesModel::setBarWidth(double width)
{
    if (barWidth_ == width) return;
    barWidth_ = width;
    emit barWidthChanged();
    // The cards do not depend on the bar's width, so only the segments are announced.
    emit segmentsChanged();
}

QVariantList CategoriesModel::segments() const
{
    QVariantList list;
    if (!state_) return list;
    for (double w : segmentWidths(state_->categoryTotals(), barWidth_))
        list.append(w);
    return list;
}

} // namespace quarrow
