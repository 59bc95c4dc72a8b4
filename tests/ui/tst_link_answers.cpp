// An answer lands only in the world it was asked in. A window closed while
// one of its loops is on the stack is deleted only once the handler that
// opened the loop has returned; a question, a menu or a file dialog answered
// after the tuning or the processor changed applies nothing and says so once.
// Against the real main window and the simulated processor.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/CustomButton.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TimeLimits.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/WindowState.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString Cancelled = QStringLiteral("设备或场景已改变，操作已取消！");

// A dialog whose handler asks a question and goes on using itself afterwards.
class Asker : public QDialog
{
public:
    Asker()
    {
        button = new QPushButton("ask", this);
        resize(200, 100);
    }
    // While the question is up, closeFromOutside runs (the lock closing the child windows).
    void AskAndGoOn(const std::function<void()> &closeFromOutside)
    {
        AskLoop::onOpen = [closeFromOutside](const QString &, QWidget *box) {
            const std::function<void()> close = closeFromOutside;
            QPointer<QWidget> b(box);
            AskLoop::onOpen = nullptr; // this lambda goes with it
            QTimer::singleShot(0, [close, b] {
                close();
                if (b && b->isVisible()) b->findChild<QPushButton *>("QB_next")->click();
            });
        };
        AskLoop ask("test question", this);
        ask.message("?", 1, 4, 0, [this] { ++answers; });
        // The handler goes on with its own members once the loop has returned.
        setWindowTitle(QStringLiteral("asked %1").arg(answers));
        button->setText(windowTitle());
    }
    QPushButton *button;
    int answers = 0;
};

// Records each message shown and closes it.
struct Messages
{
    QStringList texts;
    // Returns true for the messages it takes; others go to the caller.
    bool take(const QString &site, QWidget *window)
    {
        if (site != "message") return false;
        texts << window->findChild<QLabel *>("QMSG_content")->text();
        QPointer<QWidget> w(window);
        QTimer::singleShot(0, [w] {
            if (w) w->findChild<QPushButton *>("QB_next")->click();
        });
        return true;
    }
};

} // namespace

class TestLinkAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowClosedUnderItsHandler_data();
    void windowClosedUnderItsHandler();
    void presetWindowClosedUnderItsQuestion();
    void menuChoiceAfterReadOut_data();
    void menuChoiceAfterReadOut();
    void answerAfterReadOut_data();
    void answerAfterReadOut();
    void saveOverAnExistingFile_data();
    void saveOverAnExistingFile();
    void answerByWhatItActsOn_data();
    void answerByWhatItActsOn();
    void noRefreshAfterAnOverlayThatOutlivedItsLink();

private:
    void StartMainWindow(const SYS_Data &system, const Group_Data &group);
    void WaitRefreshed(int before);
    // The read-out of a tuning of the processor's own, as the main window runs it.
    void ReadOut(const std::function<void()> &change);

    SimProcessor sim;
    std::unique_ptr<Zentor> w;
    std::unique_ptr<QSignalSpy> refreshed;
};

void TestLinkAnswers::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
}

void TestLinkAnswers::init()
{
    SetHidTransportFactory(nullptr);
    WriteCloseGuideFlg(true);
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    PresetTransferFlg = 0;
    InitDefaultData();
}

void TestLinkAnswers::cleanup()
{
    AskLoop::onOpen = nullptr;
    PresetFileBtn::FileDialog = nullptr;
    w.reset();
    refreshed.reset();
    SetHidTransportFactory(nullptr);
    USBConnected = 0;
}

void TestLinkAnswers::WaitRefreshed(int before)
{
    QTRY_VERIFY_WITH_TIMEOUT(refreshed->count() > before, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(w->loadOverlay()->isHidden(), 30000);
}

void TestLinkAnswers::StartMainWindow(const SYS_Data &system, const Group_Data &group)
{
    sim.setGroup(0, group);
    for (int n = 1; n <= PresetCount; ++n) {
        Group_Data p = group;
        std::memcpy(p.Head.Name, QStringLiteral("P%1").arg(n).toLatin1().constData(), 3);
        sim.setGroup(n, p);
    }
    sim.setSystem(system);
    sim.setReportTimeUs(0);
    if (!sim.isPresent()) sim.plugIn(); // a row before left it unplugged
    SetHidTransportFactory([this] { return sim.makeTransport(); });
    w = std::make_unique<Zentor>();
    w->linkController()->SetTimeLimits(ProductionLimits);
    refreshed = std::make_unique<QSignalSpy>(w.get(), &Zentor::refreshed);
    w->show();
    w->SLOT_AutoConnectUSB();
    WaitRefreshed(0);
}

void TestLinkAnswers::ReadOut(const std::function<void()> &change)
{
    {
        ModelLocker lock;
        change();
        TestSentGroup() = TestCurGroup();
        TestSentSysData() = SysData;
    }
    // What the read-out found is what the processor holds.
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    w->SLOT_ReDataOver(true);
}

// A window closed while its own handler is on the stack (in its question's
// loop, or in its own signal's emit) is gone only after that handler returned.
void TestLinkAnswers::windowClosedUnderItsHandler_data()
{
    QTest::addColumn<bool>("fromOwnSignal");
    QTest::newRow("under its question") << false;
    QTest::newRow("from its own signal, asking after the emit") << true;
}

void TestLinkAnswers::windowClosedUnderItsHandler()
{
    QFETCH(bool, fromOwnSignal);
    QPointer<Asker> d = new Asker;
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    Asker *raw = d;
    // What the handler saw of itself once its question had returned.
    bool hidden = false;
    int answers = -1;
    QObject::connect(d->button, &QPushButton::clicked, raw, [raw, fromOwnSignal, &hidden, &answers] {
        if (fromOwnSignal) {
            // The owner's slot closes it; the emitter then asks and goes on.
            DeleteWindowLater(raw);
            raw->AskAndGoOn([] {});
        } else {
            // The close comes from a signal delivered while a handler waits
            // on (the lock closing the child windows at the end of a read-out).
            raw->AskAndGoOn([raw] {
                QTimer::singleShot(0, raw, [raw] { DeleteWindowLater(raw); });
                const TestOwnWait own; // stands for the handler waiting on
                QTest::qWait(20);
            });
        }
        hidden = raw->isHidden();
        answers = raw->answers;
    });
    // Delivered by the event loop, as every handler of the program runs.
    QMetaObject::invokeMethod(d->button, "click", Qt::QueuedConnection);
    QTRY_VERIFY(answers >= 0);
    QVERIFY(hidden);
    // The question it was in ended with it: nothing was applied.
    if (!fromOwnSignal) QCOMPARE(answers, 0);
    QTRY_VERIFY(!d);
    QVERIFY(AskLoop::openSites().isEmpty());
}

// The right press on a preset asks whether to delete it; meanwhile the
// processor is unplugged and plugged in again with a locked tuning, and the
// lock closes the preset window. The press returns into a window still there.
void TestLinkAnswers::presetWindowClosedUnderItsQuestion()
{
    Group_Data group = CurGroup;
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    StartMainWindow(system, group);
    w->presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset")->click();
    QPointer<MCUPreset_Load_Save_Dlg> p = w->presetPane()->presetWindow();
    QVERIFY(p);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    const QString name2 = p->findChild<QPushButton *>("QB_UserID2")->text();

    Messages msgs;
    bool asked = false, replugged = false;
    AskLoop::onOpen = [&](const QString &site, QWidget *box) {
        if (msgs.take(site, box) || site != "preset delete question" || asked) return;
        asked = true;
        QPointer<QWidget> b(box);
        QTimer::singleShot(0, [&, b] {
            sim.unplug();
            Deliver(*w, sim.path(), false);
            QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
            Group_Data locked = group;
            locked.In[0].TextSlot[0] = LockedMark;
            locked.Out[OutCHCount - 1].TextSlot[0] = LockedMark;
            std::memcpy(&locked.Out[OutCHCount - 1].TextSlot[1], "Lock01", LockPwdLength);
            sim.setGroup(0, locked);
            const int n = refreshed->count();
            sim.plugIn();
            Deliver(*w, sim.path(), true);
            WaitRefreshed(n);
            replugged = true;
            // The installer answers yes, if the question is still there.
            if (b && b->isVisible()) b->findChild<QPushButton *>("QB_next")->click();
        });
    };
    QTest::mouseClick(p->findChild<QPushButton *>("QB_UserID2"), Qt::RightButton);
    QVERIFY(asked);
    QVERIFY(replugged);
    QVERIFY(DataLockFlg.load());
    QTRY_VERIFY(!p);
    QVERIFY(AskLoop::openSites().isEmpty());
    // Nothing was deleted on the processor that came back: once the link has
    // sent all it had, no preset's name was written (a delete writes it empty).
    QVERIFY(Drained(*w));
    int deletes = 0;
    for (const SimFrame &f : sim.frames())
        deletes += f.command == 0xA1 && f.cls == 9 && f.type == 0 && f.group > 0;
    QCOMPARE(deletes, 0);
    QCOMPARE(PresetNameText(sim.group(2).Head.Name), name2);
    {
        ModelLocker lock;
        QCOMPARE(PresetNameText(UserGroup[1].Head.Name), name2);
    }
}

// A menu opened on one tuning, chosen from after a read-out brought another:
// the entry is not applied, and the installer is told once.
void TestLinkAnswers::menuChoiceAfterReadOut_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("output 0's role, now held by outputs 2 and 3") << "role";
    QTest::newRow("input 5's link group, now that of inputs 6 and 7") << "link";
}

void TestLinkAnswers::menuChoiceAfterReadOut()
{
    QFETCH(QString, menu);
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    for (int i = 0; i < OutCHCount; ++i) system.OutRole[i] = 0;
    Group_Data group = CurGroup;
    for (int i = 0; i < InCHCount; ++i) group.In[i].LinkGroup = 0;
    StartMainWindow(system, group);

    const bool role = menu == "role";
    QWidget *button = role ? static_cast<QWidget *>(w->outputStrip(0)->RoleButton())
                           : static_cast<QWidget *>(w->inputStrip(5)->LinkButton());
    QVERIFY(button && button->isVisible());
    Messages msgs;
    bool chosen = false;
    AskLoop::onOpen = [&](const QString &site, QWidget *window) {
        if (msgs.take(site, window) || chosen) return;
        QVERIFY(site == (role ? "role menu" : "link menu"));
        QPointer<QMenu> m = qobject_cast<QMenu *>(window);
        QTimer::singleShot(0, [&, m] {
            ReadOut([role] {
                if (role) {
                    TestSysData().OutRole[2] = TestSysData().OutRole[3] = 7;
                } else {
                    TestCurGroup().In[6].LinkGroup = TestCurGroup().In[7].LinkGroup = 3;
                }
            });
            QVERIFY(m);
            // The entry the menu offered when it opened.
            QAction *a = role ? static_cast<CH_Map_Button *>(button)->RoleAction(7) : m->actions().at(2);
            QVERIFY(a && a->isEnabled());
            chosen = true;
            a->trigger();
            m->close();
        });
    };
    if (role)
        QMetaObject::invokeMethod(button, "popupmenu");
    else
        QMetaObject::invokeMethod(button, "slotTimerTimeOut");
    QVERIFY(chosen);
    QTRY_COMPARE(msgs.texts, QStringList{Cancelled});
    ModelLocker lock;
    if (role) {
        QCOMPARE(int(SysData.OutRole[0]), 0);
    } else {
        QCOMPARE(int(CurGroup.In[5].LinkGroup), 0);
        QCOMPARE(InLinkGroup[5], 0);
    }
}

// A file chosen, the presets to save or the factory reset confirmed after a
// read-out brought another tuning: nothing happens, and the installer is told once.
void TestLinkAnswers::answerAfterReadOut_data()
{
    QTest::addColumn<QString>("site");
    QTest::newRow("a file to open") << "file open dialog";
    QTest::newRow("the factory reset") << "factory reset question";
    QTest::newRow("a lock with its password") << "lock dialog";
}

void TestLinkAnswers::answerAfterReadOut()
{
    QFETCH(QString, site);
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    StartMainWindow(system, CurGroup);
    QTemporaryDir dir;
    const QString file = dir.filePath("saved.jssh");
    // A file to open, saved before with a gain of its own.
    {
        ModelLocker lock;
        TestCurGroup().Out[1].Gain = 77;
    }
    PresetFileBtn::FileDialog = [file](bool, const QString &, const QString &, const QString &,
                                       const QString &) { return file; };
    {
        MsgCatcher saved;
        w->form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE(saved.texts.size(), 1);
    }
    PresetFileBtn::FileDialog = nullptr;

    Messages msgs;
    bool answered = false;
    AskLoop::onOpen = [&](const QString &s, QWidget *window) {
        if (s == site && !answered) {
            QPointer<QWidget> m(window);
            QTimer::singleShot(0, [&, m] {
                ReadOut([] { TestCurGroup().Out[1].Gain = 55; });
                QVERIFY(m);
                answered = true;
                if (auto *f = qobject_cast<QFileDialog *>(m.data())) {
                    f->findChild<QLineEdit *>("fileNameEdit")
                        ->setText(site == "file open dialog" ? file : file + ".jsah");
                    static_cast<QDialog *>(f)->accept();
                } else {
                    if (auto *pwd = m->findChild<QLineEdit *>("QEdit_Encry")) pwd->setText("abc123");
                    m->findChild<QPushButton *>("QB_next")->click();
                }
            });
            return;
        }
        msgs.take(s, window);
    };
    if (site == "file open dialog")
        w->form().QB_File_Menu->OnOpenSiglePreset();
    else if (site == "all presets save dialog")
        w->form().QB_File_Menu->OnSaveAllPreset();
    else if (site == "factory reset question")
        w->form().QB_Option_Menu->ResetFactoryFunc();
    else
        w->form().QBtn_Encry->click();
    QVERIFY(answered);
    QTRY_COMPARE(msgs.texts, QStringList{Cancelled});
    QVERIFY(!w->form().QB_File_Menu->DropPendingSave());
    ModelLocker lock;
    QCOMPARE(int(CurGroup.Out[1].Gain), 55);
    QCOMPARE(int(Req_GetAllPreset), 0);
    QCOMPARE(int(Req_FactoryReset), 0);
    QVERIFY(!DataLockFlg.load());
    QVERIFY(CurGroup.In[0].TextSlot[0] != LockedMark);
}

// A save over an existing file asks through the helper, after the save
// dialog: the file dialog's own question would be a loop of Qt's.
void TestLinkAnswers::saveOverAnExistingFile_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
}

void TestLinkAnswers::saveOverAnExistingFile()
{
    QFETCH(bool, replace);
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    StartMainWindow(system, CurGroup);
    QTemporaryDir dir;
    const QString file = dir.filePath("there.jssh");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an older file");
    }
    QStringList sites;
    Messages msgs;
    AskLoop::onOpen = [&](const QString &s, QWidget *window) {
        sites << s;
        QPointer<QWidget> m(window);
        if (s == "file save dialog") {
            QTimer::singleShot(0, [m, file] {
                if (!m) return;
                m->findChild<QLineEdit *>("fileNameEdit")->setText(file);
                static_cast<QDialog *>(m.data())->accept();
            });
        } else if (s == "file replace question") {
            QTimer::singleShot(0, [m, replace] {
                if (m) m->findChild<QPushButton *>(replace ? "QB_next" : "QB_cancel")->click();
            });
        } else {
            msgs.take(s, window);
        }
    };
    w->form().QB_File_Menu->OnSaveSiglePreset();
    QTRY_VERIFY(!AskLoop::openSites().isEmpty() || sites.contains("file replace question"));
    QTRY_VERIFY(AskLoop::openSites().isEmpty());
    QCOMPARE(sites.mid(0, 2), (QStringList{"file save dialog", "file replace question"}));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    if (replace)
        QVERIFY(now != "an older file");
    else
        QCOMPARE(now, QByteArray("an older file"));
}

// Each question is refused only when what its answer acts on changed. The
// worlds: the whole (the factory reset), the tuning on screen (a save to a
// file), the processor's presets (a save of all of them, a delete), the
// processor's tuning (a store under a name, which names the live tuning too).
void TestLinkAnswers::answerByWhatItActsOn_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("applies");
    QTest::newRow("whole world, unplug") << "factory reset question"
                                         << "unplug" << false;
    QTest::newRow("tuning on screen, unplug") << "file save dialog"
                                              << "unplug" << true;
    QTest::newRow("tuning on screen, read-out") << "file save dialog"
                                                << "read-out" << false;
    QTest::newRow("presets, read-out on the same link") << "all presets save dialog"
                                                        << "read-out" << true;
    QTest::newRow("presets, unplug") << "all presets save dialog"
                                     << "unplug" << false;
    QTest::newRow("a preset's delete, read-out on the same link") << "preset delete question"
                                                                  << "read-out" << true;
    QTest::newRow("a preset's delete, plugged in again") << "preset delete question"
                                                         << "replug" << false;
    QTest::newRow("processor's tuning, read-out") << "preset name dialog"
                                                  << "read-out" << false;
    QTest::newRow("processor's tuning, plugged in again") << "preset name dialog"
                                                          << "replug" << false;
}

void TestLinkAnswers::answerByWhatItActsOn()
{
    QFETCH(QString, site);
    QFETCH(QString, event);
    QFETCH(bool, applies);
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    StartMainWindow(system, CurGroup);
    QTemporaryDir dir;
    const QString file = dir.filePath(site == "all presets save dialog" ? "all.jsah" : "saved.jssh");
    QPointer<MCUPreset_Load_Save_Dlg> presets;
    if (site.startsWith("preset")) {
        w->presetPane()
            ->findChild<QPushButton *>(site == "preset name dialog" ? "QB_Write_MCUPreset"
                                                                    : "QB_Read_MCUPreset")
            ->click();
        presets = w->presetPane()->presetWindow();
        QVERIFY(presets);
        QVERIFY(QTest::qWaitForWindowExposed(presets));
    }
    const auto change = [&] {
        if (event == "read-out") {
            ReadOut([] { TestCurGroup().Out[1].Gain = 55; });
            return;
        }
        sim.unplug();
        Deliver(*w, sim.path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
        if (event != "replug") return;
        const int n = refreshed->count();
        sim.plugIn();
        Deliver(*w, sim.path(), true);
        WaitRefreshed(n);
    };

    Messages msgs;
    bool answered = false;
    AskLoop::onOpen = [&](const QString &s, QWidget *window) {
        if (s != site || answered) {
            msgs.take(s, window);
            return;
        }
        QPointer<QWidget> m(window);
        QTimer::singleShot(0, [&, m] {
            change();
            QVERIFY(m);
            answered = true;
            if (auto *f = qobject_cast<QFileDialog *>(m.data())) {
                f->findChild<QLineEdit *>("fileNameEdit")->setText(file);
                static_cast<QDialog *>(f)->accept();
                return;
            }
            if (auto *name = m->findChild<QLineEdit *>("QEdit_Name")) name->setText("Mine");
            m->findChild<QPushButton *>("QB_next")->click();
        });
    };
    if (site == "factory reset question")
        w->form().QB_Option_Menu->ResetFactoryFunc();
    else if (site == "file save dialog")
        w->form().QB_File_Menu->OnSaveSiglePreset();
    else if (site == "all presets save dialog")
        w->form().QB_File_Menu->OnSaveAllPreset();
    else if (site == "preset name dialog")
        presets->findChild<QPushButton *>("QB_UserID2")->click();
    else
        QTest::mouseClick(presets->findChild<QPushButton *>("QB_UserID2"), Qt::RightButton);
    QVERIFY(answered);
    QTRY_VERIFY(AskLoop::openSites().isEmpty());
    if (!applies) {
        QTRY_VERIFY2(msgs.texts.contains(Cancelled), qPrintable(msgs.texts.join(" | ")));
    } else {
        QTest::qWait(50);
        QVERIFY2(!msgs.texts.contains(Cancelled), qPrintable(msgs.texts.join(" | ")));
    }
    if (site.endsWith("file save dialog") || site == "all presets save dialog") {
        QTRY_VERIFY_WITH_TIMEOUT(!w->form().QB_File_Menu->savePending(), 30000);
        QCOMPARE(QFileInfo::exists(file), applies);
    }
    ModelLocker lock;
    if (site == "factory reset question") QCOMPARE(int(Req_FactoryReset), 0);
    if (site == "preset delete question") QCOMPARE(PresetNameText(UserGroup[1].Head.Name).isEmpty(), applies);
    if (site == "preset name dialog") QCOMPARE(PresetNameText(UserGroup[1].Head.Name) == "Mine", applies);
}

// A file's download shows the overlay; the processor is unplugged under it.
// What follows the overlay's loop (the refresh that may start the guide) is
// for the link it began on only.
void TestLinkAnswers::noRefreshAfterAnOverlayThatOutlivedItsLink()
{
    SYS_Data system = SysData;
    system.CloseGuideFlg = 1;
    StartMainWindow(system, CurGroup);
    QTemporaryDir dir;
    const QString file = dir.filePath("saved.jssh");
    PresetFileBtn::FileDialog = [file](bool, const QString &, const QString &, const QString &,
                                       const QString &) { return file; };
    {
        MsgCatcher saved;
        w->form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE(saved.texts.size(), 1);
    }
    sim.setReportTimeUs(3000); // the download lasts while the test unplugs
    Messages msgs;
    int before = -1;
    AskLoop::onOpen = [&](const QString &site, QWidget *window) {
        if (msgs.take(site, window) || site != "loading overlay" || before >= 0) return;
        before = refreshed->count();
        QTimer::singleShot(0, [&] {
            sim.unplug();
            Deliver(*w, sim.path(), false);
        });
    };
    w->form().QB_File_Menu->OnOpenSiglePreset();
    QTRY_VERIFY_WITH_TIMEOUT(before >= 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
    QTRY_VERIFY(AskLoop::openSites().isEmpty());
    QTest::qWait(100);
    QCOMPARE(refreshed->count(), before);
}

QTEST_MAIN(TestLinkAnswers)
#include "tst_link_answers.moc"
