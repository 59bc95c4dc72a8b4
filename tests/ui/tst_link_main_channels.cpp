// The main window against the simulated processor: a channel selected and its
// EQ, crossover and delay dialogs opened from its strip, edits made in them,
// and the processor ends with them, on the linked channel too.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/DelayButton.h"
#include "channels/DelayDlg.h"
#include "channels/EQButton.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQBandRow.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Types text into a box as the user does and takes it (what leaving the box does).
void Type(NumSpin *box, const QString &text)
{
    auto *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    box->commitText();
}

} // namespace

class TestLinkMainChannels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void editsFromTheStripsReachTheProcessor();
};

void TestLinkMainChannels::initTestCase()
{
    LoadDefaultTheme();
    WriteCloseGuideFlg(true);
    QSettings(OrgName, "USB").clear();
}

void TestLinkMainChannels::editsFromTheStripsReachTheProcessor()
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    SimProcessor sim;
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QSignalSpy refreshed(&w, &Zentor::refreshed);
        w.SLOT_AutoConnectUSB();
        QVERIFY(USBConnected.load());
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        w.SLOT_ResetOutCtrl_Postion();

        // Outputs 2 and 3 share EQ, crossover and delay.
        {
            ModelLocker lock;
            for (int c : {2, 3}) {
                OutLinkGroup[c] = 1;
                TestCurGroup().Out[c].LinkGroup = 1;
            }
            OutLinkSet[LinkEQ] = OutLinkSet[LinkXover] = OutLinkSet[LinkDelay] = 1;
        }
        OutputDlg *strip = w.outputStrip(2);

        // Selecting the channel by its gain box (focus needs the active window).
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.isActiveWindow());
        QTest::mouseClick(strip->Knob(), Qt::LeftButton);
        QTRY_COMPARE(SelOutCH, 2);

        // EQ: band 4's gain.
        QTest::mouseClick(strip->EQThumb(), Qt::LeftButton);
        EQDlgBase *eq = w.eqDialog(CHKindOut, 2);
        QVERIFY(eq);
        Type(eq->Row(4)->GainSpin(), "3");
        int16_t gain;
        {
            ModelLocker lock;
            gain = CurGroup.Out[2].EQ[4].Gain;
        }
        QCOMPARE(int(gain), 630);

        // Crossover: the high-pass frequency.
        QTest::mouseClick(strip->XoverThumb(), Qt::LeftButton);
        HLPFDlgBase *xo = w.crossoverDialog(CHKindOut, 2);
        QVERIFY(xo);
        auto *hi = xo->findChild<NumSpin *>("QSP_HiFreq");
        QVERIFY(hi);
        Type(hi, "150");

        // Delay: 5 ms.
        QTest::mouseClick(strip->DelayBtn(), Qt::LeftButton);
        DelayDlg *delay = w.delayDialog();
        QVERIFY(delay);
        QCOMPARE(delay->currentRoute(), 2);
        NumSpin *box = nullptr;
        for (NumSpin *b : delay->controls().boxes)
            if (b->mRoute == 2 && !b->isHidden()) box = b;
        QVERIFY(box);
        Type(box, "5");
        // The strip follows the change signal, as the installer sees it once the event loop has run.
        QTRY_COMPARE(strip->DelayBtn()->ValueText(), QString("5.000"));

        for (int c : {2, 3}) {
            QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).Out[c].EQ[4].Gain, int16_t(630), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).Out[c].HLPF.HiFreq, int16_t(150), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).Out[c].Delay, int16_t(480), 30000);
        }
        // The unlinked neighbour keeps its own.
        QCOMPARE(sim.group(0).Out[4].HLPF.HiFreq, CurGroup.Out[4].HLPF.HiFreq);
        QVERIFY(sim.group(0).Out[4].Delay != 480);
    }
    SetHidTransportFactory(nullptr);
}

QTEST_MAIN(TestLinkMainChannels)
#include "tst_link_main_channels.moc"
