// The process entry: one application, with its one state, and its first window.
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include "shell/AppIcon.h"
#include "state/FullDiskAccess.h"
#include "QuarrowApp.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

int main(int argc, char* argv[])
{
    quarrow::QuarrowApp::prepareProcess();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quarrow"));
    QGuiApplication::setApplicationVersion(quarrow::QuarrowApp::version());
    quarrow::QuarrowApp::prepareStyle();

    // An application bundle brings its own icon; a bare executable shows the drawn one.
    if (!quarrow::FullDiskAccess::runsFromBundle()) QGuiApplication::setWindowIcon(quarrow::AppIcon::image());

    quarrow::QuarrowApp app(quarrow::AppState::Environment::system());
    if (!app.newWindow()) return 1;
    return QGuiApplication::exec();
}
