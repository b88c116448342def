// The window shell's wording and rules that follow the state: the sidebar's volume card, section rows and
// notices, the scanning screen's headline and steps, the disk access screen's buttons; and the few things the
// shell asks of the desktop (the Trash folder, the privilege's settings page, a relaunch, activation).
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace quarrow {

class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool runsFromBundle READ runsFromBundle CONSTANT)
    // The sections' titles in the order the sidebar lists them.
    Q_PROPERTY(QStringList sections READ sections CONSTANT)
    Q_PROPERTY(QUrl homeFolderUrl READ homeFolderUrl CONSTANT)
    Q_PROPERTY(bool desktopFolderChooser READ desktopFolderChooser CONSTANT)

public:
    explicit Shell(QObject* parent = nullptr);

    // The Trash banner appears only above this many bytes.
    static constexpr std::int64_t kTrashBannerBytes = 100'000'000;

    // The application's font drawn `pixels` device-independent pixels high at `weight`, for the sizes that fall
    // between whole pixels (a font's pixel size is a whole number; its point size is not).
    Q_INVOKABLE static QFont font(double pixels, int weight);

    // The volume card.
    Q_INVOKABLE static double usedFraction(qint64 total, qint64 free);
    // The share of the usage bar that is filled: the fraction held to 0…1, and 0 for one that is not a number.
    Q_INVOKABLE static double usageBarFraction(double fraction);
    Q_INVOKABLE static QString usageLine(qint64 total, qint64 free);

    static QStringList sections();
    // The section rows; `phase` and `section` are AppState's names for them.
    Q_INVOKABLE static bool rowAvailable(const QString& phase, const QString& section, bool hasHomeNode);
    Q_INVOKABLE static bool rowSelected(const QString& phase, const QString& currentSection, const QString& section);
    Q_INVOKABLE static QString rowTooltip(const QString& phase, bool available);
    // The section's symbol name.
    Q_INVOKABLE static QString sectionSymbol(const QString& section);

    // The notices and Rescan.
    Q_INVOKABLE static QString unreadableNotice(qint64 skippedCount);
    Q_INVOKABLE static bool trashBannerShown(const QString& phase, qint64 trashBytes);
    Q_INVOKABLE static QString trashBannerTitle(qint64 trashBytes);

    // The scanning screen.
    Q_INVOKABLE static QString scanHeadline(const QString& stage);
    Q_INVOKABLE static QString scanPathLine(const QString& scanPath);
    // 1 while files are read, 2 for any other stage; the third step is never active.
    Q_INVOKABLE static int activeScanStep(const QString& stage);

    // The disk access screen.
    Q_INVOKABLE static QString primaryAccessButton(bool confirmed);
    Q_INVOKABLE static QString secondaryAccessButton(bool confirmed);
    Q_INVOKABLE static bool relaunchShown(bool confirmed, bool inBundle);
    Q_INVOKABLE static QString relaunchTitle(bool relaunching);
    Q_INVOKABLE static QString accessStatus(bool confirmed);
    Q_INVOKABLE static QString accessStatusSymbol(bool confirmed);

    // The folder the desktop's chooser opens at: the user's home folder, not the process's working folder.
    static QUrl homeFolderUrl();
    // Whether the desktop offers a folder chooser of its own (through Qt's platform theme); where it does not,
    // the window shows the application's own chooser.
    static bool desktopFolderChooser();
    // A menu title with its mnemonic ("&File": Alt+F opens it) as styled text that underlines the letter; "&&"
    // stands for "&" itself.
    Q_INVOKABLE static QString mnemonicText(const QString& title);
    // The shortcut of a menu command as the desktop writes it ("Ctrl+Q"), from a key sequence, its text or a
    // standard key; empty when there is none.
    Q_INVOKABLE static QString shortcutText(const QVariant& shortcut);

    static bool runsFromBundle();
    // Opens the desktop's Trash ("trash:///") in the file manager, else the Trash folder itself; a failure is
    // ignored.
    Q_INVOKABLE static void openTrash();
    Q_INVOKABLE static void openDiskAccessSettings();
    // Starts a new instance and quits; `relaunchFailed` carries the user's message when it cannot.
    Q_INVOKABLE void relaunch();

signals:
    void relaunchFailed(const QString& message);
    // The application came to the front again, for example from the settings that grant the privilege.
    void applicationActivated();
};

}  // namespace quarrow
