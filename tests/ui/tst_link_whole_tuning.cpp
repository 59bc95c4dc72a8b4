// Every way a whole tuning comes in, through the real main window (against
// the simulated processor where the processor sends it): afterwards nothing
// derived from the tuning before is left: the remembered band gains and
// crossovers, the link tables, the lock and its password copy, the playing
// source and the source rule, the analyzer's output, the load mark and the tuning's generation.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/JsonPresetFile.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "link/LinkController.h"
#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "setup/SetupSequence.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

const TimeLimits Limits = ProductionLimits.Scaled(0.25);

// A tuning of its own in each group: linked pairs, a password in the slot
// (unlocked), band gains that differ from the defaults.
Group_Data ProcessorGroup(int n)
{
    Group_Data g = DefGroup;
    std::memset(g.Head.Name, 0, sizeof g.Head.Name);
    std::memcpy(g.Head.Name, QStringLiteral("Preset%1").arg(n).toLatin1().constData(), 7);
    g.In[3].EQ[2].Gain = int16_t(600 + n);
    g.Out[0].EQ[7].Gain = int16_t(610 + n);
    g.In[5].LinkGroup = g.In[6].LinkGroup = uint8_t(1 + n % 3);
    g.Out[4].LinkGroup = g.Out[5].LinkGroup = 2;
    g.In[0].TextSlot[0] = g.Out[OutCHCount - 1].TextSlot[0] = UnlockedMark;
    std::memcpy(g.Out[OutCHCount - 1].TextSlot + 1, QStringLiteral("pw%1abc").arg(n).toLatin1().constData(),
                LockPwdLength);
    return g;
}

// Main source coaxial, with optical as the mix source: a pair the program never keeps.
void LoadProcessor(SimProcessor &sim)
{
    InitDefaultData();
    for (int n = 0; n <= PresetCount; ++n) sim.setGroup(n, ProcessorGroup(n));
    SYS_Data s = SysData;
    s.MainSource = 1;
    s.MixSource = 0;
    s.MasterSoundOn = 1;
    s.OutCHNum = 8;
    s.RTAChannel = 12;   // measuring an output not in use
    s.CloseGuideFlg = 0; // a read-out starts the guide, a load skips it once
    sim.setSystem(s);
    sim.setFactoryState(ProcessorGroup(6), s);
    QByteArray levels(LampDataCount, '\0');
    levels[51] = 1; // and plays it
    sim.setLevels(levels);
    sim.setReportTimeUs(0);
    InitDefaultData();
}

// What the tuning before leaves behind unless the step follows the change.
void PlantStaleState()
{
    ModelLocker lock;
    BandMemGroup.In[3].EQ[2].Gain = 700;
    SwitchMemGroup.Out[0].EQ[7].Gain = 520;
    SwitchMemGroup.In[4].HLPF.HiFreq = 900;
    InLinkGroup[9] = 4;
    OutLinkGroup[2] = 3;
    for (int32_t &c : LockPwdCopy) c = 'z';
    CurSourceID = 2;
    SysData.RTAChannel = 15; // the output layout page takes it out of use
    DataLoadedFlg = 0;
}

} // namespace

class TestLinkWholeTuning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyPathBringsTheDerivedStateInLine_data();
    void everyPathBringsTheDerivedStateInLine();

private:
    SimProcessor sim{"/dev/hidraw-simA", "1-1"};
    Zentor *w = nullptr;
    QStringList pages;
};

void TestLinkWholeTuning::initTestCase()
{
    LoadDefaultTheme();
    SetHidTransportFactory([this] { return sim.makeTransport(); });
    w = new Zentor;
    w->linkController()->SetTimeLimits(Limits);
    w->setupSequence()->pageRunner = [this](QDialog *page) {
        pages << page->metaObject()->className();
        return int(QDialog::Rejected);
    };
}

void TestLinkWholeTuning::cleanupTestCase()
{
    delete w;
    SetHidTransportFactory(nullptr);
}

void TestLinkWholeTuning::init()
{
    if (!sim.isPresent()) sim.plugIn();
    QSettings(OrgName, "USB").clear();
    LinkController::DropRequests();
    DataLockFlg = 0;
    USBConnected = 0;
    USBOpenFlg = 0;
    LoadProcessor(sim);
    pages.clear();
}

void TestLinkWholeTuning::cleanup()
{
    PresetFileBtn::FileDialog = nullptr;
    w->setupSequence()->CloseSourceDlgs();
    w->SLOT_USB_UnLink(false);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    DataLockFlg = 0;
}

void TestLinkWholeTuning::everyPathBringsTheDerivedStateInLine_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded"); // the load mark left set (the next automatic guide skipped)
    QTest::addColumn<bool>("guide");  // the automatic guide started
    QTest::newRow("read-out") << "read-out" << false << true;
    QTest::newRow("factory reset") << "factory reset" << false << true;
    QTest::newRow("preset recall") << "recall" << false << false;
    QTest::newRow("file load") << "file load" << true << false;
    QTest::newRow("clear of a locked tuning") << "clear" << true << false;
    QTest::newRow("input layout page") << "input layout" << false << false;
    QTest::newRow("output layout page") << "output layout" << false << false;
}

void TestLinkWholeTuning::everyPathBringsTheDerivedStateInLine()
{
    QFETCH(QString, path);
    QFETCH(bool, loaded);
    QFETCH(bool, guide);
    MsgCatcher msgs;
    QTemporaryDir dir;
    const QString file = dir.filePath("coaxial.jsah");
    if (path == "file load") {
        // A whole-processor file whose main source is coaxial, loaded over an optical tuning.
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(4);
            SysData.MainSource = 1;
            SysData.MixSource = 255;
            SysData.OutCHNum = 8;
            SysData.RTAChannel = 12;
        }
        JsonPresetFile saver;
        QVERIFY(saver.SaveFile(file, false));
        InitDefaultData();
        {
            ModelLocker lock;
            SysData.MainSource = 0;
            SysData.CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
    } else if (path == "clear") {
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(3);
            TestCurGroup().In[0].TextSlot[0] = TestCurGroup().Out[OutCHCount - 1].TextSlot[0] = LockedMark;
            SysData.CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
        QVERIFY(DataLockFlg);
    } else if (path.endsWith("layout")) {
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(5);
            SysData.CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
    } else if (path != "read-out") {
        QVERIFY(Link(*w));
    }
    PlantStaleState();
    pages.clear();
    const int generation = TuningGeneration.load();

    QSignalSpy refreshed(w, &Zentor::refreshed);
    if (path == "read-out") {
        QVERIFY(Link(*w));
    } else if (path == "factory reset") {
        msgs.answers << true; // "是否恢复出厂设置？"
        QTimer::singleShot(0, w->findChild<OptionsMenuBtn *>(), &OptionsMenuBtn::ResetFactoryFunc);
        QTRY_COMPARE_WITH_TIMEOUT(sim.factoryResets(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        QVERIFY(Drained(*w));
    } else if (path == "recall") {
        QTest::mouseClick(w->presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
        QPointer<MCUPreset_Load_Save_Dlg> presets = w->presetPane()->presetWindow();
        QVERIFY(presets);
        presets->RecallPreset(2);
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        QVERIFY(Drained(*w));
        if (presets) presets->close();
        ModelLocker lock;
        QCOMPARE(CurGroup.In[3].EQ[2].Gain, int16_t(602)); // preset 2 is live
    } else if (path == "file load") {
        PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                        const QString &) { return file; };
        w->form().QB_File_Menu->OnOpenAllPreset();
    } else if (path == "clear") {
        OnNextModal([](QWidget *dlg) { dlg->findChild<QPushButton *>("QB_skip")->click(); }); // "清除数据"
        w->form().QBtn_Encry->click();
        QTRY_VERIFY(!w->lockDialog());
    } else if (path == "input layout") {
        PendHiLevelType = 1;
        w->setupSequence()->ApplyInputConfig();
    } else if (path == "output layout") {
        PendOutMode = 2;
        w->setupSequence()->ApplyOutputConfig();
    }

    int main;
    {
        ModelLocker lock;
        QVERIFY2(std::memcmp(&BandMemGroup, &CurGroup, sizeof CurGroup) == 0, "remembered band gains");
        QVERIFY2(std::memcmp(&SwitchMemGroup, &CurGroup, sizeof CurGroup) == 0, "remembered crossovers");
        for (int c = 0; c < InCHCount; ++c) QCOMPARE(InLinkGroup[c], int(CurGroup.In[c].LinkGroup));
        for (int c = 0; c < OutCHCount; ++c) QCOMPARE(OutLinkGroup[c], int(CurGroup.Out[c].LinkGroup));
        const OutCH_Data &last = CurGroup.Out[OutCHCount - 1];
        QCOMPARE(DataLockFlg != 0,
                 CurGroup.In[0].TextSlot[0] == LockedMark || last.TextSlot[0] == LockedMark);
        QVERIFY(!DataLockFlg);
        for (int i = 0; i < LockPwdLength; ++i) QCOMPARE(LockPwdCopy[i], int(int8_t(last.TextSlot[1 + i])));
        main = SysData.MainSource;
        QCOMPARE(CurSourceID, main);
        const bool pair = (main == 0 && SysData.MixSource == 1) || (main == 1 && SysData.MixSource == 0);
        QVERIFY2(!pair, "optical and coaxial as main and mix source");
        QVERIFY2(SysData.RTAChannel < SysData.OutCHNum, "the analyzer on an output not in use");
    }
    if (!path.endsWith("layout") && path != "clear") QCOMPARE(main, 1);
    QCOMPARE(DataLoadedFlg != 0, loaded);
    QCOMPARE(pages.contains("AudioSetDlg"), guide);
    QVERIFY(TuningGeneration.load() > generation);

    // The source windows show the source the model holds.
    AudioSetDlg *sources = w->setupSequence()->OpenInputSourceDlg();
    const char *const names[] = {"QB_Optical", "QB_Coaxial", "QB_BLE", "QB_Hilevel", "QB_AUX"};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(sources->findChild<myPushButton *>(names[k])->isSelected(), k == main);
    AudioMix *mix = w->setupSequence()->OpenAudioMixDlg();
    QCOMPARE(mix->findChild<QRadioButton *>("QRadio_OPT")->isVisibleTo(mix), main != 1);
    QCOMPARE(mix->findChild<QRadioButton *>("QRadio_COAX")->isVisibleTo(mix), main != 0);
    w->setupSequence()->CloseSourceDlgs();
}

QTEST_MAIN(TestLinkWholeTuning)
#include "tst_link_whole_tuning.moc"
