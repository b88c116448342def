/*
 * Turns scan figures and the names of phases, stages and sections into the texts, flags and
 * symbols the window shows, and passes a few requests on to the desktop. Nearly all of it is
 * static and keeps no state: the caller hands in the names, which are compared as plain text and
 * so must match AppState's strings exactly. Some results feed others: usageLine builds on
 * usedFraction, and rowTooltip expects the answer of rowAvailable. Only the activation signal and
 * relaunch need an instance, because they emit signals.
 */
#include "shell/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QUrl>
// Which chooser the desktop offers is known only to the platform theme, which Qt keeps private.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <cmath>

#include "state/AppState.h"
#include "state/Formatting.h"
#include "state/FullDiskAccess.h"
#include "platform/HomeFolder.h"

namespace quarrow {

namespace {

// Must stay equal to AppState::readingFilesStage(): scanHeadline and activeScanStep take any other
// text for the later stage, so a changed word would show step 2 while files are still being read.
const QString kReadingFiles = QStringLiteral("Reading files");

}  // namespace

// The application object must exist before this runs, since the connection is made to qGuiApp.
Shell::Shell(QObject* parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) emit applicationActivated();
    });
}

// Starts from the application's font, so its family is kept, and sets a fractional point size: 13
// pixels at 96 dpi become 13 * 72 / 96 = 9.75 points. Without a screen, 96 dpi is assumed.
QFont Shell::font(double pixels, int weight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pixels * 72.0 / dpi);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// A total below 1 counts as nothing used, which also avoids a division by zero. The result is not
// clamped: free above total gives a negative fraction, which usageBarFraction turns into 0.
double Shell::usedFraction(qint64 total, qint64 free)
{
    if (total < 1) return 0;
    return static_cast<double>(total - free) / static_cast<double>(total);
}

double Shell::usageBarFraction(double fraction)
{
    // NaN makes every comparison false, so without its own test it would be returned unchanged.
    if (std::isnan(fraction) || fraction < 0) return 0;
    return fraction > 1 ? 1 : fraction;
}

QString Shell::usageLine(qint64 total, qint64 free)
{
    // Cut, not rounded, so that a nearly full volume does not read 100%: total 500 and free 1 give
    // 0.998, shown as 99.
    const auto percent = static_cast<long long>(std::trunc(usedFraction(total, free) * 100));
    return QString::number(percent) + QString::fromUtf8("% used · ") + fmtBytes(total) + QStringLiteral(" total");
}

QStringList Shell::sections()
{
    QStringList titles;
    for (const AppState::Section section : AppState::allSections) titles << AppState::rawValue(section);
    return titles;
}

// AppState builds the System Data report and the category totals only from the home folder's node,
// so a scan without that node leaves these two rows unavailable. The others need just a finished
// scan.
bool Shell::rowAvailable(const QString& phase, const QString& section, bool hasHomeNode)
{
    if (phase != u"done") return false;
    if (section == u"System Data" || section == u"Categories") return hasHomeNode;
    return true;
}

bool Shell::rowSelected(const QString& phase, const QString& currentSection, const QString& section)
{
    return phase == u"done" && currentSection == section;
}

// Once the phase is done, rowAvailable refuses a row only for want of the home folder, so the
// phase alone picks the hint.
QString Shell::rowTooltip(const QString& phase, bool available)
{
    if (available) return {};
    return phase == u"done" ? QStringLiteral("Scan your home folder or full Mac to see this")
                            : QStringLiteral("Run a scan first");
}

QString Shell::sectionSymbol(const QString& section)
{
    if (section == u"System Data") return QStringLiteral("internaldrive");
    if (section == u"Dev Junk") return QStringLiteral("hammer");
    if (section == u"Categories") return QStringLiteral("square.grid.2x2");
    if (section == u"Browse") return QStringLiteral("folder");
    if (section == u"Treemap") return QStringLiteral("rectangle.split.3x3");
    if (section == u"Large Files") return QStringLiteral("doc.on.doc");
    if (section == u"Search") return QStringLiteral("magnifyingglass");
    return {};
}

QString Shell::unreadableNotice(qint64 skippedCount)
{
    return groupedCount(skippedCount) + QStringLiteral(" items couldn't be read");
}

// The phase is tested too because AppState keeps the previous tree, and so its Trash figure, while
// a new scan runs.
bool Shell::trashBannerShown(const QString& phase, qint64 trashBytes)
{
    return phase == u"done" && trashBytes > kTrashBannerBytes;
}

QString Shell::trashBannerTitle(qint64 trashBytes) { return fmtBytes(trashBytes) + QStringLiteral(" waiting in your Trash"); }

QString Shell::scanHeadline(const QString& stage)
{
    return stage == kReadingFiles ? QStringLiteral("Finding your space.") : QStringLiteral("Putting it all together.");
}

QString Shell::scanPathLine(const QString& scanPath) { return QStringLiteral("Scanning ") + abbreviateHome(scanPath); }

int Shell::activeScanStep(const QString& stage) { return stage == kReadingFiles ? 1 : 2; }

// The settings button changes places: it comes first until access is confirmed, then gives way to
// the scan and becomes the secondary button.
QString Shell::primaryAccessButton(bool confirmed)
{
    return confirmed ? QStringLiteral("Scan my disk") : QStringLiteral("Open System Settings");
}

QString Shell::secondaryAccessButton(bool confirmed)
{
    return confirmed ? QStringLiteral("Open System Settings") : QStringLiteral("Check access");
}

bool Shell::relaunchShown(bool confirmed, bool inBundle) { return inBundle && !confirmed; }

QString Shell::relaunchTitle(bool relaunching)
{
    return relaunching ? QString::fromUtf8("Relaunching…") : QStringLiteral("Relaunch Quarrow");
}

QString Shell::accessStatus(bool confirmed)
{
    return confirmed ? QStringLiteral("Disk access detected. Ready when you are.")
                     : QString::fromUtf8("Disk access hasn’t been confirmed yet.");
}

QString Shell::accessStatusSymbol(bool confirmed)
{
    return confirmed ? QStringLiteral("checkmark.circle") : QStringLiteral("info.circle");
}

QUrl Shell::homeFolderUrl() { return QUrl::fromLocalFile(QString::fromStdString(platform::homeFolder())); }

// The same question Qt Quick Dialogs asks before it falls back to a chooser drawn in the window.
bool Shell::desktopFolderChooser()
{
    // The application's own attribute overrules whatever the theme offers.
    if (QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) return false;
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    return theme && theme->usePlatformNativeDialog(QPlatformTheme::FileDialog);
}

QString Shell::mnemonicText(const QString& title)
{
    QString styled;
    bool underlined = false;
    for (qsizetype i = 0; i < title.size(); ++i) {
        QChar letter = title[i];
        // Decided before the next line moves i on to the following character. In "&File" the F is
        // marked; in "A && B" the second "&" is taken as plain text; a lone "&" at the end marks
        // nothing and is kept.
        const bool marked = letter == u'&' && i + 1 < title.size() && title[i + 1] != u'&';
        if (letter == u'&' && i + 1 < title.size()) letter = title[++i];
        // The result is read as styled text, so characters such as "<" and "&" in a title have to
        // be escaped.
        const QString escaped = QString(letter).toHtmlEscaped();
        // Only the first marked letter is underlined; a later one loses its "&" and is added
        // plain.
        if (marked && !underlined) {
            styled += QStringLiteral("<u>") + escaped + QStringLiteral("</u>");
            underlined = true;
        } else {
            styled += escaped;
        }
    }
    return styled;
}

QString Shell::shortcutText(const QVariant& shortcut)
{
    // The exact types are tested first, because a text can also be converted to int and would
    // otherwise be taken for a standard key's number. Zero, negative numbers and other types leave
    // the sequence empty, and with it the text.
    QKeySequence sequence;
    if (shortcut.metaType() == QMetaType::fromType<QKeySequence>())
        sequence = shortcut.value<QKeySequence>();
    else if (shortcut.metaType() == QMetaType::fromType<QString>())
        sequence = QKeySequence(shortcut.toString());
    else if (shortcut.canConvert<int>() && shortcut.toInt() > 0)
        sequence = QKeySequence(QKeySequence::StandardKey(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}

bool Shell::runsFromBundle() { return FullDiskAccess::runsFromBundle(); }

void Shell::openTrash()
{
    // The file manager's own view of the Trash lists each item under its original place and can restore
    // it; without a file manager that knows it, the folder itself.
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("trash:///")))) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AppState::trashFolder())));
}

void Shell::openDiskAccessSettings() { FullDiskAccess::openSettings(); }

void Shell::relaunch()
{
    // The pointer turns null when the Shell is destroyed, so a failure reported after that is
    // dropped instead of reaching a deleted object.
    QPointer<Shell> self(this);
    FullDiskAccess::relaunch([self](const QString& message) {
        if (self) emit self->relaunchFailed(message);
    });
}

}  // namespace quarrow
