// The first link test: the worker links with the simulated processor and
// reads it out. Every other link test needs it (a fixture of CTest), so a
// program that cannot link at all (a frame the processor refuses, a reply it
// cannot read) fails here at once, with what went wrong, instead of in every
// link test after its limits.
#include "QueuedSpy.h"
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/SimProcessor.h"
#include "support/Waits.h"

#include <QDeadlineTimer>
#include <QtTest>
#include <cstring>

class TestLinkSmoke : public QObject
{
    Q_OBJECT
private slots:
    void linksAndReadsOut();
};

void TestLinkSmoke::linksAndReadsOut()
{
    InitDefaultData();
    ClearSendQueue();
    SimProcessor sim;
    sim.setReportTimeUs(0);
    SYS_Data sys = SysData;
    sys.MasterVolume = 11; // not the program's start value: the read-out must carry it
    sim.setSystem(sys);
    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));
    QueuedSpy closed(worker, &DataCommunication::USB_Closed);
    QueuedSpy dataOver(worker, &DataCommunication::reDataOver);
    worker->StartHandshake();
    worker->start(QThread::TimeCriticalPriority);
    // Ends at the read-out, the link's loss, or the first frame refused.
    QDeadlineTimer deadline(60000);
    while (dataOver.count() == 0 && closed.count() == 0 && sim.badFrames() == 0 && !deadline.hasExpired())
        dataOver.wait(50);
    const int refused = sim.badFrames();
    const int frames = sim.frames().size();
    const bool readOut = dataOver.count() > 0;
    const bool lost = closed.count() > 0;
    worker->StopAndClose();
    delete worker;
    USBConnected = 0;
    USBOpenFlg = 0;
    const QString why =
        QString("no link to the simulated processor, so no link test can pass (they are not run): "
                "%1 frames received, %2 of them refused (sync, checksum, end byte or length), %3")
            .arg(frames)
            .arg(refused)
            .arg(lost          ? "the worker gave the link up"
                 : refused > 0 ? "stopped at the first refused"
                 : readOut     ? "read out"
                               : "no read-out in 60 s");
    QVERIFY2(readOut && refused == 0 && !lost, qPrintable(why));
    ModelLocker lock;
    QCOMPARE(SysData.MasterVolume, int16_t(11));
}

QTEST_GUILESS_MAIN(TestLinkSmoke)
#include "tst_link_smoke.moc"
