// A developer's tool, not a test: the application's window with a scan of the given folder started at once,
// to look at the scan road on a real display (under Xvfb, for example).
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include "QuarrowApp.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) return 2;
    quarrow::QuarrowApp::prepareStyle();
    quarrow::QuarrowApp app(quarrow::AppState::Environment::system());
    if (!app.newWindow()) return 1;
    app.state().startScan(QString::fromLocal8Bit(argv[1]));
    return QGuiApplication::exec();
}
