// The one table of time limits: the limit each loader command gets, and the
// scaling that tests use.
#include "core/TimeLimits.h"

#include <QtTest>
#include <algorithm>
#include <cstddef>
#include <cstring>

class TestTimeLimits : public QObject
{
    Q_OBJECT
private slots:
    void commandLimits_data();
    void commandLimits();
    void scaled();
};

void TestTimeLimits::commandLimits_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("enter loader") << int(FwEnterLoader) << 5000;
    QTest::newRow("start") << int(FwStart) << 10000;
    QTest::newRow("controller chunk") << int(FwMcuChunk) << 2000;
    QTest::newRow("end") << int(FwEnd) << 2000;
    QTest::newRow("erase") << int(FwErase) << 40000;
    QTest::newRow("DSP chunk") << int(FwDspChunk) << 10000;
    QTest::newRow("anything else") << int(FwConnect) << 2000;
}

void TestTimeLimits::commandLimits()
{
    QFETCH(int, cmd);
    QFETCH(int, limitMs);
    QCOMPARE(ProductionLimits.UpgradeLimitMs(cmd), limitMs);
    // The map reads the table it is called on.
    QCOMPARE(ProductionLimits.Scaled(0.5).UpgradeLimitMs(cmd), limitMs / 2);
}

void TestTimeLimits::scaled()
{
    const TimeLimits s = ProductionLimits.Scaled(0.01);
    QCOMPARE(s.StepMs, 50);
    QCOMPARE(s.ReadMs, 30);
    QCOMPARE(s.EraseMs, 400);
    QCOMPARE(s.ConnectReportMs, 1);                        // never below 1 ms
    QCOMPARE(s.StepPauseMs, ProductionLimits.StepPauseMs); // pacing, not a limit
    QCOMPARE(ProductionLimits.Scaled(1.0).EraseMs, ProductionLimits.EraseMs);

    // Every limit scales, a limit added later too: a test handed a scaled
    // table must not wait out one production limit.
    static_assert(sizeof(TimeLimits) % sizeof(int) == 0, "a table of ints");
    constexpr int Count = int(sizeof(TimeLimits) / sizeof(int));
    TimeLimits even;
    int raw[Count];
    std::fill(raw, raw + Count, 1000);
    std::memcpy(&even, raw, sizeof even);
    const TimeLimits half = even.Scaled(0.5);
    std::memcpy(raw, &half, sizeof half);
    const int pause = int(offsetof(TimeLimits, StepPauseMs) / sizeof(int));
    for (int i = 0; i < Count; ++i)
        QVERIFY2(raw[i] == (i == pause ? 1000 : 500), qPrintable(QString("field %1: %2").arg(i).arg(raw[i])));
}

QTEST_GUILESS_MAIN(TestTimeLimits)
#include "tst_timelimits.moc"
