#include "state/DesktopMotionSetting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariant>

#include <memory>

namespace quarrow::DesktopMotionSetting {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Relays the portal's change signal to the caller.
class Listener : public QObject {
    Q_OBJECT

public:
    Listener(QObject* owner, std::function<void(bool)> report) : QObject(owner), report_(std::move(report)) {}

    void take(const QVariant& value)
    {
        const QVariant plain = unwrap(value);
        if (plain.typeId() == QMetaType::Bool) report_(!plain.toBool());
    }

public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group == kNamespace && key == kKey) take(value.variant());
    }

private:
    std::function<void(bool)> report_;
};

}  // namespace

void follow(QObject* owner, std::function<void(bool reduceMotion)> reduceMotion)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto* listener = new Listener(owner, std::move(reduceMotion));
    // The slot's argument type must be known by name before the bus can match the signal's signature to it.
    qRegisterMetaType<QDBusVariant>();
    // Matched by path and interface alone: the portal may come onto the bus after us.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), listener);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, listener, [listener](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        if (!reply.isError()) listener->take(reply.value());
        call->deleteLater();
    });
}

}  // namespace quarrow::DesktopMotionSetting

#include "DesktopMotionSetting.moc"
