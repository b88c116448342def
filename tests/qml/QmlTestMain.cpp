// Runs the Qt Quick Tests against the product's own QML module and one application state, recording every
// QML warning so that a test can require none.
#include <QQmlContext>
#include <QQmlEngine>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

#include "QuarrowApp.h"
#include "ScreenFixture.h"
#include "removal/RemovalBatch.h"

Q_IMPORT_QML_PLUGIN(QuarrowPlugin)

namespace {

QStringList recorded;
QtMessageHandler previousHandler = nullptr;

void recordQmlMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QLatin1StringView category(context.category ? context.category : "");
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (category == QLatin1StringView("qml") || category == QLatin1StringView("js") ||
         message.contains(QLatin1StringView(".qml"))))
        recorded.append(message);
    previousHandler(type, context, message);
}

}  // namespace

// What the tests read, beyond what every screen's fixture gives: the warnings so far, the application's windows
// and its requests to quit, and a removal to the Trash as the sheet makes it. The application runs on the
// platform's own environment over a home folder with a file in it and one in its Trash.
class TestSupport : public quarrow::testing::ScreenFixture {
    Q_OBJECT
    Q_PROPERTY(int quitRequests READ quitRequests NOTIFY quitRequestsChanged)
    // The windows the application has made and not yet thrown away.
    Q_PROPERTY(int windowCount READ applicationWindows NOTIFY windowCountChanged)

public:
    TestSupport()
    {
        for (const char* name : {"Documents/a.txt", ".local/share/Trash/files/b.zip"})
            tempHome().file(name, 20000);
        start(quarrow::AppState::Environment::system());
        // Quitting would end the test run; the tests see that it was asked for.
        app().setQuitHandler([this] {
            ++quitRequests_;
            emit quitRequestsChanged();
        });
        connect(&app().engine(), &QQmlApplicationEngine::objectCreated, this, &TestSupport::followWindows);
        // Windows the application opens itself come from its own engine.
        connect(&app().engine(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) recorded.append(warning.toString());
        });
    }
    void followWindows(QObject* window)
    {
        if (!window) return;
        connect(window, &QObject::destroyed, this, &TestSupport::windowCountChanged, Qt::QueuedConnection);
        emit windowCountChanged();
    }
    int quitRequests() const { return quitRequests_; }
    Q_INVOKABLE QStringList warnings() const { return recorded; }
    Q_INVOKABLE void clearWarnings() { recorded.clear(); }
    // Whether QML's singletons are the application's own objects, not copies QML made for itself.
    Q_INVOKABLE bool isTheApplication(QObject* app, QObject* state)
    {
        return app == &this->app() && state == &this->app().state();
    }
    Q_INVOKABLE int applicationWindows() { return int(app().engine().rootObjects().size()); }
    // The application's own windows still open, newest last.
    Q_INVOKABLE QList<QObject*> openApplicationWindows()
    {
        QList<QObject*> open;
        for (QObject* root : app().engine().rootObjects())
            if (auto* window = qobject_cast<QWindow*>(root); window && window->isVisible()) open.append(window);
        return open;
    }
    // What the removal sheet does after moving one item to the Trash: the tree follows, and the toast offers
    // Undo.
    Q_INVOKABLE void moveToTrash(const QString& path)
    {
        const quarrow::RemovalBatch::Result result = quarrow::RemovalBatch::perform(
            {quarrow::RemovalBatch::Target(path.toStdString(), false, {})}, quarrow::RemovalBatch::Method::trash);
        state().applyRemoval(result.removedPaths, true);
        state().showToast(QStringLiteral("Moved %1 items to the Trash. Empty Trash later to reclaim space.")
                              .arg(result.removedPaths.size()),
                          result.trashedItems);
    }

signals:
    void quitRequestsChanged();
    void windowCountChanged();

private:
    int quitRequests_ = 0;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        quarrow::QuarrowApp::prepareStyle();
        support_ = std::make_unique<TestSupport>();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The test library installs its own handler first; ours passes every message on to it.
        if (!previousHandler) previousHandler = qInstallMessageHandler(recordQmlMessages);
        engine->addImportPath(quarrow::QuarrowApp::qmlImportPath());
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), support_.get());
        connect(engine, &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) recorded.append(warning.toString());
        });
    }

    void cleanupTestCase() { support_.reset(); }

private:
    std::unique_ptr<TestSupport> support_;
};

QUICK_TEST_MAIN_WITH_SETUP(quarrow_qml, Setup)

#include "QmlTestMain.moc"
