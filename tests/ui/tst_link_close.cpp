// Closing the main window, by its close button or by the window system, with
// edits not yet sent: they reach the processor first (bounded), then the link
// ends and no window of the program stays.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "channels/InputDlg.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQDlgBase.h"
#include "link/LinkController.h"
#include "platform/DeviceClaim.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Runs the real main window against a simulated processor and checks how a link ends and how it
// comes back. The closing test is data-driven: it connects, lets the read-out settle, puts gain
// edits into the model and closes at once, so the close has to flush them or give up in time. The
// replug test removes the device and brings it back from inside the handler of the loss message.
// Both install a transport factory that refers to a local simulator, so each clears it again at
// its end.
class TestLinkClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void closeSendsWhatTheWindowShows_data();
    void closeSendsWhatTheWindowShows();
    void replugWhileLossIsShown();
};

void TestLinkClose::closeSendsWhatTheWindowShows_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("answers");
    QTest::newRow("close button") << true << true;
    QTest::newRow("window system") << false << true;
    QTest::newRow("window system, processor silent") << false << false;
}

void TestLinkClose::closeSendsWhatTheWindowShows()
{
    QFETCH(bool, button);
    QFETCH(bool, answers);
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    SimProcessor sim;
    // Set before setSystem, so the simulated processor holds the same flag when the window reads
    // it out.
    TestSysData().CloseGuideFlg = 1;
    sim.setSystem(SysData);
    sim.setGroup(0, CurGroup);
    sim.setReportTimeUs(200); // fifteen edits take a while to go out
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        // The test process has to outlive the window for the checks and the next row, so the end
        // is watched through programEnding instead.
        w.SetQuitOnEnd(false);
        TimeLimits limits = ProductionLimits;
        limits.CloseWaitMs = 1500;
        w.linkController()->SetTimeLimits(limits);
        QSignalSpy refreshed(&w, &Zentor::refreshed);
        QSignalSpy ended(&w, &Zentor::programEnding);
        w.SLOT_AutoConnectUSB();
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        // The mark is taken after the read-out and waited for, so what is pending at the close is
        // the edits made below.
        const int settled = w.linkController()->IdleMark();
        QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(settled), 30000);
        // A channel dialog open: it must not keep the program alive.
        emit w.inputStrip(3)->showInputEQDlg(3);
        // A QPointer turns null if the close deletes the dialog, so the later check accepts a
        // deleted dialog as well as a hidden one.
        QPointer<EQDlgBase> eq = w.eqDialog(CHKindIn, 3);
        QVERIFY(eq && eq->isVisible());
        // Silenced only now, because connecting and reading out need the answers.
        if (!answers) sim.setReplyFault(SimReplyFault::Silence);
        {
            ModelLocker lock;
            // Each output gets its own value, 500, 501 and so on, so a gain that lands on the
            // wrong output shows up in the comparison.
            for (int c = 0; c < OutCHCount - 1; ++c) TestCurGroup().Out[c].Gain = int16_t(500 + c);
        }
        // Started before the close, so the silent row is held to 1500 + 3000 = 4500 ms; the 20000
        // ms wait below is only a ceiling.
        QElapsedTimer clock;
        clock.start();
        if (button)
            w.findChild<QPushButton *>("btnMenu_Close")->click();
        else
            w.close();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        if (answers) {
            for (int c = 0; c < OutCHCount - 1; ++c) QCOMPARE(sim.group(0).Out[c].Gain, int16_t(500 + c));
        } else {
            // A processor that does not answer holds the close no longer than the bound.
            QVERIFY(clock.elapsed() < limits.CloseWaitMs + 3000);
        }
        QVERIFY(!USBConnected.load());
        QCOMPARE(sim.openHandles(), 0);
        QVERIFY(!eq || !eq->isVisible());
        QVERIFY(!w.isVisible());
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    }
    // Claimed after the window's scope has ended: it succeeds only if the closed window gave up
    // its claim on this same device.
    DeviceClaim next;
    QVERIFY(next.claim(DeviceClaim::KeyOf(sim.serial(), sim.usbPort())));
    SetHidTransportFactory(nullptr);
}

void TestLinkClose::replugWhileLossIsShown()
{
    // The processor comes back while "USB连接已断开！" is up: the new link keeps its path.
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    SimProcessor sim;
    TestSysData().CloseGuideFlg = 1;
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        QSignalSpy refreshed(&w, &Zentor::refreshed);
        w.SLOT_AutoConnectUSB();
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        auto event = [&](bool arrived) { Deliver(w, sim.path(), arrived); };
        bool shown = false;
        // Registered before the removal is delivered, so the handler is in place when the message
        // opens. The arrival is delivered before the box closes, which puts the new link inside
        // the handling of the old one's loss.
        OnNextModal([&](QWidget *box) {
            shown = true;
            sim.plugIn();
            event(true);
            box->close();
        });
        sim.unplug();
        event(false);
        QTRY_VERIFY(shown);
        // Checked once the box has closed: whatever the loss handling still does then must leave
        // the new connection and its path alone.
        QVERIFY(USBConnected.load());
        QCOMPARE(w.curUSBPath(), sim.path());
    }
    SetHidTransportFactory(nullptr);
}

QTEST_MAIN(TestLinkClose)
#include "tst_link_close.moc"
