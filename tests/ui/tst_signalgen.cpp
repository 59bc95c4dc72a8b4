// The signal generator window: the type choice and the output selection it
// restores, volume and frequency with their ranges, the output rows, closing
// and the language.
#include "PaneTestHelpers.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/Units.h"
#include "support/TestTuning.h"
#include "tools/SignalCH_Form.h"
#include "tools/SignalGenData.h"
#include "tools/SignalGenDlg.h"
#include "widgets/CustomSlider.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

// The result is a copy, so a test that edits again has to call this again, as refreshWritesNothing
// does.
GenSettings Gen()
{
    return ReadGenSettings();
}

// Writes the stored fields directly, past SetGenType and SetGenOutput, so GenMaskEditedFlg and
// GenSavedCHMask stay as they are. Nothing here refreshes an open window: call it before the
// dialog is built. The casts leave room for values outside the generator's ranges, such as volume
// 200 in 8 bits or 30000 Hz in 16.
void SetGen(int type, int volume, int freq, int mask)
{
    ModelLocker lock;
    TestSysData().GenType = uint8_t(type);
    TestSysData().GenVolume = uint8_t(volume);
    TestSysData().GenFreq = int16_t(freq);
    TestSysData().GenCHMask = uint16_t(mask);
}

// Owns a dialog that is shown on construction and destroyed at the end of the scope. The helpers
// work it through its real controls, found by object name, so renaming a control in the form makes
// findChild return null here.
struct Window
{
    Window()
    {
        dlg.show();
        // When this fails, QVERIFY returns from the constructor only: the failure is recorded, but
        // the test body still goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    NumSpin *volBox() const { return dlg.findChild<NumSpin *>("QSP_SignalGen_Vol"); }
    NumSpin *freqBox() const { return dlg.findChild<NumSpin *>("QSP_SignalGen_Freq"); }
    CustomSlider *volSlider() const { return dlg.findChild<CustomSlider *>("QSlider_Signal_SL"); }
    CustomSlider *freqSlider() const { return dlg.findChild<CustomSlider *>("QSlider_Freq_SL"); }
    // Without a point QTest clicks the centre, and a radio button wider than its label does not
    // react there. (8, 8) stays near the left edge.
    void type(int t) const { QTest::mouseClick(dlg.typeButton(t), Qt::LeftButton, {}, QPoint(8, 8)); }
    void toggle(int n) const { QTest::mouseClick(dlg.row(n)->switchButton(), Qt::LeftButton); }
    void mute(int n) const { QTest::mouseClick(dlg.row(n)->muteButton(), Qt::LeftButton); }
    // Setting the text alone leaves the entry open; commitText() is what ends it, as Enter would.
    // takenDownWithTypedText leaves out that second step on purpose.
    static void typeInto(NumSpin *box, const QString &text)
    {
        box->textEditor()->setText(text);
        box->commitText();
    }
    // Gives -1 when no button is checked, which is what a stored type outside the known ones must
    // lead to.
    int checkedType() const
    {
        for (int t = 0; t < GenTypeCount; ++t)
            if (dlg.typeButton(t)->isChecked()) return t;
        return -1;
    }
    // Builds the mask from the look of the switches, not from the stored value, so a test can
    // compare the two. Row i gives bit i: rows 0 to 7 switched on read as 0x00FF.
    uint16_t shownMask() const
    {
        uint16_t m = 0;
        for (int i = 0; i < GenOutputCount; ++i)
            if (dlg.row(i)->switchButton()->isSelected()) m |= uint16_t(1u << i);
        return m;
    }
    SignalGenDlg dlg;
};

} // namespace

// The generator's settings, its edit flag, the saved mask, the lock flag and the language are all
// global and outlive a window. QtTest runs init() and cleanup() around each data row, which keeps
// the rows independent of their order. The language and the channel names are set once in
// initTestCase(), so a test that changes them has to put them back.
class TestSignalGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typesAndSelection_data();
    void typesAndSelection();
    void refusedWrites_data();
    void refusedWrites();
    void volume_data();
    void volume();
    void frequency_data();
    void frequency();
    void refreshWritesNothing();
    void rowMuteAndLinkedRows();
    void lockedWindowWritesNothing();
    void closingKeepsTheSignal_data();
    void closingKeepsTheSignal();
    void languageAndGrabs();
    void takenDownWithTypedText();
};

// The tests expect Chinese texts under language 2, and row names of the form "CH5" from
// FillChannelNames().
void TestSignalGen::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
    FillChannelNames();
}

void TestSignalGen::init()
{
    InitDefaultData();
    // A flag left over from an earlier row would make the next type choice restore the saved mask
    // instead of switching on all outputs.
    GenMaskEditedFlg = 0;
    GenSavedCHMask = 0;
    DataLockFlg = 0;
}

// Runs after a failed test too. lockedWindowWritesNothing leaves the lock flag set and relies on
// this to clear it.
void TestSignalGen::cleanup()
{
    DataLockFlg = 0;
    // A message box left open by a test that stopped early would block the clicks of the next one.
    if (QWidget *w = QApplication::activeModalWidget()) w->close();
}

// A script of clicks: "tN" chooses type N, "sN" clicks output N's switch.
void TestSignalGen::typesAndSelection_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mask");
    // The expected GenSavedCHMask: the selection that comes back when a signal is chosen after
    // off. It stays 0 until something is saved.
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("edited");
    QTest::newRow("pink for the first time: all outputs") << "t1" << 1 << 0xFFFF << 0 << false;
    QTest::newRow("off clears and keeps the mask") << "t1 t0" << 0 << 0 << 0xFFFF << false;
    QTest::newRow("never edited: all outputs again") << "t1 t0 t2" << 2 << 0xFFFF << 0xFFFF << false;
    // Going from one signal to another without off in between saves nothing, so the saved mask is
    // still 0.
    QTest::newRow("pink to sine, never edited") << "t1 t3" << 3 << 0xFFFF << 0 << false;
    // Output 3 goes off and on again. The mask is back at 0xFFFF, yet the edit flag stays set: it
    // records that an edit was made, not that the mask differs.
    QTest::newRow("edited back to all") << "t1 s3 s3 t0 t3" << 3 << 0xFFFF << 0xFFFF << true;
    // 0xFFFF without bit 3 (0x0008) and bit 15 (0x8000) is 0x7FF7. Off stores 0 as the mask, and
    // type 4 brings the saved one back.
    QTest::newRow("edited while on, back after off") << "t1 s3 s15 t0 t4" << 4 << 0x7FF7 << 0x7FF7 << true;
    QTest::newRow("edited while on, kept across types") << "t1 s0 t3" << 3 << 0xFFFE << 0xFFFE << true;
    // Switches clicked while the generator is off do not count as an edit: the flag stays clear,
    // and choosing a signal puts all outputs in place of outputs 2 and 5.
    QTest::newRow("edit while off is replaced") << "t0 s2 s5 t1" << 1 << 0xFFFF << 0 << false;
    // The edit made while on is saved as 0xFFFE. Output 7, clicked while off, does not get into
    // the saved mask, so type 2 restores 0xFFFE.
    QTest::newRow("edit while off after an edit while on")
        << "t1 s0 t0 s7 t2" << 2 << 0xFFFE << 0xFFFE << true;
    QTest::newRow("the same type twice changes nothing") << "t2 s1 t2" << 2 << 0xFFFD << 0xFFFD << true;
}

void TestSignalGen::typesAndSelection()
{
    QFETCH(QString, script);
    QFETCH(int, type);
    QFETCH(int, mask);
    QFETCH(int, saved);
    QFETCH(bool, edited);
    Window w;
    // The number is all that follows the first letter, so "s15" means output 15. Any letter but
    // 't' counts as a switch click.
    for (const QString &step : script.split(' ')) {
        const int n = step.mid(1).toInt();
        if (step[0] == 't')
            w.type(n);
        else
            w.toggle(n);
    }
    const GenSettings s = Gen();
    QCOMPARE(s.type, type);
    QCOMPARE(int(s.mask), mask);
    QCOMPARE(int(GenSavedCHMask), saved);
    QCOMPARE(GenMaskEditedFlg != 0, edited);
    QCOMPARE(w.checkedType(), type);
    QCOMPARE(int(w.shownMask()), mask);
    // The selection lives for the whole run: a new window shows the same.
    Window again;
    QCOMPARE(int(again.shownMask()), mask);
}

void TestSignalGen::refusedWrites_data()
{
    // The type names checked in languageAndGrabs are five, so 0 to 4 are valid and 5 is the first
    // one refused. 255 is what -1 becomes in an 8-bit field. Outputs run from 0 to 15.
    QTest::addColumn<int>("what"); // 0 type, 1 output on, 2 output off
    QTest::addColumn<int>("value");
    QTest::newRow("type -1") << 0 << -1;
    QTest::newRow("type 5") << 0 << 5;
    QTest::newRow("type 255") << 0 << 255;
    QTest::newRow("output -1 on") << 1 << -1;
    QTest::newRow("output 16 on") << 1 << 16;
    QTest::newRow("output 31 off") << 2 << 31;
    QTest::newRow("output -32 off") << 2 << -32;
}

void TestSignalGen::refusedWrites()
{
    QFETCH(int, what);
    QFETCH(int, value);
    // Outputs 4 to 7 on and the rest off: the mask has both set and clear bits that a stray write
    // could change.
    SetGen(3, 36, 1000, 0x00F0);
    GenMaskEditedFlg = 0;
    const bool taken = what == 0 ? SetGenType(value) : SetGenOutput(value, what == 1);
    QVERIFY(!taken);
    const GenSettings s = Gen();
    QCOMPARE(s.type, 3);
    QCOMPARE(int(s.mask), 0x00F0);
    // A refused write must not count as an edit either, or a later type choice would restore a
    // selection nobody made.
    QCOMPARE(int(GenMaskEditedFlg), 0);
    // A row that was never bound to an output writes nothing either.
    SignalCH_Form row;
    row.switchButton()->click();
    row.muteButton()->click();
    QCOMPARE(int(Gen().mask), 0x00F0);
    // The click must not flip the switch by itself while there is no output whose state it could
    // show.
    QVERIFY(!row.switchButton()->isSelected());
}

void TestSignalGen::volume_data()
{
    QTest::addColumn<QString>("how"); // "slider" or "box"
    QTest::addColumn<QString>("input");
    // The stored volume is the level in dB plus 60: slider 36 shows -24dB, and a typed -10 is
    // stored as 50. The range 0 to 60 thus covers -60 dB to 0 dB.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("slider 36") << "slider"
                               << "36" << 36 << "-24dB";
    QTest::newRow("slider 0") << "slider"
                              << "0" << 0 << "-60dB";
    QTest::newRow("slider 60") << "slider"
                               << "60" << 60 << "0dB";
    QTest::newRow("box -10") << "box"
                             << "-10" << 50 << "-10dB";
    QTest::newRow("box -10dB") << "box"
                               << "-10dB" << 50 << "-10dB";
    QTest::newRow("box 0") << "box"
                           << "0" << 60 << "0dB";
    QTest::newRow("box above 0 dB clamps") << "box"
                                           << "12" << 60 << "0dB";
    QTest::newRow("box below -60 dB clamps") << "box"
                                             << "-75" << 0 << "-60dB";
    // The clamp has to come before the value is cut to 8 bits: 12345 + 60 = 12405 would otherwise
    // be stored as 117.
    QTest::newRow("box five digits clamps") << "box"
                                            << "12345" << 60 << "0dB";
}

void TestSignalGen::volume()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    // Volume 20 is -40 dB, a value none of the rows ends on, so a row cannot pass without a real
    // change.
    SetGen(1, 20, 1000, 0xFFFF);
    Window w;
    QCOMPARE(w.volBox()->text(), QString("-40dB"));
    if (how == "slider")
        w.volSlider()->setValue(input.toInt());
    else
        Window::typeInto(w.volBox(), input);
    QCOMPARE(Gen().volume, stored);
    QCOMPARE(w.volBox()->text(), shown);
    QCOMPARE(w.volSlider()->value(), stored);
    // A typed value out of range is clamped quietly. The warning is for stored values, as
    // refreshWritesNothing shows.
    QVERIFY(!w.volBox()->rangeWarningPending());
}

void TestSignalGen::frequency_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("stored");
    // The slider has 54 positions, 0 to 53, for 20 to 20000 Hz, so the index alone cannot stand
    // for each frequency. A typed value is stored as typed, and the slider moves to a position for
    // it: 1100 Hz puts it at 32.
    QTest::addColumn<int>("index");
    QTest::newRow("slider index 20") << "slider"
                                     << "20" << 289 << 20;
    QTest::newRow("slider index 0") << "slider"
                                    << "0" << 20 << 0;
    QTest::newRow("slider index 53") << "slider"
                                     << "53" << 20000 << 53;
    QTest::newRow("typed 1100 kept as typed") << "box"
                                              << "1100" << 1100 << 32;
    QTest::newRow("typed 1100Hz") << "box"
                                  << "1100Hz" << 1100 << 32;
    QTest::newRow("typed 21") << "box"
                              << "21" << 21 << 1;
    QTest::newRow("typed 20000") << "box"
                                 << "20000" << 20000 << 53;
    // 25000 still fits the signed 16-bit field, whose limit is 32767, so only the range check can
    // turn it into 20000.
    QTest::newRow("typed above the range clamps") << "box"
                                                  << "25000" << 20000 << 53;
    QTest::newRow("typed below the range clamps") << "box"
                                                  << "5" << 20 << 0;
    QTest::newRow("typed negative clamps") << "box"
                                           << "-300" << 20 << 0;
}

void TestSignalGen::frequency()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(int, stored);
    QFETCH(int, index);
    // 1000 Hz is position 31, which no row ends on.
    SetGen(3, 36, 1000, 0xFFFF);
    Window w;
    QCOMPARE(w.freqBox()->text(), QString("1000Hz"));
    QCOMPARE(w.freqSlider()->value(), 31);
    if (how == "slider")
        w.freqSlider()->setValue(input.toInt());
    else
        Window::typeInto(w.freqBox(), input);
    QCOMPARE(Gen().freq, stored);
    QCOMPARE(w.freqBox()->text(), QString("%1Hz").arg(stored));
    QCOMPARE(w.freqSlider()->value(), index);
    // The dialog's own index has to follow the slider in both directions, whether the slider moved
    // first or the box did.
    QCOMPARE(w.dlg.freqIndex(), index);
    QVERIFY(!w.freqBox()->rangeWarningPending());
}

void TestSignalGen::refreshWritesNothing()
{
    // What a processor may hold: every field out of its range. The boxes warn;
    // loading them writes nothing back, so nothing is sent.
    SetGen(7, 200, 30000, 0x1234);
    int warnings = 0;
    // The warnings are modal and wait to be closed, so the test cannot close them in its own
    // sequence. The timer does it from inside the event loop, counting each one.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&warnings]() {
        if (QWidget *m = QApplication::activeModalWidget()) {
            ++warnings;
            m->close();
        }
    });
    // Started before the window exists, because the Window constructor already runs the event loop
    // and a warning may come up there.
    closer.start(10);
    Window w;
    QCOMPARE(w.checkedType(), -1);
    // One warning for the volume box and one for the frequency box. The wait keeps the event loop
    // running, which the timer needs.
    QTRY_COMPARE_WITH_TIMEOUT(warnings, 2, 20000);
    closer.stop();
    GenSettings s = Gen();
    QCOMPARE(s.type, 7);
    QCOMPARE(s.volume, 200);
    QCOMPARE(s.freq, 30000);
    QCOMPARE(int(s.mask), 0x1234);
    QCOMPARE(int(w.shownMask()), 0x1234);
    // The first real edit stores a value in range.
    w.volSlider()->setValue(10);
    // Position 5 is 42 Hz. The slider replaces the stored 30000 outright.
    w.freqSlider()->setValue(5);
    s = Gen();
    QCOMPARE(s.volume, 10);
    QCOMPARE(s.freq, 42);
    w.type(2);
    QCOMPARE(Gen().type, 2);
    QCOMPARE(w.checkedType(), 2);
}

// Outputs 4, 5 and 9 share link group 2 with mute linking on. A mute on one of them has to reach
// the other two, in the data and in their rows, and leave output 6 alone.
void TestSignalGen::rowMuteAndLinkedRows()
{
    {
        ModelLocker lock;
        for (int ch : {4, 5, 9}) {
            // The group number goes into both the link table and the output's own record, so that
            // the two agree.
            OutLinkGroup[ch] = 2;
            TestCurGroup().Out[ch].LinkGroup = 2;
        }
        OutLinkSet[LinkMute] = 1;
    }
    Window w;
    // What the main window does with a mute from the generator.
    QList<QPair<int, int>> seen;
    // The dialog reports the muted output, and the handler passes it to MirrorOutputMute, then
    // refreshes the row of each output that comes back.
    QObject::connect(&w.dlg, &SignalGenDlg::chMute_Clicked, &w.dlg, [&](int ch, int type) {
        seen << qMakePair(ch, type);
        for (int i : MirrorOutputMute(ch)) w.dlg.UpdateCH_Ctrls(i);
    });
    QCOMPARE(w.dlg.row(4)->nameLabel()->text(), QString("CH5"));
    QVERIFY(!w.dlg.row(4)->muteButton()->isSelected());

    w.mute(4);
    // One click gives one signal, though three outputs change. Refreshing the linked rows must not
    // emit more, or each would start the mirroring again.
    QCOMPARE(seen, (QList<QPair<int, int>>{{4, 2}}));
    {
        ModelLocker lock;
        for (int ch : {4, 5, 9}) QCOMPARE(int(CurGroup.Out[ch].SoundOn), 0);
        QCOMPARE(int(CurGroup.Out[6].SoundOn), 1);
    }
    for (int ch : {4, 5, 9}) QVERIFY(w.dlg.row(ch)->muteButton()->isSelected());
    QVERIFY(!w.dlg.row(6)->muteButton()->isSelected());

    // Unmutes from another member of the group, which shows that the link works from any of the
    // two rows tried and not just from the first.
    w.mute(9);
    ModelLocker lock;
    for (int ch : {4, 5, 9}) QCOMPARE(int(CurGroup.Out[ch].SoundOn), 1);
    for (int ch : {4, 5, 9}) QVERIFY(!w.dlg.row(ch)->muteButton()->isSelected());
}

void TestSignalGen::lockedWindowWritesNothing()
{
    SetGen(1, 30, 500, 0xFFFF);
    Window w;
    QSignalSpy mutes(&w.dlg, &SignalGenDlg::chMute_Clicked);
    // Set after the window is open, so the controls are filled and enabled as usual and the writes
    // themselves have to be refused.
    DataLockFlg = 1;
    w.type(3);
    w.toggle(2);
    w.mute(2);
    w.volSlider()->setValue(5);
    w.freqSlider()->setValue(40);
    // Without the lock, -3 would be stored as 57.
    Window::typeInto(w.volBox(), "-3");
    Window::typeInto(w.freqBox(), "777");
    const GenSettings s = Gen();
    QCOMPARE(s.type, 1);
    QCOMPARE(s.volume, 30);
    QCOMPARE(s.freq, 500);
    QCOMPARE(int(s.mask), 0xFFFF);
    {
        ModelLocker lock;
        QCOMPARE(int(CurGroup.Out[2].SoundOn), 1);
    }
    // A mute signal would make the main window carry the refused mute on to linked outputs.
    QCOMPARE(mutes.count(), 0);
    // The controls show what is stored.
    QCOMPARE(w.checkedType(), 1);
    QCOMPARE(int(w.shownMask()), 0xFFFF);
    // The slider was moved to 5 and has to return to 30 by itself, since no refresh is asked for
    // here.
    QCOMPARE(w.volSlider()->value(), 30);
    QCOMPARE(w.freqBox()->text(), QString("500Hz"));
}

void TestSignalGen::closingKeepsTheSignal_data()
{
    QTest::addColumn<int>("how"); // 0 close button, 1 Escape, 2 the main window's call, 3 close()
    QTest::newRow("close button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("main window closes all") << 2;
    QTest::newRow("window close") << 3;
}

void TestSignalGen::closingKeepsTheSignal()
{
    QFETCH(int, how);
    SetGen(0, 36, 1000, 0);
    // The dialog deletes itself through the connection below. The QPointer turns null when that
    // happens, which is how the test sees it.
    QPointer<SignalGenDlg> dlg = new SignalGenDlg;
    // As the main window connects it.
    QObject::connect(dlg, &SignalGenDlg::closeDlg, dlg, &QObject::deleteLater);
    QSignalSpy closed(dlg, &SignalGenDlg::closeDlg);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QTest::mouseClick(dlg->typeButton(1), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(Gen().type, 1);
    switch (how) {
    case 0:
        QTest::mouseClick(dlg->findChild<QPushButton *>("QB_CloseDlg"), Qt::LeftButton);
        break;
    case 1:
        QTest::keyClick(dlg, Qt::Key_Escape);
        break;
    case 2:
        // The second call needs the dialog to be still alive. It is, because deleteLater only acts
        // once the event loop runs.
        dlg->on_QB_CloseDlg_clicked();
        dlg->on_QB_CloseDlg_clicked(); // a second call emits nothing more
        break;
    default:
        dlg->close();
        break;
    }
    // The count and the hidden state are read before the event loop gets to the deferred delete;
    // QTRY_VERIFY then runs the loop until the dialog is gone.
    QCOMPARE(closed.count(), 1);
    QVERIFY(dlg->isHidden());
    QTRY_VERIFY(dlg.isNull());
    // The processor keeps playing the signal on the chosen outputs.
    const GenSettings s = Gen();
    QCOMPARE(s.type, 1);
    QCOMPARE(int(s.mask), 0xFFFF);
}

void TestSignalGen::languageAndGrabs()
{
    SetGen(3, 36, 1000, 0x00FF);
    {
        ModelLocker lock;
        // Muted before the window opens, so that row 1 has a state the language change could lose.
        TestCurGroup().Out[1].SoundOn = 0;
    }
    Window w;
    // The order matters to the checks below: 0 and 1 are the titles, 2 to 6 the types, 7 to 10 the
    // captions, 11 the note, and the last entry is the name of row 0.
    auto texts = [&w]() {
        QStringList t;
        t << w.dlg.findChild<QLabel *>("QWidget_Title_Label")->text() << w.dlg.windowTitle();
        for (int i = 0; i < GenTypeCount; ++i) t << w.dlg.typeButton(i)->text();
        for (const char *n : {"QSignalGen_Tie", "QSignalGen_Tie_2", "QSignalGen_Tie_3", "QSignalGen_Tie_4",
                              "Qlabel_Signal_Info"})
            t << w.dlg.findChild<QLabel *>(n)->text();
        t << w.dlg.row(0)->nameLabel()->text();
        return t;
    };
    const QStringList zh = texts();
    QCOMPARE(zh.mid(0, 7), (QStringList{"信号发生器", "信号发生器", "关", "粉红噪音", "白噪音", "正弦波",
                                        "正弦波(正半周)"}));
    QCOMPARE(zh.last(), QString("CH1"));
    // The rows' pictures are there: the buttons take their size from them.
    QCOMPARE(w.dlg.row(0)->muteButton()->size(), QSize(26, 22));
    QCOMPARE(w.dlg.row(0)->switchButton()->size(), QSize(56, 22));
    const QImage zhSwitch = w.dlg.row(0)->switchButton()->grab().toImage();
    MaybeSaveGrab(&w.dlg, "signalgen-zh");

    UseLanguage(1);
    // Names unlike the default ones show that Retranslate() reads the channel names again.
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString("Out %1").arg(i + 1);
    w.dlg.Retranslate();
    const QStringList en = texts();
    QCOMPARE(en.mid(0, 7), (QStringList{"Signal generator", "Signal generator", "OFF", "Pink noise",
                                        "White noise", "Sinusoid", "Sinusoid\n(positive half-cycle)"}));
    QCOMPARE(en[7], QString("Signal selection"));
    QCOMPARE(en[8], QString("Volume"));
    QCOMPARE(en[9], QString("Sine wave Freq."));
    QCOMPARE(en[10], QString("Output signal selection"));
    QVERIFY(en[11].startsWith("Note: After the equipment is restarted"));
    QCOMPARE(en.last(), QString("Out 1"));
    // The switch pictures carry the language.
    QVERIFY(w.dlg.row(0)->switchButton()->grab().toImage() != zhSwitch);
    // The values and the selection stay as they were.
    QCOMPARE(w.checkedType(), 3);
    QCOMPARE(int(w.shownMask()), 0x00FF);
    QVERIFY(w.dlg.row(1)->muteButton()->isSelected());
    MaybeSaveGrab(&w.dlg, "signalgen-en");

    // init() does not reset the language or the names, so they are put back here for the tests
    // that follow.
    UseLanguage(2);
    FillChannelNames();
    w.dlg.Retranslate();
    // The whole list is compared, so one text left in English is enough to fail.
    QCOMPARE(texts(), zh);
}

void TestSignalGen::takenDownWithTypedText()
{
    // Typed into the focused box, never committed, and the window goes:
    // nothing reaches the half-destroyed window and nothing is stored.
    for (bool volume : {true, false}) {
        const SYS_Data before = SysData;
        {
            Window w;
            // A widget has the focus only while its window is the active one.
            QApplication::setActiveWindow(&w.dlg);
            NumSpin *box = volume ? w.volBox() : w.freqBox();
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            // The block ends with the entry still open. Destroying a focused box can take its
            // focus away, the moment when a late commit could slip in.
            box->textEditor()->setText(volume ? "-20" : "1000");
        }
        QCOMPARE(int(SysData.GenVolume), int(before.GenVolume));
        QCOMPARE(int(SysData.GenFreq), int(before.GenFreq));
    }
}

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(TestSignalGen)
#include "tst_signalgen.moc"
