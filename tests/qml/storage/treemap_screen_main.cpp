// Runs the treemap screen's tests in the offscreen platform, with an application state of their own.
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "QuarrowApp.h"
#include "TreemapFixture.h"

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
        auto* fixture = new quarrow::testing::TreemapFixture;
        fixture->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(treemap_screen, Setup)

#include "treemap_screen_main.moc"
