#include "state/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <utility>

#include "platform/Paths.h"

namespace quarrow::Reveal {

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kInterface = QStringLiteral("org.freedesktop.FileManager1");
// A file manager that is there answers at once; one that is started for the call gets a little longer.
constexpr int kAnswerTimeoutMs = 5000;

Handler& handler()
{
    static Handler current;
    return current;
}

std::string parentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

void openParentFolder(const std::string& path)
{
    QDesktopServices::openUrl(QUrl::fromEncoded(fileUrl(parentFolder(path)), QUrl::StrictMode));
}

void showInFileManager(const std::string& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(fileUrl(path))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* answer) {
        // No file manager on the bus, one that refused, or one that never answered: the folder at least.
        if (QDBusPendingReply<>(*answer).isError()) openParentFolder(path);
        answer->deleteLater();
    });
}

} // namespace

QByteArray fileUrl(const std::string& path)
{
    return "file://" + QByteArray::fromStdString(platform::percentEncoded(path, "/"));
}

void reveal(const std::string& path)
{
    if (handler()) {
        handler()(path);
        return;
    }
    showInFileManager(path);
}

Handler setHandler(Handler replacement)
{
    return std::exchange(handler(), std::move(replacement));
}

} // namespace quarrow::Reveal
