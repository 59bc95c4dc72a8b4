// The one table of time limits, as data: the production values against the
// limits the link, the firmware transfer and the loading overlay must keep,
// the command-to-limit map, and the scaling that tests use.
#include "core/TimeLimits.h"

#include <QtTest>

class TestTimeLimits : public QObject
{
    Q_OBJECT
private slots:
    void production_data();
    void production();
    void commandLimits_data();
    void commandLimits();
    void scaled();
};

void TestTimeLimits::production_data()
{
    const TimeLimits &p = ProductionLimits;
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // The link: a read completes within 3000 ms, a reply comes within 5 s of
    // the step's start, 3 ms between steps; a write is bounded at 1 s.
    QTest::newRow("step") << p.StepMs << 5000;
    QTest::newRow("read") << p.ReadMs << 3000;
    QTest::newRow("write") << p.WriteMs << 1000;
    QTest::newRow("step pause") << p.StepPauseMs << 3;
    // The firmware transfer: reply limit per command, the loader restart, the
    // connect pattern (about every 20 ms for 1 s), reads in 1000 ms slices.
    QTest::newRow("54 enter loader") << p.EnterLoaderMs << 5000;
    QTest::newRow("55 start") << p.StartMs << 10000;
    QTest::newRow("56 controller chunk") << p.McuChunkMs << 2000;
    QTest::newRow("57 end") << p.EndMs << 2000;
    QTest::newRow("58 erase") << p.EraseMs << 40000;
    QTest::newRow("59 DSP chunk") << p.DspChunkMs << 10000;
    QTest::newRow("read slice") << p.UpgradeReadSliceMs << 1000;
    QTest::newRow("loader restart") << p.LoaderRestartMs << 5000;
    QTest::newRow("re-open wait") << p.ReopenWaitMs << 10000;
    QTest::newRow("connect pattern") << p.ConnectPatternMs << 1000;
    QTest::newRow("connect report") << p.ConnectReportMs << 20;
    // The loading overlay: hidden after 5 s without a step, fades out in
    // 200 ms, waits 300 ms under the data lock.
    QTest::newRow("overlay watchdog") << p.OverlayWatchdogMs << 5000;
    QTest::newRow("overlay fade-out") << p.OverlayFadeOutMs << 200;
    QTest::newRow("overlay close under lock") << p.OverlayLockedCloseMs << 300;
}

void TestTimeLimits::production()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(value, expected);
}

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
    QCOMPARE(s.OverlayWatchdogMs, 50);
    QCOMPARE(s.ConnectReportMs, 1); // never below 1 ms
    QCOMPARE(s.OverlayFadeOutMs, 2);
    QCOMPARE(s.StepPauseMs, ProductionLimits.StepPauseMs); // pacing, not a limit
    QCOMPARE(ProductionLimits.Scaled(1.0).EraseMs, ProductionLimits.EraseMs);
}

QTEST_GUILESS_MAIN(TestTimeLimits)
#include "tst_timelimits.moc"
