// The preset pane and the preset window without a processor behind them:
// captions, the one-window rule, what recall, store and delete leave in the
// model and the request flags, and what they refuse.
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"
#include "tools/MCUPresetDlg.h"
#include "tools/SaveDlg.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPointer>
#include <cstring>

namespace {

// Clears the 16-byte field first, so a shorter name leaves nothing of the old one behind: "P1"
// becomes two letters and 14 zeros. A name of 16 bytes has no closing zero, so readers of the
// field must limit the length themselves.
void SetName(char *field, const QByteArray &bytes)
{
    std::memset(field, 0, 16);
    std::memcpy(field, bytes.constData(), std::min(16, bytes.size()));
}

// Puts the request flags back to zero. Tests that expect a refusal check for zeros, so a request
// left over from an earlier test would spoil them.
void ClearRequests()
{
    ModelLocker lock;
    Req_Batch = 0;
    Req_UpMCUPreset = 0;
    Req_DownMCUPreset = 0;
    Req_PresetNum = 0;
    Req_DelPreset = 0;
    PresetTransferFlg = 0;
    DataLoadedFlg = 0;
}

// Buttons are numbered from 1 while UserGroup starts at 0: button 3 belongs to UserGroup[2].
myPushButton *PresetButton(QWidget *w, int n)
{
    return w->findChild<myPushButton *>(QString("QB_UserID%1").arg(n));
}

// Returns the text as drawn on the button, which may be shortened; the looks() test finds the
// whole name in the tool tip.
QString Caption(QWidget *w, int n)
{
    return static_cast<QAbstractButton *>(PresetButton(w, n))->text();
}

// The pane and its open preset window.
struct Pane
{
    // Opens the preset window the way a user does, through the pane's button: true for recall,
    // false for store. Waiting for it to become active gives the focus tests a known start.
    explicit Pane(bool load)
    {
        pane.show();
        QTest::mouseClick(pane.findChild<QPushButton *>(load ? "QB_Read_MCUPreset" : "QB_Write_MCUPreset"),
                          Qt::LeftButton);
        win = pane.presetWindow();
        QVERIFY(win);
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
    }
    QStringList captions() const
    {
        QStringList c;
        for (int n = 1; n <= 6; ++n) c << Caption(win, n);
        return c;
    }
    MCUPresetDlg pane;
    // A plain pointer, valid as long as this window is open. Once another is opened, ask the
    // pane's presetWindow() instead.
    MCUPreset_Load_Save_Dlg *win = nullptr;
};

} // namespace

class TestMCUPreset : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void captions();
    void oneWindowOnly();
    void clickWithoutProcessor();
    void recall_data();
    void recall();
    void store_data();
    void store();
    void storeRefusedWhenTheLinkWentDuringTheName();
    void storeCancelled();
    void storeRefusesANameTheProcessorCannotStore();
    void closingThePaneEndsAStore();
    void deleteByRightPress_data();
    void deleteByRightPress();
    void firstRightPressNamesThePreset_data();
    void firstRightPressNamesThePreset();
    void looks();
};

void TestMCUPreset::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
}

void TestMCUPreset::init()
{
    InitDefaultData();
    ClearRequests();
    ModelLocker lock;
    // All presets get a plain name first; the next lines then replace those of presets 2, 3 and 4
    // with the special cases.
    for (int i = 0; i < PresetCount; ++i)
        SetName(UserGroup[i].Head.Name, QString("P%1").arg(i + 1).toLatin1());
    SetName(UserGroup[1].Head.Name, QByteArray(15, ' '));              // blanks: no name
    SetName(UserGroup[2].Head.Name, QByteArray());                     // zeros: no name
    SetName(UserGroup[3].Head.Name, Gbk(QString::fromUtf8("前声场"))); // Chinese
    SetName(TestCurGroup().Head.Name, "Live");
    // The two patterns wrap at 256 and differ: byte 40 is 280 - 256 = 24 in the inputs and 120 in
    // the outputs. A store that copied the wrong block would therefore show up.
    for (int i = 0; i < int(sizeof SentGroup.In); ++i)
        reinterpret_cast<uint8_t *>(TestSentGroup().In)[i] = uint8_t(i * 7);
    for (int i = 0; i < int(sizeof SentGroup.Out); ++i)
        reinterpret_cast<uint8_t *>(TestSentGroup().Out)[i] = uint8_t(i * 3);
    // Has to follow the patterns, since it may change bytes in them. The store test compares with
    // SentGroup itself for that reason, not with the formulas.
    validmodel::FitGroup(TestSentGroup()); // what a processor can hold
    USBConnected = 1;
}

// Qt Test runs this even when a test has failed, so link, lock and requests do not carry over and
// the tests need not reset them on each way out.
void TestMCUPreset::cleanup()
{
    USBConnected = 0;
    DataLockFlg = 0;
    ClearRequests();
}

void TestMCUPreset::captions()
{
    // The link is taken away before the pane is built, so the window opens with numbered captions.
    USBConnected = 0;
    Pane p(false);
    const QStringList numbered = {"预置1", "预置2", "预置3", "预置4", "预置5", "预置6"};
    QCOMPARE(p.captions(), numbered); // names are not shown without a processor
    USBConnected = 1;
    // Setting the flag alone does not promise new captions, so the names are refreshed by hand.
    // Presets 2 and 3, blank and empty, keep their numbers.
    p.pane.UpdatePresetNames();
    QCOMPARE(p.captions(), (QStringList{"P1", "预置2", "预置3", "前声场", "P5", "P6"}));
    QCOMPARE(p.win->findChild<QLabel *>("QWidget_Title_Label")->text(), QString("保存音效"));
}

void TestMCUPreset::oneWindowOnly()
{
    Pane p(false);
    // QPointer turns null when the window is destroyed, so it can be tested after that, which the
    // plain pointer in Pane cannot.
    QPointer<MCUPreset_Load_Save_Dlg> first = p.win;
    QTest::mouseClick(p.pane.findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
    // The old window may be deleted a little later than the click, so the check lets events run
    // until it is gone.
    QTRY_VERIFY(!first);
    QVERIFY(p.pane.presetWindow());
    QVERIFY(p.pane.presetWindow()->loadMode());
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget *w) { return qobject_cast<MCUPreset_Load_Save_Dlg *>(w) != nullptr; }),
             1);
    // Its close button destroys it.
    QPointer<MCUPreset_Load_Save_Dlg> second = p.pane.presetWindow();
    QTest::mouseClick(second->findChild<QPushButton *>("QB_CloseDlg"), Qt::LeftButton);
    // Runs the pending deleteLater() calls at once; without it the window could still exist at the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(!p.pane.presetWindow());
}

void TestMCUPreset::clickWithoutProcessor()
{
    for (bool load : {true, false}) {
        Pane p(load);
        // The link goes after the window has opened, so it is the click on the preset that has to
        // notice it.
        USBConnected = 0;
        MessageCatcher msg;
        // The catcher is armed before the click because the message appears during it.
        msg.arm();
        QTest::mouseClick(PresetButton(p.win, 1), Qt::LeftButton);
        QCOMPARE(msg.text, QString("未连接设备！"));
        QCOMPARE(int(Req_Batch), 0);
        QCOMPARE(int(Req_PresetNum), 0);
        USBConnected = 1;
    }
}

void TestMCUPreset::recall_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QByteArray>("liveName");
    QTest::addColumn<bool>("transfer");
    QTest::newRow("named") << 1 << QByteArray("P1") << false;
    QTest::newRow("Chinese name") << 4 << Gbk(QString::fromUtf8("前声场")) << false;
    // A preset whose name is blank or empty also raises PresetTransferFlg; a named one leaves it
    // at 0.
    QTest::newRow("blank name") << 2 << QByteArray(15, ' ') << true;
    QTest::newRow("no name") << 3 << QByteArray() << true;
}

void TestMCUPreset::recall()
{
    QFETCH(int, preset);
    QFETCH(QByteArray, liveName);
    QFETCH(bool, transfer);
    Pane p(true);
    QTest::mouseClick(PresetButton(p.win, preset), Qt::LeftButton);
    ModelLocker lock;
    QCOMPARE(int(Req_Batch), 1);
    QCOMPARE(int(Req_UpMCUPreset), 1);
    QCOMPARE(int(Req_DownMCUPreset), 0);
    // The request holds the button number, counted from 1, not the index into UserGroup.
    QCOMPARE(int(Req_PresetNum), preset);
    QCOMPARE(int(DataLoadedFlg), 0); // the step after the arrived preset sets it
    QCOMPARE(bool(PresetTransferFlg), transfer);
    // The live tuning takes the name byte for byte: the blank name arrives as 15 spaces and a
    // zero, neither trimmed nor replaced by a numbered caption.
    QCOMPARE(QByteArray(CurGroup.Head.Name, 16), liveName.leftJustified(16, '\0'));
    QVERIFY(p.win->isVisible()); // the window stays open
}

void TestMCUPreset::store_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("unlocked") << false;
    // Stored all the same; the locked live tuning keeps its own name.
    QTest::newRow("locked") << true;
}

void TestMCUPreset::store()
{
    QFETCH(bool, locked);
    Pane p(false);
    Group_Data before;
    QByteArray liveName;
    {
        ModelLocker lock;
        // Copied before the click, so that the reserved header bytes can be compared after the
        // store.
        before = UserGroup[2];
        liveName = QByteArray(CurGroup.Head.Name, 16);
    }
    DataLockFlg = locked ? 1 : 0;
    // Set up before the click, because the click opens the name dialog and does not return until
    // that is closed.
    OnNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<SaveDlg *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->findChild<QLineEdit *>("QEdit_Name")->text(), QString()); // preset 3 has no name
        dlg->findChild<QLineEdit *>("QEdit_Name")->setText(" abc ");
        QTest::mouseClick(dlg->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    });
    QTest::mouseClick(PresetButton(p.win, 3), Qt::LeftButton);
    QCOMPARE(Caption(p.win, 3), QString("abc"));
    QVERIFY(!p.win->nameDialog());
    ModelLocker lock;
    // The typed " abc " loses its outer spaces, and the rest of the 16 bytes is zero.
    const QByteArray name = QByteArray("abc").leftJustified(16, '\0');
    QCOMPARE(QByteArray(UserGroup[2].Head.Name, 16), name);
    QCOMPARE(QByteArray(CurGroup.Head.Name, 16), locked ? liveName : name);
    // What is stored is SentGroup, the only group that init() fills with the patterns, and not the
    // live tuning. Of the live tuning just the name changes, and that only when unlocked.
    QCOMPARE(std::memcmp(UserGroup[2].In, SentGroup.In, sizeof SentGroup.In), 0);
    QCOMPARE(std::memcmp(UserGroup[2].Out, SentGroup.Out, sizeof SentGroup.Out), 0);
    QCOMPARE(std::memcmp(UserGroup[2].Head.Reserved, before.Head.Reserved, sizeof before.Head.Reserved), 0);
    QCOMPARE(int(Req_Batch), 1);
    // A store raises the down request and leaves the up request at 0, the reverse of a recall.
    QCOMPARE(int(Req_DownMCUPreset), 1);
    QCOMPARE(int(Req_UpMCUPreset), 0);
    QCOMPARE(int(Req_PresetNum), 3);
}

void TestMCUPreset::storeRefusedWhenTheLinkWentDuringTheName()
{
    Pane p(false);
    // Whole copies of the preset and the live tuning, so that a partly finished store would show
    // in any byte.
    Group_Data presetBefore, liveBefore;
    {
        ModelLocker lock;
        presetBefore = UserGroup[4];
        liveBefore = CurGroup;
    }
    MessageCatcher msg;
    OnNextModal([&msg](QWidget *w) {
        w->findChild<QLineEdit *>("QEdit_Name")->setText("NewName");
        // The window was opened and the preset clicked with the link up, so the store has to check
        // the link again after the name is confirmed.
        USBConnected = 0; // the processor is unplugged meanwhile
        msg.arm();
        QTest::mouseClick(w->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    });
    QTest::mouseClick(PresetButton(p.win, 5), Qt::LeftButton);
    // The message may come after the click has returned, so the check waits for it.
    QTRY_COMPARE(msg.count, 1);
    QCOMPARE(msg.text, QString("设备或场景已改变，操作已取消！"));
    QCOMPARE(Caption(p.win, 5), QString("P5"));
    ModelLocker lock;
    QCOMPARE(std::memcmp(&UserGroup[4], &presetBefore, sizeof presetBefore), 0);
    QCOMPARE(std::memcmp(&CurGroup, &liveBefore, sizeof liveBefore), 0);
    QCOMPARE(int(Req_Batch), 0);
    QCOMPARE(int(Req_DownMCUPreset), 0);
    QCOMPARE(int(Req_PresetNum), 0);
}

void TestMCUPreset::storeCancelled()
{
    Pane p(false);
    OnNextModal([](QWidget *w) {
        w->findChild<QLineEdit *>("QEdit_Name")->setText("X");
        QTest::mouseClick(w->findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    });
    QTest::mouseClick(PresetButton(p.win, 1), Qt::LeftButton);
    QCOMPARE(Caption(p.win, 1), QString("P1"));
    ModelLocker lock;
    // This reads up to the first zero, which is enough for a name shorter than the field.
    QCOMPARE(QByteArray(UserGroup[0].Head.Name), QByteArray("P1"));
    QCOMPARE(int(Req_Batch), 0);
}

// GBK has no code for an emoji: the processor would store "?Rock" while the
// button showed the typed text. The name is refused in the dialog instead.
void TestMCUPreset::storeRefusesANameTheProcessorCannotStore()
{
    Pane p(false);
    Group_Data presetBefore;
    {
        ModelLocker lock;
        presetBefore = UserGroup[3];
    }
    // The name buffer is compared in full, since a refused name must not reach it either.
    const QByteArray bufBefore(PresetNameBuf, PresetNameBufSize);
    const QString captionBefore = Caption(p.win, 4);
    MessageCatcher msg;
    bool stayedOpen = false;
    OnNextModal([&](QWidget *w) {
        w->findChild<QLineEdit *>("QEdit_Name")->setText(QString::fromUtf8("🎵Rock"));
        msg.arm();
        QTest::mouseClick(w->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
        // Noted before the dialog is skipped below, as it is closed by the time the click on the
        // preset returns.
        stayedOpen = w->isVisible();
        // The refusal leaves the dialog open, so it has to be closed here or the click that opened
        // it would not return.
        QTest::mouseClick(w->findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    });
    QTest::mouseClick(PresetButton(p.win, 4), Qt::LeftButton);
    QCOMPARE(msg.count, 1);
    QCOMPARE(msg.text, QString("名称中有设备无法存储的字符！"));
    QVERIFY(stayedOpen);
    QCOMPARE(Caption(p.win, 4), captionBefore);
    QCOMPARE(QByteArray(PresetNameBuf, PresetNameBufSize), bufBefore);
    ModelLocker lock;
    QCOMPARE(std::memcmp(&UserGroup[3], &presetBefore, sizeof presetBefore), 0);
    QCOMPARE(int(Req_Batch), 0);
    QCOMPARE(int(Req_DownMCUPreset), 0);
}

void TestMCUPreset::closingThePaneEndsAStore()
{
    // The main window closes its child windows (a lock, a guide step) while the
    // name dialog is open: nothing is stored and nothing dangles.
    auto *p = new Pane(false);
    OnNextModal([p](QWidget *w) {
        w->findChild<QLineEdit *>("QEdit_Name")->setText("Late");
        // The preset window is closed while its name dialog still runs, so control returns into a
        // store whose window is going away.
        p->pane.ClosePresetDlg();
    });
    QTest::mouseClick(PresetButton(p->win, 2), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p->pane.presetWindow());
    delete p;
    ModelLocker lock;
    QCOMPARE(int(Req_Batch), 0);
    // init() wrote 15 blanks into this name, so 15 bytes are compared; "Late" must not have
    // replaced them.
    QCOMPARE(QByteArray(UserGroup[1].Head.Name, 15), QByteArray(15, ' '));
}

void TestMCUPreset::deleteByRightPress_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("confirmed") << true << true << true;
    QTest::newRow("not confirmed") << false << true << false;
    QTest::newRow("confirmed without processor") << true << false << false;
}

void TestMCUPreset::deleteByRightPress()
{
    QFETCH(bool, confirm);
    QFETCH(bool, connected);
    QFETCH(bool, deleted);
    Pane p(true);
    // Set after the window has opened, so the missing link is met only when the deletion is
    // confirmed.
    USBConnected = connected;
    MessageCatcher question, notFound;
    // The second message follows the confirmed question, so its catcher is armed from within the
    // first one's callback.
    question.arm(confirm, [&]() {
        if (confirm && !connected) notFound.arm();
    });
    QTest::mousePress(PresetButton(p.win, 5), Qt::RightButton);
    QTest::mouseRelease(PresetButton(p.win, 5), Qt::RightButton);
    QCOMPARE(question.text, QString("是否删除第5组预置场景？"));
    if (confirm && !connected) QTRY_COMPARE(notFound.text, QString("未找到设备！"));
    QCOMPARE(Caption(p.win, 5), QString(deleted ? "预置5" : "P5"));
    // The request is the preset number counted from 1, and 0 means that nothing is to be deleted.
    QCOMPARE(int(Req_DelPreset), deleted ? 5 : 0);
    ModelLocker lock;
    // A deletion clears all 16 bytes of the name, after which the caption falls back to the
    // number.
    QCOMPARE(QByteArray(UserGroup[4].Head.Name, 16),
             deleted ? QByteArray(16, '\0') : QByteArray("P5").leftJustified(16, '\0'));
    QCOMPARE(QByteArray(UserGroup[0].Head.Name), QByteArray("P1"));
}

void TestMCUPreset::firstRightPressNamesThePreset_data()
{
    QTest::addColumn<bool>("active"); // the preset window is the active one
    QTest::addColumn<int>("pressed"); // the button under the press, 0: the background
    QTest::addColumn<int>("focused"); // the button that holds the window's focus
    QTest::addColumn<int>("asked");
    QTest::newRow("button of the active window") << true << 5 << 1 << 5;
    QTest::newRow("button of a window not yet active") << false << 5 << 1 << 5;
    // A press on the background asks about the button that has the focus, here 3, whether or not
    // the window was active before.
    QTest::newRow("background: the focused button") << true << 0 << 3 << 3;
    QTest::newRow("background of a window not yet active") << false << 0 << 3 << 3;
}

void TestMCUPreset::firstRightPressNamesThePreset()
{
    // One right press, through the window as the system delivers it.
    QFETCH(bool, active);
    QFETCH(int, pressed);
    QFETCH(int, focused);
    QFETCH(int, asked);
    Pane p(true);
    PresetButton(p.win, focused)->setFocus(Qt::OtherFocusReason);
    // Declared outside the condition so that it stays open until the test ends.
    QWidget elsewhere; // another window of the program has the focus
    if (!active) {
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!p.win->isActiveWindow());
    }
    MessageCatcher question;
    question.arm(false);
    // The default point is in the middle, three pixels above the lower edge, where no button lies;
    // the checks below make sure of that.
    QPoint at(p.win->width() / 2, p.win->height() - 3);
    if (pressed) {
        QWidget *b = PresetButton(p.win, pressed);
        at = b->mapTo(p.win, b->rect().center());
    }
    QVERIFY(!pressed || p.win->childAt(at) == PresetButton(p.win, pressed));
    QVERIFY(pressed || !qobject_cast<QAbstractButton *>(p.win->childAt(at)));
    // Sent to the native window instead of a button, so Qt itself finds the widget under the
    // point, as it does for a real press.
    QTest::mousePress(p.win->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(p.win->windowHandle(), Qt::RightButton, {}, at);
    // Exactly one question may appear for one press, even when the press also has to activate the
    // window.
    QTRY_COMPARE(question.count, 1);
    QCOMPARE(question.text, QString("是否删除第%1组预置场景？").arg(asked));
    QCOMPARE(int(Req_DelPreset), 0); // not confirmed
}

void TestMCUPreset::looks()
{
    {
        ModelLocker lock;
        // The 13 letters fit into the 16-byte field, so any shortening of the caption comes from
        // the button's width and not from the storage.
        SetName(UserGroup[2].Head.Name, "WWWWWWWWWWWWW"); // 13 wide characters
    }
    for (int lang : {2, 1}) {
        UseLanguage(lang);
        Pane p(false);
        p.pane.Retranslate();
        // Both rows: six buttons of one width; a caption too wide for it ends
        // in an ellipsis, with the whole name in the tool tip.
        const int width = PresetButton(p.win, 4)->width();
        for (int n = 1; n <= 6; ++n) {
            myPushButton *b = PresetButton(p.win, n);
            QVERIFY2(qAbs(b->width() - width) <= 1,
                     qPrintable(QString::number(b->width()))); // a pixel of rounding
            // The drawn caption must be narrower than the button's inner area in both languages,
            // the shortened one included.
            QVERIFY2(b->fontMetrics().horizontalAdvance(Caption(p.win, n)) < b->contentsRect().width(),
                     qPrintable(Caption(p.win, n)));
        }
        QVERIFY(Caption(p.win, 3).endsWith(QChar(0x2026)));
        QCOMPARE(PresetButton(p.win, 3)->toolTip(), QString("WWWWWWWWWWWWW"));
        // A caption that fits, such as "P1", gets no tool tip.
        QCOMPARE(PresetButton(p.win, 1)->toolTip(), QString());
        QCOMPARE(Caption(p.win, 2), lang == 2 ? QString("预置2") : QString("Preset2"));
        QCOMPARE(p.pane.findChild<QPushButton *>("QB_Write_MCUPreset")->text(),
                 lang == 2 ? QString("存储") : QString("Store"));
        QVERIFY(p.win->findChild<myPushButton *>("QB_UserID1")->width() > 60);
        const QString suffix = lang == 2 ? "_zh" : "_en";
        // A fixed size gives the saved pictures of both languages the same frame.
        p.pane.resize(374, 70);
        MaybeSaveGrab(&p.pane, "MCUPresetDlg" + suffix);
        MaybeSaveGrab(p.win, "MCUPreset_Load_Save_Dlg" + suffix);
    }
    // Goes back to the language that initTestCase() set, which the Chinese texts expected above
    // depend on.
    UseLanguage(2);
}

QTEST_MAIN(TestMCUPreset)
#include "tst_mcupreset.moc"
