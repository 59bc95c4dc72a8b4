// Open EQ, crossover and delay dialogs of the main window follow every change
// of their channel, whatever path made it, against the simulated processor:
// after the change each box shows the model, and the next edit in the dialog
// reaches the processor with only the field that was edited, also with a window
// of every kind open. And bypass all relayed to a linked channel takes one
// guarded path, with or without its dialog.
#include "EQDlgTestHelpers.h"
#include "OpenWindows.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/DelayDlg.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "eq/EQBandRow.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/Advanced_Dlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/MixControl.h"
#include "setup/MixInputDlg.h"
#include "setup/SetLinkDlg.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/HeldCheck.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/ModelView.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int Linked = 2; // outputs 2 and 3 share EQ, crossover and delay
constexpr int Partner = 3;
constexpr int Alone = 5;
constexpr int EditedBand = 4;

Group_Data DefaultGroup;
SYS_Data DefaultSystem;

// A tuning whose outputs differ from each other and from every other seed.
Group_Data Tuning(int seed)
{
    Group_Data g = DefaultGroup;
    for (int c = 0; c < OutCHCount; ++c) {
        OutCH_Data &o = g.Out[c];
        for (int b = 0; b < OutEQBandCount; ++b)
            o.EQ[b].Gain = int16_t(560 + (b * 7 + c * 3 + seed * 11) % 80);
        o.EQ[EditedBand].Freq = int16_t(300 + 10 * c + seed);
        o.HLPF.HiFreq = int16_t(100 + 10 * c + seed);
        o.HLPF.LoFreq = int16_t(8000 + 100 * c + seed);
        o.Delay = int16_t(40 + 20 * c + 7 * seed);
    }
    return g;
}

SYS_Data System()
{
    SYS_Data s = DefaultSystem;
    s.CloseGuideFlg = 1;
    for (int i = 0; i < OutCHCount; ++i) s.OutRole[i] = uint8_t(i % 8 + 1);
    return s;
}

// Types into a box as the user does: a click moves the focus there (the box
// that had it takes its own text), then the text is taken.
void ClickAndType(NumSpin *box, const QString &text)
{
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus(Qt::MouseFocusReason);
    auto *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    box->commitText();
}

void Focus(NumSpin *box)
{
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus(Qt::MouseFocusReason);
}

QList<int> Values(QWidget *w)
{
    // The mixer's cells make their number boxes on first use.
    for (MixControl *c : w->findChildren<MixControl *>()) c->spin();
    QList<int> v;
    for (NumSpin *b : w->findChildren<NumSpin *>())
        if (b->isVisibleTo(w)) v << b->value();
    return v;
}

NumSpin *DelayBox(DelayDlg *d, int ch)
{
    for (NumSpin *b : d->controls().boxes)
        if (b->mRoute == ch && !b->isHidden()) return b;
    return nullptr;
}

// A visible box of another output.
NumSpin *OtherDelayBox(DelayDlg *d, int ch)
{
    for (NumSpin *b : d->controls().boxes)
        if (b->mRoute >= 0 && b->mRoute != ch && !b->isHidden()) return b;
    return nullptr;
}

QAction *RoleAction(QMenu *menu, int role)
{
    for (QAction *a : menu->actions()) {
        if (a->menu()) {
            if (QAction *found = RoleAction(a->menu(), role)) return found;
        } else if (a->data().toInt() == role) {
            return a;
        }
    }
    return nullptr;
}

// The role chosen from the button's menu, as the installer does: the choice is
// applied once the menu's loop has returned.
bool ChooseRole(CH_Map_Button *button, int role)
{
    bool found = false;
    AskLoop::onOpen = [&found, role](const QString &, QWidget *window) {
        QPointer<QMenu> menu = qobject_cast<QMenu *>(window);
        QTimer::singleShot(0, [&found, menu, role] {
            if (!menu) return;
            if (QAction *a = RoleAction(menu, role)) {
                found = true;
                a->trigger();
            }
            menu->close();
        });
    };
    QMetaObject::invokeMethod(button, "popupmenu");
    AskLoop::onOpen = nullptr;
    return found;
}

// What of the model is left to send (empty: nothing); a wait that runs out names it.
QString Pending()
{
    QString left = TrackerPending();
    if (LoadingFlg) left += left.isEmpty() ? "LoadingFlg" : ", LoadingFlg";
    return left;
}

// Nothing left to send and no transfer on show (the processor is then compared too).
bool LinkIdle()
{
    return !LoadingFlg && TrackerIdle();
}

OutCH_Data Live(int ch)
{
    ModelLocker lock;
    return CurGroup.Out[ch];
}

} // namespace

class TestLinkDialogsFollow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogFollowsChange_data();
    void dialogFollowsChange();
    void linkedByPassRelay_data();
    void linkedByPassRelay();
    void inputRoleReachesItsCrossover();
    void oneEditWithEveryWindowOpen_data();
    void oneEditWithEveryWindowOpen();

private:
    std::unique_ptr<SimProcessor> sim;
};

void TestLinkDialogsFollow::initTestCase()
{
    LoadDefaultTheme();
    InitDefaultData();
    DefaultGroup = CurGroup;
    DefaultSystem = SysData;
}

void TestLinkDialogsFollow::init()
{
    QSettings(OrgName, "USB").clear();
    WriteCloseGuideFlg(true);
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    PresetTransferFlg = 0;
    InitDefaultData();
    // A path of its own: another test run on the machine holds the claim of the default one.
    sim = std::make_unique<SimProcessor>(
        QString("/dev/hidraw-sim-follow-%1").arg(QCoreApplication::applicationPid()));
    sim->setGroup(0, Tuning(1));
    Group_Data p2 = Tuning(3);
    std::memcpy(p2.Head.Name, "P2", 3);
    sim->setGroup(2, p2);
    sim->setSystem(System());
    sim->setReportTimeUs(0);
    SetHidTransportFactory([this] { return sim->makeTransport(); });
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
    }
}

void TestLinkDialogsFollow::cleanup()
{
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
}

void TestLinkDialogsFollow::dialogFollowsChange_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("linked");
    struct Path
    {
        const char *name;
        bool unlinked, linked;
    };
    // A role is chosen on an unlinked strip only (a linked one has its role locked); the
    // linked dialog edit needs a link; a layout clears the links.
    const Path paths[] = {{"role", true, false},
                          {"paste", true, true},
                          {"output layout", true, false},
                          {"preset recall", true, true},
                          {"read-out", true, false},
                          {"file load", true, true},
                          {"linked dialog edit", false, true}};
    RowSample sample;
    for (const Path &p : paths)
        for (const char *dialog : {"EQ", "crossover", "delay"})
            for (bool linked : {false, true})
                if ((linked ? p.linked : p.unlinked) && sample.keep())
                    QTest::newRow(
                        qPrintable(QString("%1, %2, %3").arg(p.name, dialog, linked ? "linked" : "alone")))
                        << QString(p.name) << QString(dialog) << linked;
}

void TestLinkDialogsFollow::dialogFollowsChange()
{
    QFETCH(QString, path);
    QFETCH(QString, dialog);
    QFETCH(bool, linked);
    // The channel the path changes, and the one whose dialog is open.
    // (A layout leaves the later outputs without a role, so without a delay box.)
    const int alone = path == "output layout" ? 0 : Alone;
    const int changed = linked ? Linked : alone;
    const int shown = linked ? Partner : alone;

    QTemporaryDir dir;
    const QString file = dir.filePath("other.jssh");
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return file; };
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;
    if (path == "file load") {
        Group_Data g = Tuning(5);
        for (int c : {Linked, Partner}) g.Out[c].LinkGroup = 1;
        {
            ModelLocker lock;
            TestCurGroup() = g;
        }
        w.form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, 30000);
    }
    auto connectNow = [&] {
        const int n = refreshed.count();
        w.SLOT_AutoConnectUSB();
        QVERIFY(USBConnected.load());
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > n, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
    };
    if (path != "read-out") connectNow();
    if (QTest::currentTestFailed()) return;
    {
        ModelLocker lock;
        OutLinkSet[LinkEQ] = OutLinkSet[LinkXover] = OutLinkSet[LinkDelay] = 1;
        for (int c : {Linked, Partner}) {
            OutLinkGroup[c] = 1;
            TestCurGroup().Out[c].LinkGroup = 1;
        }
    }

    // The dialog, with the focus in a box the edit below does not use.
    QWidget *dlg = nullptr;
    NumSpin *focused = nullptr;
    std::function<NumSpin *()> editBox;
    QString typed;
    if (dialog == "EQ") {
        w.SLOT_ShowOutputEQDlg(shown);
        EQDlgBase *d = w.eqDialog(CHKindOut, shown);
        QVERIFY(d);
        dlg = d;
        focused = d->Row(EditedBand)->FreqSpin();
        editBox = [d] { return d->Row(EditedBand)->GainSpin(); };
        typed = "3";
    } else if (dialog == "crossover") {
        w.SLOT_ShowOutputHLPFDlg(shown);
        HLPFDlgBase *d = w.crossoverDialog(CHKindOut, shown);
        QVERIFY(d);
        dlg = d;
        focused = d->findChild<NumSpin *>("QSP_HiFreq");
        editBox = [d] { return d->findChild<NumSpin *>("QSP_LoFreq"); };
        typed = "19000";
    } else {
        w.SLOT_ShowDelayDlg(shown);
        DelayDlg *d = w.delayDialog();
        QVERIFY(d);
        dlg = d;
        focused = OtherDelayBox(d, shown);
        editBox = [d, shown] { return DelayBox(d, shown); };
        typed = "5";
    }
    QVERIFY(focused);
    Focus(focused);
    const QList<int> before = Values(dlg);

    // The change.
    if (path == "role") {
        QVERIFY(ChooseRole(w.outputStrip(changed)->RoleButton(), 22));
        QCOMPARE(int(Live(changed).HLPF.HiFreq), 21);
    } else if (path == "paste") {
        QAction copy, paste;
        copy.setData(QString("0_%1_%2").arg(CHKindOut).arg(7));
        paste.setData(QString("1_%1_%2").arg(CHKindOut).arg(changed));
        w.SLOT_CopyPaste_Triggered(&copy);
        w.SLOT_CopyPaste_Triggered(&paste);
    } else if (path == "output layout") {
        PendOutMode = 2;
        ToCustomFlg = 0;
        w.setupSequence()->ApplyOutputConfig();
    } else if (path == "preset recall") {
        const int n = refreshed.count();
        QTest::mouseClick(w.presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
        QVERIFY(w.presetPane()->presetWindow());
        w.presetPane()->presetWindow()->RecallPreset(2);
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > n, 30000);
        // The processor plays the recalled preset; the simulation keeps presets apart from it.
        QTRY_VERIFY2_WITH_TIMEOUT(LinkIdle(), qPrintable(Pending()), 60000);
        Group_Data live = sim->group(2);
        sim->setGroup(0, live);
    } else if (path == "read-out") {
        connectNow();
        if (QTest::currentTestFailed()) return;
    } else if (path == "file load") {
        const int n = refreshed.count();
        w.form().QB_File_Menu->OnOpenSiglePreset();
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > n, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(FileLoadBusy.load(), 0, 30000);
    } else if (path == "linked dialog edit") {
        // The same edit in the linked channel's own dialog of that kind.
        if (dialog == "EQ") {
            w.SLOT_ShowOutputEQDlg(changed);
            ClickAndType(w.eqDialog(CHKindOut, changed)->Row(EditedBand)->FreqSpin(), "777");
        } else if (dialog == "crossover") {
            w.SLOT_ShowOutputHLPFDlg(changed);
            ClickAndType(w.crossoverDialog(CHKindOut, changed)->findChild<NumSpin *>("QSP_HiFreq"), "333");
        } else {
            // The delay dialog shows both: the linked box is edited in the same window.
            ClickAndType(DelayBox(w.delayDialog(), changed), "9");
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
    QVERIFY(!path.isEmpty());

    // Every box shows what a refresh from the model shows, once the change signal has been
    // delivered (queued to this thread; the next input event would deliver it first).
    QCoreApplication::sendPostedEvents(ModelChanges::Instance(), QEvent::MetaCall);
    const QList<int> now = Values(dlg);
    if (dialog == "EQ")
        static_cast<EQDlgBase *>(dlg)->UpdateCtrls();
    else if (dialog == "crossover")
        static_cast<HLPFDlgBase *>(dlg)->UpdateCtrls(static_cast<HLPFDlgBase *>(dlg)->BothItem());
    else
        static_cast<DelayDlg *>(dlg)->UpdateCtrls();
    QCOMPARE(now, Values(dlg));
    if (path != "role" || dialog != "EQ") QVERIFY(now != before); // the change did show

    // One edit: the box that had the focus commits nothing of its own.
    if (dialog == "delay") Focus(OtherDelayBox(w.delayDialog(), shown));
    QTRY_VERIFY2_WITH_TIMEOUT(LinkIdle(), qPrintable(Pending()), 60000);
    const Group_Data dev = sim->group(0);
    Group_Data model;
    {
        ModelLocker lock;
        model = CurGroup;
    }
    ClickAndType(editBox(), typed);
    Group_Data after;
    {
        ModelLocker lock;
        after = CurGroup;
    }
    // Each output as it was with only the edited field taken from after.
    const auto onlyEdited = [&](const Group_Data &was, int c) {
        OutCH_Data expect = was.Out[c];
        if (dialog == "EQ")
            expect.EQ[EditedBand].Gain = after.Out[c].EQ[EditedBand].Gain;
        else if (dialog == "crossover")
            expect.HLPF.LoFreq = after.Out[c].HLPF.LoFreq;
        else
            expect.Delay = after.Out[c].Delay;
        return expect;
    };
    // Only the edited field moved, on the dialog's channel and those linked to it.
    for (int c = 0; c < OutCHCount; ++c) {
        const OutCH_Data expect = onlyEdited(model, c);
        QVERIFY2(std::memcmp(&expect, &after.Out[c], sizeof expect) == 0,
                 qPrintable(QString("output %1").arg(c)));
    }
    if (dialog == "EQ") QCOMPARE(int(after.Out[shown].EQ[EditedBand].Gain), 630);
    if (dialog == "crossover") QCOMPARE(int(after.Out[shown].HLPF.LoFreq), 19000);
    if (dialog == "delay") QCOMPARE(int(after.Out[shown].Delay), 480);
    // The processor gets that field and nothing else.
    QTRY_VERIFY2_WITH_TIMEOUT(LinkIdle(), qPrintable(Pending()), 60000);
    const Group_Data devAfter = sim->group(0);
    for (int c = 0; c < OutCHCount; ++c) {
        const OutCH_Data expect = onlyEdited(dev, c);
        QVERIFY2(std::memcmp(&expect, &devAfter.Out[c], sizeof expect) == 0,
                 qPrintable(QString("processor output %1").arg(c)));
    }
}

void TestLinkDialogsFollow::linkedByPassRelay_data()
{
    QTest::addColumn<bool>("linkedBypassed"); // the linked channel's state before
    QTest::addColumn<bool>("restore");        // restore all, else bypass all
    QTest::addColumn<QString>("linkedView");  // its dialog open, closed (strip painted), strip never shown
    for (bool bypassed : {false, true})
        for (bool restore : {false, true})
            for (const char *view : {"dialog open", "dialog closed", "strip never shown"})
                QTest::newRow(qPrintable(QString("linked %1, %2, %3")
                                             .arg(bypassed ? "already bypassed" : "in effect",
                                                  restore ? "restore" : "bypass", view)))
                    << bypassed << restore << QString(view);
}

void TestLinkDialogsFollow::linkedByPassRelay()
{
    QFETCH(bool, linkedBypassed);
    QFETCH(bool, restore);
    QFETCH(QString, linkedView);
    // A layout of few outputs: the later strips are hidden from the start.
    {
        TuningEdit edit(TuningEdit::WhileLocked);
        TestSysData().OutModeType = 2;
        Apply_OutModeType();
    }
    Zentor w;
    w.RefreshAllCtrls(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The strips are laid out 100 ms after a refresh.
    QTRY_VERIFY(w.outputStrip(OutCHCount - 1)->isHidden());
    const int origin = 0;
    // The linked output: one whose strip is on screen, or one the layout hides.
    int linked = -1;
    for (int c = OutCHCount - 1; c > origin && linked < 0; --c)
        if (w.outputStrip(c)->isVisible() == (linkedView != "strip never shown")) linked = c;
    QVERIFY(linked > 0);
    const auto gain = [](int c, int b) { return int16_t(610 + (b * 5 + c) % 60); };
    {
        ModelLocker lock;
        OutLinkSet[LinkEQ] = 1;
        for (int c : {origin, linked}) {
            OutLinkGroup[c] = 1;
            TestCurGroup().Out[c].LinkGroup = 1;
        }
        // The origin in the state the click leaves: in effect for a bypass, bypassed for a restore.
        for (int c : {origin, linked}) {
            const bool bypassed = c == origin ? restore : linkedBypassed;
            for (int b = 0; b < OutEQBandCount; ++b) {
                TestCurGroup().Out[c].EQ[b].Gain = bypassed ? BandGainFlat : gain(c, b);
                SwitchMemGroup.Out[c].EQ[b].Gain = bypassed ? gain(c, b) : int16_t(BandGainFlat + 10);
            }
        }
    }
    if (linkedView == "dialog open") {
        w.SLOT_ShowOutputEQDlg(linked);
        QVERIFY(w.eqDialog(CHKindOut, linked));
    } else if (linkedView == "dialog closed") {
        // Painted once, as a strip on screen is.
        w.outputStrip(linked)->EQThumb()->repaint();
    }
    w.SLOT_ShowOutputEQDlg(origin);
    EQDlgBase *d = w.eqDialog(CHKindOut, origin);
    QVERIFY(d);
    AnswerNext(true);
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QCOMPARE(d->ByPassAllButton()->isSelected(), restore);

    ModelLocker lock;
    for (int b = 0; b < OutEQBandCount; ++b) {
        // Bypass leaves the linked channel flat and remembering its gains, restore
        // brings them back; a channel already there keeps what it remembers.
        const int live = restore ? gain(linked, b) : BandGainFlat;
        const int kept = linkedBypassed || !restore ? gain(linked, b) : BandGainFlat + 10;
        QCOMPARE(int(CurGroup.Out[linked].EQ[b].Gain), live);
        QCOMPARE(int(SwitchMemGroup.Out[linked].EQ[b].Gain), kept);
    }
}

// The inputs take the same path: a role chosen on an input strip sets that
// input's crossover, and its open dialog shows it.
void TestLinkDialogsFollow::inputRoleReachesItsCrossover()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int ch = 3; // the first analogue input, role InRole[0]
    w.ShowInputHLPFDlg(ch);
    HLPFDlgBase *d = w.crossoverDialog(CHKindIn, ch);
    QVERIFY(d);
    const QList<int> before = Values(d);
    QVERIFY(ChooseRole(w.inputStrip(ch)->RoleButton(), 22));
    {
        ModelLocker lock;
        QCOMPARE(int(CurGroup.In[ch].HLPF.HiFreq), 21);
    }
    QCoreApplication::sendPostedEvents(ModelChanges::Instance(), QEvent::MetaCall);
    const QList<int> now = Values(d);
    QVERIFY(now != before);
    d->UpdateCtrls(d->BothItem());
    QCOMPARE(now, Values(d));
}

void TestLinkDialogsFollow::oneEditWithEveryWindowOpen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *k : {"output EQ", "input crossover", "delay"}) QTest::newRow(k) << QString(k);
}

// With a window of every kind open against the processor, one edit in an
// unlinked window sends that field's command only, and the processor's tuning
// then differs from before in that field only: no open window writes back.
void TestLinkDialogsFollow::oneEditWithEveryWindowOpen()
{
    QFETCH(QString, window);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);

    OpenEveryWindowBeside(w);
    // The modal ones and the guide's pages, shown without their loop.
    Advanced_Dlg advanced;
    MixInputDlg mixer;
    SetLinkDlg links;
    links.SetLinkType(CHKindOut);
    HiAUX_SelectDlg typePage;
    ChannelCustomDlg countPage;
    countPage.SetCustomType(3);
    SetOutputModeDlg layoutPage;
    for (QWidget *page :
         std::initializer_list<QWidget *>{&advanced, &mixer, &links, &typePage, &countPage, &layoutPage})
        page->show();
    QTRY_VERIFY(w.analyzer());
    // The windows did open (the strips, panes and main window are kinds of their own).
    QSet<QString> kinds;
    for (ModelView *v : ModelView::Views())
        if (v->viewWidget()->isVisible()) kinds << v->viewKind();
    QVERIFY2(kinds.size() >= 20, qPrintable(QStringList(kinds.values()).join(", ")));

    QCoreApplication::sendPostedEvents(ModelChanges::Instance(), QEvent::MetaCall);
    QTRY_VERIFY2_WITH_TIMEOUT(LinkIdle(), qPrintable(Pending()), 60000);
    const Group_Data dev = sim->group(0);
    const SYS_Data devSystem = sim->system();
    sim->clearFrames();

    // The edit, and the field it changes in a copy of the processor's tuning.
    std::function<void(Group_Data &, const Group_Data &)> field;
    if (window == "output EQ") {
        w.SLOT_ShowOutputEQDlg(7);
        ClickAndType(w.eqDialog(CHKindOut, 7)->Row(EditedBand)->GainSpin(), "3");
        field = [](Group_Data &g, const Group_Data &from) {
            g.Out[7].EQ[EditedBand].Gain = from.Out[7].EQ[EditedBand].Gain;
        };
    } else if (window == "input crossover") {
        w.ShowInputHLPFDlg(5);
        ClickAndType(w.crossoverDialog(CHKindIn, 5)->findChild<NumSpin *>("QSP_HiFreq"), "333");
        field = [](Group_Data &g, const Group_Data &from) { g.In[5].HLPF.HiFreq = from.In[5].HLPF.HiFreq; };
    } else {
        w.SLOT_ShowDelayDlg(Alone);
        ClickAndType(DelayBox(w.delayDialog(), Alone), "5");
        field = [](Group_Data &g, const Group_Data &from) { g.Out[Alone].Delay = from.Out[Alone].Delay; };
    }
    // Sent when the tracker is idle and the inputs went out too.
    const auto sent = [] {
        ModelLocker lock;
        return std::memcmp(SentGroup.In, CurGroup.In, sizeof CurGroup.In) == 0;
    };
    QCoreApplication::sendPostedEvents(ModelChanges::Instance(), QEvent::MetaCall);
    QTRY_VERIFY2_WITH_TIMEOUT(LinkIdle() && sent(), qPrintable(Pending()), 60000);

    // The first edit of a tuning names it custom, on the processor too.
    const Group_Data devAfter = sim->group(0);
    Group_Data expect = dev;
    field(expect, devAfter);
    QVERIFY2(std::memcmp(&expect, &dev, sizeof dev) != 0, "the edit did not reach the processor");
    const QByteArray name(devAfter.Head.Name, sizeof devAfter.Head.Name);
    QVERIFY2(std::memcmp(expect.Head.Name, devAfter.Head.Name, sizeof expect.Head.Name) == 0 ||
                 QString::fromLatin1(name.constData()) == CustomName,
             name.constData());
    std::memcpy(expect.Head.Name, devAfter.Head.Name, sizeof expect.Head.Name);
    QVERIFY2(std::memcmp(&expect, &devAfter, sizeof dev) == 0,
             "the processor's tuning changed beyond the field");
    const SYS_Data systemAfter = sim->system();
    QVERIFY(std::memcmp(&devSystem, &systemAfter, 80) == 0);
    // Every write is that field's command, or the name.
    QSet<QString> commands;
    for (const SimFrame &f : sim->frames()) {
        if (f.command != 0xA1) continue;
        if (f.cls == 9 && f.type == 0 && f.data.startsWith(CustomName.toLatin1())) continue;
        commands << QString("class %1 type %2 item %3").arg(f.cls).arg(f.type).arg(f.item);
    }
    QVERIFY2(commands.size() == 1, qPrintable(QStringList(commands.values()).join("; ")));
}

QTEST_MAIN(TestLinkDialogsFollow)
#include "tst_link_dialogs_follow.moc"
