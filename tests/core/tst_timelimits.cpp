// The one table of time limits: the limit each loader command gets, and the
// scaling that tests use.
#include "core/TimeLimits.h"

#include <QtTest>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

class TestTimeLimits : public QObject
{
    Q_OBJECT
private slots:
    void commandLimits_data();
    void commandLimits();
    void scaled();
    void productionLimits_data();
    void productionLimits();
    void everyLimitIsPromised();
};

namespace {

// What the program promises for each production limit. A limit changed in
// core/TimeLimits.h fails here until its promise is changed with it.
struct Promise
{
    const char *what;
    int TimeLimits::*field;
    int ms;
};
const Promise Promised[] = {
    {"a send step gets its reply within 5 s of its first report", &TimeLimits::StepMs, 5000},
    {"one report read waits at most 3000 ms", &TimeLimits::ReadMs, 3000},
    {"one report write waits at most 1 s (a blocking hidapi write)", &TimeLimits::WriteMs, 1000},
    {"the worker pauses 3 ms after each step", &TimeLimits::StepPauseMs, 3},
    {"a stop lets the frame being written end for 500 ms at most", &TimeLimits::FrameEndMs, 500},
    {"closing waits at most 3 s for the last edits to be sent", &TimeLimits::CloseWaitMs, 3000},
    {"enter loader (54) is answered within 5 s", &TimeLimits::EnterLoaderMs, 5000},
    {"start (55) is answered within 10 s", &TimeLimits::StartMs, 10000},
    {"a controller chunk (56) is answered within 2 s", &TimeLimits::McuChunkMs, 2000},
    {"end (57) is answered within 2 s", &TimeLimits::EndMs, 2000},
    {"erase (58) is answered within 40 s", &TimeLimits::EraseMs, 40000},
    {"a DSP chunk (59) is answered within 10 s", &TimeLimits::DspChunkMs, 10000},
    {"an upgrade read waits in slices of 1 s", &TimeLimits::UpgradeReadSliceMs, 1000},
    {"the processor restarts into its loader in 5000 ms", &TimeLimits::LoaderRestartMs, 5000},
    {"the GUI thread re-opens the processor within 10 s", &TimeLimits::ReopenWaitMs, 10000},
    {"the connect pattern runs 1 s", &TimeLimits::ConnectPatternMs, 1000},
    {"one connect-pattern report waits 20 ms", &TimeLimits::ConnectReportMs, 20},
    {"the overlay hides 5 s after the last step", &TimeLimits::OverlayWatchdogMs, 5000},
    {"the overlay fades out in 200 ms", &TimeLimits::OverlayFadeOutMs, 200},
    {"under the data lock the overlay waits 300 ms before closing", &TimeLimits::OverlayLockedCloseMs, 300},
};

} // namespace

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

void TestTimeLimits::productionLimits_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Promised)); ++i) QTest::newRow(Promised[i].what) << i;
}

void TestTimeLimits::productionLimits()
{
    QFETCH(int, row);
    QCOMPARE(ProductionLimits.*Promised[row].field, Promised[row].ms);
}

// A limit added to the table without its promise would go unchecked.
void TestTimeLimits::everyLimitIsPromised()
{
    constexpr int Count = int(sizeof(TimeLimits) / sizeof(int));
    TimeLimits marked;
    std::memset(static_cast<void *>(&marked), 0, sizeof marked); // every limit an int: all of them 0
    for (const Promise &p : Promised) {
        QVERIFY2(marked.*p.field == 0, p.what); // each limit once
        marked.*p.field = 1;
    }
    int raw[Count];
    std::memcpy(raw, &marked, sizeof marked);
    for (int i = 0; i < Count; ++i)
        QVERIFY2(raw[i] == 1, qPrintable(QString("field %1 of TimeLimits has no promised figure").arg(i)));
}

QTEST_GUILESS_MAIN(TestTimeLimits)
#include "tst_timelimits.moc"
