// Runs the cleanup screens' tests in the offscreen platform, each test file with its own application state and
// home folder.
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "CleanupFixture.h"
#include "QuarrowApp.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

class Setup : public QObject {
    Q_OBJECT

  public slots:
    void applicationAvailable()
    {
        quarrow::QuarrowApp::prepareStyle();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(quarrow::QuarrowApp::qmlImportPath());
        auto* fixture = new quarrow::testing::CleanupFixture;
        fixture->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(cleanup_screens, Setup)

#include "cleanup_screens_main.moc"
