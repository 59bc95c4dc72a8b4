// The main window's pair icons, configured counts and selection after the
// real refresh paths: a read-out of the simulated processor, a load of a
// complete file and the set-up guide's input step. Whatever path changed the
// pairs, a double click on an icon sends the source it shows and the source
// dialog asks nothing about inputs that are on screen.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/JsonPresetFile.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/AudioSetDlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

SYS_Data DefaultSystem;

// Four pairs shown, high level and AUX in turn; eight outputs.
SYS_Data PairedSystem()
{
    SYS_Data s = DefaultSystem;
    s.CloseGuideFlg = 1;
    s.MainSource = 0;
    s.HiLevelType = 0;
    s.AUXType = 0;
    s.HiLevelCHNum = 4;
    s.AUXCHNum = 4;
    for (int k = 0; k < AnalogPairCount; ++k) s.InPairHiLevel[k] = k % 2 == 0 ? 1 : 0;
    s.OutCHNum = 8;
    for (int i = 0; i < OutCHCount; ++i) s.OutRole[i] = uint8_t(i % 8 + 1);
    for (int i = 0; i < AnalogInCount; ++i) s.InRole[i] = uint8_t(i % 8 + 1);
    return s;
}

// Empty when every shown pair's switch and icon name its source and the counts
// and configured flags are those of the screen; else what differs.
QString PairsDisagree(Zentor &w)
{
    SYS_Data s;
    {
        ModelLocker lock;
        s = SysData;
    }
    QStringList bad;
    int hi = 0;
    int aux = 0;
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (w.pairSwitchOf(k)->isHidden()) continue;
        const bool h = s.InPairHiLevel[k] != 0;
        if (w.pairSwitchOf(k)->isSelected() != h) bad << QString("switch %1").arg(k);
        if (w.sourceIcon(3 + k)->id != (h ? 3 : 4))
            bad << QString("icon %1 id %2").arg(k).arg(w.sourceIcon(3 + k)->id);
        (h ? hi : aux) += 2;
    }
    if (hi == 0 || aux == 0) bad << "both kinds must be on screen";
    if (s.HiLevelCHNum != hi || s.AUXCHNum != aux)
        bad << QString("counts %1/%2").arg(s.HiLevelCHNum).arg(s.AUXCHNum);
    if (!HiLevelConfigFlg || !AUXConfigFlg) bad << "configured flags";
    return bad.join(", ");
}

int FirstShownPair(Zentor &w, bool hiLevel)
{
    ModelLocker lock;
    for (int k = 0; k < AnalogPairCount; ++k)
        if (!w.pairSwitchOf(k)->isHidden() && (SysData.InPairHiLevel[k] != 0) == hiLevel) return k;
    return -1;
}

} // namespace

class TestLinkMainRelayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pairsAfterEveryRefresh_data();
    void pairsAfterEveryRefresh();
    void selectionLaidAwayByAReadOut_data();
    void selectionLaidAwayByAReadOut();

private:
    void Connect(Zentor &w);
    std::unique_ptr<SimProcessor> sim;
};

void TestLinkMainRelayout::initTestCase()
{
    LoadDefaultTheme();
    InitDefaultData();
    DefaultSystem = SysData;
}

void TestLinkMainRelayout::init()
{
    ResetSetupState();
    QSettings(OrgName, "USB").clear();
    WriteCloseGuideFlg(true);
    PresetTransferFlg = 0;
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
    }
    // What the window starts from: its own flags, not those of an earlier case.
    HiLevelConfigFlg = 0;
    AUXConfigFlg = 0;
    sim = std::make_unique<SimProcessor>();
    sim->setSystem(PairedSystem());
    QByteArray levels(LampDataCount, '\0');
    levels[51] = char(PairedSystem().MainSource);
    sim->setLevels(levels);
    sim->setReportTimeUs(0);
    SetHidTransportFactory([this] { return sim->makeTransport(); });
}

void TestLinkMainRelayout::cleanup()
{
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
}

void TestLinkMainRelayout::Connect(Zentor &w)
{
    w.loadOverlay()->setTimeLimits(FarOverlayWatchdog()); // only the last step can close it within a wait
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > 0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
}

void TestLinkMainRelayout::pairsAfterEveryRefresh_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("read-out") << "read-out";
    QTest::newRow("read-out, re-laid out while it runs") << "busy read-out";
    QTest::newRow("complete file load") << "file";
    QTest::newRow("guide's input templates") << "guide";
}

void TestLinkMainRelayout::pairsAfterEveryRefresh()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    const QString file = dir.filePath("paired.jssh");
    if (path == "file") {
        // The file holds the paired system; the processor still has the default one.
        {
            ModelLocker lock;
            TestSysData() = PairedSystem();
        }
        QVERIFY(JsonPresetFile().SaveFile(file, false));
        {
            ModelLocker lock;
            TestSysData() = DefaultSystem;
            TestSysData().CloseGuideFlg = 1;
        }
        SYS_Data plain = DefaultSystem;
        plain.CloseGuideFlg = 1;
        sim->setSystem(plain);
    }
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::unique_ptr<ScriptedPages> pages;
    if (path == "read-out") {
        Connect(w);
    } else if (path == "busy read-out") {
        // A resize lands while the worker stores what it reads, before the strips show it.
        QTimer relayout;
        QObject::connect(&relayout, &QTimer::timeout, &w, [&w] {
            w.SLOT_ResetInCtrl_Postion();
            w.SLOT_ResetOutCtrl_Postion();
        });
        relayout.start(1);
        Connect(w);
    } else if (path == "file") {
        Connect(w);
        PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                        const QString &) { return file; };
        w.form().QB_File_Menu->OnOpenAllPreset();
        QTRY_COMPARE_WITH_TIMEOUT(FileLoadBusy.load(), 0, 10000);
    } else {
        // Offline: the input header opens the input-type page, which applies two templates.
        pages = std::make_unique<ScriptedPages>(*w.setupSequence(), QStringList{"hi=5 aux=1 next"});
        w.inputTitle()->findChild<QPushButton *>("QB_SetInputType")->click();
        QCOMPARE(pages->visited.join(""), QString("I"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(PairsDisagree(w), QString(), 30000);
    if (path != "guide") {
        // The counts are the processor's (or the file's), and the processor keeps them.
        ModelLocker lock;
        QCOMPARE(int(SysData.HiLevelCHNum), 4);
        QCOMPARE(int(SysData.AUXCHNum), 4);
    }
    if (path != "guide") QTRY_COMPARE_WITH_TIMEOUT(int(sim->system().AUXCHNum), 4, 30000);

    // A double click sends what the icon shows, both ways.
    const int hiPair = FirstShownPair(w, true);
    const int auxPair = FirstShownPair(w, false);
    for (int k : {auxPair, hiPair}) {
        const int shown = w.sourceIcon(3 + k)->id;
        QTest::mouseDClick(w.sourceIcon(3 + k), Qt::LeftButton);
        QCOMPARE(MainSourceNow(), shown);
        if (path != "guide") QTRY_COMPARE_WITH_TIMEOUT(int(sim->system().MainSource), shown, 30000);
    }
    QCOMPARE(MainSourceNow(), 3);

    // The source dialog takes AUX and high level without asking to configure them.
    MsgCatcher msgs;
    w.SLOT_OpenInputSourceDlg();
    AudioSetDlg *dlg = w.setupSequence()->inputSourceDlg();
    QVERIFY(dlg);
    dlg->findChild<QPushButton *>("QB_AUX")->click();
    QCOMPARE(MainSourceNow(), 4);
    dlg->findChild<QPushButton *>("QB_Hilevel")->click();
    QCOMPARE(MainSourceNow(), 3);
    QuietFor(50); // a question would be up by now
    QCOMPARE(msgs.texts, QStringList());
    dlg->close();
}

void TestLinkMainRelayout::selectionLaidAwayByAReadOut_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("input of a pair the processor does not show") << true;
    QTest::newRow("output beyond the processor's eight") << false;
}

// A read-out that lays away the marked strip: no frame and no selection stay
// on it, and Ctrl+V pastes nothing there.
void TestLinkMainRelayout::selectionLaidAwayByAReadOut()
{
    QFETCH(bool, input);
    {
        ModelLocker lock;
        TestCurGroup().In[3].Gain = 777;
        TestCurGroup().Out[1].Gain = 777;
    }
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_InputAnimationFrame(3);
    w.CopySelCH();
    w.SLOT_OutputAnimationFrame(1);
    w.CopySelCH();
    QVERIFY(w.clipboardFilled(CHKindIn) && w.clipboardFilled(CHKindOut));
    QWidget *strip = input ? static_cast<QWidget *>(w.inputStrip(13)) : w.outputStrip(12);
    QVERIFY(!strip->isHidden()); // the defaults show every input and output
    if (input)
        w.SLOT_InputAnimationFrame(13);
    else
        w.SLOT_OutputAnimationFrame(12);

    Connect(w);
    QVERIFY(strip->isHidden());
    QVERIFY(w.inputFrame()->isHidden() && w.outputFrame()->isHidden());
    QCOMPARE(SelInCH, -1);
    QCOMPARE(SelOutCH, -1);
    Group_Data before;
    {
        ModelLocker lock;
        before = CurGroup;
    }
    w.PasteSelCH();
    ModelLocker lock;
    QCOMPARE(CurGroup.In[13].Gain, before.In[13].Gain);
    QCOMPARE(CurGroup.Out[12].Gain, before.Out[12].Gain);
    QCOMPARE(std::memcmp(&CurGroup, &before, sizeof before), 0);
}

QTEST_MAIN(TestLinkMainRelayout)
#include "tst_link_main_relayout.moc"
