// Runs the shell's screen tests in the offscreen platform, each test file with its own application state.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "ShellFixture.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // Counts are grouped as an English locale groups them, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (QFontDatabase::families().contains(QStringLiteral("Inter"))) {
            QFont font(QStringLiteral("Inter"));
            font.setPixelSize(13);
            QGuiApplication::setFont(font);
        }
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The product's module is compiled in; Qt 6.4 does not look in its resource folder by itself.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto* fixture = new quarrow::testing::ShellFixture;
        fixture->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell_screens, Setup)

#include "shell_screens_main.moc"
