#include "state/FullDiskAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include "platform/HomeFolder.h"

namespace quarrow::FullDiskAccess {

namespace {

constexpr const char* kDatabase = "/Library/Application Support/com.apple.TCC/TCC.db";
constexpr const char* kSettingsLink = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

// The bundle folder ("…/Quarrow.app") when the executable lies in its Contents/MacOS folder.
QString bundlePath()
{
    QDir dir(QCoreApplication::applicationDirPath());
    if (dir.dirName() != u"MacOS" || !dir.cdUp() || dir.dirName() != u"Contents" || !dir.cdUp()) return {};
    return dir.absolutePath();
}

}  // namespace

std::vector<std::string> candidateFiles(const std::string& home) { return {home + kDatabase, kDatabase}; }

bool anyOpens(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

bool isConfirmed()
{
#ifdef __APPLE__
    return anyOpens(candidateFiles(platform::homeFolder()));
#else
    // No such privilege exists here: every folder the user may read, "/" included, can be scanned at once.
    return true;
#endif
}

void openSettings() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSettingsLink))); }

bool runsFromBundle() { return bundlePath().endsWith(u".app"); }

void relaunch(const std::function<void(const QString& message)>& onFailure)
{
    if (!runsFromBundle()) return;
    // "open -n" asks the system for a new instance of the bundle, as the Dock would start it.
    if (QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-n"), bundlePath()})) {
        QCoreApplication::quit();
        return;
    }
    if (onFailure) onFailure(QString::fromUtf8("Quarrow couldn’t reopen. Quit and open it again from Applications."));
}

}  // namespace quarrow::FullDiskAccess
