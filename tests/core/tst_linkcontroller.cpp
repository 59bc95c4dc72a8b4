// The link controller on its own, against simulated processors: which device
// it picks and claims, what it refuses, the limits its worker runs with, and
// that stopping leaves no thread, no open device and no claim behind.
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/QueuedSpy.h"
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
    QTest::addColumn<QString>("expected"); // empty: none connects
    QTest::newRow("first found") << QString() << false << false << "/dev/hidraw-simA";
    QTest::newRow("remembered one") << "/dev/hidraw-simB" << false << false << "/dev/hidraw-simB";
    QTest::newRow("first claimed elsewhere") << QString() << true << false << "/dev/hidraw-simB";
    QTest::newRow("remembered claimed elsewhere")
        << "/dev/hidraw-simA" << true << false << "/dev/hidraw-simB";
    QTest::newRow("wrong release skipped") << QString() << false << true << "/dev/hidraw-simB";
}

void TestLinkController::picksAFreeProcessor()
{
    QFETCH(QString, remembered);
    QFETCH(bool, firstClaimed);
    QFETCH(bool, firstWrongRelease);
    QFETCH(QString, expected);
    SimProcessor a("/dev/hidraw-simA", "1-1"), b("/dev/hidraw-simB", "1-2");
    if (firstWrongRelease) a.setIds(ProcessorVendorId, ProcessorProductId, 0x0100);
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    DeviceClaim other; // the claim of another running copy
    if (firstClaimed) QVERIFY(other.claim(DeviceClaim::KeyOf(a.serial(), a.usbPort())));
    CurUSBPath = remembered;

    LinkController link;
    QVERIFY(link.ConnectUSBDevice());
    QCOMPARE(CurUSBPath, expected);
    QVERIFY(link.HasOpenDevice());
    QCOMPARE(int(USBOpenFlg.load()), 1);
    const SimProcessor &held = expected == a.path() ? a : b;
    const QString key = DeviceClaim::KeyOf(held.serial(), held.usbPort());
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
    QVERIFY(DeviceClaim().claim(DeviceClaim::KeyOf(sim.serial(), sim.usbPort()))); // a failed open keeps no claim
    sim.setAccessDenied(false);
    QVERIFY(link.ConnectUSBDevice());
    QVERIFY(!link.AccessDenied());
}

QTEST_GUILESS_MAIN(TestLinkController)
#include "tst_linkcontroller.moc"
