// The application object: quitting while a scan runs tells the scan to stop at once, nothing the stopped scan
// still reports reaches the state, and the application then ends without waiting for a whole disk to be read.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "QuarrowApp.h"

using namespace quarrow;
using namespace std::chrono_literals;

class QuarrowAppTest : public QObject {
    Q_OBJECT

  private slots:
    void quittingDuringAScanStopsIt()
    {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        std::atomic<bool> started{false};
        std::atomic<bool> sawStop{false};

        AppState::Environment environment = AppState::Environment::system();
        environment.diskAccessConfirmed = [] { return true; };
        // A scan of a disk far too large to finish during the test: it ends only when told to stop.
        environment.scan = [&](const std::string&, const ParallelScan::Progress& progress, std::stop_token stop) {
            started = true;
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
                progress(1, 4096);
                std::this_thread::sleep_for(1ms);
            }
            sawStop = stop.stop_requested();
            return ParallelScan::Result{};
        };

        auto app = std::make_unique<QuarrowApp>(std::move(environment));
        int quits = 0;
        app->setQuitHandler([&quits] { ++quits; });
        app->state().startScan(home.path());
        QTRY_VERIFY(started.load());
        QCOMPARE(app->state().phase(), AppState::Phase::scanning);

        QElapsedTimer timer;
        timer.start();
        app->quit();
        QCOMPARE(quits, 1);
        QTRY_VERIFY_WITH_TIMEOUT(sawStop.load(), 2000);
        // The stopped scan's last calls are dropped: no failure toast, no other screen while the windows close.
        const qint64 files = app->state().progressFiles();
        QTest::qWait(50);
        QCOMPARE(app->state().phase(), AppState::Phase::scanning);
        QVERIFY(!app->state().toast().has_value());
        QCOMPARE(app->state().progressFiles(), files);
        app.reset();
        QVERIFY2(timer.elapsed() < 5000, "the application waited for the scan to finish");
    }
};

QTEST_MAIN(QuarrowAppTest)

#include "QuarrowAppTest.moc"
