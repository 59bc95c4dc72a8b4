// Every way a whole tuning comes in, through the real main window (against
// the simulated processor where the processor sends it): afterwards nothing
// derived from the tuning before is left: the remembered band gains and
// crossovers, the link tables, the lock and its password copy, the playing
// source and the source rule, the analyzer's output, the load mark and the tuning's generation.
// A change that replaces part of the tuning (a layout) starts again only what
// it replaced: a record it kept keeps its remembered gains and crossovers.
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
    TestSysData().RTAChannel = 15; // the output layout page takes it out of use
    DataLoadedFlg = 0;
}

bool IsLayout(const QString &path)
{
    return path.startsWith("input") || path.startsWith("output");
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
    void theNextProcessorGetsItsGuide_data();
    void theNextProcessorGetsItsGuide();
    void memoriesStartAgainOnlyWhereReplaced_data();
    void memoriesStartAgainOnlyWhereReplaced();

private:
    // Puts the tuning the path starts from in place (linked where it needs the processor).
    void Prepare(const QString &path, const QString &file);
    // Replaces the tuning along the path.
    void Replace(const QString &path, const QString &file, MsgCatcher &msgs);

    SimProcessor sim{"/dev/hidraw-simA", "1-1"};
    Zentor *w = nullptr;
    QStringList pages;
    QStringList accepted; // the pages the runner accepts
};

void TestLinkWholeTuning::initTestCase()
{
    LoadDefaultTheme();
    SetHidTransportFactory([this] { return sim.makeTransport(); });
    w = new Zentor;
    w->linkController()->SetTimeLimits(Limits);
    w->setupSequence()->pageRunner = [this](QDialog *page) {
        pages << page->metaObject()->className();
        return int(accepted.contains(page->metaObject()->className()) ? QDialog::Accepted
                                                                      : QDialog::Rejected);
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
    accepted.clear();
}

void TestLinkWholeTuning::cleanup()
{
    PresetFileBtn::FileDialog = nullptr;
    w->setupSequence()->CloseSourceDlgs();
    w->SLOT_USB_UnLink(false);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    DataLockFlg = 0;
    ShowGuideFlg = 0;
}

void TestLinkWholeTuning::Prepare(const QString &path, const QString &file)
{
    if (path == "file load") {
        // A whole-processor file whose main source is coaxial, loaded over an optical tuning.
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(4);
            TestSysData().MainSource = 1;
            TestSysData().MixSource = 255;
            TestSysData().OutCHNum = 8;
            TestSysData().RTAChannel = 12;
        }
        JsonPresetFile saver;
        QVERIFY(saver.SaveFile(file, false));
        InitDefaultData();
        {
            ModelLocker lock;
            TestSysData().MainSource = 0;
            TestSysData().CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
    } else if (path == "clear") {
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(3);
            TestCurGroup().In[0].TextSlot[0] = TestCurGroup().Out[OutCHCount - 1].TextSlot[0] = LockedMark;
            TestSysData().CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
        QVERIFY(DataLockFlg);
    } else if (IsLayout(path)) {
        {
            ModelLocker lock;
            TestCurGroup() = ProcessorGroup(5);
            TestSysData().CloseGuideFlg = 1;
        }
        w->SLOT_ReDataOver(false);
    } else if (path != "read-out") {
        QVERIFY(Link(*w));
    }
}

void TestLinkWholeTuning::Replace(const QString &path, const QString &file, MsgCatcher &msgs)
{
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
    } else if (path.startsWith("input layout")) {
        PendHiLevelType = 1;
        if (path.endsWith("guide")) ShowGuideFlg = 1; // the digital inputs are rewritten too
        w->setupSequence()->ApplyInputConfig();
        ShowGuideFlg = 0;
    } else if (path == "output layout") {
        PendOutMode = 2;
        w->setupSequence()->ApplyOutputConfig();
    } else if (path == "input count page") {
        PendHiLevelType = 0;
        PendAUXType = 0;
        accepted = QStringList{"HiAUX_SelectDlg", "ChannelCustomDlg"};
        w->setupSequence()->ShowInputTypeSelect();
        QCOMPARE(pages, accepted);
    } else if (path == "output count page") {
        PendOutMode = 0;
        accepted = QStringList{"SetOutputModeDlg", "ChannelCustomDlg"};
        w->setupSequence()->ShowOutputModeSelect();
        QCOMPARE(pages, accepted);
    }
}

void TestLinkWholeTuning::everyPathBringsTheDerivedStateInLine_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded"); // the load mark left set (the next automatic guide skipped)
    QTest::addColumn<bool>("guide");  // the automatic guide started
    QTest::newRow("read-out") << "read-out" << false << true;
    QTest::newRow("factory reset") << "factory reset" << false << true;
    QTest::newRow("preset recall") << "recall" << false << false;
    // Offline: the load's transfer goes to no processor, so no read-out's guide is skipped.
    QTest::newRow("file load") << "file load" << false << false;
    QTest::newRow("clear of a locked tuning") << "clear" << false << false;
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
    Prepare(path, file);
    if (QTest::currentTestFailed()) return;
    PlantStaleState();
    pages.clear();
    const int generation = TuningGeneration.load();

    Replace(path, file, msgs);
    if (QTest::currentTestFailed()) return;
    int main;
    {
        ModelLocker lock;
        // A layout keeps part of the tuning, and what is remembered for it (the table below).
        if (!IsLayout(path)) {
            QVERIFY2(std::memcmp(&BandMemGroup, &CurGroup, sizeof CurGroup) == 0, "remembered band gains");
            QVERIFY2(std::memcmp(&SwitchMemGroup, &CurGroup, sizeof CurGroup) == 0, "remembered crossovers");
        }
        for (int c = 0; c < InCHCount; ++c) QCOMPARE(InLinkGroup[c], int(CurGroup.In[c].LinkGroup));
        for (int c = 0; c < OutCHCount; ++c) QCOMPARE(OutLinkGroup[c], int(CurGroup.Out[c].LinkGroup));
        const OutCH_Data &last = CurGroup.Out[OutCHCount - 1];
        QCOMPARE(DataLockFlg != 0,
                 CurGroup.In[0].TextSlot[0] == LockedMark || last.TextSlot[0] == LockedMark);
        QVERIFY(!DataLockFlg);
        for (int i = 0; i < LockPwdLength; ++i) QCOMPARE(LockPwdCopy[i], int(int8_t(last.TextSlot[1 + i])));
        main = SysData.MainSource;
        // A layout leaves the sources as they were: the playing one is the levels'.
        if (!IsLayout(path)) QCOMPARE(CurSourceID, main);
        const bool pair = (main == 0 && SysData.MixSource == 1) || (main == 1 && SysData.MixSource == 0);
        QVERIFY2(!pair, "optical and coaxial as main and mix source");
        QVERIFY2(SysData.RTAChannel < SysData.OutCHNum, "the analyzer on an output not in use");
    }
    if (!IsLayout(path) && path != "clear") QCOMPARE(main, 1);
    QCOMPARE(DataLoadedFlg != 0, loaded);
    QCOMPARE(pages.contains("AudioSetDlg"), guide);
    QVERIFY(TuningGeneration.load() > generation);

    if (IsLayout(path)) return;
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

void TestLinkWholeTuning::theNextProcessorGetsItsGuide_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("file load with no processor") << "file load";
    QTest::newRow("clear with no processor") << "clear";
    QTest::newRow("a load's mark, then the link ends") << "link ends";
}

// A processor that has not run the guide gets it at its read-out, whatever
// was loaded or cleared before it came: a load's mark is for its own transfer.
void TestLinkWholeTuning::theNextProcessorGetsItsGuide()
{
    QFETCH(QString, path);
    MsgCatcher msgs;
    QTemporaryDir dir;
    const QString file = dir.filePath("coaxial.jsah");
    if (path == "link ends") {
        QVERIFY(Link(*w));
        DataLoadedFlg = 1; // as a load's transfer leaves it
        w->SLOT_USB_UnLink(false);
    } else {
        Prepare(path, file);
        if (QTest::currentTestFailed()) return;
        Replace(path, file, msgs);
        if (QTest::currentTestFailed()) return;
    }
    QVERIFY(!USBConnected);
    pages.clear();
    QVERIFY(Link(*w));
    QVERIFY2(pages.contains("AudioSetDlg"), qPrintable(pages.join(',')));
}

namespace {

// One remembered value of a record: what bypass-all keeps of a band, what a
// single band's bypass keeps, the frequency of a switched-off high-pass.
int16_t &Memory(const QString &memory, bool input, int ch)
{
    if (memory == "bypass-all")
        return input ? SwitchMemGroup.In[ch].EQ[2].Gain : SwitchMemGroup.Out[ch].EQ[2].Gain;
    if (memory == "single band")
        return input ? BandMemGroup.In[ch].EQ[5].Gain : BandMemGroup.Out[ch].EQ[5].Gain;
    return input ? SwitchMemGroup.In[ch].HLPF.HiFreq : SwitchMemGroup.Out[ch].HLPF.HiFreq;
}

int16_t Live(const QString &memory, bool input, int ch)
{
    if (memory == "bypass-all") return input ? CurGroup.In[ch].EQ[2].Gain : CurGroup.Out[ch].EQ[2].Gain;
    if (memory == "single band") return input ? CurGroup.In[ch].EQ[5].Gain : CurGroup.Out[ch].EQ[5].Gain;
    return input ? CurGroup.In[ch].HLPF.HiFreq : CurGroup.Out[ch].HLPF.HiFreq;
}

} // namespace

void TestLinkWholeTuning::memoriesStartAgainOnlyWhereReplaced_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QStringList>("replaced"); // of input 1, input 6, output 3
    const QStringList all{"in1", "in6", "out3"};
    const QList<QPair<QString, QStringList>> paths{
        {"read-out", all},
        {"recall", all},
        {"file load", all},
        {"clear", all},
        {"input layout", {"in6"}},
        {"input layout in the guide", {"in1", "in6"}},
        {"input count page", {"in6"}},
        {"output layout", {"out3"}},
        {"output count page", {"out3"}},
    };
    for (const auto &p : paths)
        for (const char *m : {"bypass-all", "single band", "crossover"})
            QTest::addRow("%s, %s", qPrintable(p.first), m) << p.first << QString(m) << p.second;
}

// Input 1, input 6 and output 3 each remember a value of their own (a band's
// gain under bypass-all, a bypassed band's gain, a switched-off crossover's
// frequency); the change starts it again from the new record where it
// replaced the record, and leaves it where it kept the record.
void TestLinkWholeTuning::memoriesStartAgainOnlyWhereReplaced()
{
    QFETCH(QString, path);
    QFETCH(QString, memory);
    QFETCH(QStringList, replaced);
    MsgCatcher msgs;
    QTemporaryDir dir;
    const QString file = dir.filePath("coaxial.jsah");
    Prepare(path, file);
    if (QTest::currentTestFailed()) return;
    const struct
    {
        QString name;
        bool input;
        int ch;
        int16_t kept;
    } records[] = {{"in1", true, 1, 645}, {"in6", true, 6, 655}, {"out3", false, 3, 540}};
    {
        ModelLocker lock;
        for (const auto &r : records) Memory(memory, r.input, r.ch) = r.kept;
    }
    pages.clear();
    Replace(path, file, msgs);
    if (QTest::currentTestFailed()) return;

    ModelLocker lock;
    for (const auto &r : records) {
        const int16_t now = Memory(memory, r.input, r.ch);
        if (replaced.contains(r.name))
            QVERIFY2(now == Live(memory, r.input, r.ch),
                     qPrintable(r.name + " remembers the record replaced"));
        else
            QVERIFY2(now == r.kept, qPrintable(r.name + " lost what it remembered"));
    }
}

QTEST_MAIN(TestLinkWholeTuning)
#include "tst_link_whole_tuning.moc"
