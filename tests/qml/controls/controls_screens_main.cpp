// Runs the shared controls' screen tests in the offscreen platform against the application's own window.
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "QuarrowApp.h"
#include "SheetFixture.h"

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
        auto* fixture = new quarrow::testing::SheetFixture;
        fixture->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(controls_screens, Setup)

#include "controls_screens_main.moc"
