// The main window as the application's event filter: the key rings and steps
// of the value boxes of every window, the wheel, the keys it swallows, the
// right press under the installation sheet and the refusals while the tuning
// is locked. Keys go through the window system path (the window hands them
// to its focus widget), wheel turns to the widget under the cursor.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/DelayDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "eq/CCFStatic.h"
#include "eq/EQBandRow.h"
#include "setup/Advanced_Dlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MixControl.h"
#include "setup/MixInputDlg.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "sheet/PrintForm.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "tools/SaveDlg.h"
#include "tools/SignalGenDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/CustomSlider.h"
#include "widgets/NumSpin.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

bool Activate(QWidget *w)
{
    QWidget *win = w->window();
    win->show();
    win->activateWindow();
    QApplication::setActiveWindow(win);
    const TestOwnWait own; // also run from a modal window's handler
    return QTest::qWaitForWindowActive(win);
}

void Focus(QWidget *box)
{
    QVERIFY(Activate(box));
    box->setFocus(Qt::OtherFocusReason);
    QVERIFY(box->hasFocus());
}

// Through the window system: the window object hands the key to its focus widget.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *win = QApplication::activeWindow();
    QVERIFY(win);
    const TestOwnWait own; // QTest delivers it with a turn of the loop, from a handler too
    QTest::keyClick(win->windowHandle(), Qt::Key(key), mods);
}

// A real turn: spontaneous, to the deepest widget at the middle of over; an
// ignored turn travels on to the parents.
void Wheel(QWidget *over, int dy)
{
    QWidget *top = over->window();
    const QPoint at = over->mapTo(top, over->rect().center());
    QWidget *target = top->childAt(at);
    if (!target) target = top;
    const QPoint local = target->mapFrom(top, at);
    QWheelEvent e(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(target, &e);
}

// Outputs 0 and 1 share their gain (the refresh reads the group from the records).
void LinkOutputGains(bool on)
{
    TestCurGroup().Out[0].LinkGroup = TestCurGroup().Out[1].LinkGroup = on ? 1 : 0;
    OutLinkGroup[0] = OutLinkGroup[1] = on ? 1 : 0;
    OutLinkSet[LinkGain] = on ? 1 : 0;
}

QList<CHGainSpin *> ShownGainBoxes(const Zentor &w)
{
    QList<CHGainSpin *> shown;
    for (CHGainSpin *b : w.gainBoxes())
        if (b->isVisible()) shown << b;
    return shown;
}

} // namespace

class TestMainKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gainRing();
    void keyStepsOnce_data();
    void keyStepsOnce();
    void eqRing();
    void geqRingSkipsDisabledBoxes();
    void crossoverRing();
    void delayRing();
    void generatorAndMixerRings();
    void wheelStepsFocusedBoxOnly_data();
    void wheelStepsFocusedBoxOnly();
    void wheelOverAnotherControlLeavesTheFocusedBox();
    void wheelOverUnfocusedKnobScrolls();
    void nothingToTakeWritesNothing_data();
    void nothingToTakeWritesNothing();
    void gainStepStartsFromTheTypedValue_data();
    void gainStepStartsFromTheTypedValue();
    void clickingAKnobIsNoEdit();
    void swallowedKeys_data();
    void swallowedKeys();
    void toolkitDialogsKeepTheirKeys_data();
    void toolkitDialogsKeepTheirKeys();
    void rightPressUnderSheet();
    void copyPasteKeys();
    void keysBehindAWindowOverTheMainWindow_data();
    void keysBehindAWindowOverTheMainWindow();
    void copyPasteKeysInTextFields_data();
    void copyPasteKeysInTextFields();
    void linkedStepFromOutOfRange_data();
    void linkedStepFromOutOfRange();
    void lockedRefusals_data();
    void lockedRefusals();

private:
    QWidget *Box(const QString &which);
    std::unique_ptr<Zentor> w;
};

void TestMainKeys::initTestCase()
{
    LoadDefaultTheme();
}

void TestMainKeys::init()
{
    InitDefaultData();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    KeyStatus = 1;
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i + 1); // every delay box shown
    TestCurGroup().In[0].HLPF.HiFreq = 100;                                         // both filters on
    TestCurGroup().In[0].HLPF.LoFreq = 10000;
    TestCurGroup().In[0].EQMode = 0;
    w = std::make_unique<Zentor>();
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->SLOT_ResetInCtrl_Postion();
    w->SLOT_ResetOutCtrl_Postion();
    qApp->installEventFilter(w.get());
}

void TestMainKeys::cleanup()
{
    qApp->removeEventFilter(w.get());
    w.reset();
    DataLockFlg = 0;
    KeyStatus = 1;
}

// A box of each kind by name; the dialogs open as the strips would open them.
QWidget *TestMainKeys::Box(const QString &which)
{
    if (which == "gain") return ShownGainBoxes(*w).value(2);
    if (which == "outGain") return w->outputStrip(0)->Knob();
    if (which.startsWith("eq")) {
        w->ShowInputEQDlg(0);
        EQBandRow *row = w->eqDialog(CHKindIn, 0)->Row(4);
        return which == "eqFreq" ? row->FreqSpin() : which == "eqQ" ? row->QSpin() : row->GainSpin();
    }
    if (which == "crossover") {
        w->ShowInputHLPFDlg(0);
        return w->crossoverDialog(CHKindIn, 0)->findChildren<NumSpin *>().value(0);
    }
    if (which == "delay") {
        w->SLOT_ShowDelayDlg(0);
        return w->delayDialog()->controls().boxes.value(DelayFocusOrder.value(1));
    }
    if (which == "generator") {
        w->SLOT_Show_SignalGenDlg();
        for (NumSpin *s : w->signalGenerator()->findChildren<NumSpin *>())
            if (s->isEnabled()) return s;
    }
    if (which == "genFreq" || which == "genVolume") {
        w->SLOT_Show_SignalGenDlg();
        return w->signalGenerator()->findChild<NumSpin *>(which == "genFreq" ? "QSP_SignalGen_Freq"
                                                                             : "QSP_SignalGen_Vol");
    }
    if (which == "volume") {
        auto *s = w->findChild<CustomSlider *>("QSlider_MainVol");
        if (s) s->setValue((s->minimum() + s->maximum()) / 2);
        return s;
    }
    return nullptr;
}

namespace {

int ValueOf(QWidget *box)
{
    if (auto *g = qobject_cast<CHGainSpin *>(box)) return g->SpinValue();
    if (auto *s = qobject_cast<QAbstractSlider *>(box)) return s->value();
    return static_cast<QSpinBox *>(box)->value();
}

void StepDownDirectly(QWidget *box)
{
    if (auto *g = qobject_cast<CHGainSpin *>(box)) return g->stepDownValue();
    if (auto *s = qobject_cast<CustomSlider *>(box)) return s->stepDown();
    static_cast<NumSpin *>(box)->stepValueDown();
}

} // namespace

void TestMainKeys::gainRing()
{
    const QList<CHGainSpin *> ring = ShownGainBoxes(*w);
    QVERIFY(ring.size() > 3);
    Focus(ring.first());
    Key(Qt::Key_Left);
    QVERIFY(ring.last()->hasFocus());
    Key(Qt::Key_Return);
    QVERIFY(ring.first()->hasFocus());

    // Right takes the typed text like Return, and the strip writes the model.
    const QByteArray before(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    ring.first()->findChild<QLineEdit *>()->setText("-12");
    Key(Qt::Key_Right);
    QVERIFY(ring[1]->hasFocus());
    QCOMPARE(ring.first()->text(), QString("-12"));
    QVERIFY(QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup) != before);
}

// One key, one step: the box ends where one direct step puts it.
void TestMainKeys::keyStepsOnce_data()
{
    QTest::addColumn<QString>("which");
    for (const char *b : {"gain", "eqFreq", "eqQ", "eqGain", "crossover", "delay"}) QTest::newRow(b) << b;
}

void TestMainKeys::keyStepsOnce()
{
    QFETCH(QString, which);
    QWidget *box = Box(which);
    QVERIFY(box);
    Focus(box);
    const int v0 = ValueOf(box);
    Key(Qt::Key_Up);
    const int v1 = ValueOf(box);
    QVERIFY(v1 > v0);
    StepDownDirectly(box);
    Key(Qt::Key_Up);
    QCOMPARE(ValueOf(box), v1);
    Key(Qt::Key_Down);
    QVERIFY(ValueOf(box) < v1);
    QVERIFY(box->hasFocus());
}

void TestMainKeys::eqRing()
{
    w->ShowInputEQDlg(0);
    EQDlgBase *d = w->eqDialog(CHKindIn, 0);
    EQBandRow *first = d->Row(0), *last = d->Row(InEQBandCount - 1);
    struct Move
    {
        NumSpin *from;
        int key;
        NumSpin *to;
    };
    const QList<Move> moves = {
        {last->GainSpin(), Qt::Key_Right, first->FreqSpin()},
        {last->FreqSpin(), Qt::Key_Right, first->QSpin()},
        {last->QSpin(), Qt::Key_Right, first->GainSpin()},
        {first->FreqSpin(), Qt::Key_Left, last->GainSpin()},
        {first->QSpin(), Qt::Key_Left, last->FreqSpin()},
        {first->GainSpin(), Qt::Key_Left, last->QSpin()},
        {d->Row(3)->QSpin(), Qt::Key_Right, d->Row(4)->QSpin()},
        {d->Row(3)->QSpin(), Qt::Key_Left, d->Row(2)->QSpin()},
        {d->Row(3)->QSpin(), Qt::Key_Return, d->Row(3)->GainSpin()},
        {last->GainSpin(), Qt::Key_Enter, first->FreqSpin()},
    };
    for (const Move &m : moves) {
        Focus(m.from);
        Key(m.key);
        QVERIFY2(m.to->hasFocus(),
                 qPrintable(QString("key %1 from %2").arg(m.key).arg(m.from->objectName())));
    }

    // Right only moves: the box's own focus-out takes the text, once; Return
    // takes it first, and the focus-out then finds nothing more to take.
    NumSpin *gain = d->Row(5)->GainSpin();
    Focus(gain);
    QSignalSpy changed(gain, &NumSpin::spinValue_Changed);
    gain->textEditor()->setText("1.5");
    Key(Qt::Key_Right);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(CurGroup.In[0].EQ[5].Gain), 615);
    Focus(gain);
    changed.clear();
    gain->textEditor()->setText("2.5");
    Key(Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(CurGroup.In[0].EQ[5].Gain), 625);
    // Text nobody typed is no edit, whichever key leaves it.
    changed.clear();
    for (int key : {Qt::Key_Right, Qt::Key_Return}) {
        Focus(gain);
        Key(key);
    }
    QCOMPARE(changed.count(), 0);
}

// In GEQ mode a band's frequency and Q are disabled: every move of the ring
// goes on to the next gain.
void TestMainKeys::geqRingSkipsDisabledBoxes()
{
    TestCurGroup().Out[0].EQMode = 1;
    w->SLOT_ShowOutputEQDlg(0);
    EQDlgBase *d = w->eqDialog(CHKindOut, 0);
    QVERIFY(d && d->GEQ());
    EQBandRow *first = d->Row(0), *last = d->Row(OutEQBandCount - 1);
    QVERIFY(!first->FreqSpin()->isEnabled() && !first->QSpin()->isEnabled());
    const struct
    {
        NumSpin *from;
        int key;
        NumSpin *to;
    } moves[] = {
        {first->GainSpin(), Qt::Key_Return, d->Row(1)->GainSpin()},
        {first->GainSpin(), Qt::Key_Right, d->Row(1)->GainSpin()},
        {first->GainSpin(), Qt::Key_Left, last->GainSpin()},
        {last->GainSpin(), Qt::Key_Right, first->GainSpin()},
        {last->GainSpin(), Qt::Key_Enter, first->GainSpin()},
        {d->Row(7)->GainSpin(), Qt::Key_Left, d->Row(6)->GainSpin()},
    };
    for (const auto &m : moves) {
        Focus(m.from);
        Key(m.key);
        QVERIFY2(m.to->hasFocus(),
                 qPrintable(QString("key %1 from %2 went to %3")
                                .arg(m.key)
                                .arg(m.from->objectName(), QApplication::focusWidget()
                                                               ? QApplication::focusWidget()->objectName()
                                                               : QString("nothing"))));
    }
}

void TestMainKeys::crossoverRing()
{
    w->ShowInputHLPFDlg(0);
    const QList<NumSpin *> boxes = w->crossoverDialog(CHKindIn, 0)->findChildren<NumSpin *>();
    QCOMPARE(boxes.size(), 2);
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}) {
        Focus(boxes[0]);
        Key(key);
        QVERIFY(boxes[1]->hasFocus());
        Key(key);
        QVERIFY(boxes[0]->hasFocus());
    }
}

void TestMainKeys::delayRing()
{
    w->SLOT_ShowDelayDlg(0);
    const QList<NumSpin *> &boxes = w->delayDialog()->controls().boxes;
    const QList<int> order = DelayFocusOrder;
    QCOMPARE(order.size(), OutCHCount);
    auto at = [&](int k) { return boxes[order[(k + order.size()) % order.size()]]; };

    Focus(at(0));
    Key(Qt::Key_Left);
    QVERIFY(at(-1)->hasFocus());
    Key(Qt::Key_Right);
    QVERIFY(at(0)->hasFocus());
    Key(Qt::Key_Return);
    QVERIFY(at(1)->hasFocus());
    Focus(at(-1));
    Key(Qt::Key_Enter);
    QVERIFY(at(0)->hasFocus());

    // Return takes the typed text before moving; the dialog writes the output's delay.
    const int ch = at(3)->mRoute;
    Focus(at(3));
    at(3)->textEditor()->setText("2.5");
    Key(Qt::Key_Return);
    QVERIFY(at(4)->hasFocus());
    QCOMPARE(int(CurGroup.Out[ch].Delay), 240);
}

void TestMainKeys::generatorAndMixerRings()
{
    w->SLOT_Show_SignalGenDlg();
    QList<NumSpin *> gen;
    for (NumSpin *s : w->signalGenerator()->findChildren<NumSpin *>())
        if (s->isEnabled()) gen << s;
    QVERIFY(gen.size() >= 2);
    Focus(gen.last());
    Key(Qt::Key_Return);
    QVERIFY(gen.first()->hasFocus());
    Key(Qt::Key_Escape); // swallowed: the generator stays open
    QVERIFY(w->signalGenerator() && w->signalGenerator()->isVisible());
    w->signalGenerator()->close();

    // The modal mixer: its own ring, reached through the filter.
    bool moved = false;
    OnNextModal([&](QWidget *m) {
        QList<MixControl *> cells;
        for (MixControl *c : m->findChildren<MixControl *>())
            if (c->isEnabled()) cells << c;
        if (cells.size() >= 2) {
            cells[0]->spin()->setFocus(Qt::OtherFocusReason);
            const TestOwnWait own;
            QTest::keyClick(m->windowHandle(), Qt::Key_Right);
            moved = cells[1]->hasSpin() && cells[1]->spin()->hasFocus();
        }
        m->close();
    });
    w->SLOT_Show_MixIput_Dlg();
    QVERIFY(moved);
}

void TestMainKeys::wheelStepsFocusedBoxOnly_data()
{
    QTest::addColumn<QString>("which");
    for (const char *b : {"gain", "eqGain", "crossover", "delay", "generator", "volume"})
        QTest::newRow(b) << b;
}

// One turn, one step, and nobody else hears it: not the box's own wheel
// handling, not the parents the turn would travel to.
void TestMainKeys::wheelStepsFocusedBoxOnly()
{
    QFETCH(QString, which);
    QWidget *box = Box(which);
    QVERIFY(box);
    Focus(box);
    const int v0 = ValueOf(box);
    Wheel(box, 120);
    const int v1 = ValueOf(box);
    QVERIFY(v1 > v0);
    StepDownDirectly(box);
    Wheel(box, 120);
    QCOMPARE(ValueOf(box), v1);
    Wheel(box, -120);
    const int v2 = ValueOf(box);
    QVERIFY(v2 < v1);
    // A turn over another pane or window is that pane's: the focused box keeps its value.
    Wheel(w->form().InputWidgetContents, 120);
    Wheel(w->form().OutputWidgetContents, 120);
    QCOMPARE(ValueOf(box), v2);
    QVERIFY(box->hasFocus());
}

// A turn over a crossover dialog's slope box goes to the slope box, not to
// the focused frequency box beside it; over a graph, to nothing.
void TestMainKeys::wheelOverAnotherControlLeavesTheFocusedBox()
{
    w->ShowInputHLPFDlg(0);
    QWidget *x = w->crossoverDialog(CHKindIn, 0);
    auto *freq = x->findChild<NumSpin *>("QSP_HiFreq");
    auto *slope = x->findChild<QComboBox *>("QCOM_HiOct");
    QVERIFY(freq && slope);
    Focus(freq);
    const int f0 = freq->value();
    Wheel(slope, -120);
    QCOMPARE(freq->value(), f0);
    QCOMPARE(int(CurGroup.In[0].HLPF.HiFreq), f0);

    w->ShowInputEQDlg(0);
    EQDlgBase *eq = w->eqDialog(CHKindIn, 0);
    NumSpin *gain = eq->Row(4)->GainSpin();
    Focus(gain);
    const int g0 = gain->value();
    Wheel(eq->Graph(), 120);
    Wheel(w->form().InputWidgetContents, 120);
    QCOMPARE(gain->value(), g0);
    QCOMPARE(int(CurGroup.In[0].EQ[4].Gain), g0);
}

void TestMainKeys::wheelOverUnfocusedKnobScrolls()
{
    QScrollBar *bar = w->form().QOutputscrollArea->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);
    CHGainSpin *knob = w->outputStrip(1)->findChild<CHGainSpin *>();
    QVERIFY(Activate(w.get()));
    w->setFocus();
    knob->SetSpinValue((knob->minimum() + knob->maximum()) / 2, false);
    const int v0 = knob->SpinValue();
    Wheel(knob, -120);
    QVERIFY(bar->value() > 0);
    QCOMPARE(knob->SpinValue(), v0);

    bar->setValue(0);
    QTest::mouseClick(knob, Qt::LeftButton);
    QVERIFY(knob->hasFocus());
    Wheel(knob, -120);
    QCOMPARE(bar->value(), 0);
    QVERIFY(knob->SpinValue() < v0);

    // The advanced settings' box steps the shutdown delay through the dialog.
    TestSysData().ShutdownDelay = 7;
    int after = -1;
    OnNextModal([&](QWidget *m) {
        auto *spin = m->findChild<QSpinBox *>();
        spin->setFocus(Qt::OtherFocusReason);
        Wheel(spin, 120);
        after = SysData.ShutdownDelay;
        m->close();
    });
    w->SLOT_Show_Advanced_Dlg();
    QCOMPARE(after, 8);

    // Typed and taken by Return, by the value boxes' grammar: whole seconds,
    // so a decimal is no number.
    QStringList typed = {"1,5", "2x5", "12"};
    QList<int> stored;
    OnNextModal([&](QWidget *m) {
        auto *spin = m->findChild<QSpinBox *>();
        Focus(spin);
        for (const QString &t : typed) {
            spin->findChild<QLineEdit *>()->selectAll();
            QTest::keyClicks(spin, t);
            Key(Qt::Key_Return);
            stored << SysData.ShutdownDelay;
        }
        m->close();
    });
    w->SLOT_Show_Advanced_Dlg();
    QCOMPARE(stored, (QList<int>{8, 8, 12}));
}

void TestMainKeys::nothingToTakeWritesNothing_data()
{
    QTest::addColumn<QString>("which");
    for (const char *b :
         {"gain", "outGain", "eqFreq", "eqQ", "eqGain", "crossover", "delay", "genFreq", "genVolume"})
        QTest::newRow(b) << QString(b);
}

// Whatever the box, a text that holds no number (what was typed, or what a
// refused paste left) stores nothing when Return or Right leaves it, and the
// box shows the stored value again.
void TestMainKeys::nothingToTakeWritesNothing()
{
    QFETCH(QString, which);
    // Stored values that an empty text read as 0 would change.
    TestCurGroup().In[0].EQ[4].Gain = 635;
    for (OutCH_Data &o : TestCurGroup().Out) o.Delay = 50;
    QWidget *box = Box(which);
    QVERIFY(box);
    auto *spin = static_cast<QSpinBox *>(box);
    QLineEdit *edit = box->findChild<QLineEdit *>();
    const QString shown = spin->text();
    const int v0 = ValueOf(box);
    const QByteArray before(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    const QByteArray sysBefore(reinterpret_cast<const char *>(&SysData), sizeof SysData);
    // The generator's Right moves the cursor within the box.
    const QList<int> keys =
        which.startsWith("gen") ? QList<int>{Qt::Key_Return} : QList<int>{Qt::Key_Return, Qt::Key_Right};
    for (const QString &text : {QString(), QString("x"), QString("-"), QString("paste")}) {
        for (int key : keys) {
            const QString what = QString("\"%1\", key %2").arg(text).arg(key);
            Focus(box);
            edit->selectAll();
            edit->del();
            if (text == "paste") {
                QApplication::clipboard()->setText(QString(1000, '7'));
                edit->paste();
                QCOMPARE(spin->cleanText(), QString());
            } else {
                QTest::keyClicks(edit, text);
            }
            Key(key);
            QVERIFY2(!box->hasFocus(), qPrintable(what));
            QVERIFY2(ValueOf(box) == v0, qPrintable(what));
            QVERIFY2(spin->text() == shown, qPrintable(what + ": " + spin->text()));
            QVERIFY2(QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup) == before,
                     qPrintable(what));
            QVERIFY2(QByteArray(reinterpret_cast<const char *>(&SysData), sizeof SysData) == sysBefore,
                     qPrintable(what));
        }
    }
}

void TestMainKeys::gainStepStartsFromTheTypedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // 0: a wheel turn up
    QTest::addColumn<int>("stored");
    QTest::newRow("-3 then Up") << "-3" << int(Qt::Key_Up) << 580;
    QTest::newRow("-3 then Down") << "-3" << int(Qt::Key_Down) << 560;
    QTest::newRow("-3 then the wheel") << "-3" << 0 << 580;
    QTest::newRow("a lone minus then Up") << "-" << int(Qt::Key_Up) << 610;
}

// The step goes on from what Return would take, and the linked output follows it.
void TestMainKeys::gainStepStartsFromTheTypedValue()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, stored);
    LinkOutputGains(true);
    TestCurGroup().Out[0].Gain = TestCurGroup().Out[1].Gain = 600;
    w->RefreshAllCtrls(false);
    CHGainSpin *knob = w->outputStrip(0)->Knob();
    Focus(knob);
    QLineEdit *edit = knob->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    if (key)
        Key(key);
    else
        Wheel(knob, 120);
    QCOMPARE(int(CurGroup.Out[0].Gain), stored);
    QCOMPARE(int(CurGroup.Out[1].Gain), stored);
    QCOMPARE(knob->SpinValue(), stored);
    LinkOutputGains(false);
}

// Clicking a knob selects its strip; leaving it again must not round a gain
// between whole dB, for the strip or its linked partner.
void TestMainKeys::clickingAKnobIsNoEdit()
{
    LinkOutputGains(true);
    TestCurGroup().Out[0].Gain = 605;
    TestCurGroup().Out[1].Gain = 600;
    w->RefreshAllCtrls(false);
    CHGainSpin *knob = w->outputStrip(0)->Knob();
    QVERIFY(Activate(knob));
    QTest::mouseClick(knob, Qt::LeftButton);
    QVERIFY(knob->hasFocus());
    QCOMPARE(SelOutCH, 0);
    Key(Qt::Key_Return); // on to the next knob
    QVERIFY(!knob->hasFocus());
    QTest::mouseClick(knob, Qt::LeftButton);
    QTest::mouseClick(w->outputStrip(2)->Knob(), Qt::LeftButton);
    QVERIFY(!knob->hasFocus());
    QCOMPARE(int(CurGroup.Out[0].Gain), 605);
    QCOMPARE(int(CurGroup.Out[1].Gain), 600);
    LinkOutputGains(false);
}

void TestMainKeys::swallowedKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyStatus");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("escape held") << int(Qt::Key_Escape) << 1 << false;
    QTest::newRow("escape passed") << int(Qt::Key_Escape) << 0 << true;
    QTest::newRow("return held") << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("enter passed") << int(Qt::Key_Enter) << 0 << true;
    QTest::newRow("letter c") << int(Qt::Key_C) << 1 << true;
}

void TestMainKeys::swallowedKeys()
{
    QFETCH(int, key);
    QFETCH(int, keyStatus);
    QFETCH(bool, reaches);
    KeyStatus = uint8_t(keyStatus);
    QDialog d;
    auto *edit = new QLineEdit(&d);
    QSignalSpy returned(edit, &QLineEdit::returnPressed);
    Focus(edit);
    Key(key);
    const bool arrived = key == Qt::Key_Escape ? d.isHidden()
                         : key == Qt::Key_C    ? edit->text() == "c"
                                               : returned.count() == 1;
    QCOMPARE(arrived, reaches);
}

void TestMainKeys::toolkitDialogsKeepTheirKeys_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("File menu save: a typed name and Return") << "save";
    QTest::newRow("File menu save: Escape") << "save-escape";
    QTest::newRow("File menu open: Escape") << "open-escape";
    QTest::newRow("file dialog: Ctrl+V pastes text, no channel") << "paste";
    QTest::newRow("print dialog: Escape") << "print-escape";
}

// The file and print dialogs are the toolkit's widgets here, where they were
// the platform's own windows: the main window's key handling leaves them alone.
void TestMainKeys::toolkitDialogsKeepTheirKeys()
{
    QFETCH(QString, dialog);
    QTemporaryDir dir;
    const QString path = dir.filePath("tuning.jssh");
    PresetFileBtn *files = w->form().QB_File_Menu;
    QVERIFY(Activate(w.get()));
    if (dialog == "paste") { // a channel to paste
        w->SLOT_OutputAnimationFrame(1);
        TestCurGroup().Out[1].Gain = 123;
        Key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(w->clipboardFilled(CHKindOut));
        w->SLOT_OutputAnimationFrame(2);
    }
    const QByteArray before(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    bool closedByKey = false;
    QString nameAfterPaste;
    OnNextModal([&](QWidget *m) {
        QLineEdit *name = m->findChild<QLineEdit *>("fileNameEdit");
        if (name) {
            name->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(name, dialog == "save" ? path : QString("a"));
        }
        if (dialog == "paste") {
            QApplication::clipboard()->setText("bc");
            Key(Qt::Key_V, Qt::ControlModifier);
            nameAfterPaste = name ? name->text() : QString();
            Key(Qt::Key_Escape);
        } else {
            Key(dialog == "save" ? Qt::Key_Return : Qt::Key_Escape);
        }
        closedByKey = !m->isVisible();
        if (!closedByKey) m->close();
    });
    MsgCatcher msgs;
    if (dialog.startsWith("save") || dialog == "paste") {
        files->OnSaveSiglePreset();
    } else if (dialog == "open-escape") {
        files->OnOpenSiglePreset();
    } else {
        QPrinter printer;
        QPrintDialog print(&printer, w.get());
        const TestOwnWait own; // Qt's own dialog, under test
        print.exec();
    }
    QVERIFY(closedByKey);
    QCOMPARE(QFile::exists(path), dialog == "save");
    if (dialog == "save") QTRY_COMPARE(msgs.texts, QStringList{QString::fromUtf8("保存场景成功！")});
    if (dialog == "paste") QCOMPARE(nameAfterPaste, QString("abc"));
    QVERIFY(QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup) == before);
}

// In the main window Ctrl+C copies the selected channel, Ctrl+V pastes it
// into the one selected then, once per key press; nothing while locked.
void TestMainKeys::copyPasteKeys()
{
    SelInCH = SelOutCH = -1;
    auto ctrl = [this](int key) {
        Focus(w.get()); // focus in no text field
        Key(key, Qt::ControlModifier);
    };
    ctrl(Qt::Key_C); // nothing selected: nothing copied
    QVERIFY(!w->clipboardFilled(CHKindIn) && !w->clipboardFilled(CHKindOut));
    TestCurGroup().Out[1].Gain = 123;
    TestCurGroup().Out[1].EQ[3].Gain = 650;
    w->SLOT_OutputAnimationFrame(1);
    ctrl(Qt::Key_C);
    QVERIFY(w->clipboardFilled(CHKindOut));
    w->SLOT_OutputAnimationFrame(2);
    QCOMPARE(SelOutCH, 2);
    DataLockFlg = 1;
    {
        MsgCatcher msgs;
        ctrl(Qt::Key_V);
        QCOMPARE(int(CurGroup.Out[2].Gain), int(OutCHDefault.Gain));
    }
    DataLockFlg = 0;
    ctrl(Qt::Key_V);
    QCOMPARE(int(CurGroup.Out[2].Gain), 123);
    QCOMPARE(int(CurGroup.Out[2].EQ[3].Gain), 650);
    QCOMPARE(w->outputStrip(2)->Knob()->SpinValue(), 123);
}

void TestMainKeys::keysBehindAWindowOverTheMainWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    const char *const windows[] = {"mixer",
                                   "source page",
                                   "input type page",
                                   "input count page",
                                   "output layout page",
                                   "output count page",
                                   "loading overlay",
                                   "message box"};
    for (const char *win : windows) {
        QTest::addRow("%s, Ctrl+C", win) << win << int(Qt::Key_C);
        QTest::addRow("%s, Ctrl+V", win) << win << int(Qt::Key_V);
        QTest::addRow("%s, Up", win) << win << int(Qt::Key_Up);
    }
}

// Output 1 copied, output 5 selected with its knob focused; a window comes up
// over the main window and takes a key: the main window's selection, channel
// clipboard and channels are as they were.
void TestMainKeys::keysBehindAWindowOverTheMainWindow()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    TestCurGroup().Out[1].Gain = 345;
    TestCurGroup().Out[1].Delay = 96;
    QVERIFY(Activate(w.get()));
    w->SLOT_OutputAnimationFrame(1);
    Key(Qt::Key_C, Qt::ControlModifier);
    QVERIFY(w->clipboardFilled(CHKindOut));
    w->SLOT_OutputAnimationFrame(5);
    CHGainSpin *knob = w->outputStrip(5)->Knob();
    Focus(knob);
    const QByteArray tuning(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    const QByteArray clip(reinterpret_cast<const char *>(&OutCHClip), sizeof OutCHClip);
    const Qt::KeyboardModifiers mods = key == Qt::Key_Up ? Qt::NoModifier : Qt::ControlModifier;
    int pressed = 0;
    auto press = [&] {
        Key(key, mods);
        ++pressed;
    };
    if (window == "loading overlay") {
        // The overlay takes no focus of its own: the key may still come to the main window.
        w->loadOverlay()->show();
        QTest::keyClick(w->windowHandle(), Qt::Key(key), mods);
        ++pressed;
        w->loadOverlay()->hide();
    } else {
        OnNextModal([&](QWidget *m) {
            press();
            m->close();
        });
        if (window == "mixer") {
            w->SLOT_Show_MixIput_Dlg();
        } else if (window == "source page") {
            ShowGuideFlg = 1;
            w->SLOT_Show_First_GuideDlg();
            ShowGuideFlg = 0;
        } else if (window == "input type page") {
            w->SLOT_Show_InputTypeSelect_Dlg();
        } else if (window == "output layout page") {
            w->SLOT_Show_OutputModeSelect_Dlg();
        } else if (window.endsWith("count page")) {
            ChannelCustomDlg page;
            page.SetCustomType(window.startsWith("input") ? 3 : 4);
            AskLoop ask(window.startsWith("input") ? "input count page" : "output count page", nullptr);
            ask.page(&page);
        } else {
            ShowMsgBox(QStringLiteral("?"), 1, 0, 0, w.get());
        }
    }
    QCOMPARE(pressed, 1);
    QCOMPARE(SelOutCH, 5);
    QVERIFY2(QByteArray(reinterpret_cast<const char *>(&OutCHClip), sizeof OutCHClip) == clip, "clipboard");
    QVERIFY2(QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup) == tuning, "channels");
}

void TestMainKeys::copyPasteKeysInTextFields_data()
{
    QTest::addColumn<QString>("field");
    for (const char *f : {"sheet title", "sheet cell", "password box", "preset name box", "EQ box's text"})
        QTest::newRow(f) << f;
}

// In a text field Ctrl+C and Ctrl+V are the field's: output 2 copied, output
// 5 selected, Ctrl+C then Ctrl+V in the field leave the channels and the
// channel clipboard as they were, and the field gets the text.
void TestMainKeys::copyPasteKeysInTextFields()
{
    QFETCH(QString, field);
    TestCurGroup().Out[1].Gain = 123;
    TestCurGroup().Out[1].Delay = 45;
    w->SLOT_OutputAnimationFrame(1);
    Focus(w.get());
    Key(Qt::Key_C, Qt::ControlModifier);
    QVERIFY(w->clipboardFilled(CHKindOut));

    std::unique_ptr<QWidget> holder;
    QLineEdit *edit = nullptr;
    QWidget *focus = nullptr;
    if (field == "sheet title" || field == "sheet cell") {
        auto *form = new PrintForm(nullptr);
        holder.reset(form);
        form->show();
        if (field == "sheet title") {
            edit = form->form().CFP_Edit_Title;
        } else {
            QTableView *view = form->form().CFP_tableView;
            const QModelIndex at = form->priceModel()->index(0, 5);
            view->setCurrentIndex(at); // opens the cell's editor
            edit = qobject_cast<QLineEdit *>(view->indexWidget(at));
        }
    } else if (field == "password box") {
        auto *d = new EncryPwd_Dlg(nullptr);
        holder.reset(d);
        edit = d->findChild<QLineEdit *>("QEdit_Encry");
    } else if (field == "preset name box") {
        auto *d = new SaveDlg(nullptr);
        holder.reset(d);
        edit = d->findChild<QLineEdit *>("QEdit_Name");
    } else {
        w->SLOT_ShowOutputEQDlg(4); // the selected output's own band box
        NumSpin *box = w->eqDialog(CHKindOut, 4)->Row(4)->GainSpin();
        edit = box->textEditor();
        focus = box;
    }
    QVERIFY(edit);
    if (!focus) focus = edit;
    w->SLOT_OutputAnimationFrame(4);
    QCOMPARE(SelOutCH, 4);
    const OutCH_Data before = CurGroup.Out[4];
    Focus(focus);
    edit->clear();
    QApplication::clipboard()->setText("42");
    Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(edit->text().contains("42"), qPrintable(edit->text()));
    edit->selectAll();
    Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), edit->text());
    QVERIFY(std::memcmp(&CurGroup.Out[4], &before, sizeof before) == 0);

    // The channel clipboard still holds output 2.
    QCOMPARE(SelOutCH, 4);
    Focus(w.get());
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(int(CurGroup.Out[4].Gain), 123);
    QCOMPARE(int(CurGroup.Out[4].Delay), 45);
}

void TestMainKeys::linkedStepFromOutOfRange_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("gain 1000, shown +6 dB") << "gain";
    QTest::newRow("delay 3000, shown 20 ms") << "delay";
}

// A stored value beyond the range is shown at its end; one step moves it and
// the linked channel by one step from there.
void TestMainKeys::linkedStepFromOutOfRange()
{
    QFETCH(QString, what);
    TestCurGroup().Out[0].LinkGroup = TestCurGroup().Out[1].LinkGroup = 1;
    OutLinkGroup[0] = OutLinkGroup[1] = 1;
    OutLinkSet[LinkGain] = OutLinkSet[LinkDelay] = 1;
    QWidget *box;
    if (what == "gain") {
        TestCurGroup().Out[0].Gain = 1000;
        TestCurGroup().Out[1].Gain = 500;
        w->RefreshAllCtrls(false);
        box = w->outputStrip(0)->Knob();
        QCOMPARE(static_cast<CHGainSpin *>(box)->SpinValue(), CHGainMax);
    } else {
        TestCurGroup().Out[0].Delay = 3000;
        TestCurGroup().Out[1].Delay = 500;
        OnNextModal([](QWidget *m) { // the box warns of the stored value
            auto *mb = qobject_cast<QMessageBox *>(m);
            if (mb)
                mb->button(QMessageBox::Yes)->click();
            else
                m->close();
        });
        w->SLOT_ShowDelayDlg(0);
        box = nullptr;
        for (NumSpin *b : w->delayDialog()->controls().boxes)
            if (b->mRoute == 0 && b->isVisible()) box = b;
        QVERIFY(box);
        QTRY_VERIFY(!static_cast<NumSpin *>(box)->rangeWarningPending());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(static_cast<NumSpin *>(box)->value(), MaxDelaySteps);
    }
    Focus(box);
    Key(Qt::Key_Down);
    if (what == "gain") {
        QCOMPARE(int(CurGroup.Out[0].Gain), CHGainMax - 10);
        QCOMPARE(int(CurGroup.Out[1].Gain), 490);
    } else {
        QCOMPARE(int(CurGroup.Out[0].Delay), MaxDelaySteps - 1);
        QCOMPARE(int(CurGroup.Out[1].Delay), 499);
    }
}

void TestMainKeys::rightPressUnderSheet()
{
    struct Counter : QObject
    {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } counter;
    QWidget *target = w->form().InputWidgetContents;
    target->installEventFilter(&counter);
    int whileOpen = -1, leftWhileOpen = -1;
    OnNextModal([&](QWidget *m) {
        QTest::mousePress(target, Qt::RightButton);
        QTest::mouseRelease(target, Qt::RightButton);
        whileOpen = counter.presses;
        QTest::mousePress(m, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(m, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        leftWhileOpen = counter.presses;
        m->close();
    });
    w->SLOT_Show_CFP_Dlg();
    QCOMPARE(whileOpen, 0);
    QCOMPARE(leftWhileOpen, 0);
    QTest::mousePress(target, Qt::RightButton);
    QCOMPARE(counter.presses, 1);
}

void TestMainKeys::lockedRefusals_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("key"); // 0: a wheel turn
    QTest::newRow("gain up") << "gain" << int(Qt::Key_Up);
    QTest::newRow("gain wheel") << "gain" << 0;
    QTest::newRow("gain right") << "gain" << int(Qt::Key_Right);
    QTest::newRow("eq up") << "eqGain" << int(Qt::Key_Up);
    QTest::newRow("eq return") << "eqGain" << int(Qt::Key_Return);
    QTest::newRow("crossover wheel") << "crossover" << 0;
    QTest::newRow("delay down") << "delay" << int(Qt::Key_Down);
    QTest::newRow("generator wheel") << "generator" << 0;
}

// A box that kept the focus under the lock: no step, no commit, no move.
void TestMainKeys::lockedRefusals()
{
    QFETCH(QString, which);
    QFETCH(int, key);
    QWidget *box = Box(which);
    QVERIFY(box);
    Focus(box);
    const QByteArray before(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    const QByteArray sysBefore(reinterpret_cast<const char *>(&SysData), sizeof SysData);
    const int v0 = ValueOf(box);
    DataLockFlg = 1;
    if (key)
        Key(key);
    else
        Wheel(box, 120);
    QCOMPARE(ValueOf(box), v0);
    QVERIFY(box->hasFocus());
    QVERIFY(QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup) == before);
    QVERIFY(QByteArray(reinterpret_cast<const char *>(&SysData), sizeof SysData) == sysBefore);

    // The master volume is no part of the lock.
    QWidget *volume = Box("volume");
    Focus(volume);
    const int vol = ValueOf(volume);
    Wheel(volume, 120);
    QVERIFY(ValueOf(volume) != vol);
}

QTEST_MAIN(TestMainKeys)
#include "tst_main_keys.moc"
