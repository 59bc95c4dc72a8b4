// The set-up pages against the simulated processor through the real worker:
// an input template and an output layout chosen on the pages end up in the
// processor's system block and channel records, and a whole-tuning change
// leaves every edit it does not carry to the change tracker.
#include "../core/QueuedSpy.h"
#include "LinkFixture.h"
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/JsonPresetFile.h"
#include "core/LinkState.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/SetupApply.h"
#include "support/HeldCheck.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <cstring>

namespace {

// Checks that set-up changes made in the program arrive in the simulated processor. The first test
// starts a worker by hand, lets scripted pages choose an input template and an output layout, and
// waits until both sides agree. The second leaves edits unsent, makes one of five larger changes
// over them, with the master sounding or muted, and waits for the change tracker to run dry. Both
// compare the processor's state with the global model, which the worker also uses, so the model is
// read under its lock.
bool ChannelsMatch(const SimProcessor &sim)
{
    const Group_Data dev = sim.group(0);
    ModelLocker lock;
    return std::memcmp(&dev.In, &CurGroup.In, sizeof dev.In) == 0 &&
           std::memcmp(&dev.Out, &CurGroup.Out, sizeof dev.Out) == 0;
}

// Compares just the fields that describe the layout. Others, such as the master volume, may differ
// without failing the check. The processor's block is copied before the model lock is taken, so
// the two are not held together.
bool LayoutMatches(const SimProcessor &sim)
{
    const SYS_Data s = sim.system();
    ModelLocker lock;
    return s.HiLevelType == SysData.HiLevelType && s.AUXType == SysData.AUXType &&
           s.HiLevelCHNum == SysData.HiLevelCHNum && s.AUXCHNum == SysData.AUXCHNum &&
           s.OutModeType == SysData.OutModeType && s.OutCHNum == SysData.OutCHNum &&
           s.MainSource == SysData.MainSource &&
           std::memcmp(s.InRole, SysData.InRole, sizeof s.InRole) == 0 &&
           std::memcmp(s.OutRole, SysData.OutRole, sizeof s.OutRole) == 0 &&
           std::memcmp(s.InPairHiLevel, SysData.InPairHiLevel, sizeof s.InPairHiLevel) == 0;
}

} // namespace

class TestLinkSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void processorTakesTheLayout();
    void editsLeftPendingReachTheProcessor_data();
    void editsLeftPendingReachTheProcessor();
};

void TestLinkSetup::processorTakesTheLayout()
{
    ResetSetupState();
    ClearSendQueue();
    SimProcessor sim;
    {
        // The processor starts out equal to the model, so a later difference can come only from
        // the pages.
        ModelLocker lock;
        sim.setGroup(0, CurGroup);
        sim.setSystem(SysData);
    }
    sim.setIdentification(DeviceIDExpect.left(9).toLatin1());

    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));
    // The spies are connected before the thread starts, so a signal sent early in the read-out is
    // not missed.
    QueuedSpy dataOver(worker, &DataCommunication::reDataOver);
    QueuedSpy bar(worker, &DataCommunication::showProcessBar);
    QueuedSpy closed(worker, &DataCommunication::USB_Closed);
    worker->StartHandshake();
    worker->start(QThread::TimeCriticalPriority);
    // The count covers a wait that reports failure although the signal has already been recorded.
    QVERIFY(dataOver.wait(60000) || dataOver.count() > 0);
    // The read-out moves the progress bar too; only further signals show that the input batch has
    // started.
    const int barsAfterReadOut = bar.count();

    SetupSequence seq;
    // One script for each page in the order they are shown: input first, then output, which is the
    // "IO" checked below.
    ScriptedPages run(seq, {"hi=7 aux=2 next", "out=13 next"});
    KeepInputSetupFlg = 1; // from the input header's type button
    seq.ShowInputTypeSelect();
    // The whole input configuration goes as one batch, behind the loading overlay.
    QTRY_VERIFY_WITH_TIMEOUT(bar.count() > barsAfterReadOut, 30000);
    // A cleared batch flag alone does not show that the data arrived, so the layout and the
    // channel records are compared in the same condition.
    QTRY_VERIFY_WITH_TIMEOUT(!Req_Batch && LayoutMatches(sim) && ChannelsMatch(sim), 30000);

    seq.ShowOutputModeSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!Req_Batch && LayoutMatches(sim) && ChannelsMatch(sim), 30000);
    QCOMPARE(run.visited.join(""), QString("IO"));
    {
        // Fixed numbers are needed besides the comparison, because both sides could agree on a
        // wrong layout.
        const SYS_Data s = sim.system();
        QCOMPARE(int(s.HiLevelType), 7);
        QCOMPARE(int(s.AUXType), 2);
        QCOMPARE(int(s.HiLevelCHNum) + int(s.AUXCHNum), 12);
        QCOMPARE(int(s.OutModeType), 13);
        QCOMPARE(int(s.OutCHNum), 11);
    }
    QCOMPARE(closed.count(), 0);

    // The thread has to be stopped before the worker is deleted; destroying a running QThread
    // aborts the program.
    QVERIFY(worker->StopAndClose());
    USBConnected = 0;
    USBOpenFlg = 0;
    delete worker;
}

void TestLinkSetup::editsLeftPendingReachTheProcessor_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("muted");
    // Five changes, each with the master sounding and muted, give ten rows.
    for (const char *change :
         {"output layout", "input templates", "lock", "file download", "preset recall"}) {
        QTest::newRow(change) << QString(change) << false;
        QTest::newRow(qPrintable(QString(change) + ", master muted")) << QString(change) << true;
    }
}

// Edits of both sides are still unsent when a whole-tuning change is made;
// the processor ends with the live tuning, and a muted master is never
// unmuted by the batch's closing sound write.
void TestLinkSetup::editsLeftPendingReachTheProcessor()
{
    QFETCH(QString, change);
    QFETCH(bool, muted);
    ResetSetupState();
    ClearSendQueue();
    DataLockFlg = 0;
    SimProcessor sim;
    LoadProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    // The mute is sent and confirmed first, so the change under test starts from a processor that
    // is already silent.
    if (muted) {
        {
            ModelLocker lock;
            TestSysData().MasterSoundOn = 0;
        }
        QTRY_VERIFY(TrackerIdle());
        QCOMPARE(int(sim.system().MasterSoundOn), 0);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("tuning.jssh");
    JsonPresetFile file;
    // Saved before the edits below, so the file holds the tuning as read out and loading it
    // replaces them.
    if (change == "file download") QVERIFY(file.SaveFile(path, true));
    // Drops the read-out and the mute sent above, so the sound writes counted at the end belong to
    // the edits and the change.
    sim.clearFrames();

    // One lock: the tracker cannot send the edits before the change is made.
    {
        ModelLocker lock;
        TestCurGroup().In[0].Gain = 432;
        TestCurGroup().In[4].Gain = 321;
        TestCurGroup().In[4].HLPF.HiFreq = 150;
        TestCurGroup().Out[3].Gain = 543;
        TestCurGroup().Out[3].Delay = 99;
        TestSysData().MasterVolume = 12;
        if (change == "output layout") {
            PendOutMode = 13;
            ApplyOutputTemplate();
        } else if (change == "input templates") {
            PendHiLevelType = 7;
            PendAUXType = 2;
            ApplyInputTemplates();
        } else if (change == "file download") {
            Req_Batch = 1;
            QVERIFY(file.LoadFile(path, true));
            Req_DownSingle = 1;
        } else if (change == "preset recall") {
            // The request is filled in under the same lock as the edits, so the recall of preset 2
            // is pending before the tracker can look at them.
            Req_Batch = 1;
            Req_PresetNum = 2;
            Req_UpMCUPreset = 1;
        }
    }
    if (change == "lock") {
        EncryPwd_Dlg d;
        d.show();
        d.findChild<QLineEdit *>("QEdit_Encry")->setText("aB3dE9");
        d.findChild<QPushButton *>("QB_next")->click();
        d.Apply(); // what the lock dialog's loop does once it is accepted
        QVERIFY(DataLockFlg);
    }
    // On a timeout the message lists what the tracker still has to send.
    QTRY_VERIFY2_WITH_TIMEOUT(TrackerIdle(), qPrintable(TrackerPending()), 60000);
    QCOMPARE(HeldDifference(), QString());
    const Group_Data held = sim.group(0);
    {
        ModelLocker lock;
        QVERIFY(SameChannels(held, CurGroup));
        QCOMPARE(int(sim.system().MasterVolume), int(SysData.MasterVolume));
        QCOMPARE(int(sim.system().MasterSoundOn), muted ? 0 : 1);
    }
    // A file or a preset replaces the whole tuning, edits included. The other three changes must
    // keep the gain of input 0.
    if (change != "file download" && change != "preset recall") QCOMPARE(int(held.In[0].Gain), 432);
    // The recalled preset wins over the pending edits: the live channels end up equal to preset 2.
    if (change == "preset recall") QVERIFY(SameChannels(held, sim.group(2)));
    // These two changes leave the input filters alone, so the edited 150 must survive. For the
    // input templates the untouched side is the outputs, checked by the gain of 543 on output 3.
    if (change == "output layout" || change == "lock") QCOMPARE(int(held.In[4].HLPF.HiFreq), 150);
    if (change == "input templates") QCOMPARE(int(held.Out[3].Gain), 543);
    int soundWrites = 0;
    for (const SimFrame &f : sim.frames()) {
        if (f.command != CmdWrite || f.cls != ClassSystem || f.type != SysVolume) continue;
        ++soundWrites;
        // The payload of this item starts at byte 8 of SYS_Data, so the field's offset is reduced
        // by 8 to index the frame. In the muted rows not one sound write may carry anything but 0,
        // not even for a moment.
        if (muted) QCOMPARE(int(uint8_t(f.data.at(offsetof(SYS_Data, MasterSoundOn) - 8))), 0);
    }
    QVERIFY(soundWrites >= 2); // the batch mutes and gives the sound back
    // Set by the lock row. A failed check returns before this line, which is why each row also
    // clears the flag at its start.
    DataLockFlg = 0;
}

QTEST_MAIN(TestLinkSetup)
#include "tst_link_setup.moc"
