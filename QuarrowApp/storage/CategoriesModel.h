// The categories screen's rules: the headline over the home folder's category totals, the widths of the bar's
// segments, and what each card leads to (another section, or the folder behind the number in the browser).
// Follows the state on the main thread; keeps nothing of its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Category.h"
#include "state/AppState.h"

namespace quarrow {

class CategoriesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quarrow::AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY cardsChanged)
    // One entry per total, in the totals' order: {id, name, sizeText, color, blurb, actionLabel, hasAction};
    // actionLabel is empty for a card without an action.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    // The bar's laid-out width, and its segments' widths on it, one per card.
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY segmentsChanged)

  public:
    struct CardAction {
        QString label;
        std::function<void()> perform;
    };

    static constexpr double kMinSegmentWidth = 2;

    explicit CategoriesModel(QObject* parent = nullptr);

    AppState* state() const { return state_; }
    void setState(AppState* state);

    qint64 scannedTotal() const;
    QString headline() const;
    QVariantList cards() const;

    // Evaluated afresh for every card drawn, so that it follows the tree as it is now.
    std::optional<CardAction> cardAction(Category category) const;
    // Runs the action of the card of the category named `name`, when it has one.
    Q_INVOKABLE void performCardAction(const QString& name) const;

    // The bar's segments, one per total, on a bar `width` wide, fitted by fitSegmentWidths(): none narrower than
    // kMinSegmentWidth, and together as wide as the bar.
    static std::vector<double> segmentWidths(const std::vector<CategoryTotal>& totals, double width);
    double barWidth() const { return barWidth_; }
    void setBarWidth(double width);
    QVariantList segments() const;

  signals:
    void stateChanged();
    void cardsChanged();
    void barWidthChanged();
    void segmentsChanged();

  private:
    // Opens `path` in the browser, when the tree holds it.
    std::optional<CardAction> folderAction(const std::string& path) const;

    QPointer<AppState> state_;
    double barWidth_ = 0;
};

} // namespace quarrow
