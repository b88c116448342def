#include "QuickTestSetup.h"

#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>

#include <utility>

#include "QuarrowApp.h"

namespace quarrow::testing {

QuickTestSetup::QuickTestSetup(FixtureFactory makeFixture) : makeFixture_(std::move(makeFixture)) {}

void QuickTestSetup::applicationAvailable()
{
    QuarrowApp::prepareStyle();
    // Counts are grouped as an English locale groups them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    engine->addImportPath(QuarrowApp::qmlImportPath());
    QObject* fixture = makeFixture_();
    fixture->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
}

} // namespace quarrow::testing
