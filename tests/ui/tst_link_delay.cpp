// Delay and mute edits of the time-alignment dialog reach the processor:
// the real link worker against the simulated processor.
#include "LinkFixture.h"
#include "PaneTestHelpers.h"
#include "channels/DelayDlg.h"
#include "channels/MuteButton.h"
#include "channels/StripEdits.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "support/TestTuning.h"
#include "widgets/NumSpin.h"

#include <QLineEdit>

// Types delays and clicks a mute in the time-alignment dialog, then waits until the simulated
// processor holds the results. Outputs 0, 3 and 8 are linked for delay and mute, so one edit has
// to move all three while the others keep their values. The tuning is loaded into the simulator
// and read out first, the links are set in the model next, and only then is the dialog built. At
// the end the live model, the record of what was sent and the processor must agree.
class TestLinkDelay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void delaysAndMuteReachTheProcessor();
};

void TestLinkDelay::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
    InitDefaultData();
    ClearSendQueue();
}

void TestLinkDelay::delaysAndMuteReachTheProcessor()
{
    SimProcessor sim;
    LoadProcessor(sim); // output i has role i % 8 + 1: outputs i and i + 8 share a position
    // Starts from known values: output ch is delayed by 10 * ch, so 3 starts at 30 and 8 at 80,
    // with sound on and no links.
    Group_Data live = sim.group(0);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        live.Out[ch].Delay = int16_t(ch * 10);
        live.Out[ch].SoundOn = 1;
        live.Out[ch].LinkGroup = 0;
    }
    sim.setGroup(0, live);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    {
        ModelLocker lock;
        DataLockFlg = 0;
        DelayUnit = DelayUnitMs;
        // Clears the groups of all outputs first, so that 0, 3 and 8 are the only members of group
        // 1.
        for (int ch = 0; ch < OutCHCount; ++ch) OutLinkGroup[ch] = 0;
        for (int ch : {0, 3, 8}) {
            OutLinkGroup[ch] = 1;
            TestCurGroup().Out[ch].LinkGroup = 1;
        }
        OutLinkSet[LinkDelay] = 1;
        OutLinkSet[LinkMute] = 1;
    }

    auto *dlg = new DelayDlg;
    // The dialog only signals the click; this slot mirrors the mute to the linked outputs and then
    // refreshes the buttons.
    QObject::connect(dlg, &DelayDlg::chMuteClicked, dlg, [dlg](int ch, int) {
        MirrorOutputMute(ch);
        dlg->UpdateMuteBtns();
    });
    dlg->show();
    QApplication::setActiveWindow(dlg);
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    // Confirms which output each box edits before typing: position 1 is output 0 in the first set
    // and output 8 in the second.
    QCOMPARE(dlg->findChild<NumSpin *>("QSP_Delay_1")->mRoute, 0);
    QCOMPARE(dlg->findChild<NumSpin *>("QSP_DelayB_1")->mRoute, 8);
    QCOMPARE(dlg->findChild<NumSpin *>("QSP_Delay_4")->mRoute, 3);
    auto type = [dlg](const char *box, const QString &text) {
        auto *b = dlg->findChild<NumSpin *>(box);
        b->setFocus(Qt::MouseFocusReason);
        b->textEditor()->setText(text);
        b->commitText();
    };
    type("QSP_Delay_1", "5");    // output 0: 0 -> 480; 3 and 8 follow by 480
    // 19.9 ms at 96 steps per ms is 1910.4, taken as 1910. Output 0 goes from 480 to 1880, while 8
    // would go from 560 to 1960 and is held at 1920.
    type("QSP_Delay_4", "19.9"); // output 3: 510 -> 1910; 0 and 8 follow by 1400, 8 stops at 1920
    type("QSP_Delay_7", "2");    // output 6, not linked: 192
    QTest::mouseClick(dlg->findChild<MuteButton *>("QBtn_CHDelayB_1"), Qt::LeftButton); // mutes 8, 0 and 3

    // Outputs 1 and 15 were not edited and must still have their starting 10 and 150.
    const QMap<int, int> delays{{0, 1880}, {3, 1910}, {8, 1920}, {6, 192}, {1, 10}, {15, 150}};
    const auto processorHasIt = [&]() {
        // One copy per poll, so delays and mutes are judged on the same state.
        const Group_Data g = sim.group(0);
        for (auto it = delays.cbegin(); it != delays.cend(); ++it)
            if (g.Out[it.key()].Delay != it.value()) return false;
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (g.Out[ch].SoundOn != ((ch == 0 || ch == 3 || ch == 8) ? 0 : 1)) return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(processorHasIt(), 30000);
    {
        // The processor was compared at six outputs above; here all delays are compared, and the
        // sent copy must match the model too.
        ModelLocker lock;
        for (int ch = 0; ch < OutCHCount; ++ch) {
            QCOMPARE(CurGroup.Out[ch].Delay, sim.group(0).Out[ch].Delay);
            QCOMPARE(SentGroup.Out[ch].Delay, CurGroup.Out[ch].Delay);
        }
    }
    QCOMPARE(link.closed->count(), 0);
    delete dlg;
}

QTEST_MAIN(TestLinkDelay)
#include "tst_link_delay.moc"
