// The modal sweep: every nested loop of the program (each site of AskLoop),
// against the simulated processor, with one event delivered while the loop
// waits: a read-out of an unlocked, a locked and a not-yet-guided processor,
// a lock change, a language switch, a preset recall, an unplug, a plug-in.
// The loop is then answered as the installer would (a box with yes, a menu
// with an entry, a dialog with its default button) and what runs after it
// must act on the state as it is now: nothing it uses is freed (the sanitizer
// run sees that), nothing is applied that the screen no longer showed, and a
// locked tuning stays as it is.
//
// The loops come from the code: a scan of the sources lists every AskLoop
// site, and the table below must name each (or say why it is not swept).
// Each group of loops is one test executable (tst_link_modal_sweep_*), so
// that they run side by side; within one, each loop gets one main window and
// the events in turn.
#pragma once

#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TimeLimits.h"
#include "core/Units.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "setup/AudioSetDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/HeldCheck.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidgetAction>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace sweep {

// The link at the product's limits. No row waits for a processor to fall
// silent (an unplug ends the link at once), so shorter limits saved no time;
// they only put a slow read-out at risk of being given up, as on a loaded
// machine under ThreadSanitizer.
constexpr TimeLimits LinkLimits = ProductionLimits;

inline bool Is(QWidget *w, const char *className)
{
    return w && w->inherits(className);
}

inline void Click(QWidget *w, const char *name)
{
    if (auto *b = w->findChild<QAbstractButton *>(name)) b->click();
}

// The first entry of a menu that can be chosen (submenus looked into).
inline QAction *FirstEntry(QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        if (a->menu()) {
            if (QAction *in = FirstEntry(a->menu())) return in;
            continue;
        }
        if (!a->text().isEmpty() || qobject_cast<QWidgetAction *>(a)) return a;
    }
    return nullptr;
}

inline void Pick(QMenu *menu, QAction *a)
{
    if (a) a->trigger();
    menu->close();
}

struct Rig
{
    SimProcessor sim;
    std::unique_ptr<Zentor> w;
    std::unique_ptr<QSignalSpy> refreshed;
    QTemporaryDir dir;
    QString file;
};

inline void WaitRefreshed(Rig &r, int before)
{
    QTRY_VERIFY_WITH_TIMEOUT(r.refreshed->count() > before, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(r.w->loadOverlay()->isHidden(), 30000);
}

// One loop: how to open it (returns when it has ended), how the installer
// answers it, and how the pages before it are walked.
struct Loop
{
    QString group;
    std::function<void(Rig &)> open;
    std::function<void(Rig &, QWidget *)> answer;                // default: yes for a box, close for the rest
    std::function<void(const QString &site, QWidget *)> forward; // a loop before the target
    QStringList appliesAfter; // events after which its own answer may still change the tuning
    bool needsLink = false;   // opens only with the processor there: no plug-in row
    bool staysUp = false;     // a guide page: a plug-in does not close it
};

inline void Yes(Rig &, QWidget *m)
{
    Click(m, "QB_next");
}

// The installer's answer when a row names none: a box's yes, a menu's first
// entry, a file dialog's path, a window's default button (or its OK).
inline void Answer(Rig &r, QWidget *m)
{
    if (auto *menu = qobject_cast<QMenu *>(m)) {
        Pick(menu, FirstEntry(menu));
        return;
    }
    const QPointer<QWidget> d(m);
    if (auto *f = qobject_cast<QFileDialog *>(m)) {
        const bool save = f->acceptMode() == QFileDialog::AcceptSave;
        // A new name each time: an existing one would ask Qt's own overwrite question.
        static int saved = 0;
        f->findChild<QLineEdit *>("fileNameEdit")
            ->setText(save ? r.dir.filePath(QStringLiteral("swept%1").arg(++saved)) : r.file);
        static_cast<QDialog *>(f)->accept();
    } else if (m->objectName() == "QMsgBox") {
        Click(m, "QB_next");
    } else {
        QPushButton *press = nullptr;
        for (QPushButton *b : m->findChildren<QPushButton *>())
            if (b->isDefault() && b->isVisibleTo(m) && b->isEnabled()) press = b;
        if (!press) press = m->findChild<QPushButton *>("QB_next");
        if (press && press->isVisibleTo(m) && press->isEnabled()) press->click();
    }
    // A default that leaves the window up (a window with nothing to confirm) closes it.
    if (d && d->isVisible()) CloseWindow(d);
}

// Walks the guide to the page wanted: the source page on, the input page on
// to the count page or past it, the output page on to its count page.
inline void GuideForward(const QString &site, QWidget *m, bool toCount, bool toOutputCount = false)
{
    if (site == "guide source page") {
        Click(m, "QB_next");
    } else if (site == "input type page") {
        if (!toCount) {
            Click(m, "QB_skip");
            return;
        }
        for (const char *tile : {"HiLevelType0", "AUXType0"})
            if (auto *t = m->findChild<myPushButton *>(tile)) t->click();
        Click(m, "QB_next");
    } else if (site == "output layout page" && toOutputCount) {
        if (auto *p = qobject_cast<SetOutputModeDlg *>(m)) p->tile(0)->click();
        Click(m, "QB_next");
    } else {
        CloseWindow(m);
    }
}

inline void OpenOutputEQ(Rig &r, const char *button)
{
    r.w->SLOT_ShowOutputEQDlg(0);
    QPointer<EQDlgBase> d = r.w->eqDialog(CHKindOut, 0);
    QVERIFY(d);
    d->findChild<QAbstractButton *>(button)->click();
}

inline QWidget *Find(QWidget *in, const char *className)
{
    for (QWidget *c : in->findChildren<QWidget *>())
        if (c->inherits(className) && c->isVisibleTo(in)) return c;
    return nullptr;
}

inline QMap<QString, Loop> Loops()
{
    QMap<QString, Loop> l;
    // ---- eq: the EQ dialog's questions
    l["eq bypass all"] = {
        "eq", [](Rig &r) { OpenOutputEQ(r, "QButton_AllBYPASS"); }, Yes, nullptr, {"language"}};
    l["eq reset"] = {"eq", [](Rig &r) { OpenOutputEQ(r, "QButton_ResetEQ"); }, Yes, nullptr, {"language"}};
    l["eq mode"] = {"eq", [](Rig &r) { OpenOutputEQ(r, "QRB_GEQ"); }, Yes, nullptr, {"language"}};

    // ---- guide: the set-up guide's pages; setup: the source dialog's question, the lock dialog, mixer,
    // advanced
    const auto guide = [](Rig &r) {
        ShowGuideFlg = 1;
        r.w->SLOT_Show_First_GuideDlg();
    };
    l["guide source page"] = {"guide", guide, nullptr, nullptr, {}};
    l["input type page"] = {
        "guide", guide, nullptr, [](const QString &s, QWidget *m) { GuideForward(s, m, false); }, {}};
    l["input count page"] = {
        "guide", guide, nullptr, [](const QString &s, QWidget *m) { GuideForward(s, m, true); }, {}};
    l["output layout page"] = {
        "guide", guide, nullptr, [](const QString &s, QWidget *m) { GuideForward(s, m, false); }, {}};
    l["output count page"] = {
        "guide", guide, nullptr, [](const QString &s, QWidget *m) { GuideForward(s, m, false, true); }, {}};
    l["source question"] = {"setup",
                            [](Rig &r) {
                                r.w->SLOT_OpenInputSourceDlg();
                                QPointer<AudioSetDlg> d = r.w->setupSequence()->inputSourceDlg();
                                QVERIFY(d);
                                HiLevelConfigFlg = 0;
                                d->sourceButtons()[3]->click();
                            },
                            Yes,
                            nullptr,
                            {}};
    // The installer types a password and presses OK in whatever the dialog offers.
    l["lock dialog"] = {"setup",
                        [](Rig &r) { r.w->form().QBtn_Encry->click(); },
                        [](Rig &, QWidget *m) {
                            QPointer<QWidget> d(m);
                            m->findChild<QLineEdit *>("QEdit_Encry")->setText("abc123");
                            Click(m, "QB_next");
                            if (d && d->isVisible()) CloseWindow(d);
                        },
                        nullptr,
                        {"language"}};
    l["mixer"] = {"setup", [](Rig &r) { r.w->SLOT_Show_MixIput_Dlg(); }, nullptr, nullptr, {}};
    l["advanced dialog"] = {"setup", [](Rig &r) { r.w->SLOT_Show_Advanced_Dlg(); }, nullptr, nullptr, {}};

    // ---- tools: processor presets, upgrade, factory reset, about
    const auto presetWindow = [](Rig &r, bool load) -> MCUPreset_Load_Save_Dlg * {
        r.w->presetPane()
            ->findChild<QPushButton *>(load ? "QB_Read_MCUPreset" : "QB_Write_MCUPreset")
            ->click();
        return r.w->presetPane()->presetWindow();
    };
    l["preset delete question"] = {"tools",
                                   [presetWindow](Rig &r) {
                                       QPointer<MCUPreset_Load_Save_Dlg> p = presetWindow(r, true);
                                       QVERIFY(p);
                                       p->DeletePreset(2);
                                       if (p) p->close();
                                   },
                                   Yes,
                                   nullptr,
                                   {}};
    // Storing a preset asks for its name; the installer gives one.
    l["preset name dialog"] = {"tools",
                               [presetWindow](Rig &r) {
                                   QPointer<MCUPreset_Load_Save_Dlg> p = presetWindow(r, false);
                                   QVERIFY(p);
                                   p->findChild<QPushButton *>("QB_UserID2")->click();
                                   if (p) p->close();
                               },
                               [](Rig &, QWidget *m) {
                                   QPointer<QWidget> d(m);
                                   m->findChild<QLineEdit *>("QEdit_Name")->setText("Mine");
                                   Click(m, "QB_next");
                                   if (d && d->isVisible()) CloseWindow(d);
                               },
                               nullptr,
                               {"language"},
                               true};
    l["upgrade dialog"] = {"tools", [](Rig &r) { r.w->SLOT_Show_Upgrade_Dlg(); }, nullptr, nullptr, {}};
    l["firmware file dialog"] = {"tools",
                                 [](Rig &r) { r.w->SLOT_Show_Upgrade_Dlg(); },
                                 nullptr,
                                 [](const QString &s, QWidget *m) {
                                     if (s == "upgrade dialog")
                                         Click(m, "m_bBrowse");
                                     else
                                         CloseWindow(m);
                                 },
                                 {}};
    l["factory reset question"] = {"tools",
                                   [](Rig &r) { r.w->form().QB_Option_Menu->ResetFactoryFunc(); },
                                   nullptr,
                                   nullptr,
                                   {"language"}};
    l["about dialog"] = {
        "tools",
        [](Rig &r) { QMetaObject::invokeMethod(r.w->form().QB_Option_Menu, "ShowAboutDlg"); },
        nullptr,
        nullptr,
        {}};

    // ---- shell: files, menus, the sheet
    l["file open dialog"] = {"shell",
                             [](Rig &r) { r.w->form().QB_File_Menu->OnOpenSiglePreset(); },
                             [](Rig &r, QWidget *m) {
                                 auto *f = qobject_cast<QFileDialog *>(m);
                                 // The path typed, then Open.
                                 f->findChild<QLineEdit *>("fileNameEdit")->setText(r.file);
                                 static_cast<QDialog *>(f)->accept();
                             },
                             nullptr,
                             {"language"}};
    l["file save dialog"] = {"shell",
                             [](Rig &r) { r.w->form().QB_File_Menu->OnSaveSiglePreset(); },
                             nullptr,
                             nullptr,
                             {"language"}};
    // The presets are the processor's: a read-out or a recall on the same link leaves the question standing.
    l["all presets save dialog"] = {"shell",
                                    [](Rig &r) { r.w->form().QB_File_Menu->OnSaveAllPreset(); },
                                    nullptr,
                                    nullptr,
                                    {"language", "read-out unlocked", "read-out locked",
                                     "read-out not guided", "lock change", "preset recall"},
                                    true};
    l["file menu"] = {"shell",
                      [](Rig &r) { QMetaObject::invokeMethod(r.w->form().QB_File_Menu, "popupmenu"); },
                      nullptr,
                      nullptr,
                      {}};
    l["options menu"] = {"shell",
                         [](Rig &r) { QMetaObject::invokeMethod(r.w->form().QB_Option_Menu, "popupmenu"); },
                         nullptr,
                         nullptr,
                         {}};
    l["channel menu"] = {"shell",
                         [](Rig &r) { r.w->SLOT_Show_OutCopyPasteMenu(0, r.w->mapToGlobal(QPoint(50, 50))); },
                         nullptr,
                         nullptr,
                         {}};
    l["role menu"] = {"shell",
                      [](Rig &r) {
                          QWidget *b = Find(r.w.get(), "CH_Map_Button");
                          QVERIFY(b);
                          QMetaObject::invokeMethod(b, "popupmenu");
                      },
                      nullptr,
                      nullptr,
                      {"language"}};
    l["link menu"] = {"shell",
                      [](Rig &r) {
                          QWidget *b = Find(r.w.get(), "CustomButton");
                          QVERIFY(b);
                          QMetaObject::invokeMethod(b, "slotTimerTimeOut");
                      },
                      nullptr,
                      nullptr,
                      {"language"}};
    l["sheet"] = {"shell", [](Rig &r) { r.w->SLOT_Show_CFP_Dlg(); }, nullptr, nullptr, {}};
    // A guide page stays up across a plug-in and its choice is the installer's
    // set-up of whatever processor is there: its rows close it.
    for (const char *page : {"guide source page", "input type page", "input count page", "output layout page",
                             "output count page"}) {
        l[page].staysUp = true;
        l[page].answer = [](Rig &, QWidget *m) { CloseWindow(m); };
    }
    return l;
}

// Sites in the code that the sweep does not open, and why.
inline QMap<QString, QString> NotSwept()
{
    return {
        {"message", "a notice: nothing is applied after it (each caller's own tests open it)"},
        {"loading overlay", "the program's own overlay: it ends with its transfer (tst_link_* follow it)"},
        {"upgrade progress", "runs only during a firmware upgrade (tst_link_upgradedlg)"},
        {"upgrade processor menu", "drops down only with two processors present (tst_link_upgradedlg)"},
        {"pdf file dialog", "inside the sheet, which the sweep opens; tst_sheet_page drives it"},
        {"print dialog", "inside the sheet, which the sweep opens; tst_sheet_page drives it"},
        {"file replace question",
         "asked only over an existing file, after its save dialog; tst_link_answers drives it"},
        {"sheet value menu", "inside the sheet, which the sweep opens; tst_sheet_form drives it"},
    };
}

// Every AskLoop site in the sources (a message box without a site is "message").
inline QStringList SitesInCode()
{
    QStringList sites;
    const QRegularExpression site("AskLoop\\s+\\w+\\(\\s*\"([^\"]+)\"");
    for (const char *folder : {"shell", "eq", "channels", "setup", "tools", "sheet", "widgets"}) {
        QDirIterator it(QStringLiteral(TRV_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = site.globalMatch(text); m.hasNext();) {
                const QString s = m.next().captured(1);
                if (!sites.contains(s)) sites << s;
            }
        }
    }
    sites.sort();
    return sites;
}

using Event = std::function<void(Rig &)>;

inline void LockMarks(Group_Data &g)
{
    g.In[0].TextSlot[0] = LockedMark;
    g.Out[OutCHCount - 1].TextSlot[0] = LockedMark;
    std::memcpy(&g.Out[OutCHCount - 1].TextSlot[1], "Lock01", LockPwdLength);
}

// In the order they run for each loop: the unplug leaves the processor away
// for the plug-in that follows.
inline QStringList EventOrder()
{
    return {"read-out unlocked",
            "read-out locked",
            "read-out not guided",
            "lock change",
            "language",
            "preset recall",
            "unplug",
            "plug-in"};
}

inline QMap<QString, Event> Events()
{
    QMap<QString, Event> e;
    // What the main window runs when the worker's read-out has ended, with a
    // tuning of the processor's own.
    const auto readOut = [](Rig &r, bool locked, bool guided) {
        {
            ModelLocker lock;
            TestCurGroup().Out[3].Gain = 111;
            if (locked) LockMarks(TestCurGroup());
            TestSentGroup() = TestCurGroup();
            TestSysData().CloseGuideFlg = guided ? 1 : 0;
            TestSentSysData() = SysData;
            // The processor's own tuning: it holds what was "read".
            r.sim.setGroup(0, CurGroup);
            r.sim.setSystem(SysData);
        }
        r.w->SLOT_ReDataOver(true);
    };
    e["read-out unlocked"] = [readOut](Rig &r) { readOut(r, false, true); };
    e["read-out locked"] = [readOut](Rig &r) { readOut(r, true, true); };
    e["read-out not guided"] = [readOut](Rig &r) { readOut(r, false, false); };
    // As the lock dialog locks: the marks, the password, the state.
    e["lock change"] = [](Rig &r) {
        {
            ModelLocker lock;
            LockMarks(TestCurGroup());
            TestSentGroup() = TestCurGroup();
            r.sim.setGroup(0, CurGroup); // as the lock's download would leave it
        }
        DeriveDataLock();
        r.w->UpdateLockState();
    };
    e["unplug"] = [](Rig &r) {
        r.sim.unplug();
        Deliver(*r.w, r.sim.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
    };
    // A processor that has not run the guide: its read-out starts the guide
    // unless a guide page is up.
    e["plug-in"] = [](Rig &r) {
        const int n = r.refreshed->count();
        SYS_Data s;
        {
            ModelLocker lock;
            s = SysData;
        }
        s.CloseGuideFlg = 0;
        r.sim.setSystem(s);
        r.sim.plugIn();
        Deliver(*r.w, r.sim.path(), true);
        WaitRefreshed(r, n);
    };
    e["language"] = [](Rig &) { SetLanguage::instance()->setLanguage(1); };
    // The processor recalls preset 2 (its own button, or a request already on its way).
    e["preset recall"] = [](Rig &r) {
        const int n = r.refreshed->count();
        {
            ModelLocker lock;
            Req_Batch = 1;
            std::memcpy(TestCurGroup().Head.Name, UserGroup[1].Head.Name, sizeof TestCurGroup().Head.Name);
            Req_PresetNum = 2;
            DataLoadedFlg = 1;
            Req_UpMCUPreset = 1;
        }
        WaitRefreshed(r, n);
    };
    return e;
}

inline QWidget *TopLoopWindow()
{
    if (QWidget *p = QApplication::activePopupWidget()) return p;
    QWidget *m = QApplication::activeModalWidget();
    return m && m->isVisible() ? m : nullptr;
}

inline void CloseEverything()
{
    for (int i = 0; i < 50 && TopLoopWindow(); ++i) {
        QWidget *m = TopLoopWindow();
        if (m->objectName() == "QMsgBox")
            Click(m, "QB_next");
        else
            CloseWindow(m);
        QTest::qWait(1);
    }
}

// The rows of one group; each executable's test class calls these from its slots.
class Sweep
{
public:
    explicit Sweep(const QString &g) : group(g) {}
    void initTestCase();
    void table();
    void cleanup();
    void cleanupTestCase();
    void sweep_data();
    void sweep();

private:
    void StartRig(const QString &loop);
    void Baseline(bool plugged);

    QString group;
    std::unique_ptr<Rig> rig;
    QString rigLoop;
    Group_Data group0;
    Group_Data preset2; // the preset a recall brings; a factory reset empties it
};

inline void Sweep::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
}

// Every loop in the code is in the table, and the table names no loop the code has not.
inline void Sweep::table()
{
    const QStringList code = SitesInCode();
    QVERIFY2(code.size() > 20, "the scan found no loops: wrong source folder?");
    QStringList table = Loops().keys() + NotSwept().keys();
    table.sort();
    QStringList missing, stale;
    for (const QString &s : code)
        if (!table.contains(s)) missing << s;
    for (const QString &s : table)
        if (!code.contains(s)) stale << s;
    QVERIFY2(missing.isEmpty(), qPrintable("loops not in the sweep's table: " + missing.join(", ")));
    QVERIFY2(stale.isEmpty(), qPrintable("the table names loops the code has not: " + stale.join(", ")));
}

inline void Sweep::StartRig(const QString &loop)
{
    rig.reset();
    SetHidTransportFactory(nullptr);
    QSettings(OrgName, "USB").clear();
    WriteCloseGuideFlg(true);
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    PresetTransferFlg = 0;
    InitDefaultData();
    rig = std::make_unique<Rig>();
    Rig &r = *rig;
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        group0 = CurGroup;
        for (int c = 0; c < OutCHCount; ++c) group0.Out[c].Gain = int16_t(100 + c);
        // A band off flat: bypass-all has something to bypass.
        BandsOf(group0, CHKindOut, 0)[0].Gain = int16_t(BandGainFlat + 30);
        r.sim.setGroup(0, group0);
        preset2 = group0;
        std::memcpy(preset2.Head.Name, "P2", 3);
        preset2.Out[1].Gain = 222;
        r.sim.setGroup(2, preset2);
        r.sim.setSystem(SysData);
    }
    r.sim.setReportTimeUs(0);
    Rig *raw = rig.get();
    SetHidTransportFactory([raw] { return raw->sim.makeTransport(); });
    r.w = std::make_unique<Zentor>();
    r.w->linkController()->SetTimeLimits(LinkLimits);
    r.refreshed = std::make_unique<QSignalSpy>(r.w.get(), &Zentor::refreshed);
    r.w->show();
    r.w->SLOT_AutoConnectUSB();
    WaitRefreshed(r, 0);
    // A file to load, saved before.
    r.file = r.dir.filePath("saved.jssh");
    PresetFileBtn::FileDialog = [raw](bool, const QString &, const QString &, const QString &,
                                      const QString &) { return raw->file; };
    {
        MsgCatcher saved;
        r.w->form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE(saved.texts.size(), 1);
    }
    // From here the real file dialogs run, through their loops.
    PresetFileBtn::FileDialog = nullptr;
    rigLoop = loop;
}

// The state every event starts from: the processor there (or away, for a
// plug-in), guided, the first tuning unlocked on the screen, the program in Chinese.
inline void Sweep::Baseline(bool plugged)
{
    Rig &r = *rig;
    CloseEverything();
    // What the last row sent ends first: the processor's tuning is set below,
    // and a frame still queued would overwrite it.
    if (USBConnected.load()) QTRY_VERIFY2_WITH_TIMEOUT(TrackerIdle(), qPrintable(TrackerPending()), 30000);
    SetLanguage::instance()->setLanguage(2);
    ShowGuideFlg = 0;
    r.sim.setGroup(0, group0);
    r.sim.setGroup(2, preset2);
    {
        ModelLocker lock;
        SYS_Data s = SysData;
        s.CloseGuideFlg = 1;
        r.sim.setSystem(s);
    }
    if (plugged && !USBConnected.load()) {
        const int n = r.refreshed->count();
        r.sim.plugIn();
        Deliver(*r.w, r.sim.path(), true);
        WaitRefreshed(r, n);
    } else if (!plugged && USBConnected.load()) {
        r.sim.unplug();
        Deliver(*r.w, r.sim.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
        CloseEverything();
    }
    // The screen shows the first tuning again, unlocked (as a read-out of it
    // would); when nothing changed it, the refresh is spared.
    bool same;
    {
        ModelLocker lock;
        same = std::memcmp(&CurGroup, &group0, sizeof CurGroup) == 0 && SysData.CloseGuideFlg == 1;
        TestCurGroup() = group0;
        TestSentGroup() = TestCurGroup();
        TestSysData().CloseGuideFlg = 1;
        TestSentSysData() = SysData;
    }
    if (!same || DataLockFlg.load()) r.w->SLOT_ReDataOver(false);
    ShowGuideFlg = 0;
    DataLoadedFlg = 0;
    if (r.w->isHidden()) r.w->show();
    QTRY_VERIFY_WITH_TIMEOUT(!TopLoopWindow() && r.w->loadOverlay()->isHidden(), 30000);
}

inline void Sweep::cleanup()
{
    AskLoop::onOpen = nullptr;
    // A failed row leaves its window to nobody: the next starts afresh.
    if (QTest::currentTestFailed()) {
        CloseEverything();
        rig.reset();
        rigLoop.clear();
    }
}

inline void Sweep::cleanupTestCase()
{
    rig.reset();
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
    SetLanguage::instance()->setLanguage(2);
    USBConnected = 0;
}

inline void Sweep::sweep_data()
{
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("event");
    const QMap<QString, Loop> loops = Loops();
    RowSample sample;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        if (it->group != group) continue;
        for (const QString &event : EventOrder())
            if ((event != "plug-in" || !it->needsLink) && sample.keep())
                QTest::newRow(qPrintable(it.key() + " / " + event)) << it.key() << event;
    }
}

inline void Sweep::sweep()
{
    QFETCH(QString, loop);
    QFETCH(QString, event);
    const Loop l = Loops().value(loop);
    const Event deliver = Events().value(event);
    if (!rig || rigLoop != loop) StartRig(loop);
    QVERIFY(rig && rig->w);
    Rig &r = *rig;
    Baseline(event != "plug-in");

    // The loop's window has come up: the event, then the answer.
    bool started = false, done = false;
    QPointer<QWidget> target;
    Group_Data after;
    bool lockedAfter = false, stayed = true;
    QStringList seen;
    const auto runEvent = [&] {
        deliver(r);
        if (l.staysUp && event == "plug-in") stayed = target && target->isVisible();
        {
            ModelLocker lock;
            after = CurGroup;
        }
        lockedAfter = DataLockFlg.load() != 0;
        done = true;
    };
    AskLoop::onOpen = [&](const QString &site, QWidget *window) {
        if (started) return;
        if (site == loop) {
            started = true;
            target = window;
            QTimer::singleShot(0, runEvent);
        } else if (l.forward) {
            QPointer<QWidget> w(window);
            QTimer::singleShot(0, [&l, site, w] {
                if (w) l.forward(site, w);
            });
        }
    };
    QTimer drain;
    drain.setInterval(10);
    QObject::connect(&drain, &QTimer::timeout, [&] {
        QWidget *m = TopLoopWindow();
        // The loading overlay is the program's own and ends by itself.
        if (!m || Is(m, "LoadDisplayDlg") || !started) return;
        if (!qobject_cast<QMenu *>(m) && QApplication::activeWindow() != m) {
            QApplication::setActiveWindow(m);
            return;
        }
        if (!done && m == target) return;
        if (m == target) {
            if (l.answer)
                l.answer(r, m);
            else
                Answer(r, m);
            return;
        }
        // Whatever the event opened or left open: boxes get yes, windows close.
        seen << (m->objectName() == "QMsgBox" ? m->findChild<QLabel *>("QMSG_content")->text()
                                              : QString(m->metaObject()->className()));
        if (m->objectName() == "QMsgBox")
            Click(m, "QB_next");
        else
            CloseWindow(m);
    });
    drain.start();
    const QPointer<Zentor> win(r.w.get());
    l.open(r);
    QVERIFY(win);
    QVERIFY2(started, "the loop never came up");
    QVERIFY(AskLoop::sitesRun().contains(loop));
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    // What the answer queued (the next page of a yes, the presets a save asked for) comes up in this row.
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!r.w->form().QB_File_Menu->savePending(), 30000);
    // So does what it sent: a factory reset's read-back may bring up the guide.
    if (USBConnected.load()) QTRY_VERIFY2_WITH_TIMEOUT(TrackerIdle(), qPrintable(TrackerPending()), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!TopLoopWindow() && r.w->loadOverlay()->isHidden(), 30000);
    drain.stop();
    AskLoop::onOpen = nullptr;
    QVERIFY(AskLoop::openSites().isEmpty());
    // The guide's page is the installer's: a processor plugged in meanwhile
    // leaves it and its choice as they are.
    QVERIFY2(stayed, "the page closed under the plug-in");

    // What the event left is what stays: nothing after the loop edited it,
    // unless the loop's own answer is an edit and the world held.
    Group_Data now;
    {
        ModelLocker lock;
        now = CurGroup;
    }
    if (!l.appliesAfter.contains(event))
        QVERIFY2(std::memcmp(&now, &after, sizeof now) == 0, "the tuning changed after the loop");
    // A locked tuning stays locked, whatever was answered.
    if (lockedAfter) {
        QVERIFY(DataLockFlg.load());
        QCOMPARE(int(now.In[0].TextSlot[0]), int(LockedMark));
    }
    qInfo("%s / %s: %s", qPrintable(loop), qPrintable(event),
          seen.isEmpty() ? "nothing else came up" : qPrintable("came up: " + seen.join(" | ")));
}

} // namespace sweep
