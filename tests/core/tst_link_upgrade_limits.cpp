// Silence after each loader command ends the upgrade as failed within that
// command's time limit, through the real worker against the simulated loader.
#include "UpgradeHarness.h"
#include "support/SimProcessor.h"

#include <QtTest>
#include <chrono>
#include <mutex>

using Clock = std::chrono::steady_clock;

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
    QTest::addColumn<int>("limitMs");
    QTest::newRow("enter loader") << false << 54 << 5000;
    QTest::newRow("start") << false << 55 << 10000;
    QTest::newRow("controller chunk") << false << 56 << 2000;
    QTest::newRow("end") << false << 57 << 2000;
    QTest::newRow("erase") << true << 58 << 40000;
    QTest::newRow("DSP chunk") << true << 59 << 10000;
}

void TestLinkUpgradeLimits::silenceEndsTheUpgrade()
{
    QFETCH(bool, dsp);
    QFETCH(int, type);
    QFETCH(int, limitMs);
    SimProcessor sim;
    sim.setSilentForType(type);
    std::mutex m;
    Clock::time_point sentAt{};
    sim.setFrameObserver([&](const SimFrame &f) {
        std::lock_guard<std::mutex> lock(m);
        if (f.cls == 9 && f.type == type && sentAt == Clock::time_point{}) sentAt = f.time;
    });
    if (dsp)
        LoadDsp(Pattern(200, 3));
    else
        LoadMcu(Pattern(4 + 48 * 3, 3));
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::BlockingQueuedConnection);
    QVERIFY(up.closed->wait(limitMs + 5000 + 1000 + 3000));
    const auto closedAt = Clock::now();
    Clock::time_point sent;
    {
        std::lock_guard<std::mutex> lock(m);
        sent = sentAt;
    }
    QVERIFY(sent != Clock::time_point{});
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(closedAt - sent).count();
    QVERIFY2(ms >= limitMs - 50 && ms <= limitMs + 1000, qPrintable(QString::number(ms)));
    QCOMPARE(up.done->count(), 0);
    if (type == 54) {
        // A loader command without reply has failed: no restart wait, no re-open.
        QTest::qWait(DataCommunication::LoaderRestartMs + 500);
        QCOMPARE(up.reopens->count(), 0);
    }
    QCOMPARE(up.closed->count(), 1);
    QVERIFY(up.Stop());
    QCOMPARE(sim.openHandles(), 0);
    sim.setFrameObserver(nullptr);
}

QTEST_GUILESS_MAIN(TestLinkUpgradeLimits)
#include "tst_link_upgrade_limits.moc"
