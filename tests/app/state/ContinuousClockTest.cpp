// The system's continuous clock with short real waits: it calls back on the event loop, in order, and
// never after it is gone.
#include <QtTest>

#include "state/ContinuousClock.h"

using namespace std::chrono_literals;
using namespace quarrow;

class ContinuousClockTest : public QObject {
    Q_OBJECT

private slots:
    void callsBackInOrderOfTheirEnds()
    {
        SystemContinuousClock clock;
        QStringList order;
        clock.sleep(60ms, [&] { order << "late"; });
        clock.sleep(10ms, [&] { order << "early"; });
        QVERIFY(order.isEmpty());  // never at once
        QTRY_COMPARE(order, (QStringList{"early", "late"}));
    }

    void aDestroyedClockNeverCallsBack()
    {
        bool called = false;
        {
            SystemContinuousClock clock;
            clock.sleep(10ms, [&] { called = true; });
        }
        QTest::qWait(50);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(ContinuousClockTest)
#include "ContinuousClockTest.moc"
