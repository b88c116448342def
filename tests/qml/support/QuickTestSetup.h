// What every screen-test executable does before its tests run: the application's style and import path, counts
// grouped as an English locale groups them, and a fresh fixture in each test file's engine as "fixture".
#pragma once

#include <QObject>

#include <functional>

class QQmlEngine;

namespace quarrow::testing {

class QuickTestSetup : public QObject {
    Q_OBJECT

  public:
    using FixtureFactory = std::function<QObject*()>;

    explicit QuickTestSetup(FixtureFactory makeFixture);

  public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);

  private:
    FixtureFactory makeFixture_;
};

// The setup for QUICK_TEST_MAIN_WITH_SETUP, which needs a default-constructible class. Qt Quick Test calls the
// slots through the meta-object, so the base's slots serve and this needs no Q_OBJECT of its own.
template <class Fixture> class QuickTestSetupFor : public QuickTestSetup {
  public:
    QuickTestSetupFor() : QuickTestSetup([] { return new Fixture; }) {}
};

} // namespace quarrow::testing
