// The set-up guide as the main window runs it: from a first run, from the
// Options menu, from the header rows and from the loading overlay, through
// every page, and what each path leaves behind; the one-shot skip after a
// load applies to the automatic start only.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/ChannelOps.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <cstring>

namespace {

void StartMenuGuide(Zentor &w)
{
    // The menu's guide entry (sixth action).
    w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(5));
}

int ShownOutputStrips(Zentor &w)
{
    int n = 0;
    for (int i = 0; i < OutCHCount; ++i) n += w.outputStrip(i)->isHidden() ? 0 : 1;
    return n;
}

} // namespace

class TestMainGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init();
    void guideFromWindow_data();
    void guideFromWindow();
    void menuGuideAfterOfflineLoad();
    void automaticStartSkippedOnceAfterLoad();
    void readOutRefresh();
    void mainWindowStaysUnderHeaderPages_data();
    void mainWindowStaysUnderHeaderPages();
    void leftPressClosesLinkSettings();
    void customInputLayoutLook();
};

void TestMainGuide::init()
{
    ResetSetupState();
    QSettings(OrgName, "PC_File").clear();
    PresetFileBtn::FileDialog = nullptr;
}

void TestMainGuide::guideFromWindow_data()
{
    QTest::addColumn<QString>("entry"); // first, menu, inheader, outheader, overlay, transfer
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("expect");

    QTest::newRow("first run, templates")
        << "first" << QStringList{"src=3 next", "hi=5 aux=1 next", "out=7 next"} << "SIO"
        << "guide=0 saved=1 sys=1 shown=1 hi=5 out=7 outstrips=8 main=3";
    QTest::newRow("first run, 16 without AUX skips the count page")
        << "first" << QStringList{"next", "hi=16 next", "skip"} << "SIO"
        << "guide=0 saved=1 hi=16 aux=0 shown=1";
    QTest::newRow("first run, prev on the output page")
        << "first" << QStringList{"next", "hi=2 aux=2 next", "prev", "hi=1 aux=1 next", "out=1 next"}
        << "SIOIO"
        << "guide=0 hi=1 aux=1 out=1 outstrips=2 shown=1";
    QTest::newRow("first run, count page closed")
        << "first" << QStringList{"next", "hi=0 aux=0 next", "close"} << "SIC"
        << "guide=0 saved=0 sys=0 shown=1 hi=0";
    QTest::newRow("first run, source page closed") << "first" << QStringList{"close"} << "S"
                                                   << "saved=0 sys=0 shown=1";
    QTest::newRow("menu, custom counts")
        << "menu"
        << QStringList{"src=4 next", "hi=0 aux=0 next", "auxcount=8 hicount=4 next", "out=0 next",
                       "outcount=6 next"}
        << "SICON"
        << "guide=0 menu=0 saved=1 sys=1 outstrips=6 main=4 shown=1";
    QTest::newRow("input header") << "inheader" << QStringList{"hi=5 aux=1 next"} << "I"
                                  << "guide=0 saved=0 hi=5 shown=1 kept=1";
    QTest::newRow("output header") << "outheader" << QStringList{"out=3 next"} << "O"
                                   << "out=3 outstrips=5 shown=1 kept=1";
    QTest::newRow("overlay after a connected input step")
        << "overlay" << QStringList{"hi=5 aux=1 next", "out=7 next"} << "IO"
        << "guide=0 out=7 outstrips=8";
    // The link ends while the input step waits for its transfer: the guide
    // ends there, and nothing left of it puts a later page in guide mode.
    QTest::newRow("link lost while the input step waits") << "lost" << QStringList{"hi=5 aux=1 next"} << "I"
                                                          << "guide=0 hi=5 instep=0";
    // Any other transfer's end (a processor plugged in while the guide runs)
    // does not go on with the guide.
    QTest::newRow("overlay after another transfer") << "transfer" << QStringList{} << ""
                                                    << "guide=1";
}

void TestMainGuide::guideFromWindow()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, script);
    QFETCH(QString, pages);
    QFETCH(QString, expect);
    Zentor w;
    ScriptedPages run(*w.setupSequence(), script);
    if (entry == "first") {
        ShowGuideFlg = 1;
        w.SLOT_Show_First_GuideDlg();
    } else if (entry == "menu") {
        StartMenuGuide(w);
    } else if (entry == "inheader") {
        w.inputTitle()->findChild<QPushButton *>("QB_SetInputType")->click();
    } else if (entry == "outheader") {
        emit w.outputTitle()->OutputType_Clicked();
    } else if (entry == "lost") {
        ShowGuideFlg = 1;
        USBConnected = 1;
        w.SLOT_Show_InputTypeSelect_Dlg();
        USBConnected = 0;
        // The unplug hides the overlay itself: the end of its transfer never comes.
        w.SLOT_USB_UnLink(true);
    } else if (entry == "overlay") {
        // The input step, connected: its configuration goes out, and the end
        // of that transfer opens the output step.
        // The output step follows the transfer of the link it went to.
        ShowGuideFlg = 1;
        USBConnected = 1;
        w.SLOT_Show_InputTypeSelect_Dlg();
        QCOMPARE(run.visited.join(""), QString("I"));
        w.loadOverlay()->HideWidget();
        USBConnected = 0;
    } else {
        ShowGuideFlg = 1;
        GuideInStepFlg = 1;
        w.loadOverlay()->HideWidget();
    }
    QCOMPARE(run.visited.join(""), pages);
    QVERIFY2(run.steps.isEmpty(), "a scripted page never opened");

    ModelLocker lock;
    const QMap<QString, int> now{{"guide", int(ShowGuideFlg)},
                                 {"instep", int(GuideInStepFlg)},
                                 {"menu", int(GuideByMenuFlg)},
                                 {"saved", ReadCloseGuideFlg() ? 1 : 0},
                                 {"sys", SysData.CloseGuideFlg},
                                 {"shown", w.isVisible() ? 1 : 0},
                                 {"hi", SysData.HiLevelType},
                                 {"aux", SysData.AUXType},
                                 {"out", SysData.OutModeType},
                                 {"main", SysData.MainSource},
                                 {"outstrips", ShownOutputStrips(w)},
                                 // Only the batch that carries a configuration marks it sent;
                                 // without a link the last-sent copy stays as it was.
                                 {"kept", std::memcmp(&SentSysData, &SysDataDefault, sizeof SysData) == 0 &&
                                              std::memcmp(&SentGroup, &DefGroup, sizeof CurGroup) == 0}};
    for (const QString &kv : expect.split(' ', Qt::SkipEmptyParts)) {
        const QString key = kv.section('=', 0, 0);
        QVERIFY2(now.contains(key), qPrintable(key));
        QCOMPARE(QString("%1=%2").arg(key).arg(now[key]), kv);
    }
    for (uint8_t flag :
         {HiAUXSkipFlg, CustomSkipFlg, OutModeSkipFlg, OutModePrevFlg, WizardClosedFlg, KeepInputSetupFlg})
        QCOMPARE(int(flag), 0);
}

void TestMainGuide::menuGuideAfterOfflineLoad()
{
    QTemporaryDir dir;
    Zentor w;
    MsgCatcher msgs;
    PresetFileBtn *menu = w.form().QB_File_Menu;
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return dir.filePath("a.jssh"); };
    menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), 1);
    menu->OnOpenSiglePreset();
    // The guide asked for from the menu runs, however the tuning came in.
    ScriptedPages run(*w.setupSequence(), {"next", "hi=5 aux=1 next", "out=7 next"});
    StartMenuGuide(w);
    QCOMPARE(run.visited.join(""), QString("SIO"));
    QCOMPARE(int(ShowGuideFlg), 0);
    QCOMPARE(int(GuideByMenuFlg), 0);
    QVERIFY(w.isVisible());
}

void TestMainGuide::automaticStartSkippedOnceAfterLoad()
{
    Zentor w;
    ScriptedPages run(*w.setupSequence(), {"close"});
    ShowGuideFlg = 1;
    DataLoadedFlg = 1;
    w.SLOT_PresetFile_Func(true); // the tuning of a load has gone down
    QVERIFY(run.visited.isEmpty());
    QCOMPARE(int(DataLoadedFlg), 0);
    // The next automatic start runs.
    w.SLOT_ReDataOver(true);
    QCOMPARE(run.visited.join(""), QString("S"));
}

// A page opened from a header opens over the main window, which stays shown
// (hidden and shown again, a window the window manager had minimised and
// restored came back minimised), and after the page the window is shown,
// normal and active, whatever state it was left in.
void TestMainGuide::mainWindowStaysUnderHeaderPages_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("minimisedDuring"); // minimised while the page is up
    QTest::newRow("input") << "in" << false;
    QTest::newRow("output") << "out" << false;
    QTest::newRow("input, minimised meanwhile") << "in" << true;
    QTest::newRow("output, minimised meanwhile") << "out" << true;
}

void TestMainGuide::mainWindowStaysUnderHeaderPages()
{
    QFETCH(QString, header);
    QFETCH(bool, minimisedDuring);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList during;
    w.setupSequence()->pageRunner = [&](QDialog *page) {
        during << QString("%1 %2").arg(PageTag(page)).arg(w.isVisible() ? "shown" : "hidden");
        if (minimisedDuring) w.showMinimized();
        return 0;
    };
    if (header == "in")
        w.inputTitle()->findChild<QPushButton *>("QB_SetInputType")->click();
    else
        emit w.outputTitle()->OutputType_Clicked();
    QVERIFY(!during.isEmpty());
    for (const QString &d : during) QVERIFY2(d.endsWith("shown"), qPrintable(during.join(", ")));
    QVERIFY(w.isVisible());
    QVERIFY(!w.isMinimized());
    QTRY_VERIFY(w.isActiveWindow());
}

void TestMainGuide::readOutRefresh()
{
    Zentor w;
    QStringList pages;
    w.setupSequence()->pageRunner = [&](QDialog *page) {
        pages << PageTag(page);
        page->show();
        // The processor says the guide has run: its open source page goes.
        {
            ModelLocker lock;
            TestSysData().CloseGuideFlg = 1;
        }
        w.SLOT_ReDataOver(true);
        return page->isVisible() ? 1 : 0;
    };
    {
        ModelLocker lock;
        TestSysData().SourceEnable[1] = 0;
        TestSysData().SourceEnable[4] = 0;
        TestCurGroup().In[3].EQ[2].Gain = 650;
        TestCurGroup().Out[4].HLPF.HiFreq =
            200; // below its low-pass (250): a tuning the processor could hold
    }
    WriteCloseGuideFlg(true);
    w.SLOT_ReDataOver(true); // CloseGuideFlg 0: the guide starts
    QCOMPARE(pages, QStringList{"S"});
    QVERIFY(w.isVisible()); // back after the closed page
    QCOMPARE(int(ShowGuideFlg), 0);
    QVERIFY(ReadCloseGuideFlg());
    ModelLocker lock;
    for (uint8_t on : SysData.SourceEnable) QCOMPARE(int(on), 1);
    QCOMPARE(BandMemGroup.In[3].EQ[2].Gain, int16_t(650));
    QCOMPARE(SwitchMemGroup.Out[4].HLPF.HiFreq, int16_t(200));
}

void TestMainGuide::leftPressClosesLinkSettings()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.outputTitle()->on_QB_SetLink_clicked();
    QPointer<QWidget> panel = w.outputTitle()->linkDialog();
    QVERIFY(panel);
    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, QPoint(600, 300));
    QuietFor(10);
    QVERIFY(panel);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
    QTRY_VERIFY(!panel);
    // Opened from a channel's menu: the press that follows keeps it open, the next closes it.
    QAction link;
    link.setData(QString("2_4_0"));
    w.SLOT_CopyPaste_Triggered(&link);
    panel = w.outputTitle()->linkDialog();
    QVERIFY2(panel, "the channel menu's link entry opened no link settings");
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
    QuietFor(10);
    QVERIFY(panel);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
    QTRY_VERIFY(!panel);
}

// Clear on the input page makes both kinds custom and keeps the counts and
// roles: only a link locks a shown strip's role button then, and a later
// refresh from the model keeps that look, the layout's own rule.
void TestMainGuide::customInputLayoutLook()
{
    {
        ModelLocker lock;
        // The template's last pair (inputs 9 and 10) has roles of two kinds: no pair caption.
        TestSysData().HiLevelType = 9;
        TestSysData().AUXType = 1;
        Apply_HiLevelType();
        Apply_AUXType();
        InLinkGroup[10] = TestCurGroup().In[10].LinkGroup = 1;
    }
    Zentor w;
    w.RefreshAllCtrls(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<InputDlg *> framed; // shown analogue strips with a role button, not a pair caption
    for (int c = 3; c < InCHCount - 1; ++c)
        if (!w.inputStrip(c)->isHidden() && !w.inputStrip(c)->RoleButton()->IsPlain())
            framed << w.inputStrip(c);
    QVERIFY(framed.size() >= 2);
    for (InputDlg *s : framed) QVERIFY(s->RoleButton()->IsLocked()); // a template fixes the roles

    {
        // What the page's Clear leaves.
        ModelLocker lock;
        TestSysData().HiLevelType = 0;
        TestSysData().AUXType = 0;
    }
    ToCustomFlg = 1;
    w.setupSequence()->ApplyInputConfig();
    for (InputDlg *s : framed) QCOMPARE(s->RoleButton()->IsLocked(), s->Route() == 10);
    MaybeSaveGrab(w.inputStrip(9)->parentWidget(), "custom-input-layout");
    w.RefreshAllCtrls(false);
    for (InputDlg *s : framed) QCOMPARE(s->RoleButton()->IsLocked(), s->Route() == 10);
}

QTEST_MAIN(TestMainGuide)
#include "tst_main_guide.moc"
