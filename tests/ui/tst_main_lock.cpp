// The data lock in the main window: the lock read from the markers, the
// overlays and the lock button, what locking closes and clears, and every
// way the user has to edit the tuning, each refused while it is locked.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/SetLinkDlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/MCUPresetDlg.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

namespace {

// Runs before every test function and every data row through init(), so no row inherits a lock or
// a selection. A selection of -1 means that no channel is selected.
void Prepare()
{
    ResetSetupState();
    ModelLocker lock;
    TestSysData().CloseGuideFlg = 1;
    SelInCH = -1;
    SelOutCH = -1;
}

// Locks or unlocks through the lock button and its password dialog.
void UseLockButton(Zentor &w, const QString &pwd)
{
    // The handler has to be in place before the click, because a modal dialog keeps click() from
    // returning until it is closed. The password is captured by value, so the handler doesn't
    // depend on the caller's string.
    OnNextModal([pwd](QWidget *dlg) {
        dlg->findChild<QLineEdit *>("QEdit_Encry")->setText(pwd);
        dlg->findChild<QPushButton *>("QB_next")->click();
    });
    w.form().QBtn_Encry->click();
}

// What the user's press at the centre of control reaches: the topmost widget there.
QWidget *Hit(Zentor &w, QWidget *control, QPoint *at)
{
    // childAt() expects coordinates of w, so the centre is mapped there first. For an 80 by 20
    // control at (100, 50) in w, the centre (39, 9) becomes (139, 59). If a cover lies over that
    // point, the cover is returned and not the control.
    const QPoint p = control->mapTo(&w, control->rect().center());
    // childAt() gives null where no child lies under the point; the press then belongs to the
    // window itself.
    QWidget *target = w.childAt(p);
    if (!target) target = &w;
    *at = target->mapFrom(&w, p);
    return target;
}

// QTest::mouseClick delivers straight to the widget it is given, even a covered one. Going through
// Hit makes the click land where a real press would, so a cover can intercept it.
void ClickOn(Zentor &w, QWidget *control)
{
    QPoint at;
    QWidget *target = Hit(w, control, &at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void WheelOn(Zentor &w, QWidget *control)
{
    QPoint at;
    QWidget *target = Hit(w, control, &at);
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user. The
    // pixel delta stays empty, as with a plain mouse.
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// Keys follow the focus and not the mouse position, so a cover alone doesn't stop them. With no
// focused widget the key goes to the window.
void KeyToFocus(Zentor &w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f ? f : &w, key, mods);
}

QWidget *Child(QWidget *strip, const char *name)
{
    auto *c = strip->findChild<QWidget *>(name);
    // A missing child ends the whole run. Otherwise a renamed button could make an edit look
    // refused when it was never tried.
    if (!c) qFatal("no %s", name);
    return c;
}

// Message boxes and menus are left out, because a refusal may show a message. Any other visible
// top-level window counts as one that the lock should have kept shut.
QList<QWidget *> OpenWindows(Zentor &w)
{
    QList<QWidget *> out;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != &w && t->isVisible() && t->objectName() != "QMsgBox" && !qobject_cast<QMenu *>(t)) out << t;
    return out;
}

} // namespace

class TestMainLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { Prepare(); }
    void lockFromMarkers_data();
    void lockFromMarkers();
    void lockButtonAndOverlays();
    void lockingClosesAndClears();
    void lockingEndsGuidePage();
    void editsRefusedWhileLocked_data();
    void editsRefusedWhileLocked();
};

// Either marker alone is enough to lock. The last row also shows that 0 in output 15 counts as not
// locked.
void TestMainLock::lockFromMarkers_data()
{
    QTest::addColumn<int>("in0");
    QTest::addColumn<int>("out15");
    QTest::addColumn<bool>("locked");
    QTest::newRow("input 0 only") << int(LockedMark) << int(UnlockedMark) << true;
    QTest::newRow("output 15 only") << int(UnlockedMark) << int(LockedMark) << true;
    QTest::newRow("neither") << int(UnlockedMark) << 0 << false;
}

// The markers are written into the model after the window is built, and SLOT_ReDataOver then has
// to derive the flag, both covers and the button text from them.
void TestMainLock::lockFromMarkers()
{
    QFETCH(int, in0);
    QFETCH(int, out15);
    QFETCH(bool, locked);
    Zentor w;
    {
        ModelLocker lock;
        TestCurGroup().In[0].TextSlot[0] = uint8_t(in0);
        TestCurGroup().Out[15].TextSlot[0] = uint8_t(out15);
        // Six characters go in behind the marker, without a terminator. Slot 1 holds 'a' and slot
        // 6 holds 'D', which must come back as LockPwdCopy[0] and LockPwdCopy[5].
        std::memcpy(TestCurGroup().Out[15].TextSlot + 1, "ab12CD", 6);
    }
    w.SLOT_ReDataOver(true);
    QCOMPARE(DataLockFlg != 0, locked);
    // The window is never shown here, so isVisible() would be false in every row. isVisibleTo()
    // tells whether the cover would appear with the window.
    QCOMPARE(w.inputLockLabel()->isVisibleTo(&w), locked);
    QCOMPARE(w.outputLockLabel()->isVisibleTo(&w), locked);
    // The button names the action it offers, not the state: it reads "解密" (unlock) while locked
    // and "加密" (lock) while unlocked.
    QCOMPARE(w.form().QBtn_Encry->text(), QString(locked ? "解密" : "加密"));
    // The password is expected in the unlocked row too, so the copy must not depend on the lock
    // being found.
    QCOMPARE(LockPwdCopy[0], int('a'));
    QCOMPARE(LockPwdCopy[5], int('D'));
}

// Locks and unlocks with the same button and the same password, and switches the language while
// locked to see that the button and the cover change their texts without a new lock.
void TestMainLock::lockButtonAndOverlays()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RefreshAllCtrls(false);
    UseLockButton(w, "123456");
    QVERIFY(DataLockFlg);
    QCOMPARE(w.form().QBtn_Encry->text(), QString("解密"));
    QLabel *in = w.inputLockLabel();
    QLabel *out = w.outputLockLabel();
    QVERIFY(in->isVisible() && out->isVisible());
    QCOMPARE(in->text(), QString("数据已加密"));
    QCOMPARE(in->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(in->width(), w.form().InputWidgetContents->width());
    QCOMPARE(out->width(), w.form().OutputWidgetContents->width());
    // Every strip's body lies under the cover.
    for (int n : ActiveInList) QVERIFY(in->geometry().contains(w.inputStrip(n)->geometry().center()));
    // Only the centre of each strip is tested, so a cover that leaves a strip's edge free still
    // passes.
    for (int n : ActiveOutList) QVERIFY(out->geometry().contains(w.outputStrip(n)->geometry().center()));
    MaybeSaveGrab(&w, "main-locked-cn");
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(w.form().QBtn_Encry->text(), QString("Unlock"));
    QCOMPARE(in->text(), QString("Data is locked"));
    MaybeSaveGrab(&w, "main-locked-en");
    SetLanguage::instance()->setLanguage(2);
    QCOMPARE(w.form().QBtn_Encry->text(), QString("解密"));
    UseLockButton(w, "123456");
    QVERIFY(!DataLockFlg);
    QCOMPARE(w.form().QBtn_Encry->text(), QString("加密"));
    QVERIFY(in->isHidden() && out->isHidden());
}

// Opens nine windows, focuses a gain box and selects an input, then locks once. The windows must
// be closed and deleted, the selections reset, and the focus moved out from under the covers.
void TestMainLock::lockingClosesAndClears()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RefreshAllCtrls(false);
    w.ShowInputEQDlg(3);
    w.ShowInputHLPFDlg(3);
    w.SLOT_ShowOutputEQDlg(2);
    w.SLOT_ShowOutputHLPFDlg(2);
    w.SLOT_ShowDelayDlg(0);
    w.SLOT_Show_SignalGenDlg();
    w.setupSequence()->OpenInputSourceDlg();
    w.setupSequence()->OpenAudioMixDlg();
    w.inputTitle()->on_QB_SetLink_clicked();
    QList<QPointer<QWidget>> open{w.eqDialog(CHKindIn, 3),
                                  w.crossoverDialog(CHKindIn, 3),
                                  w.eqDialog(CHKindOut, 2),
                                  w.crossoverDialog(CHKindOut, 2),
                                  w.delayDialog(),
                                  w.signalGenerator(),
                                  w.setupSequence()->inputSourceDlg(),
                                  w.setupSequence()->audioMixDlg(),
                                  w.inputTitle()->linkDialog()};
    // All nine must be up before the lock, or their absence afterwards would prove nothing.
    for (const auto &d : open) QVERIFY(d && d->isVisible());
    // A selected strip and a focused gain box.
    CHGainSpin *knob = w.inputStrip(3)->Knob();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // first, and the result is polled because activation can take a moment.
    QApplication::setActiveWindow(&w);
    knob->setFocus();
    QTRY_VERIFY(knob->hasFocus());
    {
        ModelLocker lock;
        SelInCH = 3;
    }

    UseLockButton(w, "654321");
    QVERIFY(DataLockFlg);
    for (int i = 0; i < open.size(); ++i)
        QTRY_VERIFY2(!open[i] || !open[i]->isVisible(), qPrintable(QString::number(i)));
    // Hiding is not enough: each window must also be deleted. Deletion may wait for the event
    // loop, hence the polling.
    QTRY_VERIFY(std::all_of(open.begin(), open.end(), [](const QPointer<QWidget> &d) { return d.isNull(); }));
    // The accessors must return null again and not keep pointers to the deleted windows.
    QVERIFY(!w.eqDialog(CHKindIn, 3) && !w.crossoverDialog(CHKindOut, 2) && !w.delayDialog());
    QVERIFY(!w.signalGenerator());
    QCOMPARE(SelInCH, -1);
    QCOMPARE(SelOutCH, -1);
    // No control under the covers keeps the window's focus, not even once it is active again.
    QApplication::setActiveWindow(&w);
    QuietFor(20);
    // This is the window's own remembered focus child, which Qt gives the keyboard back to on
    // activation. It can be set even when the application as a whole has no focus widget.
    QWidget *f = w.focusWidget();
    QVERIFY(f != knob);
    // Having no focus widget at all is fine; otherwise it must lie outside both strip areas, where
    // keys could still change a covered channel.
    QVERIFY2(!f || (!w.form().InputWidgetContents->isAncestorOf(f) &&
                    !w.form().OutputWidgetContents->isAncestorOf(f)),
             qPrintable(f ? f->objectName() : QString()));
}

void TestMainLock::lockingEndsGuidePage()
{
    // A read-out that finds the tuning locked while a set-up page is up.
    Zentor w;
    bool closedWhileUp = false;
    QStringList visited;
    // Takes the place of running the page modally: it shows the page, lets locked data arrive
    // while the page is up, and returns the page's result to the guide as a finished page would.
    w.setupSequence()->pageRunner = [&](QDialog *page) {
        visited << PageTag(page);
        page->show();
        {
            ModelLocker lock;
            TestCurGroup().In[0].TextSlot[0] = LockedMark;
        }
        w.SLOT_ReDataOver(false);
        // Recorded inside the runner, while the page is certain to be the one just shown; the
        // checks follow once the guide has returned.
        closedWhileUp = !page->isVisible();
        return page->result();
    };
    MsgCatcher msgs;
    w.SLOT_Show_InputTypeSelect_Dlg();
    QVERIFY(closedWhileUp);
    QCOMPARE(visited, QStringList{"I"}); // the guide does not go on behind the lock
    QCOMPARE(int(WizardClosedFlg), 0);
    QVERIFY(w.isVisible());
}

// Each name is also the key of an action in editsRefusedWhileLocked, so a new row needs an entry
// there too.
void TestMainLock::editsRefusedWhileLocked_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p : {"input mute",
                          "input phase",
                          "input link",
                          "input role",
                          "input EQ",
                          "input crossover",
                          "input gain click and key",
                          "output mute",
                          "output phase",
                          "output link",
                          "output role",
                          "output EQ",
                          "output crossover",
                          "output delay",
                          "key step on the focused gain box",
                          "wheel on the gain box",
                          "paste from the menu",
                          "paste by keys",
                          "menu mixer",
                          "menu generator",
                          "menu input links",
                          "menu output links",
                          "menu guide",
                          "file load",
                          "preset recall"})
        QTest::newRow(p) << QString(p);
}

// Each row prepares an unlocked tuning, locks it, tries one way to edit and then makes the same
// checks: no window or guide page opened and no byte of either block changed.
void TestMainLock::editsRefusedWhileLocked()
{
    QFETCH(QString, path);
    Zentor w;
    // As a filter on the application, w sees each event before the widget it is sent to, including
    // keys meant for a focused child.
    qApp->installEventFilter(&w);
    MsgCatcher msgs;
    QStringList pages;
    // A guide page that tries to open is only noted and answered with 0, so it can't block the
    // test and the check on pages still catches it.
    w.setupSequence()->pageRunner = [&](QDialog *page) {
        pages << PageTag(page);
        return 0;
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    {
        ModelLocker lock;
        for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(i % 8 + 1);
        for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
        // The two gains differ on purpose: a paste of input 3 over input 4 would turn 500 into 300
        // and show up in the byte comparison.
        TestCurGroup().In[3].Gain = 300;
        TestCurGroup().In[4].Gain = 500;
    }
    w.RefreshAllCtrls(false);
    // Before the lock: a file of the unlocked tuning saved, input 3 copied, its gain box focused.
    QTemporaryDir dir;
    const QString file = dir.filePath("unlocked.jssh");
    // Saving and loading both get this path, so the "file load" row opens the very file saved here
    // before the lock.
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return file; };
    w.form().QB_File_Menu->OnSaveSiglePreset();
    QVERIFY(QFile::exists(file));
    // Saving reports through a message. It is awaited and cleared, so that later only messages
    // from after the save can match.
    QTRY_VERIFY(!msgs.texts.isEmpty());
    msgs.texts.clear();
    QAction copy;
    copy.setData(QString("0_3_3"));
    // The copy must happen before the lock. With nothing copied, a paste would change nothing
    // anyway and the paste rows would pass without testing the refusal.
    w.SLOT_CopyPaste_Triggered(&copy);
    InputDlg *in = w.inputStrip(3);
    OutputDlg *out = w.outputStrip(0);
    QApplication::setActiveWindow(&w);
    in->Knob()->setFocus();
    QTRY_VERIFY(in->Knob()->hasFocus());

    {
        ModelLocker lock;
        TestCurGroup().In[0].TextSlot[0] = LockedMark;
    }
    // Locks through the marker and a read-out instead of the button, so no password dialog is
    // involved.
    w.SLOT_ReDataOver(false);
    QVERIFY(DataLockFlg);
    static Group_Data before;
    static SYS_Data sysBefore;
    {
        ModelLocker lock;
        // Taken after the lock, so the marker written above doesn't count as a change.
        before = CurGroup;
        sysBefore = SysData;
    }

    // The actions capture local variables by reference and run within this function; only the one
    // for the current row is called.
    const QHash<QString, std::function<void()>> act{
        {"input mute", [&] { ClickOn(w, Child(in, "QB_Mute")); }},
        {"input phase", [&] { ClickOn(w, Child(in, "QB_Phase")); }},
        {"input link", [&] { ClickOn(w, Child(in, "QB_Link")); }},
        {"input role", [&] { ClickOn(w, Child(in, "QB_CH_TypeName")); }},
        {"input EQ", [&] { ClickOn(w, Child(in, "QEQButton")); }},
        {"input crossover", [&] { ClickOn(w, Child(in, "QB_Hi_Lo_FREQ")); }},
        {"input gain click and key",
         [&] {
             // If the click got through, it could focus the gain box and the key would then step
             // it, so the pair tests the mouse and the keyboard together.
             ClickOn(w, in->Knob());
             KeyToFocus(w, Qt::Key_Up);
         }},
        {"output mute", [&] { ClickOn(w, Child(out, "QB_Mute")); }},
        {"output phase", [&] { ClickOn(w, Child(out, "QB_Phase")); }},
        {"output link", [&] { ClickOn(w, Child(out, "QB_Link")); }},
        {"output role", [&] { ClickOn(w, Child(out, "QB_CH_TypeName")); }},
        {"output EQ", [&] { ClickOn(w, Child(out, "QEQButton")); }},
        {"output crossover", [&] { ClickOn(w, Child(out, "QB_Hi_Lo_FREQ")); }},
        {"output delay", [&] { ClickOn(w, Child(out, "QB_Delay")); }},
        {"key step on the focused gain box",
         [&] {
             // One step up and two down leave a net step of -1. A single up and down could cancel
             // out and hide an accepted edit.
             KeyToFocus(w, Qt::Key_Up);
             KeyToFocus(w, Qt::Key_Down);
             KeyToFocus(w, Qt::Key_Down);
         }},
        {"wheel on the gain box", [&] { WheelOn(w, in->Knob()); }},
        {"paste from the menu",
         [&] {
             QAction paste;
             paste.setData(QString("1_3_4"));
             w.SLOT_CopyPaste_Triggered(&paste);
         }},
        {"paste by keys", [&] { KeyToFocus(w, Qt::Key_V, Qt::ControlModifier); }},
        {"menu mixer",
         [&] { w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(0)); }},
        {"menu generator",
         [&] { w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(1)); }},
        {"menu input links",
         [&] { w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(2)); }},
        {"menu output links",
         [&] { w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(3)); }},
        {"menu guide",
         [&] { w.form().QB_Option_Menu->Choose(w.form().QB_Option_Menu->optionsMenu()->actions().at(5)); }},
        // A whole tuning from elsewhere would bring its own, unlocked marks.
        {"file load", [&] { w.form().QB_File_Menu->OnOpenSiglePreset(); }},
        {"preset recall",
         [&] {
             w.presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset")->click();
             // A QPointer, since the recall may close and delete the window; it is checked again
             // before close().
             QPointer<MCUPreset_Load_Save_Dlg> p = w.presetPane()->presetWindow();
             QVERIFY(p);
             p->RecallPreset(2);
             if (p) p->close();
         }},
    };
    // For an unknown key the const operator[] returns an empty std::function, and calling that
    // would throw.
    QVERIFY(act.contains(path));
    act[path]();
    QuietFor(20);
    // The hook is static and holds a reference to the local file name, so it is cleared before the
    // function ends.
    PresetFileBtn::FileDialog = nullptr;
    // These two replace the whole tuning and so could remove the lock along with it. They must
    // leave the flag set and no preset request pending, and tell the user why.
    if (path == "file load" || path == "preset recall") {
        QVERIFY2(DataLockFlg, "the lock ended without the password");
        QCOMPARE(int(Req_UpMCUPreset), 0);
        QTRY_VERIFY(msgs.texts.contains("数据已加密!"));
    }

    // value(0) gives null for an empty list, where at(0) would assert, so the message can be built
    // even when nothing is open.
    QVERIFY2(OpenWindows(w).isEmpty(),
             qPrintable(OpenWindows(w).value(0) ? OpenWindows(w).value(0)->objectName() : QString()));
    QVERIFY(pages.isEmpty());
    QVERIFY(!w.mixerDialog() && !w.signalGenerator() && !w.delayDialog());
    QVERIFY(!w.eqDialog(CHKindIn, 3) && !w.crossoverDialog(CHKindIn, 3));
    QVERIFY(!w.eqDialog(CHKindOut, 0) && !w.crossoverDialog(CHKindOut, 0));
    // Held to the end of the function, so both comparisons see the same state of the model.
    ModelLocker lock;
    QVERIFY2(std::memcmp(&CurGroup, &before, sizeof CurGroup) == 0, "the tuning changed");
    QVERIFY2(std::memcmp(&SysData, &sysBefore, sizeof SysData) == 0, "the system block changed");
    qApp->removeEventFilter(&w);
}

QTEST_MAIN(TestMainLock)
#include "tst_main_lock.moc"
