// The mixer, the data lock and the advanced settings through the real worker
// against the simulated processor: the levels, the lock bytes and the
// shutdown delay end up in the processor, and a locked tuning reads back
// locked.
#include "LinkFixture.h"
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "setup/Advanced_Dlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MixControl.h"
#include "setup/MixInputDlg.h"
#include "setup/MixRouteWidget.h"
#include "support/TestTuning.h"
#include "widgets/CustomSlider.h"
#include "widgets/NumSpin.h"

#include <cstring>

namespace {

bool RequestsIdle()
{
    return !Req_Batch && !Req_DownMCUPreset && !Req_DownSingle;
}

// The processor's group 0 starts unlocked, whatever the fill put there.
void UnlockedProcessor(SimProcessor &sim)
{
    LoadProcessor(sim);
    Group_Data g = sim.group(0);
    g.In[0].TextSlot[0] = UnlockedMark;
    g.Out[15].TextSlot[0] = UnlockedMark;
    sim.setGroup(0, g);
}

} // namespace

class TestLinkMixer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init()
    {
        ResetSetupState();
        ClearSendQueue();
        ModelLocker lock;
        ActiveInList.clear();
        ActiveOutList.clear();
        for (int i = 0; i <= 18; ++i) ActiveInList << i;
        for (int j = 0; j < OutCHCount; ++j) ActiveOutList << j;
        PresetTransferFlg = 0;
        Req_DownMCUPreset = 0;
        Req_DownSingle = 0;
    }
    void mixerLevelsAndShutdownDelay();
    void lockSurvivesReadOut();
};

void TestLinkMixer::mixerLevelsAndShutdownDelay()
{
    SimProcessor sim;
    UnlockedProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    QVERIFY(!DeriveDataLock());
    {
        ModelLocker lock;
        TestSysData().MainSource = 3;
    }

    MixInputDlg mixer;
    const struct
    {
        int out, row, level;
    } edits[] = {{0, 0, 0}, {0, 8, 100}, {5, 12, 37}, {15, 23, 64}, {9, 4, 1}};
    for (const auto &e : edits) {
        MixControl *c = mixer.column(e.out)->cell(e.row);
        QVERIFY(c->isEnabled());
        if (c->ui.QSlider_Mix->value() == e.level)
            c->ui.QSlider_Mix->setValue(e.level == 0 ? 1 : e.level - 1);
        c->ui.QSlider_Mix->setValue(e.level);
        QCOMPARE(int(CurGroup.Out[e.out].MixLevel[e.row]), e.level);
    }
    // A typed value, committed by the key stepping.
    mixer.show();
    QApplication::setActiveWindow(&mixer);
    QVERIFY(QTest::qWaitForWindowActive(&mixer));
    NumSpin *spin = mixer.column(7)->cell(15)->spin();
    spin->setFocus();
    spin->textEditor()->setText("88");
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(mixer.KeyMoveSpinFocus(&ret));
    QCOMPARE(int(CurGroup.Out[7].MixLevel[15]), 88);

    const auto levelsArrived = [&sim]() {
        const Group_Data dev = sim.group(0);
        ModelLocker lock;
        for (int j = 0; j < OutCHCount; ++j)
            if (std::memcmp(dev.Out[j].MixLevel, CurGroup.Out[j].MixLevel, MixRowCount) != 0) return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(levelsArrived(), 30000);
    QCOMPARE(int(sim.group(0).Out[7].MixLevel[15]), 88);
    QCOMPARE(int(sim.group(0).Out[5].MixLevel[12]), 37);

    // The shutdown delay: an edit of the system block like any other.
    const int before = sim.system().ShutdownDelay;
    Advanced_Dlg adv;
    adv.ui.QSP_DelayOff->setValue(before == 45 ? 46 : 45);
    adv.DelayOffStepUp();
    const int want = (before == 45 ? 46 : 45) + 1;
    QCOMPARE(int(SysData.ShutdownDelay), want);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().ShutdownDelay), want, 30000);
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkMixer::lockSurvivesReadOut()
{
    SimProcessor sim;
    UnlockedProcessor(sim);
    {
        LinkFixture link(sim);
        QVERIFY(link.ReadOut());
        QVERIFY(!DeriveDataLock());
        EncryPwd_Dlg d;
        d.show();
        QTest::keyClicks(d.ui.QEdit_Encry, "Car4Me");
        d.ui.QB_next->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        d.Apply();
        // The whole live tuning goes down, lock bytes included.
        QTRY_VERIFY_WITH_TIMEOUT(RequestsIdle(), 30000);
        // The password and its marker go before input 0's marker, which locks.
        QTRY_VERIFY_WITH_TIMEOUT(sim.group(0).In[0].TextSlot[0] == LockedMark, 30000);
        const Group_Data dev = sim.group(0);
        QCOMPARE(dev.Out[15].TextSlot[0], LockedMark);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(dev.Out[15].TextSlot + 1), 6),
                 QByteArray("Car4Me"));
        QVERIFY(SameChannels(dev, CurGroup));
    }
    // Another start: the model at its defaults, then a read-out.
    InitDefaultData();
    std::fill(std::begin(LockPwdCopy), std::end(LockPwdCopy), 0);
    DataLockFlg = 0;
    {
        LinkFixture link(sim);
        QVERIFY(link.ReadOut());
        QVERIFY(DeriveDataLock());
        const int expect[6] = {'C', 'a', 'r', '4', 'M', 'e'};
        QVERIFY(std::memcmp(expect, LockPwdCopy, sizeof expect) == 0);

        // Unlocking with the password read back clears the markers in the processor too.
        EncryPwd_Dlg d;
        d.show();
        QTest::keyClicks(d.ui.QEdit_Encry, "Car4Me");
        d.ui.QB_next->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        d.Apply();
        QTRY_VERIFY_WITH_TIMEOUT(RequestsIdle(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(sim.group(0).Out[15].TextSlot[0] == UnlockedMark, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).In[0].TextSlot[0], UnlockedMark, 30000);
        QCOMPARE(link.closed->count(), 0);
    }
}

QTEST_MAIN(TestLinkMixer)
#include "tst_link_mixer.moc"
