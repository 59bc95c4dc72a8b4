// The data lock: locking, unlocking with the right and a wrong password,
// clearing; the key filter released while the dialog is open; the password
// box's limits; every edit path refusing while locked; a file round trip; and
// the advanced settings. A look at both dialogs in both languages.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/JsonPresetFile.h"
#include "core/TuningEdit.h"
#include "eq/EQDlgBase.h"
#include "eq/InputEQDlg.h"
#include "setup/Advanced_Dlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MixControl.h"
#include "setup/MixInputDlg.h"
#include "setup/MixRouteWidget.h"
#include "setup/SetLinkDlg.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "widgets/CustomSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

namespace {

// Clicks b and returns the text of the message box it opened ("" for none).
QString ClickAndRead(QAbstractButton *b)
{
    // The text is held through a shared pointer because the callback can outlive this function:
    // when the click opens no box, the pending poll still holds the lambda, and a reference to a
    // local string would dangle.
    auto text = std::make_shared<QString>();
    // Armed before the click, since a modal box runs its own event loop inside click(); the
    // callback has to read and close the box from there or click() would not return.
    OnNextModal([text](QWidget *box) {
        *text = box->findChild<QLabel *>("QMSG_content")->text();
        box->close();
    });
    b->click();
    // A click that opened nothing leaves the poll behind; let it time out quietly.
    return *text;
}

// Sends the keys one by one, so the box's own filter and length limit apply, and returns what the
// box holds afterwards. The keys are added to text already there; nothing is cleared first.
QString Typed(EncryPwd_Dlg &d, const QString &keys)
{
    d.ui.QEdit_Encry->setFocus();
    QTest::keyClicks(d.ui.QEdit_Encry, keys);
    return d.ui.QEdit_Encry->text();
}

// Locks the tuning through the dialog, as the user does.
void LockWith(const QString &pwd)
{
    // The dialog picks locking or unlocking from DataLockFlg when it is built, so this helper has
    // to be called while the tuning is unlocked.
    EncryPwd_Dlg d;
    d.show();
    Typed(d, pwd);
    d.ui.QB_next->click();
    // A failed check here returns from this helper alone: Apply is skipped, the tuning stays
    // unlocked and the calling test carries on.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    d.Apply();
}

// Compares raw memory, so a change to a field that no test names is caught as well. Both blocks
// must be at least n bytes long.
bool SameBytes(const void *a, const void *b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

} // namespace

// QtTest runs the private slots in the order they are declared, calls init before and cleanup
// after each test run, and feeds a test from the slot of the same name ending in _data. The tuning
// and the request flags are globals, so each test relies on init for a known start.
class TestDataLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Turns the writable standard locations into test ones, so it comes before the theme or
        // any dialog can ask for a path.
        QStandardPaths::setTestModeEnabled(true);
        LoadDefaultTheme();
    }
    void init()
    {
        ResetSetupState();
        // 1 is the value outside the dialog; showing the dialog drops it to 0 and closing it
        // brings the 1 back.
        KeyStatus = 1;
        // Without this, a password left by an earlier test could still match.
        std::fill(std::begin(LockPwdCopy), std::end(LockPwdCopy), 0);
        // -1 stands for no request here. 0 would not do, because a lock with a processor connected
        // asks for preset 0.
        Req_PresetNum = -1;
        Req_DownMCUPreset = 0;
        Req_DownSingle = 0;
    }
    void cleanup()
    {
        // Runs after a failed test too, so a test that stopped while in the other language does
        // not pass it on to the next.
        SetLanguage::instance()->setLanguage(2);
        USBConnected = 0;
    }

    void passwordBox();
    void refusedInput_data();
    void refusedInput();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void wrongPassword();
    void passwordCompare_data();
    void passwordCompare();
    void clearData();
    void cancelChangesNothing();
    void staleDialogChangesNothing_data();
    void staleDialogChangesNothing();
    void lockedRefusals_data();
    void lockedRefusals();
    void fileRoundTrip();
    void advancedSettings();
    void grabs();
};

void TestDataLock::passwordBox()
{
    EncryPwd_Dlg d;
    // Building the dialog leaves the key filter alone; the change comes with show().
    QCOMPARE(KeyStatus, uint8_t(1));
    d.show();
    // The main window's key filter lets Return, Enter and Escape through meanwhile.
    QCOMPARE(KeyStatus, uint8_t(0));
    QCOMPARE(d.ui.QEdit_Encry->echoMode(), QLineEdit::Password);
    // The hyphen and the underscore are refused key by key while the letters and the digit around
    // them go in.
    QCOMPARE(Typed(d, "ab-c_1"), QString("abc1"));
    // The box already holds "abc1", so 2 and 3 fill it to six characters and the remaining keys
    // are dropped.
    QCOMPARE(Typed(d, "2345678"), QString("abc123"));
    d.close();
    QCOMPARE(KeyStatus, uint8_t(1));
    QCOMPARE(d.ui.QWidget_Title_Label->text(), QString("加密"));
    QCOMPARE(d.ui.QB_skip->text(), QString("取消"));
    // Set directly, without a password, because the constructor needs just this flag to choose the
    // unlock captions. In that mode the second button clears the data instead of cancelling, and
    // is 90 pixels wide.
    DataLockFlg = 1;
    EncryPwd_Dlg u;
    QCOMPARE(u.windowTitle(), QString("解密"));
    QCOMPARE(u.ui.QB_skip->text(), QString("清除数据"));
    QCOMPARE(u.ui.QB_skip->width(), 90);
}

// Gives six rows: each of the three inputs against an unlocked and a locked tuning. An empty box
// has its own message, while one and five characters, the two ends of the too-short range, share
// the other.
void TestDataLock::refusedInput_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    for (bool locked : {false, true}) {
        const char *tag = locked ? "unlock" : "lock";
        QTest::addRow("%s empty", tag) << locked << ""
                                       << "密码不能为空！";
        QTest::addRow("%s five", tag) << locked << "abc12"
                                      << "请输入6位字符~";
        QTest::addRow("%s one", tag) << locked << "Z"
                                     << "请输入6位字符~";
    }
}

void TestDataLock::refusedInput()
{
    QFETCH(bool, locked);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Locks first, so that the dialog built below opens in its unlock form; the snapshot is taken
    // after this and already contains the markers and the password.
    if (locked) LockWith("Qw3rty");
    const Group_Data cur = CurGroup;
    EncryPwd_Dlg d;
    d.show();
    Typed(d, typed);
    QCOMPARE(ClickAndRead(d.ui.QB_next), message);
    QVERIFY(d.isVisible()); // another try
    // The box is emptied by the refusal. Left as it was, "abc12" would take one more key at the
    // next try and then be full.
    QVERIFY(d.ui.QEdit_Encry->text().isEmpty());
    QVERIFY(SameBytes(&cur, &CurGroup, sizeof cur));
    QCOMPARE(bool(DataLockFlg), locked);
}

void TestDataLock::lockAndUnlock_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("no processor") << false;
    QTest::newRow("processor") << true;
}

// Follows one tuning through a lock and an unlock, with and without a processor. In both
// directions the markers change and the unsent gain edit survives; the transfer requests are
// raised only when connected.
void TestDataLock::lockAndUnlock()
{
    QFETCH(bool, connected);
    USBConnected = connected;
    {
        // The model lock is held just for this write and released at the end of the block, before
        // the dialog works on the tuning.
        ModelLocker lock;
        TestCurGroup().Out[2].Gain = 123; // an edit the tracker has not sent yet
    }
    // Declared and assigned separately because the initialiser of a static runs once, while this
    // test runs once per row and needs a fresh copy of SentGroup each time.
    static Group_Data sentBefore;
    sentBefore = SentGroup;
    EncryPwd_Dlg d;
    d.show();
    Typed(d, "aB3dE9");
    d.ui.QB_next->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    d.Apply();
    QVERIFY(!d.isVisible());
    QVERIFY(d.ui.QEdit_Encry->text().isEmpty());
    QVERIFY(DataLockFlg);
    // The lock is written in two places: a marker in the first slot of input 0 and another in the
    // first slot of output 15. The six password characters follow the second marker, in slots 1 to
    // 6.
    QCOMPARE(CurGroup.In[0].TextSlot[0], LockedMark);
    QCOMPARE(CurGroup.Out[15].TextSlot[0], LockedMark);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(CurGroup.Out[15].TextSlot + 1), 6),
             QByteArray("aB3dE9"));
    // LockPwdCopy keeps one int per character, hence the int array: 'a' is compared as a whole int
    // holding 97, not as a single byte.
    const int expect[6] = {'a', 'B', '3', 'd', 'E', '9'};
    QVERIFY(SameBytes(expect, LockPwdCopy, sizeof expect));
    // Only the batch that carries the tuning marks it sent.
    QVERIFY(SameBytes(&SentGroup, &sentBefore, sizeof SentGroup));
    QCOMPARE(bool(Req_Batch), connected);
    QCOMPARE(bool(Req_DownMCUPreset), connected);
    QCOMPARE(Req_PresetNum.load(), connected ? 0 : -1);
    QVERIFY(!d.isDataCleared());

    // Cleared so that the requests checked after the unlock can come from the unlock alone.
    Req_Batch = 0;
    Req_DownMCUPreset = 0;
    Req_PresetNum = -1;
    // A second dialog is needed, because the first one was built as a lock dialog.
    EncryPwd_Dlg u;
    u.show();
    Typed(u, "aB3dE9");
    u.ui.QB_next->click();
    QCOMPARE(u.result(), int(QDialog::Accepted));
    u.Apply();
    QVERIFY(!DataLockFlg);
    QCOMPARE(CurGroup.In[0].TextSlot[0], UnlockedMark);
    QCOMPARE(CurGroup.Out[15].TextSlot[0], UnlockedMark);
    // The password bytes stay; the markers say unlocked, so a read-out stays unlocked.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(CurGroup.Out[15].TextSlot + 1), 6),
             QByteArray("aB3dE9"));
    // Works the state out from the markers in the tuning, so this shows that both were rewritten
    // and that the leftover password bytes do not count.
    QVERIFY(!DeriveDataLock());
    QVERIFY(SameBytes(&SentGroup, &sentBefore, sizeof SentGroup));
    QCOMPARE(bool(Req_Batch), connected);
    QCOMPARE(bool(Req_DownMCUPreset), connected);
    QCOMPARE(int(CurGroup.Out[2].Gain), 123);
}

void TestDataLock::wrongPassword()
{
    LockWith("aB3dE9");
    const Group_Data cur = CurGroup;
    EncryPwd_Dlg d;
    d.show();
    // The four differ in the case of two letters, of the other three, in the last character and in
    // the first, so a compare that ignores case or skips either end would let one through.
    for (const char *wrong : {"ab3de9", "AB3DE9", "aB3dE8", "xB3dE9"}) {
        Typed(d, wrong);
        QCOMPARE(ClickAndRead(d.ui.QB_next), QString("密码错误!"));
        QVERIFY(d.isVisible());
        QVERIFY(d.ui.QEdit_Encry->text().isEmpty());
    }
    QVERIFY(DataLockFlg);
    QVERIFY(SameBytes(&cur, &CurGroup, sizeof cur));
    // Then the right one, by the Return key.
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    Typed(d, "aB3dE9");
    QTest::keyClick(d.ui.QEdit_Encry, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    d.Apply();
    QVERIFY(!DataLockFlg);
}

void TestDataLock::passwordCompare_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("same") << QByteArray("Zz09Aa") << true;
    QTest::newRow("case") << QByteArray("zz09Aa") << false;
    QTest::newRow("last") << QByteArray("Zz09Ab") << false;
    QTest::newRow("short") << QByteArray("Zz09A") << false;
    // The first six bytes are right and a seventh follows; a compare that stopped after six would
    // accept it.
    QTest::newRow("long") << QByteArray("Zz09Aa0") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // 0xe1 is 'a' (0x61) with the top bit set, so this row would match if the compare dropped that
    // bit.
    QTest::newRow("high byte") << QByteArray("Zz09A\xe1") << false;
}

void TestDataLock::passwordCompare()
{
    QFETCH(QByteArray, typed);
    QFETCH(bool, match);
    const char stored[] = "Zz09Aa";
    // Copies the six characters without the terminator; the copy has a fixed length and needs
    // none.
    for (int i = 0; i < 6; ++i) LockPwdCopy[i] = int8_t(stored[i]);
    QCOMPARE(LockPasswordMatches(typed), match);
    // A byte above 127 is compared as the signed byte the copy holds.
    LockPwdCopy[5] = int8_t(0xe1);
    // As a signed byte 0xe1 is -31, as an unsigned one 225. The copy holds -31, so the typed byte
    // has to be widened with its sign for the two to be equal.
    QCOMPARE(LockPasswordMatches("Zz09A\xe1"), true);
}

// Builds the expected channels with the same defaults and role functions, then clears through the
// dialog and compares. The connected pass additionally expects the transfer requests.
void TestDataLock::clearData()
{
    for (bool connected : {false, true}) {
        // QtTest calls init once for the whole test, so the second pass has to call it itself to
        // drop what the first one left.
        init();
        USBConnected = connected;
        {
            ModelLocker lock;
            // The roles have to be set, as the expected crossovers and mixer are worked out from
            // them. Inputs run through 1 to 8; outputs repeat 1, 4, 7, 10.
            for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(1 + i % 8);
            for (int j = 0; j < OutCHCount; ++j) TestSysData().OutRole[j] = uint8_t(1 + (j * 3) % 12);
            for (int j = 0; j < OutCHCount; ++j) {
                // These values, like the filter frequency and the name below, are there to be
                // found or missed later: the channel data must go, the name must stay.
                TestCurGroup().Out[j].Gain = 77;
                TestCurGroup().Out[j].MixLevel[9] = 42;
            }
            TestCurGroup().In[7].HLPF.HiFreq = 999;
            // Five bytes, so the terminator goes in with the four letters and nothing of an older
            // name shows behind them.
            std::memcpy(TestCurGroup().Head.Name, "Mine", 5);
        }
        LockWith("Secret");
        const SYS_Data sys = SysData;
        // Locking with a processor connected has already raised this request, which would hide
        // whether the clear raises its own.
        Req_Batch = 0;
        // The expected channels: defaults, then crossovers and mixer from the roles.
        Group_Data expect = CurGroup;
        {
            // The tuning is locked at this point, so the edit is opened in the mode that allows
            // writing despite the lock.
            TuningEdit lock(TuningEdit::WhileLocked);
            // The defaults go in before the role functions run. The other way round, copying a
            // whole default channel would wipe the crossovers and the mixer just set.
            TestCurGroup().In[0] = TestCurGroup().In[1] = InCHDefault01;
            for (int i = 2; i < InCHCount; ++i) TestCurGroup().In[i] = InCHDefault;
            for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
            for (int j = 0; j < OutCHCount; ++j) TestCurGroup().Out[j] = OutCHDefault;
            for (int j = 0; j < OutCHCount; ++j) {
                SetOutHLPF_ByRole(j);
                SetOutMix_ByRole(j);
            }
            // Exchanges the two: expect now holds the worked-out channels, and the live tuning is
            // back to the locked one copied before this block.
            std::swap(expect, TestCurGroup());
        }
        EncryPwd_Dlg d;
        d.show();
        d.ui.QB_skip->click(); // "清除数据": no password asked
        QCOMPARE(d.result(), int(QDialog::Accepted));
        d.Apply();
        QVERIFY(d.isDataCleared());
        QVERIFY(!DataLockFlg);
        // The mark skips the guide of the read-out after the clear's transfer: offline there is none.
        QCOMPARE(bool(DataLoadedFlg), connected);
        // Whole channels are compared, marker slots included, so the password bytes are expected
        // to give way to the defaults here, unlike after a normal unlock.
        QVERIFY(SameBytes(&expect.In, &CurGroup.In, sizeof expect.In));
        QVERIFY(SameBytes(&expect.Out, &CurGroup.Out, sizeof expect.Out));
        QCOMPARE(CurGroup.In[0].TextSlot[0], UnlockedMark);
        QCOMPARE(CurGroup.Out[15].TextSlot[0], UnlockedMark);
        QVERIFY(!DeriveDataLock());
        // Name, roles, counts and sources stay.
        QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("Mine"));
        QVERIFY(SameBytes(&sys, &SysData, sizeof sys));
        QCOMPARE(bool(Req_Batch), connected);
        // A clear asks for its transfer through this flag, where locking and unlocking use
        // Req_DownMCUPreset.
        QCOMPARE(bool(Req_DownSingle), connected);
    }
}

void TestDataLock::cancelChangesNothing()
{
    for (bool locked : {false, true}) {
        if (locked) LockWith("abcdef");
        const Group_Data cur = CurGroup;
        for (const char *button : {"QB_CloseDlg", "QB_skip", "escape"}) {
            if (locked && QByteArray(button) == "QB_skip") continue; // that one clears
            EncryPwd_Dlg d;
            d.show();
            // In the locked pass this is the right password, so nothing but the way of closing
            // keeps the tuning locked.
            Typed(d, "abcdef");
            if (QByteArray(button) == "escape")
                QTest::keyClick(d.ui.QEdit_Encry, Qt::Key_Escape);
            else
                d.findChild<QPushButton *>(button)->click();
            QVERIFY2(!d.isVisible(), button);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(SameBytes(&cur, &CurGroup, sizeof cur));
            QCOMPARE(bool(DataLockFlg), locked);
            QCOMPARE(KeyStatus, uint8_t(1));
        }
    }
}

void TestDataLock::staleDialogChangesNothing_data()
{
    QTest::addColumn<bool>("openLocked"); // the lock when the dialog opened; a read-out flips it
    QTest::addColumn<QString>("button");
    QTest::newRow("lock dialog, tuning arrived locked: OK") << false << "QB_next";
    QTest::newRow("unlock dialog, tuning arrived unlocked: OK") << true << "QB_next";
    QTest::newRow("unlock dialog, tuning arrived unlocked: clear") << true << "QB_skip";
}

// Opens the dialog in one state, flips the lock underneath it as a read-out would, then presses a
// button. The dialog must notice that its mode no longer fits and close as rejected, leaving the
// arrived tuning alone.
void TestDataLock::staleDialogChangesNothing()
{
    QFETCH(bool, openLocked);
    QFETCH(QString, button);
    if (openLocked) LockWith("abcdef");
    // Connected and with all requests down, so that a transfer wrongly asked for by the stale
    // dialog would show. This follows LockWith, which could otherwise raise requests itself.
    USBConnected = 1;
    Req_DownMCUPreset = 0;
    Req_DownSingle = 0;
    Req_Batch = 0;
    EncryPwd_Dlg d;
    d.show();
    // The read-out brings a tuning of the other state (locked with another password).
    {
        ModelLocker lock;
        const uint8_t mark = openLocked ? UnlockedMark : LockedMark;
        TestCurGroup().In[0].TextSlot[0] = mark;
        TestCurGroup().Out[OutCHCount - 1].TextSlot[0] = mark;
        std::memcpy(&TestCurGroup().Out[OutCHCount - 1].TextSlot[1], "Other1", LockPwdLength);
        TestCurGroup().Out[3].Gain = 123;
        // Both copies are made equal, as after a read-out, where nothing is waiting to be sent.
        TestSentGroup() = TestCurGroup();
    }
    // Reads the new markers; the check of DataLockFlg further down expects the flag to agree with
    // them.
    QCOMPARE(DeriveDataLock(), !openLocked);
    const Group_Data arrived = CurGroup;
    Typed(d, "abcdef");
    d.findChild<QPushButton *>(button)->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isDataCleared());
    QVERIFY(SameBytes(&arrived, &CurGroup, sizeof arrived));
    QCOMPARE(bool(DataLockFlg), !openLocked);
    QVERIFY(!Req_DownMCUPreset && !Req_DownSingle && !Req_Batch);
    QCOMPARE(d.ui.QEdit_Encry->text(), QString());
}

// Each entry that changes the tuning, tried with the lock on (set by the dialog).
void TestDataLock::lockedRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message"); // expected message, "" for a silent refusal
    QTest::newRow("strip gain") << "gain"
                                << "";
    QTest::newRow("strip mute") << "mute"
                                << "";
    QTest::newRow("strip phase") << "phase"
                                 << "";
    // From here the rows mostly go through the real widgets, where the first three call the edit
    // functions directly.
    QTest::newRow("input strip mute button") << "inMuteButton"
                                             << "";
    QTest::newRow("output strip phase button") << "outPhaseButton"
                                               << "";
    QTest::newRow("EQ bypass") << "eqBypass"
                               << "";
    QTest::newRow("EQ dialog reset") << "eqReset"
                                     << "";
    QTest::newRow("mixer cell") << "mixer"
                                << "";
    QTest::newRow("input-type page") << "inputType"
                                     << "数据已加密!";
    QTest::newRow("output-layout page") << "outputMode"
                                        << "数据已加密!";
    QTest::newRow("input header type button") << "inHeader"
                                              << "数据已加密!";
}

// Performs one edit per row on a locked tuning and then compares the tuning and the system block
// byte for byte with copies taken after locking. A new row needs a branch below, or the test fails
// as an unknown path.
void TestDataLock::lockedRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    {
        ModelLocker lock;
        ActiveInList.clear();
        ActiveOutList.clear();
        for (int i = 0; i <= 18; ++i) ActiveInList << i;
        for (int j = 0; j < OutCHCount; ++j) ActiveOutList << j;
        TestCurGroup().In[5].EQ[0].Gain = 650; // something for the EQ reset to undo
    }
    LockWith("L0cked");
    QVERIFY(DataLockFlg);
    const Group_Data cur = CurGroup;
    const SYS_Data sys = SysData;
    // Stays empty unless readNext catches a box, which fits the rows that expect no message.
    QString shown;
    // Has to be called before the action, because a modal box holds up the code that opened it
    // until it is closed.
    const auto readNext = [&shown]() {
        OnNextModal([&shown](QWidget *box) {
            shown = box->findChild<QLabel *>("QMSG_content")->text();
            box->close();
        });
    };

    if (path == "gain") {
        QVERIFY(!EditCHGain(CHKindIn, 5, 300).changed);
    } else if (path == "mute") {
        QVERIFY(!EditCHMute(CHKindOut, 3, false, true).changed);
    } else if (path == "phase") {
        QVERIFY(!EditCHPhase(CHKindOut, 3, true).changed);
    } else if (path == "inMuteButton") {
        InputDlg strip;
        strip.SetRoute(5);
        strip.show();
        QTest::mouseClick(strip.MuteButton(), Qt::LeftButton);
    } else if (path == "outPhaseButton") {
        OutputDlg strip;
        strip.SetRoute(3);
        strip.show();
        QTest::mouseClick(strip.PhaseButton(), Qt::LeftButton);
    } else if (path == "eqBypass") {
        QVERIFY(!SetEQByPassLinked(CHKindIn, 5, false));
    } else if (path == "eqReset") {
        InputEQDlg d;
        d.SetRoute(5);
        d.show();
        auto *reset = d.findChild<QPushButton *>("QButton_ResetEQ");
        QVERIFY(reset);
        // Input 5 was given a band gain of 650 before locking, so a reset that got through would
        // change bytes and fail the comparison at the end.
        reset->click();
    } else if (path == "mixer") {
        MixInputDlg d;
        d.column(2)->cell(9)->ui.QSlider_Mix->setValue(77);
    } else if (path == "mixerOpen") {
        MixInputDlg d;
        readNext();
        const TestOwnWait own; // the dialog's exec() under test
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    } else if (path == "inputType" || path == "outputMode") {
        SetupSequence seq;
        readNext();
        if (path == "inputType")
            seq.ShowInputTypeSelect();
        else
            seq.ShowOutputModeSelect();
    } else if (path == "inHeader") {
        InputTitleDlg header;
        header.show();
        QSignalSpy opened(&header, &InputTitleDlg::InputType_Clicked);
        readNext();
        QTest::mouseClick(header.findChild<QPushButton *>("QB_SetInputType"), Qt::LeftButton);
        // The refusal has to come before the signal; otherwise whoever listens would open the type
        // page on a locked tuning.
        QCOMPARE(opened.count(), 0);
    } else {
        QFAIL("unknown path");
    }
    QCOMPARE(shown, message);
    QVERIFY2(SameBytes(&cur, &CurGroup, sizeof cur), "the tuning changed");
    QVERIFY2(SameBytes(&sys, &SysData, sizeof sys), "the system block changed");
}

// Saves a locked tuning, wipes the memory, loads the file and checks that lock and password came
// back from it. The second pass saves what the first one loaded, so the password goes through both
// kinds of file.
void TestDataLock::fileRoundTrip()
{
    QTemporaryDir dir;
    LockWith("F1leOK");
    for (bool single : {true, false}) {
        const QString path = dir.filePath(single ? "a.jssh" : "a.jsah");
        JsonPresetFile file;
        QVERIFY(file.SaveFile(path, single));
        // Another computer: defaults, unlocked.
        {
            ModelLocker lock;
            InitDefaultData();
        }
        // The password copy is cleared by hand besides the tuning, so that the loaded file is its
        // one remaining source.
        std::fill(std::begin(LockPwdCopy), std::end(LockPwdCopy), 0);
        QVERIFY(!DeriveDataLock());
        JsonPresetFile other;
        QVERIFY(other.LoadFile(path, single));
        QVERIFY(DeriveDataLock());
        EncryPwd_Dlg d;
        d.show();
        // Differs from the stored password in case alone; the right password is tried once, after
        // both passes.
        Typed(d, "f1leok");
        QCOMPARE(ClickAndRead(d.ui.QB_next), QString("密码错误!"));
        d.close();
    }
    // One marker alone is enough to count as locked.
    {
        ModelLocker lock;
        TestCurGroup().In[0].TextSlot[0] = UnlockedMark;
    }
    QVERIFY(DeriveDataLock());
    {
        ModelLocker lock;
        TestCurGroup().In[0].TextSlot[0] = LockedMark;
        TestCurGroup().Out[15].TextSlot[0] = UnlockedMark;
    }
    QVERIFY(DeriveDataLock());
    EncryPwd_Dlg d;
    d.show();
    Typed(d, "F1leOK");
    d.ui.QB_next->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    d.Apply();
    // Only input 0 still carried the locked mark, so this holds only if unlocking rewrites that
    // one.
    QVERIFY(!DeriveDataLock());
}

void TestDataLock::advancedSettings()
{
    MarqueeOffFlg = 0;
    WriteMarqueeFlag(false);
    // Removed after the write above, so the key is absent when the dialog opens and contains() can
    // tell whether opening wrote it.
    QSettings(OrgName, "Setting").remove("MQ_Flag");
    {
        ModelLocker lock;
        TestSysData().ShutdownDelay = 0;
    }
    const SYS_Data sys = SysData;
    Advanced_Dlg d;
    QSignalSpy reset(&d, &Advanced_Dlg::resetMQ);
    // Opening writes nothing; 0 reads "OFF".
    QVERIFY(!QSettings(OrgName, "Setting").contains("MQ_Flag"));
    QVERIFY(SameBytes(&sys, &SysData, sizeof sys));
    QCOMPARE(d.ui.QSP_DelayOff->text(), QString("关闭"));
    QVERIFY(!d.ui.QBtn_MQ_Switch->isChecked());

    // One click has to reach three places: the flag in memory, the stored setting and the resetMQ
    // signal. The second click must undo the first two and signal again.
    d.ui.QBtn_MQ_Switch->click();
    QCOMPARE(int(MarqueeOffFlg), 1);
    QCOMPARE(QSettings(OrgName, "Setting").value("MQ_Flag").toBool(), true);
    QVERIFY(ReadMarqueeFlag());
    QCOMPARE(reset.count(), 1);
    d.ui.QBtn_MQ_Switch->click();
    QCOMPARE(int(MarqueeOffFlg), 0);
    QCOMPARE(QSettings(OrgName, "Setting").value("MQ_Flag").toBool(), false);
    QCOMPARE(reset.count(), 2);

    d.DelayOffStepDown(); // at 0: nothing
    QCOMPARE(int(SysData.ShutdownDelay), 0);
    d.DelayOffStepUp();
    QCOMPARE(int(SysData.ShutdownDelay), 1);
    QCOMPARE(d.ui.QSP_DelayOff->text(), QString("1秒"));
    // 255 is the top of the range. The step up that follows must leave it there instead of going
    // on to 256 or round to 0.
    d.ui.QSP_DelayOff->setValue(255);
    QCOMPARE(int(SysData.ShutdownDelay), 255);
    d.DelayOffStepUp();
    QCOMPARE(int(SysData.ShutdownDelay), 255);
    d.DelayOffStepDown();
    QCOMPARE(int(SysData.ShutdownDelay), 254);
    QCOMPARE(d.ui.QSP_DelayOff->value(), 254);

    // A new dialog shows the stored state.
    MarqueeOffFlg = 1;
    Advanced_Dlg again;
    QVERIFY(again.ui.QBtn_MQ_Switch->isChecked());
    QCOMPARE(again.ui.QSP_DelayOff->value(), 254);
    MarqueeOffFlg = 0;
}

void TestDataLock::grabs()
{
    for (int lang : {2, 1}) {
        SetLanguage::instance()->setLanguage(lang);
        // Set alongside the SetLanguage call, as the two are separate pieces of state.
        LangType = lang;
        const QString tag = lang == 1 ? "en" : "zh";
        // Set before each dialog is built, since the captions are chosen in the constructor; the
        // inner blocks destroy one dialog before the flag changes for the next.
        DataLockFlg = 0;
        {
            EncryPwd_Dlg d;
            d.show();
            Typed(d, "abc");
            QCOMPARE(d.ui.QWidget_Title_Label->text(), lang == 1 ? QString("Lock") : QString("加密"));
            MaybeSaveGrab(&d, "EncryPwd_Dlg_lock_" + tag);
        }
        DataLockFlg = 1;
        {
            EncryPwd_Dlg d;
            d.show();
            QCOMPARE(d.ui.QB_skip->text(), lang == 1 ? QString("Clear") : QString("清除数据"));
            // The captions fit their buttons.
            for (QPushButton *b : {d.ui.QB_skip, d.ui.QB_next})
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
            MaybeSaveGrab(&d, "EncryPwd_Dlg_unlock_" + tag);
        }
        DataLockFlg = 0;
        {
            Advanced_Dlg d;
            d.show();
            // Reads as off only while the stored delay is 0. The test before leaves 254, so this
            // depends on the reset in init.
            QCOMPARE(d.ui.QSP_DelayOff->text(), lang == 1 ? QString("OFF") : QString("关闭"));
            for (QLabel *l : {d.ui.QLabel_Adv_1, d.ui.QLabel_Adv_2})
                QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
            MaybeSaveGrab(&d, "Advanced_Dlg_" + tag);
        }
    }
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// lives in this source file and not in a header.
QTEST_MAIN(TestDataLock)
#include "tst_datalock.moc"
