// The palette every screen draws with, and the plain-language formatting and symbol table, for QML.
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "analysis/Category.h"

namespace quarrow {

// Gives QML a singleton with the colour palette as properties and the category texts, formatting
// and icon lookups as callable methods. The class holds no data members: the getters and methods
// are static, so C++ code can use them without an instance. The properties are CONSTANT and have
// no change signal, so bindings don't follow a later change, and a getter must return the same
// colour for the whole run.
class UI : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentLight READ accentLight CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor canvas READ canvas CONSTANT)
    Q_PROPERTY(QColor sidebar READ sidebar CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor elevated READ elevated CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(QColor safeText READ safeText CONSTANT)
    Q_PROPERTY(QColor safeBG READ safeBG CONSTANT)
    Q_PROPERTY(QColor reviewText READ reviewText CONSTANT)
    Q_PROPERTY(QColor reviewBG READ reviewBG CONSTANT)
    Q_PROPERTY(QColor leaveText READ leaveText CONSTANT)
    Q_PROPERTY(QColor leaveBG READ leaveBG CONSTANT)
    Q_PROPERTY(QColor selectedRowBG READ selectedRowBG CONSTANT)
    Q_PROPERTY(QColor selectedRowBorder READ selectedRowBorder CONSTANT)

public:
    // The default argument keeps the class default-constructible, which the QML engine needs to
    // create the singleton itself.
    explicit UI(QObject* parent = nullptr);

    // Colours are opaque red, green and blue values from 0 to 255; {129, 85, 217} is #8155D9 in
    // hex.
    static QColor accent() { return {129, 85, 217}; }
    static QColor accentLight() { return {187, 161, 255}; }
    static QColor textPrimary() { return {241, 241, 245}; }
    static QColor textSecondary() { return {166, 166, 181}; }
    // From here to cardBorder each colour is a step lighter than the one before, with red going
    // 17, 23, 29, 37, 52. Keep that order when changing one, or layers drawn on each other stop
    // standing apart.
    static QColor canvas() { return {17, 17, 21}; }
    static QColor sidebar() { return {23, 23, 29}; }
    static QColor surface() { return {29, 29, 37}; }
    static QColor elevated() { return {37, 37, 48}; }
    static QColor cardBorder() { return {52, 52, 64}; }
    // Text and BG colours come in pairs, light text with a dark background; change both together
    // to keep the contrast.
    static QColor safeText() { return {124, 227, 174}; }
    static QColor safeBG() { return {25, 55, 45}; }
    static QColor reviewText() { return {246, 196, 120}; }
    static QColor reviewBG() { return {58, 46, 32}; }
    static QColor leaveText() { return {182, 182, 196}; }
    static QColor leaveBG() { return {42, 42, 52}; }
    static QColor selectedRowBG() { return {48, 36, 65}; }
    static QColor selectedRowBorder() { return {104, 73, 148}; }

    // Each category's fixed colour and one-line description.
    static QColor color(Category category);
    static QString blurb(Category category);
    // The same by the category's display name ("Photos & Videos", …); an unknown name gives an invalid colour
    // and an empty text.
    Q_INVOKABLE static QColor categoryColor(const QString& category);
    Q_INVOKABLE static QString categoryBlurb(const QString& category);

    // A JavaScript number is a double, so counts passed from QML are exact only up to 2^53, about
    // 9 PB in bytes.
    Q_INVOKABLE static QString fmtBytes(qint64 bytes);
    Q_INVOKABLE static QString abbreviateHome(const QString& path);
    Q_INVOKABLE static QString groupedCount(qint64 count);
    // QML may leave out `path`, which then arrives as an empty string.
    Q_INVOKABLE static QString plainDescription(const QString& name, bool isDirectory, qint64 childCount,
                                                const QString& path = QString());
    // {symbol, color}
    Q_INVOKABLE static QVariantMap fileIcon(const QString& name, bool isDirectory);
    // The Material Icons ligature that draws a system symbol name.
    Q_INVOKABLE static QString symbolLigature(const QString& symbol);
};

}  // namespace quarrow
