// The application: its one state for the life of the process, its windows, which all show that state, and the
// commands of its menu.
#pragma once

#include <QObject>
#include <QString>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "state/AppState.h"

namespace quarrow {

class QuarrowApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)

public:
    // Creates the state; the first window comes with newWindow(). Not default-constructible, so that QML asks
    // create() for this one application instead of building another.
    explicit QuarrowApp(AppState::Environment environment, QObject* parent = nullptr);
    ~QuarrowApp() override;

    static QuarrowApp* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    AppState& state() { return state_; }
    QQmlApplicationEngine& engine() { return engine_; }

    // Opens one more window on the same state; false when the window could not be created.
    Q_INVOKABLE bool newWindow();
    // Opens the download page in the user's browser.
    Q_INVOKABLE void checkForUpdates();
    // Ends the application: a running scan is told to stop first, so that nothing it still reports reaches
    // windows that are going away; then the event loop ends, closing every window.
    Q_INVOKABLE void quit();
    // What quit() does once the scan is stopped; QCoreApplication::quit() unless a test replaces it.
    void setQuitHandler(std::function<void()> handler);

    // What every process that shows the windows sets before it makes its application object: the toolkit keeps
    // no cache on disk, so that a launch writes nothing into the user's home folder (whose figures it shows).
    static void prepareProcess();
    // What every process that shows the windows sets first, once its application object exists: the above, the
    // Basic controls style, which takes the dark palette the windows set (the default style is light), Inter when
    // it is installed, and Return and Enter pressing the focused button.
    static void prepareStyle();

    static QString version();
    static QString copyright();
    static QString downloadPage();
    // Where the application's QML module lies among the resources; Qt 6.4 does not look there by itself.
    static QString qmlImportPath();

private:
    AppState state_;
    QQmlApplicationEngine engine_;
    std::function<void()> quitHandler_;
};

}  // namespace quarrow
