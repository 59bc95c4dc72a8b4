// The strip widgets on their own: gain knob, thumbnails, signal lamp, pulse,
// delay button, and the running light of both strip kinds.
#include "channels/CHGainSpin.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/DelayButton.h"
#include "channels/EQButton.h"
#include "channels/SignalWidget.h"
#include "channels/StripPaint.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "eq/EQFilter.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "ui/StripFixture.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

class TestStripWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ResetModel(); }
    void knobCommit_data();
    void knobCommit();
    void knobNothingToTake_data();
    void knobNothingToTake();
    void knobUntouchedFocusIsNoEdit();
    void knobStepStartsFromTheTypedValue_data();
    void knobStepStartsFromTheTypedValue();
    void knobStepsAndRing();
    void knobWheelNeedsFocus();
    void thumbnailShowsEngineCurve_data();
    void thumbnailShowsEngineCurve();
    void thumbnailFlatWhileLocked();
    void pulseCycle();
    void pulseWidgets_data();
    void pulseWidgets();
    void signalLamp_data();
    void signalLamp();
    void lampGoesOutAfterHold();
    void delayButton_data();
    void delayButton();
    void delayButtonLockedAndHover();
    void inputRunningLight();
    void outputRunningLight();
    void runningLightPaints();
};

void TestStripWidgets::initTestCase()
{
    LoadDefaultTheme();
    FillChannelNames();
    LangType = 2;
}

namespace {
struct Knob
{
    QWidget window;
    CHGainSpin *knob;
    QLineEdit *other;
    Knob()
    {
        knob = new CHGainSpin(&window);
        knob->setGeometry(0, 0, 29, 29);
        // As the strip forms set it.
        knob->setButtonSymbols(QAbstractSpinBox::NoButtons);
        knob->setFocusPolicy(Qt::ClickFocus);
        knob->SetSpinRange(0, 660);
        knob->SetScale(10);
        knob->SetOffset(60);
        other = new QLineEdit(&window);
        other->setGeometry(40, 0, 60, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        other->setFocus();
    }
};
} // namespace

void TestStripWidgets::knobCommit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("before"); // the stored gain before typing
    QTest::newRow("-3 dB") << "-3" << 570 << "-3" << 1 << 300;
    QTest::newRow("beyond +6") << "9" << 660 << "6" << 1 << 300;
    QTest::newRow("-99 clamps") << "-99" << 0 << "-60" << 1 << 300;
    QTest::newRow("third digit refused") << "123" << 660 << "6" << 1 << 300;
    // Nothing to take: the knob keeps -30 dB and tells the strip nothing.
    QTest::newRow("empty") << "" << 300 << "-30" << 0 << 300;
    QTest::newRow("lone minus") << "-" << 300 << "-30" << 0 << 300;
    QTest::newRow("letters refused") << "abc" << 300 << "-30" << 0 << 300;
    QTest::newRow("the shown text typed again") << "-30" << 300 << "-30" << 0 << 300;
    // Typed, the shown whole dB is taken even where the stored gain lies between two.
    QTest::newRow("shown text typed over -30.5") << "-30" << 300 << "-30" << 1 << 295;
}

void TestStripWidgets::knobCommit()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, edits);
    QFETCH(int, before);
    Knob k;
    k.knob->SetSpinValue(before, false);
    QSignalSpy changed(k.knob, &CHGainSpin::spinValue_Changed);
    QSignalSpy clicked(k.knob, &CHGainSpin::spinClicked);
    TypeGain(k.knob, k.other, typed);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(changed.count(), edits);
    QCOMPARE(k.knob->SpinValue(), stored);
    QCOMPARE(k.knob->value(), stored);
    QCOMPARE(k.knob->text(), shown);
    // The ring draws the stored, clamped value.
    QCOMPARE(k.knob->SweepAngle(), stored * 360 / 660);
}

void TestStripWidgets::knobNothingToTake_data()
{
    // Texts that get into the knob other than by typing (a paste, a program)
    // and Return or a commit by the main window. (A decimal such as 1.5 is a
    // number like in every box: the table of tst_typedinput has it.)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    for (const char *text : {"", "abc", "-", " ", "1.2.3", "1,5x"})
        for (const char *how : {"commit", "Return", "focus out"})
            QTest::addRow("\"%s\", %s", text, how) << QString(text) << QString(how);
}

void TestStripWidgets::knobNothingToTake()
{
    QFETCH(QString, text);
    QFETCH(QString, how);
    Knob k;
    k.knob->SetSpinValue(605, false);
    k.knob->setFocus();
    QTRY_VERIFY(k.knob->hasFocus());
    QSignalSpy changed(k.knob, &CHGainSpin::spinValue_Changed);
    k.knob->findChild<QLineEdit *>()->setText(text);
    if (how == "commit")
        k.knob->commitText();
    else if (how == "Return")
        QTest::keyClick(k.knob, Qt::Key_Return);
    else
        k.other->setFocus();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(k.knob->SpinValue(), 605);
    QCOMPARE(k.knob->value(), 605);
    QCOMPARE(k.knob->text(), QString("0"));
}

void TestStripWidgets::knobUntouchedFocusIsNoEdit()
{
    // A gain between whole dB shows rounded; clicking the knob (to select its
    // strip) and leaving it must not store the rounded value.
    Knob k;
    k.knob->SetSpinValue(605, false);
    QSignalSpy changed(k.knob, &CHGainSpin::spinValue_Changed);
    QSignalSpy clicked(k.knob, &CHGainSpin::spinClicked);
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(k.knob, Qt::LeftButton);
        QTRY_VERIFY(k.knob->hasFocus());
        if (round == 1) QTest::keyClick(k.knob, Qt::Key_Return);
        k.other->setFocus();
        QTRY_VERIFY(!k.knob->hasFocus());
    }
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(k.knob->SpinValue(), 605);
}

void TestStripWidgets::knobStepStartsFromTheTypedValue_data()
{
    QTest::addColumn<QString>("typed"); // keys typed over the selected text
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("result");
    QTest::newRow("up from -3 dB") << "-3"
                                   << "up" << 580;
    QTest::newRow("down from -3 dB") << "-3"
                                     << "down" << 560;
    QTest::newRow("up from a half-typed minus: the stored value") << "-"
                                                                  << "up" << 310;
    QTest::newRow("down from an emptied knob") << ""
                                               << "down" << 290;
    QTest::newRow("up from 9 dB: the top") << "9"
                                           << "up" << 660;
    QTest::newRow("down from 9 dB: below the top") << "9"
                                                   << "down" << 650;
    QTest::newRow("wheel up from -3 dB") << "-3"
                                         << "wheel up" << 580;
    QTest::newRow("wheel down from an emptied knob") << ""
                                                     << "wheel down" << 290;
    // The knob's own steps when the stored gain sits at an end of the range.
    QTest::newRow("wheel down from -30 dB typed at -60") << "-30"
                                                         << "wheel down, stored at the bottom" << 290;
    QTest::newRow("wheel up from -30 dB typed at +6") << "-30"
                                                      << "wheel up, stored at the top" << 310;
}

void TestStripWidgets::knobStepStartsFromTheTypedValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(int, result);
    Knob k;
    k.knob->SetSpinValue(step.endsWith("bottom") ? 0 : step.endsWith("top") ? 660 : 300, false);
    auto *edit = k.knob->findChild<QLineEdit *>();
    k.knob->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(k.knob->hasFocus());
    edit->selectAll();
    edit->del();
    if (!typed.isEmpty()) QTest::keyClicks(edit, typed);
    QSignalSpy changed(k.knob, &CHGainSpin::spinValue_Changed);
    if (step == "up")
        k.knob->stepUpValue();
    else if (step == "down")
        k.knob->stepDownValue();
    else
        QVERIFY(SendWheel(k.knob, step.startsWith("wheel up") ? 120 : -120));
    QCOMPARE(k.knob->SpinValue(), result);
    QCOMPARE(k.knob->value(), result);
    // A typed gain is taken first, as Return takes it, then the step: two edits.
    QCOMPARE(changed.count(), typed.contains(QRegularExpression("[0-9]")) ? 2 : 1);
}

void TestStripWidgets::knobStepsAndRing()
{
    Knob k;
    QSignalSpy changed(k.knob, &CHGainSpin::spinValue_Changed);
    k.knob->SetSpinValue(655, false);
    k.knob->stepUpValue();
    QCOMPARE(k.knob->SpinValue(), 660);
    k.knob->stepUpValue();
    QCOMPARE(k.knob->SpinValue(), 660);
    QCOMPARE(changed.count(), 2); // still emits at the top
    k.knob->SetSpinValue(5, false);
    QCOMPARE(k.knob->text(), QString("-59"));
    k.knob->stepDownValue();
    QCOMPARE(k.knob->SpinValue(), 0);
    k.knob->SetSpinValue(605, false);
    QCOMPARE(k.knob->text(), QString("0"));
    k.knob->SetSpinValue(595, false);
    QCOMPARE(k.knob->text(), QString("0"));
    k.knob->SetSpinValue(330, false);
    QCOMPARE(k.knob->SweepAngle(), 180);
    k.knob->SetSpinValue(-390, false);
    QCOMPARE(k.knob->SpinValue(), 0);
    QCOMPARE(k.knob->SweepAngle(), 0);
    // The arc is painted in the accent colour over the dark ring.
    k.knob->SetSpinValue(660, false);
    const QImage full = k.knob->grab().toImage();
    MaybeSaveGrab(k.knob, "knob-full");
    QVERIFY(CountColour(full, QColor(49, 154, 244), 60) > 20);
    k.knob->SetSpinValue(0, false);
    QCOMPARE(CountColour(k.knob->grab().toImage(), QColor(49, 154, 244), 60), 0);
}

void TestStripWidgets::knobWheelNeedsFocus()
{
    Knob k;
    k.other->setFocus();
    k.knob->SetSpinValue(300, false);
    QVERIFY(!SendWheel(k.knob, 120));
    QCOMPARE(k.knob->SpinValue(), 300);
}

void TestStripWidgets::thumbnailShowsEngineCurve_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("curve");
    QTest::newRow("input EQ") << int(CHKindIn) << 0;
    QTest::newRow("input crossover") << int(CHKindIn) << 1;
    QTest::newRow("output EQ") << int(CHKindOut) << 0;
    QTest::newRow("output crossover") << int(CHKindOut) << 1;
}

void TestStripWidgets::thumbnailShowsEngineCurve()
{
    QFETCH(int, kind);
    QFETCH(int, curve);
    const int ch = 4;
    EQButton b;
    b.resize(46, 22);
    b.SetCurve(kind, ch, curve);
    const QImage flat = b.grab().toImage();
    {
        ModelLocker lock;
        if (kind == CHKindIn) {
            TestCurGroup().In[ch].EQ[3].Gain = 720;
            TestCurGroup().In[ch].HLPF.HiFreq = 500;
            TestCurGroup().In[ch].HLPF.HiOct = 3;
        } else {
            TestCurGroup().Out[ch].EQ[20].Gain = 480;
            TestCurGroup().Out[ch].HLPF.LoFreq = 800;
            TestCurGroup().Out[ch].HLPF.LoOct = 3;
        }
    }
    const QImage edited = b.grab().toImage();
    EQFilter reference;
    reference.UpdateCurve(QRect(0, 0, 46, 22), ch, kind);
    const QPointF *mine = curve == 1 ? b.Filter()->CurveXover : b.Filter()->CurveEQ;
    const QPointF *ref = curve == 1 ? reference.CurveXover : reference.CurveEQ;
    for (int i = 0; i < EQCurvePoints; ++i) QCOMPARE(mine[i], ref[i]);
    // The edit shows: the curve leaves the middle line.
    QVERIFY(!DiffBox(flat, edited).isNull());
    double far = 0;
    for (int i = 1; i < EQCurvePoints - 1; ++i) far = std::max(far, std::abs(ref[i].y() - 11));
    QVERIFY(far > 4);
}

void TestStripWidgets::thumbnailFlatWhileLocked()
{
    EQButton b;
    b.resize(46, 22);
    b.SetCurve(CHKindOut, 2, 0);
    TestCurGroup().Out[2].EQ[15].Gain = 720;
    const QImage curve = b.grab().toImage();
    DataLockFlg = 1;
    const QImage locked = b.grab().toImage();
    DataLockFlg = 0;
    // Locked: only the middle line differs from an empty button.
    const QRect changed = DiffBox(curve, locked);
    QVERIFY(!changed.isNull());
    EQButton empty;
    empty.resize(46, 22);
    empty.SetCurve(CHKindOut, 3, 0);
    DataLockFlg = 1;
    const QRect line = DiffBox(locked, empty.grab().toImage());
    DataLockFlg = 0;
    QVERIFY(line.isNull());
    // Disabled: the curve is drawn in the grey of a channel without role.
    b.setEnabled(false);
    QVERIFY(CountColour(b.grab().toImage(), QColor("#556472"), 40) > 0);
    QCOMPARE(b.Filter() != empty.Filter(), true);
}

void TestStripWidgets::pulseCycle()
{
    PulseLevel p;
    QList<int> seen;
    for (int i = 0; i < 19; ++i) {
        seen << p.level;
        p.Next();
    }
    QCOMPARE(seen, (QList<int>{10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    SignalWidget lamp;
    ChannelAnimationFrame frame;
    lamp.setAnimation(true);
    frame.setAnimation(true);
    QVERIFY(lamp.IsPulsing() && frame.IsPulsing());
    QTRY_VERIFY(frame.Level() < 10);
    lamp.setAnimation(false);
    QVERIFY(!lamp.IsPulsing());
}

void TestStripWidgets::pulseWidgets_data()
{
    QTest::addColumn<bool>("lamp");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("round");
    QTest::newRow("signal lamp") << true << 160 << QColor("#05ff01") << true;
    QTest::newRow("selection frame") << false << 120 << QColor("#053154") << false;
}

// Both pulses start, stop and resume alike and paint their own colour and
// shape at the pulse's opacity.
void TestStripWidgets::pulseWidgets()
{
    QFETCH(bool, lamp);
    QFETCH(int, stepMs);
    QFETCH(QColor, colour);
    QFETCH(bool, round);
    std::unique_ptr<PulseWidget> w;
    if (lamp)
        w = std::make_unique<SignalWidget>();
    else
        w = std::make_unique<ChannelAnimationFrame>();
    w->resize(20, 20);

    // The alpha painted at a point, or -1 where the colour is not the widget's own.
    auto paintAlpha = [&w, &colour](QPoint at) {
        QImage img(w->size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor c = img.pixelColor(at);
        const auto near = [](int a, int b) { return qAbs(a - b) <= 3; }; // unpremultiplying rounds
        if (c.alpha() > 0 && !(near(c.red(), colour.red()) && near(c.green(), colour.green()) &&
                               near(c.blue(), colour.blue())))
            return -1;
        return c.alpha();
    };
    auto step = [&w](int n) {
        for (int i = 0; i < n; ++i) QMetaObject::invokeMethod(w.get(), "nextAnimationFrame");
    };

    // Opacity follows the level: full at 10, a fifth at the bottom of the pulse.
    QCOMPARE(w->Level(), 10);
    QCOMPARE(paintAlpha(QPoint(10, 10)), 255);
    step(9);
    QCOMPARE(w->Level(), 2);
    QVERIFY(qAbs(paintAlpha(QPoint(10, 10)) - 51) <= 1);
    // The lamp is a dot, the frame fills its whole rectangle.
    QCOMPARE(paintAlpha(QPoint(0, 0)) == 0, round);

    // Starting goes on from where the pulse stood.
    QVERIFY(!w->IsPulsing());
    w->setAnimation(true);
    QVERIFY(w->IsPulsing());
    QCOMPARE(w->Level(), 2);
    QCOMPARE(w->findChild<QTimer *>()->interval(), stepMs);
    QTRY_VERIFY(w->Level() > 2);
    w->setAnimation(false);
    QVERIFY(!w->IsPulsing());
}

void TestStripWidgets::signalLamp_data()
{
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<int>("carried"); // level entries the last reply carried
    QTest::newRow("optical playing") << 0 << 0 << 31 << 71 << true << LampDataCount;
    QTest::newRow("optical at 70") << 0 << 0 << 32 << 70 << false << LampDataCount;
    QTest::newRow("optical while coaxial") << 0 << 1 << 31 << 100 << false << LampDataCount;
    QTest::newRow("coaxial playing") << 1 << 1 << 32 << 71 << true << LampDataCount;
    QTest::newRow("bluetooth") << 2 << 3 << 34 << 90 << true << LampDataCount;
    QTest::newRow("analogue 3") << 3 << 3 << 35 << 71 << true << LampDataCount;
    QTest::newRow("analogue 18") << 18 << 3 << 50 << 200 << true << LampDataCount;
    QTest::newRow("analogue 18 other level") << 18 << 3 << 49 << 200 << false << LampDataCount;
    // A short reply left the level of an earlier one behind it.
    QTest::newRow("analogue 18 beyond a short reply") << 18 << 3 << 50 << 200 << false << 50;
    QTest::newRow("optical beyond a short reply") << 0 << 0 << 31 << 71 << false << 8;
}

void TestStripWidgets::signalLamp()
{
    QFETCH(int, strip);
    QFETCH(int, source);
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(bool, lit);
    QFETCH(int, carried);
    InputDlg s;
    s.SetRoute(strip);
    for (int &l : LampData) l = 0;
    LampDataLength = carried;
    TestSysData().MainSource = uint8_t(source);
    LampData[index] = level;
    s.UpdateSignalLamp();
    QCOMPARE(!s.Lamp()->isHidden(), lit);
    QCOMPARE(s.Lamp()->IsPulsing(), lit);
    QCOMPARE(s.Lamp()->geometry(), QRect(85, 15, 10, 10));
}

void TestStripWidgets::lampGoesOutAfterHold()
{
    InputDlg s;
    s.SetRoute(5);
    for (int &l : LampData) l = 0;
    LampDataLength = LampDataCount;
    LampData[37] = 100;
    s.UpdateSignalLamp();
    QVERIFY(!s.Lamp()->isHidden());
    // A third of the hold gone, the lamp still lit.
    QTimer *hold = nullptr;
    for (QTimer *t : s.findChildren<QTimer *>())
        if (t->isActive() && t->interval() == 3000) hold = t;
    QVERIFY(hold);
    QTRY_VERIFY_WITH_TIMEOUT(hold->remainingTime() < 2000, 20000);
    QVERIFY(!s.Lamp()->isHidden());
    // A new level restarts the three-second hold: the lamp stays that long after it.
    QElapsedTimer sinceLevel;
    sinceLevel.start();
    s.UpdateSignalLamp();
    QVERIFY(hold->remainingTime() > 2800);
    QTRY_VERIFY_WITH_TIMEOUT(s.Lamp()->isHidden(), 20000);
    QVERIFY2(sinceLevel.elapsed() >= 2800, qPrintable(QString::number(sinceLevel.elapsed())));
    QVERIFY(!s.Lamp()->IsPulsing());
}

void TestStripWidgets::delayButton_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<int>("unitWidth");
    QTest::newRow("2.5 ms") << 240 << int(DelayUnitMs) << "2.500"
                            << "ms" << 13;
    QTest::newRow("20 ms") << 1920 << int(DelayUnitMs) << "20.000"
                           << "ms" << 13;
    QTest::newRow("1 ms in cm") << 96 << int(DelayUnitCm) << "35"
                                << "cm" << 13;
    QTest::newRow("20 ms in cm") << 1920 << int(DelayUnitCm) << "692"
                                 << "cm" << 13;
    QTest::newRow("1 ms in inches") << 96 << int(DelayUnitInch) << "14"
                                    << "inch" << 20;
    QTest::newRow("20 ms in inches") << 1920 << int(DelayUnitInch) << "273"
                                     << "inch" << 20;
}

void TestStripWidgets::delayButton()
{
    QFETCH(int, steps);
    QFETCH(int, unit);
    QFETCH(QString, value);
    QFETCH(QString, unitText);
    QFETCH(int, unitWidth);
    TestCurGroup().Out[6].Delay = int16_t(steps);
    DelayButton b;
    b.mRoute = 6;
    DelayUnit = unit;
    b.UpdateText();
    QCOMPARE(b.ValueText(), value);
    QCOMPARE(b.UnitText(), unitText);
    QCOMPARE(b.UnitWidth(), unitWidth);
    // Any other unit leaves the texts as they were.
    DelayUnit = 7;
    b.UpdateText();
    QCOMPARE(b.ValueText(), value);
    QCOMPARE(b.UnitText(), unitText);
    DelayUnit = DelayUnitMs;
}

void TestStripWidgets::delayButtonLockedAndHover()
{
    TestCurGroup().Out[1].Delay = 960;
    DelayButton b;
    b.resize(52, 22);
    b.mRoute = 1;
    DelayUnit = DelayUnitInch;
    b.UpdateText();
    DelayUnit = DelayUnitMs;
    b.UpdateText();
    const QImage ms10 = b.grab().toImage();
    TestCurGroup().Out[1].Delay = 0;
    b.UpdateText();
    const QImage zero = b.grab().toImage();
    TestCurGroup().Out[1].Delay = 960;
    b.UpdateText();
    DataLockFlg = 1;
    const QImage locked = b.grab().toImage();
    DataLockFlg = 0;
    QVERIFY(!DiffBox(ms10, zero).isNull());
    QVERIFY(DiffBox(locked, zero).isNull()); // 0.000 ms whatever the delay
    // Hover frame only while enabled.
    QEvent enter(QEvent::Enter);
    b.setEnabled(false);
    QApplication::sendEvent(&b, &enter);
    QVERIFY(!b.IsHovered());
    b.setEnabled(true);
    QApplication::sendEvent(&b, &enter);
    QVERIFY(b.IsHovered());
    QVERIFY(CountColour(b.grab().toImage(), QColor("#3599ff"), 4) > 50);
}

void TestStripWidgets::inputRunningLight()
{
    InputDlg s;
    s.SetRoute(5);
    s.resize(585, 40);
    s.ResetMarqueePoints();
    QCOMPARE(InMarqueePoints.size(), 44);
    QCOMPARE(InMarqueePoints.first(), QPoint(100, 18));
    QCOMPARE(InMarqueePoints.at(41), QPoint(551, 18));
    QCOMPARE(InMarqueePoints.at(42), QPoint(570, 18));
    QCOMPARE(InMarqueePoints.at(43), QPoint(579, 18));
    QCOMPARE(InMarqueeSplit, 41);
    QCOMPARE(&InMarqueeStopIndex, &InMarqueeSplit);

    // Dots lit along a step list, playing and muted.
    const QList<int> steps = {0, 1, 2, 3, 41, 42, 43, 44, 45, 46};
    const QList<QList<int>> playing = {{0},          {0, 1},       {0, 1, 2}, {1, 2, 3}, {39, 40, 41},
                                       {40, 41, 42}, {41, 42, 43}, {42, 43},  {43},      {}};
    const QList<QList<int>> muted = {{0},      {0, 1}, {0, 1, 2}, {1, 2, 3}, {39, 40, 41},
                                     {40, 41}, {41},   {},        {},        {}};
    for (int sound : {1, 0}) {
        TestCurGroup().In[5].SoundOn = uint8_t(sound);
        for (int k = 0; k < steps.size(); ++k) {
            s.SetMarqueeStep(steps[k]);
            QCOMPARE(s.LitDots(), sound ? playing[k] : muted[k]);
        }
    }
    s.SetMarqueeStep(-1);
    QVERIFY(s.LitDots().isEmpty());
    QCOMPARE(StripPaint::WindowRect(nullptr, InMarqueePoints, -1), QRect());
}

void TestStripWidgets::outputRunningLight()
{
    OutputDlg s;
    s.SetRoute(3);
    s.resize(664, 50);
    s.show();
    (void)QTest::qWaitForWindowExposed(&s);
    OutMarqueeSplit = 99;
    s.ResetMarqueePoints(false);
    QCOMPARE(OutMarqueePoints.size(), 55);
    QCOMPARE(OutMarqueePoints.first(), QPoint(0, 23));
    // Evenly spaced, the last dot (5 px) ends before the channel name.
    const int pitch = OutMarqueePoints[1].x();
    QCOMPARE(OutMarqueePoints.last(), QPoint(54 * pitch, 23));
    QVERIFY(OutMarqueePoints.last().x() + 5 < s.findChild<QWidget *>("Output_CH_Name")->x());
    // The split is the last dot inside the mute button, less two.
    const QRect mute = s.MuteButton()->geometry();
    int lastInside = -1;
    for (int i = 0; i < OutMarqueePoints.size(); ++i)
        if (mute.contains(OutMarqueePoints[i])) lastInside = i;
    QVERIFY(lastInside > 2);
    QCOMPARE(OutMarqueeSplit, lastInside - 2);
    s.ResetMarqueePoints(true);
    QCOMPARE(OutMarqueePoints.size(), 53);

    TestCurGroup().Out[3].SoundOn = 0;
    s.SetMarqueeStep(OutMarqueeSplit + 1);
    QCOMPARE(s.LitDots(), (QList<int>{OutMarqueeSplit - 1, OutMarqueeSplit}));
    TestCurGroup().Out[3].SoundOn = 1;
    QCOMPARE(s.LitDots(), (QList<int>{OutMarqueeSplit - 1, OutMarqueeSplit, OutMarqueeSplit + 1}));
    // A dot list kept when no dot falls inside the mute button.
    OutMarqueeSplit = 7;
    s.MuteButton()->move(700, 0);
    s.ResetMarqueePoints(false);
    QCOMPARE(OutMarqueeSplit, 7);
    // -1 darkens, also a strip whose role went away while lit.
    TestSysData().OutRole[3] = 0;
    s.SetMarqueeStep(-1);
    QVERIFY(s.LitDots().isEmpty());
}

void TestStripWidgets::runningLightPaints()
{
    // The split between the stacked strips: edge dots down the right of the
    // input pane and the left of the output pane, none above the first strip
    // or below the last.
    StripFixture f;
    const QColor lit("#24f0db");
    const int y = InMarqueePoints.last().y();
    InputDlg *s = f.in[6];
    const QPoint tail = InMarqueePoints.last();
    const auto litAt = [lit](QWidget *w, QPoint pt) {
        const QImage img = w->grab(QRect(pt, QSize(StripPaint::DotSize, StripPaint::DotSize))).toImage();
        return CountColour(img, lit, 40) > 4;
    };
    s->SetMarqueeStep(43);
    QVERIFY(litAt(s, tail));
    QVERIFY(litAt(s, InMarqueePoints.at(42)));
    TestCurGroup().In[6].SoundOn = 0;
    s->update();
    QVERIFY(!litAt(s, tail)); // muted: dark behind the mute button
    s->SetMarqueeStep(-1);
    TestCurGroup().In[6].SoundOn = 1;
    QVERIFY(!litAt(s, tail));
    QCOMPARE(y, 18);

    // Edge dots: dark pictures, absent on the first and last strips.
    const QColor dimEdge("#364656");
    const auto dotAt = [dimEdge](QWidget *w, QPoint pt) {
        const QImage img = w->grab(QRect(pt, QSize(StripPaint::DotSize, StripPaint::DotSize))).toImage();
        return CountColour(img, dimEdge, 30) > 0;
    };
    QVERIFY(dotAt(s, QPoint(585 - 6, 3)));
    QVERIFY(!dotAt(f.in.first(), QPoint(585 - 6, 3)));
    QVERIFY(!dotAt(f.in.last(), QPoint(585 - 6, 40 - 5)));
    QVERIFY(dotAt(f.out[4], QPoint(0, 2)));
    QVERIFY(!dotAt(f.out.first(), QPoint(0, 2)));

    // One step across every strip.
    for (InputDlg *i : f.in) i->SetMarqueeStep(5);
    for (OutputDlg *o : f.out) o->SetMarqueeStep(5);
    for (OutputDlg *o : f.out) QCOMPARE(o->LitDots(), (QList<int>{3, 4, 5}));
}

QTEST_MAIN(TestStripWidgets)
#include "tst_stripwidgets.moc"
