// Recall, store and delete of the processor's presets from the preset window,
// through the real link worker against the simulated processor.
#include "LinkFixture.h"
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "tools/MCUPresetDlg.h"
#include "tools/SaveDlg.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>

namespace {

// Drives the preset window's load, store and delete paths and checks what reaches the simulated
// processor. A test fills the processor, reads it out through the link, opens the window from the
// pane and clicks a numbered button; the worker then carries out the request while the test waits.
// The result is judged on the recorded frames, the processor's groups and the program's own model.
// The frame log is cleared after the read-out and before the click, so the expected lists hold
// just the traffic of the action under test. The model and the request flags are global and are
// reset between tests.
struct PresetWindow
{
    explicit PresetWindow(bool load)
    {
        QTest::mouseClick(pane.findChild<QPushButton *>(load ? "QB_Read_MCUPreset" : "QB_Write_MCUPreset"),
                          Qt::LeftButton);
        win = pane.presetWindow();
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
    }
    myPushButton *button(int n) const
    {
        return win->findChild<myPushButton *>(QString("QB_UserID%1").arg(n));
    }
    MCUPresetDlg pane;
    MCUPreset_Load_Save_Dlg *win = nullptr;
};

// Turns the frame log into short strings that can be compared as a list. A write to group 4 with
// class 9 and type 0 becomes "W g4 9/0"; a command other than 0xA1 counts as a read. Level polls
// are left out because they would turn up at unpredictable places in the sequence.
QStringList Frames(const SimProcessor &sim)
{
    QStringList out;
    for (const SimFrame &f : sim.frames()) {
        if (f.cls == 9 && f.type == 3) continue; // level polls
        out << QString("%1 g%2 %3/%4").arg(f.command == 0xA1 ? "W" : "R").arg(f.group).arg(f.cls).arg(f.type);
    }
    return out;
}

// The worker shares these flags, so the callers hold the ModelLocker while asking.
bool RequestsIdle()
{
    return !Req_Batch && !Req_UpMCUPreset && !Req_DownMCUPreset && !Req_DownSingle && !Req_DelPreset;
}

} // namespace

class TestLinkPresets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recallNamedPreset();
    void recallUnnamedPresetDownloadsItAgain();
    void storePreset();
    void deletePreset();
};

void TestLinkPresets::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
}

void TestLinkPresets::init()
{
    InitDefaultData();
    ClearSendQueue();
    ModelLocker lock;
    // A test that stops at a failed check can leave these set, and the next one would then start
    // in the middle of a transfer.
    PresetTransferFlg = 0;
    DataLoadedFlg = 0;
    Req_DelPreset = 0;
}

void TestLinkPresets::cleanup()
{
    // Qt Test runs this after a failed test as well, so the next one does not start as connected.
    USBConnected = 0;
}

void TestLinkPresets::recallNamedPreset()
{
    SimProcessor sim;
    LoadProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    PresetWindow w(true);
    QCOMPARE(static_cast<QAbstractButton *>(w.button(2))->text(), QString("Preset2"));
    sim.clearFrames();
    // The read-out has already raised this signal, so the recall is recognised by the count
    // growing, not by it being above zero.
    const int overs = link.dataOver->count();

    QTest::mouseClick(w.button(2), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(link.dataOver->count() > overs, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(link.overlay.isHidden() && link.progress->last().first().toInt() == 75, 30000);

    // 75 steps: the mute, two passes of 20 + 16 records (72), the name and the closing sound
    // write.
    QCOMPARE(link.totals, QList<int>{75});
    QCOMPARE(link.overlay.maxRange(), 75);
    // Muted, 20 + 16 records of preset 2 read without recalling them, then
    // read into the live tuning, the live name, sound again.
    QStringList expect{"W g0 9/5"};
    // Both passes look the same on the wire, so the list holds "R g2 3/0" to "R g2 4/15" twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (int ch = 0; ch < 20; ++ch) expect << QString("R g2 3/%1").arg(ch);
        for (int ch = 0; ch < 16; ++ch) expect << QString("R g2 4/%1").arg(ch);
    }
    expect << "W g0 9/0"
           << "W g0 9/5";
    QTRY_COMPARE_WITH_TIMEOUT(Frames(sim), expect, 30000);
    {
        ModelLocker lock;
        QVERIFY(SameChannels(CurGroup, sim.group(2)));
        QVERIFY(SameChannels(SentGroup, sim.group(2)));
        QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("Preset2"));
        QVERIFY(RequestsIdle());
        QCOMPARE(int(PresetTransferFlg), 0);
    }
    QCOMPARE(QByteArray(sim.group(0).Head.Name), QByteArray("Preset2"));
    QCOMPARE(int(sim.system().MasterSoundOn), 1);
    QVERIFY(link.effName->count() >= 1);
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkPresets::recallUnnamedPresetDownloadsItAgain()
{
    SimProcessor sim;
    // Preset 3 is the one without a name here, which is why its button shows the numbered default
    // text.
    LoadProcessor(sim, {3});
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    PresetWindow w(true);
    QCOMPARE(static_cast<QAbstractButton *>(w.button(3))->text(), QString("预置3"));
    sim.clearFrames();

    QTest::mouseClick(w.button(3), Qt::LeftButton);
    // Compared without waiting: the click itself has to raise the flag before it returns.
    QCOMPARE(int(PresetTransferFlg), 1);
    // 74 for the recall (its preset read first, no sound-on at its end) and 37 for the download.
    QTRY_VERIFY_WITH_TIMEOUT(link.progress->count() > 0 && link.progress->last().first().toInt() == 111,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(link.overlay.isHidden(), 30000);
    // One total of 111 (74 + 37) means that recall and download share a single progress run; two
    // runs would leave two entries.
    QCOMPARE(link.totals, QList<int>{111});
    QTRY_VERIFY_WITH_TIMEOUT(!PresetTransferFlg, 30000);
    {
        ModelLocker lock;
        QVERIFY(RequestsIdle());
        QVERIFY(SameChannels(sim.group(0), CurGroup));
        QVERIFY(!SameChannels(CurGroup, sim.group(3))); // the roles set the crossovers and mixer rows
        QCOMPARE(std::memcmp(CurGroup.In[0].EQ, sim.group(3).In[0].EQ, sizeof CurGroup.In[0].EQ), 0);
    }
    QCOMPARE(int(sim.system().MasterSoundOn), 1); // sounds again only after the download
    const QStringList frames = Frames(sim);
    // The two writes are the mute at the start and the sound at the very end. A third would mean
    // that sound came back between the recall and the download.
    QCOMPARE(frames.count("W g0 9/5"), 2);
    QCOMPARE(frames.last(), QString("W g0 9/5"));
}

void TestLinkPresets::storePreset()
{
    SimProcessor sim;
    LoadProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    // Copies taken before the store: live is what preset 4 must become, and old4 proves further
    // down that the preset really held something else.
    const Group_Data live = sim.group(0);
    const Group_Data old4 = sim.group(4);
    PresetWindow w(false);
    sim.clearFrames();
    const int names = link.effName->count();

    // Set up before the click, because the name dialog is modal and the click does not return
    // until it is closed.
    OnNextModal([](QWidget *d) {
        auto *edit = d->findChild<QLineEdit *>("QEdit_Name");
        QCOMPARE(edit->text(), QString("Preset4"));
        edit->setText(QString::fromUtf8("舞台 Stage"));
        QTest::mouseClick(d->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    });
    QTest::mouseClick(w.button(4), Qt::LeftButton);
    QCOMPARE(static_cast<QAbstractButton *>(w.button(4))->text(), QString::fromUtf8("舞台 Stage"));
    QTRY_VERIFY_WITH_TIMEOUT(link.progress->count() > 0 && link.progress->last().first().toInt() == 38,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(link.overlay.isHidden(), 30000);
    QCOMPARE(link.totals, QList<int>{38});

    // 38 steps: the name into the preset and into the live group, then 36 records. Record 4/15
    // goes ahead of the others, so the last loop stops at 14.
    QStringList expect{"W g4 9/0", "W g0 9/0", "W g4 4/15"};
    for (int ch = 0; ch < 20; ++ch) expect << QString("W g4 3/%1").arg(ch);
    for (int ch = 0; ch < 15; ++ch) expect << QString("W g4 4/%1").arg(ch);
    QCOMPARE(Frames(sim), expect);
    // The processor keeps names in GBK, so the typed text is converted before its bytes are
    // compared.
    const QByteArray name = Gbk(QString::fromUtf8("舞台 Stage"));
    QCOMPARE(QByteArray(sim.group(4).Head.Name), name);
    QCOMPARE(QByteArray(sim.group(0).Head.Name), name);
    QVERIFY(SameChannels(sim.group(4), live));
    QVERIFY(!SameChannels(old4, live));
    QVERIFY(SameChannels(sim.group(0), live)); // the live tuning is untouched
    QTRY_VERIFY(link.effName->count() > names);
    // Taken after the last wait, since holding the model while waiting could keep the worker from
    // finishing.
    ModelLocker lock;
    QVERIFY(RequestsIdle());
    // UserGroup counts from zero, so preset 4 is at index 3.
    QCOMPARE(QByteArray(UserGroup[3].Head.Name), name);
}

void TestLinkPresets::deletePreset()
{
    SimProcessor sim;
    LoadProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    const Group_Data old5 = sim.group(5);
    PresetWindow w(false);
    sim.clearFrames();
    MessageCatcher question;
    // Armed before the right click, which brings up the question and needs it answered to carry
    // on.
    question.arm(true);
    QTest::mousePress(w.button(5), Qt::RightButton);
    QTest::mouseRelease(w.button(5), Qt::RightButton);
    QCOMPARE(question.count, 1);
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(sim.group(5).Head.Name), QByteArray(), 30000);
    // Deleting is one write of an empty name. The channel records stay in the processor, and the
    // neighbouring preset keeps its name.
    QCOMPARE(Frames(sim), QStringList{"W g5 9/0"});
    QVERIFY(SameChannels(sim.group(5), old5));
    QCOMPARE(QByteArray(sim.group(4).Head.Name), QByteArray("Preset4"));
    QVERIFY(link.totals.isEmpty()); // no overlay for a delete
    QCOMPARE(int(Req_DelPreset), 0);
    QCOMPARE(static_cast<QAbstractButton *>(w.button(5))->text(), QString("预置5"));
}

QTEST_MAIN(TestLinkPresets)
#include "tst_link_presets.moc"
