// Firmware transfer through the real worker thread against the simulated
// processor's loader: complete controller and DSP upgrades, the re-open of the
// same processor after its restart, and unplugging during the transfer.
#include "UpgradeHarness.h"
#include "support/SimProcessor.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <atomic>

namespace {
// The production limits, but a loader restart of 1 s instead of 5 s: the
// simulated processor is back after 0.3 s, with time to spare on a busy
// machine. The connect pattern keeps its real second. tst_timelimits checks
// the production table.
const TimeLimits Limits = [] {
    TimeLimits t = ProductionLimits;
    t.LoaderRestartMs = 1000;
    return t;
}();

// Every wait a stop could have to sit out long: a stop that did would miss
// its bound by seconds.
const TimeLimits LongWaits = [] {
    TimeLimits t = Limits;
    t.McuChunkMs = 20000;
    t.UpgradeReadSliceMs = 10000;
    return t;
}();
} // namespace

class TestLinkUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void controllerUpgrade();
    void dspUpgradeOfTheSecondProcessor();
    void unplugDuringTheTransfer();
    void removalDuringTheLoaderCommand();
    void endCommandRefusedIsSentAgain();
    void refusedChunkEndsTheUpgrade();
    void deletedWhileWaitingForTheReopen();
};

void TestLinkUpgrade::controllerUpgrade()
{
    SimProcessor sim;
    const QByteArray image = Pattern(4 + 48 * 20 + 17, 5);
    LoadMcu(image);
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::QueuedConnection, Limits);
    QVERIFY(up.done->wait(20000));
    QTRY_VERIFY(sim.firmwareComplete());
    QCOMPARE(sim.mcuImage(), image + QByteArray(48 - 17, '\xFF'));
    QCOMPARE(sim.mcuCheckByte(), int(MCUCheckByte));
    QCOMPARE(sim.loaderEntries(), 1);
    QCOMPARE(up.reopened, 1);
    QCOMPARE(up.closed->count(), 0);
    // Replies: 54, 55, 21 chunks, 57; then the total.
    QCOMPARE(up.progress->at(up.progress->count() - 2).first().toInt(), 24);
    QCOMPARE(up.progress->last().first().toInt(), UpgradePackCount);
    // The connect pattern about every 20 ms for a second, with its text (a
    // loaded machine gets fewer reports through in that second).
    QVERIFY2(sim.connectPatternReports() >= 20 && sim.connectPatternReports() <= 60,
             qPrintable(QString::number(sim.connectPatternReports())));
    QVERIFY(up.Texts().contains(QStringLiteral("连接Usb")));
    QVERIFY(!up.Texts().contains(QStringLiteral("擦除中...")));
    QVERIFY(up.Stop());
    QCOMPARE(sim.openHandles(), 0);
}

void TestLinkUpgrade::dspUpgradeOfTheSecondProcessor()
{
    SimProcessor first(QStringLiteral("/dev/hidraw-sim0"), QStringLiteral("1-1"));
    SimProcessor second(QStringLiteral("/dev/hidraw-sim1"), QStringLiteral("1-2"));
    for (SimProcessor *s : {&first, &second}) s->setReportTimeUs(0);
    second.setRestartPath(QStringLiteral("/dev/hidraw-sim7")); // a new node after the restart
    const QByteArray image = Pattern(DspImageSize, 1);
    LoadDsp(image);
    UpgradeDevList = QStringList{first.path(), second.path()};
    UpgradeDevIndex = 1;
    Upgrade up(SimProcessor::makeTransport({&first, &second}), UpgradeDevList[UpgradeDevIndex],
               second.usbPort(), Qt::QueuedConnection, Limits);
    QVERIFY(up.done->wait(60000));
    QTRY_VERIFY(second.firmwareComplete());
    QCOMPARE(second.erases(), 1);
    QCOMPARE(second.dspChunks(), 5958);
    QCOMPARE(second.dspFlash().left(DspImageSize), image);
    QCOMPARE(first.loaderEntries(), 0);
    QCOMPARE(first.frames().size(), 0);
    QCOMPARE(CurUSBPath, QStringLiteral("/dev/hidraw-sim7"));
    QCOMPARE(up.closed->count(), 0);
    QVERIFY(up.Texts().contains(QStringLiteral("擦除中...")));
    QCOMPARE(up.progress->last().first().toInt(), UpgradePackCount);
    QCOMPARE(up.progress->at(up.progress->count() - 2).first().toInt(), 1 + 1 + 5958 + 1);
    QVERIFY(up.Stop());
    QCOMPARE(first.openHandles() + second.openHandles(), 0);
}

void TestLinkUpgrade::unplugDuringTheTransfer()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    std::atomic<int> chunks{0};
    sim.setFrameObserver([&](const SimFrame &f) {
        if (f.cls == 9 && f.type == 56 && ++chunks == 10) sim.unplug();
    });
    LoadMcu(Pattern(4 + 48 * 100, 2));
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::QueuedConnection, LongWaits);
    QVERIFY(up.closed->wait(15000)); // from the failed chunk, not its limit
    QuietFor(300);
    QCOMPARE(up.closed->count(), 1);
    QCOMPARE(up.done->count(), 0);
    QElapsedTimer t;
    t.start();
    QVERIFY(up.Stop());
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(up.finished); // no thread left running
    QCOMPARE(sim.openHandles(), 0);
    QCOMPARE(int(USBOpenFlg), 0);
    QCOMPARE(int(UpgradeCurCmd), 0); // a later removal is not read as a loader restart
    sim.setFrameObserver(nullptr);
}

void TestLinkUpgrade::removalDuringTheLoaderCommand()
{
    // The removal notice of the restarting processor comes before its reply:
    // the main window only clears USBOpenFlg, and the worker goes on to the
    // restart handling instead of idling without a handle.
    SimProcessor sim;
    sim.setReplyDelayMs(3000);
    sim.setFrameObserver([&](const SimFrame &f) {
        if (f.cls != 9 || f.type != 54) return;
        sim.setReplyDelayMs(0);
        if (ClassifyRemoval() == RemovalAction::LoaderRestart) USBOpenFlg = 0;
    });
    const QByteArray image = Pattern(4 + 48 * 2, 8);
    LoadMcu(image);
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(),
               Qt::QueuedConnection); // the real restart wait: the late reply falls in it
    QVERIFY(up.done->wait(20000));
    QCOMPARE(up.reopened, 1);
    QCOMPARE(up.closed->count(), 0);
    QCOMPARE(sim.mcuImage(), image);
    QCOMPARE(sim.loaderEntries(), 1); // the loader command is not sent again
    QCOMPARE(up.progress->last().first().toInt(), UpgradePackCount);
    QVERIFY(up.Stop());
    sim.setFrameObserver(nullptr);
}

void TestLinkUpgrade::endCommandRefusedIsSentAgain()
{
    // The loader answers the first end command with a status it does not
    // take: that is no completion; the command goes again and only its
    // acknowledgement completes the upgrade, once.
    SimProcessor sim;
    sim.setReportTimeUs(0);
    std::atomic<int> chunks{0};
    sim.setFrameObserver([&](const SimFrame &f) {
        if (f.cls == 9 && f.type == 56 && ++chunks == 2) sim.setReplyFault(SimReplyFault::WrongStatus, 1);
    });
    LoadMcu(Pattern(4 + 48 * 2, 4));
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::QueuedConnection, Limits);
    QVERIFY(up.done->wait(20000));
    QuietFor(300);
    QCOMPARE(up.done->count(), 1);
    int ends = 0;
    for (const SimFrame &f : sim.frames())
        if (f.cls == 9 && f.type == 57) ++ends;
    QCOMPARE(ends, 2);
    QVERIFY(sim.firmwareComplete());
    // Replies taken: 54, 55, 2 chunks, 57; then the total.
    QCOMPARE(up.progress->at(up.progress->count() - 2).first().toInt(), 5);
    QCOMPARE(up.progress->last().first().toInt(), UpgradePackCount);
    QCOMPARE(up.closed->count(), 0);
    QVERIFY(up.Stop());
    sim.setFrameObserver(nullptr);
}

void TestLinkUpgrade::refusedChunkEndsTheUpgrade()
{
    // A loader that refuses one chunk for ever: it is sent a few times, then
    // the upgrade fails; it is never resent without end.
    SimProcessor sim;
    sim.setReportTimeUs(0);
    std::atomic<int> chunks{0};
    sim.setFrameObserver([&](const SimFrame &f) {
        if (f.cls == 9 && f.type == 56 && ++chunks == 2) sim.setReplyFault(SimReplyFault::WrongStatus);
    });
    LoadMcu(Pattern(4 + 48 * 100, 4));
    Upgrade up(sim.makeTransport(), sim.path(), sim.usbPort(), Qt::QueuedConnection, Limits);
    QVERIFY(up.closed->wait(20000));
    QuietFor(200);
    QCOMPARE(up.closed->count(), 1);
    QCOMPARE(up.done->count(), 0);
    QCOMPARE(chunks.load(), 3 + MaxResends); // the refusals start with the third chunk
    QVERIFY(up.Stop());
    sim.setFrameObserver(nullptr);
    sim.setReplyFault(SimReplyFault::None);
}

void TestLinkUpgrade::deletedWhileWaitingForTheReopen()
{
    // The window never re-opens the restarted processor and deletes the
    // worker from a handler of its own: the worker stops waiting at once, and
    // the delete runs no other event of the window's thread under the handler.
    SimProcessor sim;
    sim.setReportTimeUs(0);
    TimeLimits limits = Limits;
    limits.LoaderRestartMs = 50;
    limits.ReopenWaitMs = 20000;
    LoadMcu(Pattern(4 + 48 * 2, 3));
    auto device = sim.makeTransport();
    QVERIFY(device->open(sim.path()) == HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    UpgradeModeFlg = 1;
    auto *worker = new DataCommunication(std::move(device));
    worker->SetTimeLimits(limits);
    worker->SetUpgradeMode(true);
    QObject gui;
    bool asked = false, ranInside = false;
    qint64 deleteMs = -1;
    QObject::connect(
        worker, &DataCommunication::ReOpenUSB, &gui,
        [&] {
            asked = true;
            QTimer::singleShot(0, &gui, [&] { ranInside = deleteMs < 0; });
            QElapsedTimer t;
            t.start();
            delete worker;
            deleteMs = t.elapsed();
        },
        Qt::QueuedConnection);
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(deleteMs >= 0, 20000);
    QVERIFY(asked);
    QVERIFY2(deleteMs < limits.ReopenWaitMs / 2, qPrintable(QString::number(deleteMs)));
    QVERIFY(!ranInside);
    QCOMPARE(sim.openHandles(), 0);
    USBConnected = 0;
    UpgradeModeFlg = 0;
}

QTEST_GUILESS_MAIN(TestLinkUpgrade)
#include "tst_link_upgrade.moc"
