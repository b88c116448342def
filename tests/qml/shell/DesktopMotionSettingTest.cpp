// The desktop's animation setting reaches the reduced-motion property: read at start, followed as it changes.
// Runs on a private session bus with a stand-in for the desktop portal's settings.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QtTest>

#include <optional>

#include "state/Accessibility.h"
#include "state/DesktopMotionSetting.h"

namespace {

const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool enableAnimations = false;

public slots:
    // The first version of the interface wraps the value in a second variant.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != kNamespace || key != kKey) return QDBusVariant(QVariant());
        return QDBusVariant(QVariant::fromValue(QDBusVariant(enableAnimations)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

}  // namespace

class DesktopMotionSettingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("no session bus");
        // The stand-in speaks from a connection of its own, as the real portal would from its own process.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }

    void followsTheDesktop()
    {
        portal_.enableAnimations = false;
        QObject owner;
        std::optional<bool> reported;
        quarrow::DesktopMotionSetting::follow(&owner, [&](bool reduce) { reported = reduce; });
        QTRY_VERIFY(reported.has_value());
        QCOMPARE(*reported, true);

        emit portal_.SettingChanged(kNamespace, kKey, QDBusVariant(true));
        QTRY_COMPARE(*reported, false);
        // Other settings are not this one.
        emit portal_.SettingChanged(kNamespace, QStringLiteral("font-name"), QDBusVariant(false));
        emit portal_.SettingChanged(QStringLiteral("org.example"), kKey, QDBusVariant(false));
        QTest::qWait(100);
        QCOMPARE(*reported, false);
    }

    void theReducedMotionPropertyTakesIt()
    {
        portal_.enableAnimations = false;
        quarrow::Accessibility accessibility;
        QTRY_COMPARE(accessibility.reduceMotion(), true);
        // A test or the user may still set it.
        accessibility.setReduceMotion(false);
        QCOMPARE(accessibility.reduceMotion(), false);
    }

private:
    FakePortalSettings portal_;
};

QTEST_GUILESS_MAIN(DesktopMotionSettingTest)

#include "DesktopMotionSettingTest.moc"
