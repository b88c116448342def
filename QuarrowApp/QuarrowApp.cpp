#include "QuarrowApp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QJSEngine>
#include <QUrl>
#include <QWindow>

#include "shell/ButtonKeys.h"

namespace quarrow {

namespace {

QuarrowApp* qmlInstance = nullptr;

}  // namespace

QuarrowApp::QuarrowApp(AppState::Environment environment, QObject* parent)
    : QObject(parent), state_(std::move(environment)), quitHandler_([] { QCoreApplication::quit(); })
{
    engine_.addImportPath(qmlImportPath());
    qmlInstance = this;
    AppState::setQmlInstance(&state_);
}

QuarrowApp::~QuarrowApp()
{
    if (qmlInstance == this) qmlInstance = nullptr;
}

QuarrowApp* QuarrowApp::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT_X(qmlInstance, "QuarrowApp", "the application must exist before QML asks for it");
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

bool QuarrowApp::newWindow()
{
    // One engine for every window: its singletons, AppState among them, are shared by all of them.
    const qsizetype before = engine_.rootObjects().size();
    engine_.load(QUrl(qmlImportPath() + QStringLiteral("/Quarrow/qml/shell/Main.qml")));
    if (engine_.rootObjects().size() <= before) return false;
    // A closed window goes with its screens, which would otherwise keep following the state unseen.
    if (auto* window = qobject_cast<QWindow*>(engine_.rootObjects().constLast())) {
        connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
            if (!visible) window->deleteLater();
        });
    }
    return true;
}

void QuarrowApp::prepareProcess()
{
    // The shader cache would go to ~/.cache; compiling the few shaders of a window again costs next to nothing.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}

void QuarrowApp::prepareStyle()
{
    // Once more for the processes (the tests') that get their application object made for them; the attribute
    // is read when a window first draws.
    prepareProcess();
    ButtonKeys::install();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (QFontDatabase::families().contains(QStringLiteral("Inter"))) {
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(13);
        QGuiApplication::setFont(font);
    }
}

QString QuarrowApp::qmlImportPath() { return QStringLiteral("qrc:/qt/qml"); }

void QuarrowApp::quit()
{
    state_.stopScan();
    quitHandler_();
}

void QuarrowApp::setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

void QuarrowApp::checkForUpdates() { QDesktopServices::openUrl(QUrl(downloadPage())); }

QString QuarrowApp::version() { return QStringLiteral(QUARROW_VERSION); }

QString QuarrowApp::copyright() { return QStringLiteral(QUARROW_COPYRIGHT); }

QString QuarrowApp::downloadPage() { return QStringLiteral(QUARROW_DOWNLOAD_PAGE); }

}  // namespace quarrow
