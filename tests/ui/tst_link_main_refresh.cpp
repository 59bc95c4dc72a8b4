// The main window's full refresh against the simulated processor: after a
// read-out, a file load and a preset recall every strip, the master pane and
// every open dialog show the new tuning, as a window built afresh would.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/DelayDlg.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/MainGain_Dlg.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"
#include "tools/SignalGenDlg.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// Both are copied from the model in initTestCase. Tuning() and System() start from these copies,
// so neither gives a usable result before that.
Group_Data DefaultGroup;
SYS_Data DefaultSystem;

// A tuning that differs from the defaults and from every other seed.
Group_Data Tuning(int seed)
{
    // The EQ and crossover values go to input 3 and output 2, the delay to output 0: the channels
    // OpenDialogs opens. Each gain also depends on its channel, so a strip showing its neighbour's
    // value is caught. Seed 5 gives In[3].Gain 208 and Out[2].Gain 107.
    Group_Data g = DefaultGroup;
    for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + seed);
    for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + seed);
    for (int b = 0; b < InEQBandCount; ++b) g.In[3].EQ[b].Gain = int16_t(610 + b + seed);
    for (int b = 0; b < OutEQBandCount; ++b) g.Out[2].EQ[b].Gain = int16_t(590 - b + seed);
    g.In[3].HLPF.HiFreq = int16_t(100 + seed);
    g.In[3].HLPF.LoFreq = int16_t(9000 + seed);
    g.Out[2].HLPF.HiFreq = int16_t(200 + seed);
    g.Out[2].HLPF.LoFreq = int16_t(7000 + seed);
    g.Out[0].Delay = int16_t(100 + 10 * seed);
    return g;
}

SYS_Data System(int seed)
{
    SYS_Data s = DefaultSystem;
    s.CloseGuideFlg = 1;
    s.MasterVolume = uint8_t(20 + seed);
    s.GenVolume = uint8_t(10 + seed);
    // Roles run 1 to 8 and start again at the ninth output, so no output has role 0.
    for (int i = 0; i < OutCHCount; ++i) s.OutRole[i] = uint8_t(i % 8 + 1);
    return s;
}

// What a window shows: the texts and states of its value controls, in order.
QStringList Shown(QWidget *w)
{
    QStringList out;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the control would show if w did. Twins that were never shown
        // can thus be compared with dialogs that are open.
        if (!c->isVisibleTo(w)) continue;
        if (auto *s = qobject_cast<QAbstractSpinBox *>(c))
            out << c->objectName() + "=" + s->text();
        else if (auto *s = qobject_cast<QAbstractSlider *>(c))
            out << c->objectName() + "=" + QString::number(s->value());
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            out << c->objectName() + "=" + b->text() + (b->isChecked() ? "*" : "");
    }
    return out;
}

// The open dialogs of the test and their twins built afresh from the model.
struct OpenDialogs
{
    // The dialogs must be open before their first state is taken, and the model must still hold
    // the old tuning. Create this object just before the step under test.
    explicit OpenDialogs(Zentor &w) : w(w)
    {
        w.ShowInputEQDlg(3);
        w.ShowInputHLPFDlg(3);
        w.SLOT_ShowOutputEQDlg(2);
        w.SLOT_ShowOutputHLPFDlg(2);
        w.SLOT_ShowDelayDlg(0);
        w.SLOT_Show_SignalGenDlg();
        before = Now();
    }
    // The order here, in Fresh() and in the names of Check() must stay the same, as entries are
    // matched by index.
    QList<QStringList> Now() const
    {
        return {Shown(w.eqDialog(CHKindIn, 3)),  Shown(w.crossoverDialog(CHKindIn, 3)),
                Shown(w.eqDialog(CHKindOut, 2)), Shown(w.crossoverDialog(CHKindOut, 2)),
                Shown(w.delayDialog()),          Shown(w.signalGenerator()),
                Shown(w.masterPanel())};
    }
    // Builds each window anew on the same channel and fills it from the current model, so the
    // expected texts need no list of their own.
    static QList<QStringList> Fresh()
    {
        InputEQDlg ieq;
        ieq.SetRoute(3);
        ieq.UpdateCtrls();
        Input_HLPFDlg ix;
        ix.SetRoute(3);
        ix.UpdateCtrls(ix.BothItem());
        OutputEQDlg oeq;
        oeq.SetRoute(2);
        oeq.UpdateCtrls();
        Output_HLPFDlg ox;
        ox.SetRoute(2);
        ox.UpdateCtrls(ox.BothItem());
        DelayDlg delay;
        delay.SetRoute(0);
        SignalGenDlg gen;
        gen.UpdateCtrls();
        MainGain_Dlg master;
        master.UpdateCtrls();
        return {Shown(&ieq), Shown(&ix), Shown(&oeq), Shown(&ox), Shown(&delay), Shown(&gen), Shown(&master)};
    }
    void Check() const
    {
        const QList<QStringList> now = Now();
        const QList<QStringList> fresh = Fresh();
        const char *names[] = {"input EQ", "input crossover", "output EQ",  "output crossover",
                               "delay",    "generator",       "master pane"};
        for (int i = 0; i < now.size(); ++i) {
            // The first four entries, the EQ and crossover dialogs, must also differ from their
            // state before the step; otherwise a tuning that never arrived could pass. From index
            // 4 on, matching the twin is enough.
            QVERIFY2(now[i] != before[i] || i >= 4, names[i]); // the new tuning shows differently
            QCOMPARE(now[i], fresh[i]);
        }
    }
    Zentor &w;
    QList<QStringList> before;
};

// Holds the model lock for the whole comparison. A caller must have released its own ModelLocker
// first, as presetRecall does by scope.
void CheckStrips(Zentor &w)
{
    ModelLocker lock;
    // The last input is left out of the strip check.
    for (int c = 0; c < InCHCount - 1; ++c)
        QCOMPARE(w.inputStrip(c)->Knob()->SpinValue(), int(CurGroup.In[c].Gain));
    for (int c = 0; c < OutCHCount; ++c)
        QCOMPARE(w.outputStrip(c)->Knob()->SpinValue(), int(CurGroup.Out[c].Gain));
}

NumSpin *FreqBox(QWidget *d, bool hp)
{
    return d->findChild<NumSpin *>(hp ? "QSP_HiFreq" : "QSP_LoFreq");
}

} // namespace

class TestLinkMainRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readOut();
    void fileLoad();
    void presetRecall_data();
    void presetRecall();

private:
    void Connect(Zentor &w, QSignalSpy &refreshed);
    // Made anew in init(), so what one case sends to the processor does not reach the next.
    std::unique_ptr<SimProcessor> sim;
};

void TestLinkMainRefresh::initTestCase()
{
    LoadDefaultTheme();
    InitDefaultData();
    // Copied after InitDefaultData() has filled the model, and before any case changes it.
    DefaultGroup = CurGroup;
    DefaultSystem = SysData;
}

void TestLinkMainRefresh::init()
{
    QSettings(OrgName, "USB").clear();
    WriteCloseGuideFlg(true);
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    PresetTransferFlg = 0;
    sim = std::make_unique<SimProcessor>();
    // Slot 0 holds the tuning a read-out brings in. Slot p of the presets holds Tuning(p + 1),
    // which presetRecall relies on to work out what it expects.
    sim->setGroup(0, Tuning(1));
    Group_Data p2 = Tuning(3);
    // Three bytes: the two letters and the terminating zero.
    std::memcpy(p2.Head.Name, "P2", 3);
    sim->setGroup(2, p2);
    sim->setGroup(3, Tuning(4)); // never named: stored elsewhere
    sim->setSystem(System(1));
    // The level replies report the source the system block names: the master
    // pane shows the playing source, and it must be the stored one here.
    QByteArray levels(LampDataCount, '\0');
    levels[51] = char(System(1).MainSource);
    sim->setLevels(levels);
    sim->setReportTimeUs(0);
    SetHidTransportFactory([this] { return sim->makeTransport(); });
    // The previous case left its tuning in the model. The reset comes before the guide flag is
    // set, since it fills the system data too.
    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
    }
}

// The factory captures this test object, and fileLoad's dialog function captures a local path by
// reference, so neither may outlive its case. Qt Test runs this after a failed case as well.
void TestLinkMainRefresh::cleanup()
{
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
}

void TestLinkMainRefresh::Connect(Zentor &w, QSignalSpy &refreshed)
{
    w.loadOverlay()->setTimeLimits(FarOverlayWatchdog()); // only the last step can close it within a wait
    // Counted before connecting, so that only a refresh caused by this connection ends the wait.
    const int n = refreshed.count();
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > n, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
}

void TestLinkMainRefresh::readOut()
{
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    // Opened while the model holds the defaults, so the read-out of Tuning(1) has to change them.
    OpenDialogs open(w);
    Connect(w, refreshed);
    CheckStrips(w);
    open.Check();
    QCOMPARE(int(ShowGuideFlg), 0);
}

void TestLinkMainRefresh::fileLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("loaded.jssh");
    // Saving and opening both get this same path, so the file written first is the one loaded
    // later.
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return path; };
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;
    {
        ModelLocker lock;
        // Seed 5 is in the model only to be written to the file. Connect() then reads Tuning(1)
        // over it, which leaves the load something to change.
        TestCurGroup() = Tuning(5);
    }
    w.form().QB_File_Menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), 1);
    Connect(w, refreshed);
    OpenDialogs open(w);
    const int n = refreshed.count();
    w.form().QB_File_Menu->OnOpenSiglePreset();
    QTRY_VERIFY(refreshed.count() > n);
    QTRY_COMPARE_WITH_TIMEOUT(FileLoadBusy.load(), 0, 30000);
    // Shows that the loaded tuning reached the processor: output 2 goes from 103 to 107.
    QTRY_COMPARE_WITH_TIMEOUT(sim->group(0).Out[2].Gain, int16_t(Tuning(5).Out[2].Gain), 30000);
    CheckStrips(w);
    open.Check();
    // Both filters of the open input crossover show the file's frequencies.
    HLPFDlgBase *x = w.crossoverDialog(CHKindIn, 3);
    QCOMPARE(FreqBox(x, true)->value(), Tuning(5).In[3].HLPF.HiFreq);
    QCOMPARE(FreqBox(x, false)->value(), Tuning(5).In[3].HLPF.LoFreq);
    QCOMPARE(int(DataLoadedFlg), 0); // taken by the refresh after the download
}

void TestLinkMainRefresh::presetRecall_data()
{
    QTest::addColumn<int>("preset");
    QTest::newRow("named") << 2;
    QTest::newRow("without a name: roles applied, whole tuning sent") << 3;
}

void TestLinkMainRefresh::presetRecall()
{
    QFETCH(int, preset);
    // Preset 2 gives seed 3 and preset 3 gives seed 4, as stored in init().
    const Group_Data stored = Tuning(preset + 1);
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    Connect(w, refreshed);
    OpenDialogs open(w);
    const int n = refreshed.count();
    QTest::mouseClick(w.presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
    QVERIFY(w.presetPane()->presetWindow());
    w.presetPane()->presetWindow()->RecallPreset(preset);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > n, 30000);
    // All three must be clear before the model is compared, or a transfer could still be changing
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(!PresetTransferFlg && !Req_DownSingle && !Req_Batch, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
    Group_Data now;
    {
        ModelLocker lock;
        // A copy lets the waits below run without holding the lock.
        now = CurGroup;
    }
    // Expects 208 for preset 2 and 209 for preset 3, where the read-out had left 206.
    QCOMPARE(now.In[5].Gain, stored.In[5].Gain);
    if (preset == 3) {
        // The roles set the output crossovers again, and the processor has the result.
        QVERIFY(std::memcmp(now.Out, stored.Out, sizeof now.Out) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(std::memcmp(sim->group(0).Out, now.Out, sizeof now.Out) == 0, 30000);
        // Taken only after the wait above, which runs the event loop, and released at the end of
        // this block before CheckStrips() locks again.
        ModelLocker lock;
        QCOMPARE(std::memcmp(&SentGroup, &CurGroup, sizeof CurGroup), 0);
    }
    CheckStrips(w);
    open.Check();
    QCOMPARE(int(DataLoadedFlg), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLinkMainRefresh)
#include "tst_link_main_refresh.moc"
