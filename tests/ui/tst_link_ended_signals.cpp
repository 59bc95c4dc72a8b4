// A link's worker reports from its own thread, so its last reports can still
// be on their way when the link has ended and the next one has started: the
// main window acts on the running link's reports only.
#include "UiTestHelpers.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "link/LinkController.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/Waits.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <thread>

class TestLinkEndedSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void endedLinksReportsChangeNothing();
};

// The ended link's worker reports a level reply, the end of its read-out and
// its loss after the next link has started, while that one still reads out:
// nothing of them reaches the window.
void TestLinkEndedSignals::endedLinksReportsChangeNothing()
{
    InitDefaultData();
    SysData.CloseGuideFlg = 1; // a read-out does not start the guide
    SimProcessor sim;
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QPointer<DataCommunication> ended = w.linkController()->Worker();
    QVERIFY(ended);

    // All in one turn of the GUI thread: the reports wait in its queue while
    // the link ends and the next one starts.
    std::thread reporter([w = ended.data()] {
        emit w->reLampDataOver();
        emit w->reDataOver();
        emit w->USB_Closed();
    });
    reporter.join();
    w.SLOT_USB_UnLink(false);
    QVERIFY(!USBConnected.load());
    int source;
    {
        ModelLocker lock;
        source = CurSourceID;
        LampDataLength = LampDataCount;
        LampData[LampDataCount - 1] = source + 1; // the playing source, as a level reply carries it
    }
    sim.setReplyDelayMs(20); // the next read-out takes a while
    refreshed.clear();
    const int tuning = TuningGeneration.load();
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    DataCommunication *next = w.linkController()->Worker();
    QVERIFY(next && next != ended.data());
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);

    QVERIFY(USBConnected.load());
    QCOMPARE(w.linkController()->Worker(), next);
    QCOMPARE(msgs.texts, QStringList());
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(TuningGeneration.load(), tuning);
    {
        ModelLocker lock;
        QCOMPARE(CurSourceID, source);
    }
    // The running link's own read-out still ends as ever.
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QVERIFY(USBConnected.load());
    QCOMPARE(msgs.texts, QStringList());
    SetHidTransportFactory(nullptr);
}

QTEST_MAIN(TestLinkEndedSignals)
#include "tst_link_ended_signals.moc"
