// Runs the folder browser's and the categories' screen tests in the offscreen platform, each test file with its
// own application state over its own home folder.
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "HomeFixture.h"
#include "QuarrowApp.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

class Setup : public QObject {
    Q_OBJECT

  public slots:
    void applicationAvailable()
    {
        quarrow::QuarrowApp::prepareStyle();
        // Counts are grouped as an English locale groups them, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(quarrow::QuarrowApp::qmlImportPath());
        auto* fixture = new quarrow::testing::HomeFixture;
        fixture->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(home_screens, Setup)

#include "home_screens_main.moc"
