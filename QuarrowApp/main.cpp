// The process entry: the Basic controls style with the product's palette, Inter when installed, one
// application state and its first window.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "AppIcon.h"
#include "FullDiskAccess.h"
#include "QuarrowApp.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quarrow"));
    QGuiApplication::setApplicationVersion(quarrow::QuarrowApp::version());
    // The default style is light; Basic takes the dark palette the windows set.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (QFontDatabase::families().contains(QStringLiteral("Inter"))) {
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(13);
        QGuiApplication::setFont(font);
    }

    // An application bundle brings its own icon; a bare executable shows the drawn one.
    if (!quarrow::FullDiskAccess::runsFromBundle()) QGuiApplication::setWindowIcon(quarrow::AppIcon::image());

    quarrow::QuarrowApp app;
    if (!app.newWindow()) return 1;
    return QGuiApplication::exec();
}
