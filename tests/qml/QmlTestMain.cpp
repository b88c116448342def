// Runs the Qt Quick Tests against the product's own QML module and one application state, recording every
// QML warning so that a test can require none.
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

#include "QuarrowApp.h"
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

// What the tests read: the warnings so far, a temporary home folder with a few files, and a folder for the
// rendered images kept for review.
class TestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString artefacts READ artefacts CONSTANT)
    Q_PROPERTY(int quitRequests READ quitRequests NOTIFY quitRequestsChanged)
    // The windows the application has made and not yet thrown away.
    Q_PROPERTY(int windowCount READ applicationWindows NOTIFY windowCountChanged)

public:
    TestSupport(QString home, quarrow::QuarrowApp& app) : home_(std::move(home)), app_(app)
    {
        // Quitting would end the test run; the tests see that it was asked for.
        app_.setQuitHandler([this] {
            ++quitRequests_;
            emit quitRequestsChanged();
        });
        connect(&app_.engine(), &QQmlApplicationEngine::objectCreated, this, &TestSupport::followWindows);
    }
    void followWindows(QObject* window)
    {
        if (!window) return;
        connect(window, &QObject::destroyed, this, &TestSupport::windowCountChanged, Qt::QueuedConnection);
        emit windowCountChanged();
    }
    int quitRequests() const { return quitRequests_; }
    QString home() const { return home_; }
    QString artefacts() const { return QStringLiteral(QUARROW_QML_ARTEFACTS); }
    Q_INVOKABLE QStringList warnings() const { return recorded; }
    Q_INVOKABLE void clearWarnings() { recorded.clear(); }
    // Whether QML's singletons are the application's own objects, not copies QML made for itself.
    Q_INVOKABLE bool isTheApplication(QObject* app, QObject* state) const
    {
        return app == &app_ && state == &app_.state();
    }
    Q_INVOKABLE int applicationWindows() const { return int(app_.engine().rootObjects().size()); }
    // The application's own windows still open, newest last.
    Q_INVOKABLE QList<QObject*> openApplicationWindows() const
    {
        QList<QObject*> open;
        for (QObject* root : app_.engine().rootObjects())
            if (auto* window = qobject_cast<QWindow*>(root); window && window->isVisible()) open.append(window);
        return open;
    }
    // What the removal sheet does after moving one item to the Trash: the tree follows, and the toast offers
    // Undo.
    Q_INVOKABLE void moveToTrash(const QString& path)
    {
        const quarrow::RemovalBatch::Result result = quarrow::RemovalBatch::perform(
            {quarrow::RemovalBatch::Target(path.toStdString(), false, {})}, quarrow::RemovalBatch::Method::trash);
        app_.state().applyRemoval(result.removedPaths, true);
        app_.state().showToast(QStringLiteral("Moved %1 items to the Trash. Empty Trash later to reclaim space.")
                                   .arg(result.removedPaths.size()),
                               result.trashedItems);
    }
    Q_INVOKABLE bool exists(const QString& path) const { return QFileInfo::exists(path); }

signals:
    void quitRequestsChanged();
    void windowCountChanged();

private:
    QString home_;
    quarrow::QuarrowApp& app_;
    int quitRequests_ = 0;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        quarrow::QuarrowApp::prepareStyle();

        const QString home = homeFolder_.path() + QStringLiteral("/home");
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QDir().mkpath(home + QStringLiteral("/.local/share/Trash/files"));
        for (const char* name : {"/Documents/a.txt", "/.local/share/Trash/files/b.zip"}) {
            QFile file(home + QLatin1StringView(name));
            if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(20000, 'x'));
        }
        qputenv("HOME", home.toUtf8());
        qunsetenv("XDG_DATA_HOME");  // the Trash is the test home's own
        QDir().mkpath(QStringLiteral(QUARROW_QML_ARTEFACTS));

        app_ = std::make_unique<quarrow::QuarrowApp>(quarrow::AppState::Environment::system());
        support_ = std::make_unique<TestSupport>(home, *app_);
        // Windows the application opens itself come from its own engine.
        connect(&app_->engine(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) recorded.append(warning.toString());
        });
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

    void cleanupTestCase()
    {
        support_.reset();
        app_.reset();
    }

private:
    QTemporaryDir homeFolder_;
    std::unique_ptr<quarrow::QuarrowApp> app_;
    std::unique_ptr<TestSupport> support_;
};

QUICK_TEST_MAIN_WITH_SETUP(quarrow_qml, Setup)

#include "QmlTestMain.moc"
