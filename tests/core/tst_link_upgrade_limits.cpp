// Silence after each loader command ends the upgrade as failed at that
// command's time limit, not before, through the real worker against the
// simulated loader. The worker runs with the production table scaled down
// (tst_timelimits checks the table itself), so the whole run takes seconds;
// a fifth of each limit still leaves a loaded machine room to be late.
#include "UpgradeHarness.h"
#include "support/SimProcessor.h"
#include "support/Waits.h"

#include <QtTest>
#include <chrono>
#include <mutex>

using Clock = std::chrono::steady_clock;

namespace {
const TimeLimits Limits = ProductionLimits.Scaled(0.2);
}

class TestLinkUpgradeLimits : public QObject
{
    Q_OBJECT
private slots:
    void silenceEndsTheUpgrade_data();
    void silenceEndsTheUpgrade();
};

void TestLinkUpgradeLimits::silenceEndsTheUpgrade_data()
{
    QTest::addColumn<bool>("dsp");
    QTest::addColumn<int>("type");
    QTest::newRow("enter loader") << false << int(FwEnterLoader);
    QTest::newRow("start") << false << int(FwStart);
    QTest::newRow("controller chunk") << false << int(FwMcuChunk);
    QTest::newRow("end") << false << int(FwEnd);
    QTest::newRow("erase") << true << int(FwErase);
    QTest::newRow("DSP chunk") << true << int(FwDspChunk);
}

void TestLinkUpgradeLimits::silenceEndsTheUpgrade()
{
    QFETCH(bool, dsp);
    QFETCH(int, type);
    const int limitMs = Limits.UpgradeLimitMs(type);
    SimProcessor sim;
    sim.setRestartMs(Limits.LoaderRestartMs / 5); // back well within the restart wait
    sim.setSilentForType(type);
    std::mutex m;
    Clock::time_point sentAt{};
    int readsAtSend = 0;
    sim.setFrameObserver([&](const SimFrame &f) {
        std::lock_guard<std::mutex> lock(m);
        if (f.cls == 9 && f.type == type && sentAt == Clock::time_point{}) {
            sentAt = f.begun;
            readsAtSend = sim.readCalls(); // the wait for its reply reads from now on
        }
    });
    if (dsp)
        LoadDsp(Pattern(200, 3));
    else
        LoadMcu(Pattern(4 + 48 * 3, 3));
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::QueuedConnection, Limits);
    QVERIFY(up.closed->wait(Limits.ConnectPatternMs + Limits.EnterLoaderMs + Limits.LoaderRestartMs +
                            limitMs + 3000));
    const auto closedAt = Clock::now();
    const int readsAtClose = sim.readCalls();
    Clock::time_point sent;
    int readsBefore;
    {
        std::lock_guard<std::mutex> lock(m);
        sent = sentAt;
        readsBefore = readsAtSend;
    }
    QVERIFY(sent != Clock::time_point{});
    // The step clock starts just before the command's report is written, and
    // the simulated processor stamps the moment that write began: "not before
    // the limit" holds to a few ms however busy the machine.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(closedAt - sent).count();
    QVERIFY2(ms >= limitMs - 25, qPrintable(QString::number(ms)));
    // Not much after: a busy machine makes the end late by any time, but the
    // wait reads in slices until its limit is used up and no further. A read
    // of silence lasts at least its slice and the clock ran from before the
    // write, so no more reads than slices fit in the limit.
    const int reads = readsAtClose - readsBefore;
    const int slices = (limitMs + Limits.UpgradeReadSliceMs - 1) / Limits.UpgradeReadSliceMs;
    QVERIFY2(reads >= 1 && reads <= slices,
             qPrintable(QString("%1 reads in a wait of %2 slices").arg(reads).arg(slices)));
    QCOMPARE(up.done->count(), 0);
    if (type == FwEnterLoader) {
        // A loader command without reply has failed: no restart wait, no re-open.
        QuietFor(Limits.LoaderRestartMs + Limits.ReopenWaitMs / 2);
        QCOMPARE(up.reopenAsked, 0);
    }
    QCOMPARE(up.closed->count(), 1);
    QVERIFY(up.Stop());
    QCOMPARE(sim.openHandles(), 0);
    sim.setFrameObserver(nullptr);
}

QTEST_GUILESS_MAIN(TestLinkUpgradeLimits)
#include "tst_link_upgrade_limits.moc"
