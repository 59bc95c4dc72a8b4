// Every kind of modal loop the main window runs, against the simulated
// processor, with one event delivered while the loop waits: a finished
// read-out, a lock change, an unplug, a plug-in with its read-out, a language
// switch, a preset recall. The loop is then answered (boxes with yes, windows
// closed) and what runs after it must act on the state as it is now: nothing
// it uses is freed (the sanitizer run sees that), the tuning the event left is
// not changed behind the installer's back, and no window is left open.
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "platform/DeviceWatcher.h"
#include "setup/AudioSetDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {

void Deliver(Zentor &w, const QString &path, bool arrived)
{
    DeviceWatcher::Event e;
    e.kind = arrived ? DeviceWatcher::Event::Arrived : DeviceWatcher::Event::Removed;
    e.node = path;
    e.idsKnown = true;
    e.isProcessor = true;
    w.deviceWatcher()->deliver(e);
}

bool Is(QWidget *w, const char *className)
{
    return w && w->inherits(className);
}

void Click(QWidget *w, const char *name)
{
    if (auto *b = w->findChild<QPushButton *>(name)) b->click();
}

struct Rig
{
    SimProcessor sim;
    std::unique_ptr<Zentor> w;
    std::unique_ptr<QSignalSpy> refreshed;
    QTemporaryDir dir;
    QString file;
};

// One modal loop: how to open it (returns when it has ended), which window is
// it, how to walk the guide on to it, and how the installer answers it.
struct Loop
{
    std::function<void(Rig &)> open;
    std::function<bool(QWidget *)> isTarget;
    std::function<void(QWidget *)> forward; // a page before the target
    std::function<void(QWidget *)> answer;
    bool edits = false;     // its own answer changes the tuning (a file load)
    bool needsLink = false; // opens only with the processor there: no plug-in row
};

void CloseWindow(QWidget *m)
{
    for (const char *name : {"QB_CloseDlg", "btnMenu_Close"}) {
        auto *b = m->findChild<QPushButton *>(name);
        if (b && b->isVisibleTo(m)) {
            b->click();
            return;
        }
    }
    m->close();
}

// Walks the guide: the source page on, the input page to the count page or past it.
void GuideForward(QWidget *m, bool toCount)
{
    if (Is(m, "AudioSetDlg")) {
        Click(m, "QB_next");
    } else if (Is(m, "HiAUX_SelectDlg")) {
        if (!toCount) {
            Click(m, "QB_skip");
            return;
        }
        for (const char *tile : {"HiLevelType0", "AUXType0"})
            if (auto *t = m->findChild<myPushButton *>(tile)) t->click();
        Click(m, "QB_next");
    } else {
        CloseWindow(m);
    }
}

QMap<QString, Loop> Loops()
{
    QMap<QString, Loop> l;
    const auto isBox = [](QWidget *m) { return m->objectName() == "QMsgBox"; };
    const auto yes = [](QWidget *m) { Click(m, "QB_next"); };
    l["source question"] = {[](Rig &r) {
                                r.w->SLOT_OpenInputSourceDlg();
                                QPointer<AudioSetDlg> d = r.w->setupSequence()->inputSourceDlg();
                                QVERIFY(d);
                                HiLevelConfigFlg = 0;
                                d->sourceButtons()[3]->click();
                            },
                            isBox, nullptr, yes};
    const auto guide = [](Rig &r) {
        ShowGuideFlg = 1;
        r.w->SLOT_Show_First_GuideDlg();
    };
    l["guide source page"] = {guide, [](QWidget *m) { return Is(m, "AudioSetDlg"); }, nullptr, CloseWindow};
    l["guide input page"] = {guide, [](QWidget *m) { return Is(m, "HiAUX_SelectDlg"); },
                             [](QWidget *m) { GuideForward(m, false); }, CloseWindow};
    l["guide count page"] = {guide, [](QWidget *m) { return Is(m, "ChannelCustomDlg"); },
                             [](QWidget *m) { GuideForward(m, true); }, CloseWindow};
    l["guide output page"] = {guide, [](QWidget *m) { return Is(m, "SetOutputModeDlg"); },
                              [](QWidget *m) { GuideForward(m, false); }, CloseWindow};
    l["header input page"] = {[](Rig &r) {
                                  KeepInputSetupFlg = 1;
                                  r.w->SLOT_Show_InputTypeSelect_Dlg();
                              },
                              [](QWidget *m) { return Is(m, "HiAUX_SelectDlg"); }, nullptr, CloseWindow};
    // The installer types a password and presses OK in whatever the dialog offers.
    l["lock dialog"] = {[](Rig &r) { r.w->form().QBtn_Encry->click(); },
                        [](QWidget *m) { return Is(m, "EncryPwd_Dlg"); }, nullptr,
                        [](QWidget *m) {
                            QPointer<QWidget> d(m);
                            m->findChild<QLineEdit *>("QEdit_Encry")->setText("abc123");
                            Click(m, "QB_next");
                            if (d && d->isVisible()) CloseWindow(d);
                        },
                        true};
    l["mixer"] = {[](Rig &r) { r.w->SLOT_Show_MixIput_Dlg(); },
                  [](QWidget *m) { return Is(m, "MixInputDlg"); }, nullptr, CloseWindow};
    l["upgrade dialog"] = {[](Rig &r) { r.w->SLOT_Show_Upgrade_Dlg(); },
                           [](QWidget *m) { return Is(m, "UpgradeDlg"); }, nullptr, CloseWindow};
    l["factory reset question"] = {[](Rig &r) { r.w->form().QB_Option_Menu->ResetFactoryFunc(); }, isBox,
                                   nullptr, [](QWidget *m) { Click(m, "QB_cancel"); }};
    // Storing a preset asks for its name; the installer gives one.
    l["preset name dialog"] = {[](Rig &r) {
                                   r.w->presetPane()->findChild<QPushButton *>("QB_Write_MCUPreset")->click();
                                   QPointer<QWidget> p = r.w->presetPane()->presetWindow();
                                   QVERIFY(p);
                                   p->findChild<QPushButton *>("QB_UserID2")->click();
                                   if (p) p->close();
                               },
                               [](QWidget *m) { return Is(m, "SaveDlg"); },
                               nullptr,
                               [](QWidget *m) {
                                   QPointer<QWidget> d(m);
                                   m->findChild<QLineEdit *>("QEdit_Name")->setText("Mine");
                                   Click(m, "QB_next");
                                   if (d && d->isVisible()) CloseWindow(d);
                               },
                               true,
                               true};
    l["sheet"] = {[](Rig &r) { r.w->SLOT_Show_CFP_Dlg(); },
                  [](QWidget *m) { return Is(m, "ConfigPrint_Dlg"); }, nullptr, CloseWindow};
    l["advanced dialog"] = {[](Rig &r) { r.w->SLOT_Show_Advanced_Dlg(); },
                            [](QWidget *m) { return Is(m, "Advanced_Dlg"); }, nullptr, CloseWindow};
    l["about dialog"] = {
        [](Rig &r) { QMetaObject::invokeMethod(r.w->form().QB_Option_Menu, "ShowAboutDlg"); },
        [](QWidget *m) { return Is(m, "AboutDlg"); }, nullptr, CloseWindow};
    // The file dialog is the hook itself: the event comes while it is "open".
    Loop load;
    load.open = [](Rig &r) { r.w->form().QB_File_Menu->OnOpenSiglePreset(); };
    load.edits = true;
    l["file open dialog"] = load;
    return l;
}

using Event = std::function<void(Rig &)>;

void WaitRefreshed(Rig &r, int before)
{
    QTRY_VERIFY_WITH_TIMEOUT(r.refreshed->count() > before, 15000);
}

QMap<QString, Event> Events()
{
    QMap<QString, Event> e;
    // What the main window runs when the worker's read-out has ended: a
    // tuning of its own, and the guide not yet run on this processor.
    e["read-out"] = [](Rig &r) {
        {
            ModelLocker lock;
            CurGroup.Out[3].Gain = 111;
            SentGroup = CurGroup;
            SysData.CloseGuideFlg = 0;
            SentSysData = SysData;
        }
        r.w->SLOT_ReDataOver(true);
    };
    e["lock change"] = [](Rig &r) {
        {
            ModelLocker lock;
            CurGroup.In[0].TextSlot[0] = LockedMark;
            CurGroup.Out[OutCHCount - 1].TextSlot[0] = LockedMark;
            std::memcpy(&CurGroup.Out[OutCHCount - 1].TextSlot[1], "Lock01", LockPwdLength);
            SentGroup = CurGroup;
        }
        r.w->SLOT_ReDataOver(true);
    };
    e["unplug"] = [](Rig &r) {
        r.sim.unplug();
        Deliver(*r.w, r.sim.path(), false);
        QTRY_VERIFY(!USBConnected.load());
    };
    e["plug-in"] = [](Rig &r) {
        const int n = r.refreshed->count();
        r.sim.plugIn();
        Deliver(*r.w, r.sim.path(), true);
        WaitRefreshed(r, n);
    };
    e["language"] = [](Rig &) { SetLanguage::instance()->setLanguage(1); };
    e["preset recall"] = [](Rig &r) {
        const int n = r.refreshed->count();
        {
            ModelLocker lock;
            Req_Batch = 1;
            std::memcpy(CurGroup.Head.Name, UserGroup[1].Head.Name, sizeof CurGroup.Head.Name);
            Req_PresetNum = 2;
            DataLoadedFlg = 1;
            Req_UpMCUPreset = 1;
        }
        WaitRefreshed(r, n);
    };
    return e;
}

QWidget *TopModal()
{
    QWidget *m = QApplication::activeModalWidget();
    return m && m->isVisible() ? m : nullptr;
}

} // namespace

class TestLinkModalSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sweep_data();
    void sweep();

private:
    std::unique_ptr<Rig> rig;
};

void TestLinkModalSweep::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
}

void TestLinkModalSweep::init()
{
    QSettings(OrgName, "USB").clear();
    WriteCloseGuideFlg(true);
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    PresetTransferFlg = 0;
    InitDefaultData();
    rig = std::make_unique<Rig>();
    {
        ModelLocker lock;
        SysData.CloseGuideFlg = 1;
        Group_Data g = CurGroup;
        for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c);
        rig->sim.setGroup(0, g);
        Group_Data p2 = g;
        std::memcpy(p2.Head.Name, "P2", 3);
        p2.Out[1].Gain = 222;
        rig->sim.setGroup(2, p2);
        rig->sim.setSystem(SysData);
    }
    rig->sim.setReportTimeUs(0);
    SetHidTransportFactory([this] { return rig->sim.makeTransport(); });
}

void TestLinkModalSweep::cleanup()
{
    rig.reset();
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
    SetLanguage::instance()->setLanguage(2);
    USBConnected = 0;
}

void TestLinkModalSweep::sweep_data()
{
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("event");
    const QStringList events = Events().keys();
    RowSample sample;
    for (const QString &loop : Loops().keys())
        for (const QString &event : events)
            if ((event != "plug-in" || !Loops().value(loop).needsLink) && sample.keep())
                QTest::newRow(qPrintable(loop + " / " + event)) << loop << event;
}

void TestLinkModalSweep::sweep()
{
    QFETCH(QString, loop);
    QFETCH(QString, event);
    const Loop l = Loops().value(loop);
    const Event deliver = Events().value(event);
    Rig &r = *rig;
    const bool plugIn = event == "plug-in";
    if (plugIn) r.sim.unplug();
    r.w = std::make_unique<Zentor>();
    r.refreshed = std::make_unique<QSignalSpy>(r.w.get(), &Zentor::refreshed);
    r.w->show();
    r.w->SLOT_AutoConnectUSB();
    if (!plugIn) WaitRefreshed(r, 0);
    QTRY_VERIFY_WITH_TIMEOUT(r.w->loadOverlay()->isHidden(), 5000);
    // A file to load, saved before.
    r.file = r.dir.filePath("saved.jssh");
    PresetFileBtn::FileDialog = [&r](bool, const QString &, const QString &, const QString &,
                                     const QString &) { return r.file; };
    {
        MsgCatcher saved;
        r.w->form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE(saved.texts.size(), 1);
    }

    // The loop's window has come up: the event, then the answer.
    bool started = false, done = false, ended = false;
    QPointer<QWidget> target;
    Group_Data after;
    QStringList seen;
    const auto runEvent = [&] {
        started = true;
        deliver(r);
        {
            ModelLocker lock;
            after = CurGroup;
        }
        done = true;
    };
    QTimer drain;
    drain.setInterval(10);
    connect(&drain, &QTimer::timeout, [&] {
        QWidget *m = TopModal();
        // The loading overlay is the program's own and ends by itself.
        if (!m || Is(m, "LoadDisplayDlg")) return;
        if (QApplication::activeWindow() != m) {
            QApplication::setActiveWindow(m);
            return;
        }
        if (!started) {
            if (l.isTarget && l.isTarget(m)) {
                target = m;
                QTimer::singleShot(0, runEvent);
            } else if (l.forward) {
                l.forward(m);
            }
            return;
        }
        if (!done && m == target) return;
        // Whatever the event opened or left open: boxes get yes, windows close.
        seen << (m->objectName() == "QMsgBox" ? m->findChild<QLabel *>("QMSG_content")->text()
                                              : QString(m->metaObject()->className()));
        if (m == target)
            l.answer(m);
        else if (m->objectName() == "QMsgBox")
            Click(m, "QB_next");
        else
            CloseWindow(m);
    });
    drain.start();
    if (!l.isTarget) {
        // The file dialog: the event comes while it is up.
        PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                        const QString &) {
            runEvent();
            return r.file;
        };
    }
    const QPointer<Zentor> win(r.w.get());
    l.open(r);
    ended = true;
    QVERIFY(win);
    QVERIFY2(started, "the loop never came up");
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!TopModal() && r.w->loadOverlay()->isHidden(), 10000);
    drain.stop();
    // What the event left is what stays: nothing after the loop edited it
    // (the file load is itself an edit).
    Group_Data now;
    {
        ModelLocker lock;
        now = CurGroup;
    }
    // A lock dialog opened for the other state changes nothing when answered.
    const bool stale = loop == "lock dialog" && event == "lock change";
    if (!l.edits || stale)
        QVERIFY2(std::memcmp(&now, &after, sizeof now) == 0, "the tuning changed after the loop");
    if (event == "lock change" && !l.edits) QVERIFY(DataLockFlg);
    qInfo("%s / %s: after the event %s", qPrintable(loop), qPrintable(event),
          seen.isEmpty() ? "nothing else came up" : qPrintable("came up: " + seen.join(" | ")));
    Q_UNUSED(ended);
}

QTEST_MAIN(TestLinkModalSweep)
#include "tst_link_modal_sweep.moc"
