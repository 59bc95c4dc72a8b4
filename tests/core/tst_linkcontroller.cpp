// The link controller on its own, against simulated processors: which device
// it picks and claims, what it refuses, the limits its worker runs with, and
// that stopping leaves no thread, no open device and no claim behind.
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/QueuedSpy.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/UpgradeData.h"
#include "link/LinkController.h"
#include "platform/DeviceClaim.h"
#include "support/SimProcessor.h"

#include <QtTest>

class TestLinkController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void picksAFreeProcessor_data();
    void picksAFreeProcessor();
    void workerRunsWithTheGivenLimits();
    void readsOutAndShutsDown();
    void hotPlugPathMustBeAFreeProcessor();
    void claimNamesTheProcessor_data();
    void claimNamesTheProcessor();
    void accessDeniedIsReported();
    void upgradeOpensOnlyTheProcessorChosen_data();
    void upgradeOpensOnlyTheProcessorChosen();
    void aLinkTakesOnlyTheAnswersToItsRequests_data();
    void aLinkTakesOnlyTheAnswersToItsRequests();
};

void TestLinkController::init()
{
    InitDefaultData();
    CurUSBPath.clear();
    USBConnected = 0;
    USBOpenFlg = 0;
}

void TestLinkController::cleanup()
{
    SetHidTransportFactory(nullptr);
}

void TestLinkController::picksAFreeProcessor_data()
{
    QTest::addColumn<QString>("remembered"); // CurUSBPath before connecting
    QTest::addColumn<bool>("firstClaimed");  // another copy holds processor A
    QTest::addColumn<bool>("firstWrongRelease");
    QTest::addColumn<bool>("oneSerial");   // both processors report the same serial
    QTest::addColumn<QString>("expected"); // empty: none connects
    QTest::newRow("first found") << QString() << false << false << false << "/dev/hidraw-simA";
    QTest::newRow("remembered one") << "/dev/hidraw-simB" << false << false << false << "/dev/hidraw-simB";
    QTest::newRow("first claimed elsewhere") << QString() << true << false << false << "/dev/hidraw-simB";
    QTest::newRow("remembered claimed elsewhere")
        << "/dev/hidraw-simA" << true << false << false << "/dev/hidraw-simB";
    QTest::newRow("wrong release skipped") << QString() << false << true << false << "/dev/hidraw-simB";
    QTest::newRow("first claimed elsewhere, one serial for both")
        << QString() << true << false << true << "/dev/hidraw-simB";
}

void TestLinkController::picksAFreeProcessor()
{
    QFETCH(QString, remembered);
    QFETCH(bool, firstClaimed);
    QFETCH(bool, firstWrongRelease);
    QFETCH(bool, oneSerial);
    QFETCH(QString, expected);
    SimProcessor a("/dev/hidraw-simA", "1-1"), b("/dev/hidraw-simB", "1-2");
    if (firstWrongRelease) a.setIds(ProcessorVendorId, ProcessorProductId, 0x0100);
    if (oneSerial) b.setSerial(a.serial());
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    // The claims of another running copy that opened A while it was alone.
    DeviceClaim other, otherPort;
    if (firstClaimed) {
        QVERIFY(other.claim(DeviceClaim::KeyOf(a.serial(), a.usbPort())));
        QVERIFY(otherPort.claim(DeviceClaim::PortKeyOf(a.usbPort())));
    }
    CurUSBPath = remembered;

    LinkController link;
    QVERIFY(link.ConnectUSBDevice());
    QCOMPARE(CurUSBPath, expected);
    QVERIFY(link.HasOpenDevice());
    QCOMPARE(int(USBOpenFlg.load()), 1);
    const SimProcessor &held = expected == a.path() ? a : b;
    const QString key = DeviceClaim::KeyOf(oneSerial ? QString() : held.serial(), held.usbPort());
    QVERIFY(!DeviceClaim().claim(key)); // held now

    link.Shutdown();
    QVERIFY(!link.HasOpenDevice());
    QCOMPARE(int(USBOpenFlg.load()), 0);
    QVERIFY(DeviceClaim().claim(key)); // given up
    QCOMPARE(a.openHandles() + b.openHandles(), 0);
}

void TestLinkController::workerRunsWithTheGivenLimits()
{
    SimProcessor sim;
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    LinkController link;
    QCOMPARE(link.CreateWorker(), nullptr); // nothing open: no worker
    const TimeLimits fast = ProductionLimits.Scaled(0.25);
    link.SetTimeLimits(fast);
    QVERIFY(link.ConnectUSBDevice());
    DataCommunication *w = link.CreateWorker();
    QVERIFY(w);
    QCOMPARE(link.Worker(), w);
    QCOMPARE(w->Limits().StepMs, fast.StepMs);
    QCOMPARE(w->Limits().EraseMs, fast.EraseMs);
    QVERIFY(!link.HasOpenDevice()); // the worker owns it now
    link.Shutdown();
    QVERIFY(!link.Worker());
    QCOMPARE(sim.openHandles(), 0);
}

void TestLinkController::readsOutAndShutsDown()
{
    SimProcessor sim;
    sim.setReportTimeUs(50);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    auto link = std::make_unique<LinkController>();
    QVERIFY(link->ConnectUSBDevice());
    USBConnected = 1;
    DataCommunication *w = link->CreateWorker();
    QueuedSpy dataOver(w, &DataCommunication::reDataOver);
    QVERIFY(w->StartHandshake());
    link->StartWorker();
    QTRY_VERIFY_WITH_TIMEOUT(dataOver.count() == 1, 15000);
    QPointer<DataCommunication> watch(w);
    // Destroying the controller joins and deletes the worker: no thread outlives it.
    link.reset();
    QVERIFY(!watch);
    QCOMPARE(sim.openHandles(), 0);
    QCOMPARE(int(USBConnected.load()), 0);
}

void TestLinkController::hotPlugPathMustBeAFreeProcessor()
{
    SimProcessor sim("/dev/hidraw-simA"), stranger("/dev/hidraw-simX");
    stranger.setIds(0x1234, 0x5678, 0x0200);
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&sim, &stranger}); });
    LinkController link;
    QVERIFY(!link.OpenUSBPath(stranger.path()));
    QVERIFY(!link.OpenUSBPath("/dev/hidraw-gone"));
    DeviceClaim other;
    QVERIFY(other.claim(DeviceClaim::KeyOf(sim.serial(), sim.usbPort())));
    QVERIFY(!link.OpenUSBPath(sim.path()));
    other.release();
    QVERIFY(link.OpenUSBPath(sim.path()));
    QCOMPARE(CurUSBPath, sim.path());
    QCOMPARE(link.FoundUSBList(), QStringList{sim.path()});
    QCOMPARE(link.UsbPortOf(sim.path()), QString("1-1"));
}

void TestLinkController::claimNamesTheProcessor_data()
{
    QTest::addColumn<QString>("serial"); // empty: the processor has none
    QTest::newRow("by its serial") << "TRV-0042";
    QTest::newRow("by its port, without a serial") << QString();
}

void TestLinkController::claimNamesTheProcessor()
{
    // Another copy holds the processor; it comes back on another node (a
    // re-enumeration, its loader): still held. The node it left, now another
    // processor's, is free.
    QFETCH(QString, serial);
    SimProcessor sim("/dev/hidraw-simA", "1-1"), next("/dev/hidraw-simB", "1-2");
    sim.setSerial(serial);
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&sim, &next}); });
    DeviceClaim other;
    QVERIFY(other.claim(DeviceClaim::KeyOf(serial, sim.usbPort())));
    LinkController link;
    QVERIFY(!link.OpenUSBPath(sim.path()));
    sim.setPath("/dev/hidraw-simC");
    next.setPath("/dev/hidraw-simA");
    QVERIFY(!link.OpenUSBPath(sim.path()));
    QVERIFY(link.ConnectUSBDevice());
    QCOMPARE(CurUSBPath, next.path());
    QCOMPARE(sim.openHandles(), 0);
    link.Shutdown();
}

void TestLinkController::accessDeniedIsReported()
{
    SimProcessor sim;
    sim.setAccessDenied(true);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    LinkController link;
    QVERIFY(!link.ConnectUSBDevice());
    QVERIFY(link.AccessDenied());
    QVERIFY(CurUSBPath.isEmpty());
    QVERIFY(
        DeviceClaim().claim(DeviceClaim::KeyOf(sim.serial(), sim.usbPort()))); // a failed open keeps no claim
    sim.setAccessDenied(false);
    QVERIFY(link.ConnectUSBDevice());
    QVERIFY(!link.AccessDenied());
}

void TestLinkController::upgradeOpensOnlyTheProcessorChosen_data()
{
    QTest::addColumn<bool>("processor"); // what took the node: another processor, else another HID device
    QTest::newRow("another HID device") << false;
    QTest::newRow("another processor") << true;
}

void TestLinkController::upgradeOpensOnlyTheProcessorChosen()
{
    // The processor chosen is unplugged between the list and the start, and
    // its node goes to the next device plugged in: that one is never opened.
    QFETCH(bool, processor);
    UpgradeDevList.clear();
    UpgradeDevIndex = 0;
    SimProcessor chosen("/dev/hidraw-simA", "1-1"), next("/dev/hidraw-simB", "1-2");
    next.unplug();
    if (!processor) next.setIds(0x1234, 0x5678, ProcessorRelease);
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&chosen, &next}); });
    LinkController link;
    link.BeginUpgrade();
    QCOMPARE(UpgradeDevList, QStringList{chosen.path()});
    chosen.unplug();
    next.plugIn(chosen.path());
    QVERIFY(!link.OpenForUpgrade());
    QCOMPARE(next.openHandles(), 0);
    QVERIFY(!link.HasOpenDevice());
    // Back on its node, the chosen one opens.
    next.unplug();
    chosen.plugIn();
    QVERIFY(link.OpenForUpgrade());
    QCOMPARE(chosen.openHandles(), 1);
    link.CancelUpgrade();
    link.Shutdown();
    UpgradeDevList.clear();
    UpgradeBusyFlg = 0;
}

void TestLinkController::aLinkTakesOnlyTheAnswersToItsRequests_data()
{
    QTest::addColumn<QString>("stray");
    QTest::newRow("a late identification") << "identification";
    QTest::newRow("a late data reply") << "data";
    QTest::newRow("a reply of another class") << "class";
}

void TestLinkController::aLinkTakesOnlyTheAnswersToItsRequests()
{
    // Whatever else comes at the start of a link, it reads the processor out
    // once, holds what the processor holds, and an edit made after the
    // refresh reaches the processor.
    QFETCH(QString, stray);
    SimProcessor sim;
    sim.setReportTimeUs(0);
    Group_Data live = sim.group(0);
    live.Out[4].Gain = 110;
    live.Out[OutCHCount - 1].Gain = 111;
    sim.setGroup(0, live);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    const TimeLimits limits = ProductionLimits.Scaled(0.5);
    LinkController link;
    link.SetTimeLimits(limits);
    QObject ctx;
    int lost = 0, readOuts = 0;
    const auto start = [&] {
        if (!link.ConnectUSBDevice()) return false;
        DataCommunication *w = link.StartLink(false);
        link.Bind(w, &DataCommunication::USB_Closed, &ctx, [&] { ++lost; });
        link.Bind(w, &DataCommunication::reDataOver, &ctx, [&] { ++readOuts; });
        w->StartHandshake();
        link.StartWorker();
        return true;
    };
    const auto isRead = [](const SimFrame &f, int cls, int type) {
        return f.command == 0xA2 && f.group == 0 && f.cls == cls && f.type == type;
    };
    if (stray == "identification") {
        // The first link's identification comes after its read limit; the
        // installer connects again at once, and that answer is still on its way.
        sim.setReplyDelayMs(limits.ReadMs + 500);
        sim.setFrameObserver([&](const SimFrame &f) {
            if (isRead(f, 9, 4)) sim.setReplyDelayMs(0);
        });
        QVERIFY(start());
        QTRY_VERIFY_WITH_TIMEOUT(lost == 1, 20000);
        link.EndLink();
        sim.setFrameObserver(nullptr);
        lost = 0;
    } else if (stray == "data") {
        // The last output's record as an earlier link asked for it, before
        // output 3's answer: taken, it would end the read-out there.
        OutCH_Data stale = live.Out[OutCHCount - 1];
        stale.Gain = 120;
        sim.sendUnaskedBefore([&](const SimFrame &f) { return isRead(f, 4, 3); }, 0x53, 0, 4, OutCHCount - 1,
                              119, QByteArray(reinterpret_cast<const char *>(&stale), sizeof stale));
    } else {
        sim.sendUnaskedBefore([&](const SimFrame &f) { return isRead(f, 9, 7); }, 0x53, 0, 5, 7, 0,
                              QByteArray(8, '\x01'));
    }
    sim.clearFrames();
    QVERIFY(start());
    QTRY_VERIFY_WITH_TIMEOUT(readOuts == 1, 20000);
    QCOMPARE(lost, 0);
    // Every request of the handshake and the read-out went once (the level reads aside).
    QMap<QString, int> sent;
    for (const SimFrame &f : sim.frames())
        if (f.command == 0xA2 && !(f.cls == 9 && f.type == 3))
            ++sent[QString("%1/%2/%3/%4").arg(f.group).arg(f.cls).arg(f.type).arg(f.item)];
    QCOMPARE(sent.size(), 1 + 45);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) QVERIFY2(it.value() == 1, qPrintable(it.key()));
    {
        TuningEdit edit;
        QCOMPARE(CurGroup.Out[4].Gain, int16_t(110));
        QCOMPARE(CurGroup.Out[OutCHCount - 1].Gain, int16_t(111));
        edit.Out(4).Gain = 123;
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.group(0).Out[4].Gain == 123, 10000);
    QuietFor(200);
    QCOMPARE(sim.group(0).Out[4].Gain, int16_t(123));
    QCOMPARE(readOuts, 1);
    QCOMPARE(lost, 0);
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.Out[4].Gain, int16_t(123));
    }
    QVERIFY(link.Worker()->UnmatchedReplies() >= 1);
    link.Shutdown();
}

QTEST_GUILESS_MAIN(TestLinkController)
#include "tst_linkcontroller.moc"
