/*
 * Tests the numeric entry box NumSpin, from the text it shows for a stored integer, through typed,
 * pasted and stepped input, to the signals and warnings its owner receives. The data functions
 * pair a display type, offset, scale and range with a text or a result, or run one check over the
 * shared table of box kinds. Most focus tests build a Shown, click in, put text in the editor,
 * then commit by Return, focus loss or a step, and compare value, text and the count of
 * spinValue_Changed. The last scenario runs in a child process because it is meant to abort.
 */
#include "ui/UiTestHelpers.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedNumber.h"

#include "core/ModelLock.h"
#include "core/Units.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets the display type last, once the range, offset and scale it is shown with are in place.
// Callers set the value only after this call, so that it meets the final range.
void Configure(NumSpin &box, int type, int offset, double scale, int min, int max)
{
    box.setRange(min, max);
    box.setOffset(offset);
    // A scale of 0 in the tables means that the box keeps the scale it was built with.
    if (scale != 0) box.setScale(scale);
    box.setDisplayType(type, true);
}

// Every kind of value box the program has, as its owner sets it up, with a
// value it could hold.
struct BoxKind
{
    const char *name;
    int type, offset;
    double scale;
    int min, max;
    // Text added through setSuffix, apart from any unit the display type writes itself. The volume
    // box has an empty suffix here and still shows "-24dB".
    const char *suffix;
    // The raw integer the box holds, not the number shown. It has to lie within min and max, or
    // setting up the box would clamp it and raise the range warning.
    int stored;
};

// The tests refer to these rows by index (3 is the ms delay, 6 the crossover, 8 the mixer level),
// so a new kind belongs at the end; inserting one earlier would shift the meaning of the existing
// numbers.
const QList<BoxKind> &Kinds()
{
    // Static, because Shown keeps a reference into the list for as long as it lives.
    static const QList<BoxKind> kinds = {
        {"band Q", 0, 0, 0.0, 0, 295, "", 133},
        {"band frequency", 1, 0, 0.0, 20, 20000, "", 1000},
        {"band gain", 2, 600, 10.0, 480, 720, "", 635},
        {"delay ms", 4, 0, 0.0, 0, 1920, "", 96},
        {"delay cm", 5, 0, 0.0, 0, 1920, "", 96},
        {"delay inch", 6, 0, 0.0, 0, 1920, "", 96},
        {"crossover or generator frequency", 7, 0, 0.0, 20, 20000, "Hz", 1000},
        {"generator volume", 10, 60, 0.0, 0, 60, "", 36},
        {"mixer level", 11, 0, 0.0, 0, 100, "", 77},
    };
    return kinds;
}

void AddKindColumn()
{
    QTest::addColumn<int>("kind");
}

// A box of one kind holding its value, shown beside another focusable widget.
struct Shown
{
    // Parent of both widgets below, which it deletes when it is destroyed; the two pointers own
    // nothing.
    QWidget pane;
    NumSpin *box;
    QLineEdit *other;
    const BoxKind &kind;
    // The index is used unchecked, so it must be one of the rows of Kinds(), 0 to 8.
    explicit Shown(int k) : kind(Kinds()[k])
    {
        box = new NumSpin(&pane);
        other = new QLineEdit(&pane);
        other->move(0, 40);
        // The range has to come before the value: a box still on its default range would clamp a
        // stored 1000 and queue a warning.
        Configure(*box, kind.type, kind.offset, kind.scale, kind.min, kind.max);
        box->setSuffix(kind.suffix);
        box->setValue(kind.stored);
        pane.show();
        QApplication::setActiveWindow(&pane);
        (void)QTest::qWaitForWindowActive(&pane);
        // Focus starts on the neighbour, so that the later click on the box is a real focus-in and
        // not a click into a box already active.
        other->setFocus();
    }
    // The text the box must return to when an input is rejected. It uses the box's present display
    // type, so it fits only while that type is unchanged.
    QString storedText() const { return box->displayText(kind.stored) + kind.suffix; }
    void clickIn()
    {
        // A real mouse click rather than setFocus, since the click is also what makes the box emit
        // spinClicked.
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
    }
};

} // namespace

class TestNumSpin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }

    void showsValue_data();
    void showsValue();
    void takesTypedText_data();
    void takesTypedText();
    void committingShownTextKeepsValue_data();
    void committingShownTextKeepsValue();
    void stepsOnGrid_data();
    void stepsOnGrid();
    void nothingToTakeCommitsNothing_data();
    void nothingToTakeCommitsNothing();
    void refusedPasteCommitsNothing_data();
    void refusedPasteCommitsNothing();
    void strayCharacterCommitsNothing_data();
    void strayCharacterCommitsNothing();
    void untouchedFocusIsNoEdit_data();
    void untouchedFocusIsNoEdit();
    void stepStartsFromTheTypedValue_data();
    void stepStartsFromTheTypedValue();
    void unitTypedBeforeTheBoxSuffix();
    void typedTextGoesBeforeAChange_data();
    void typedTextGoesBeforeAChange();
    void outOfRangeWarnsAfterTheSetter();
    void warningRefusedUnderTheModelLock();
    void formRangeIsKept();
    void wheelOnlyWithFocus();
    void focusCommitsAndRestyles();
};

void TestNumSpin::showsValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("Q of the default bandwidth") << 0 << 0 << 0.0 << 295 << 133 << "1.007";
    QTest::newRow("band frequency") << 1 << 0 << 0.0 << 20000 << 1000 << "1000";
    QTest::newRow("band gain") << 2 << 600 << 10.0 << 720 << 635 << "3.5";
    QTest::newRow("band gain negative") << 2 << 600 << 10.0 << 720 << 564 << "-3.6";
    QTest::newRow("delay max is 20 ms") << 4 << 0 << 0.0 << 1920 << 1920 << "20.000";
    QTest::newRow("delay 1 ms") << 4 << 0 << 0.0 << 1920 << 96 << "1.000";
    QTest::newRow("delay 1 step") << 4 << 0 << 0.0 << 1920 << 1 << "0.010";
    // 692 cm for 20 ms makes about 34.6 cm per ms, which is rounded to 35 here. One centimetre
    // covers nearly three steps, so several values share a text.
    QTest::newRow("cm of 1 ms") << 5 << 0 << 0.0 << 1920 << 96 << "35";
    QTest::newRow("cm of 20 ms") << 5 << 0 << 0.0 << 1920 << 1920 << "692";
    QTest::newRow("inch of 1 ms") << 6 << 0 << 0.0 << 1920 << 96 << "14";
    QTest::newRow("inch of 20 ms gets the half") << 6 << 0 << 0.0 << 1920 << 1920 << "273";
    // 36 - 60 is -24. No suffix is set in this test, so the "dB" comes from the display type.
    QTest::newRow("generator volume") << 10 << 60 << 0.0 << 60 << 36 << "-24dB";
    QTest::newRow("mixer level") << 11 << 0 << 0.0 << 100 << 77 << "77";
    // A type the box does not know shows the literal word "null" instead of a number.
    QTest::newRow("unknown type") << 13 << 0 << 0.0 << 100 << 5 << "null";
}

void TestNumSpin::showsValue()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, text);
    NumSpin box;
    Configure(box, type, offset, scale, 0, max);
    box.setValue(value);
    QCOMPARE(box.text(), text);
}

// Typed text against the raw value it becomes: the reverse of the display formula, then the clamp
// to the range. So "-10" in the volume box is -10 + 60 = 50, and "15" in the gain box is 15 x 10 +
// 600 = 750, cut to 720.
void TestNumSpin::takesTypedText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("Q 1 is the next narrower entry") << 0 << 0 << 0.0 << 0 << 295 << "1" << 134;
    QTest::newRow("Q exactly on an entry") << 0 << 0 << 0.0 << 0 << 295 << "1.007" << 133;
    // The fraction is cut after the offset is added: -3.57 x 10 + 600 is 564.3, giving 564.
    // Cutting -35.7 first would give 565.
    QTest::newRow("gain truncates toward zero") << 2 << 600 << 10.0 << 480 << 720 << "-3.57" << 564;
    QTest::newRow("gain above range clamps") << 2 << 600 << 10.0 << 480 << 720 << "15" << 720;
    QTest::newRow("ms beyond 20") << 4 << 0 << 0.0 << 0 << 1920 << "25" << 1920;
    QTest::newRow("ms negative") << 4 << 0 << 0.0 << 0 << 1920 << "-1" << 0;
    QTest::newRow("ms one") << 4 << 0 << 0.0 << 0 << 1920 << "1" << 96;
    // 0.0053 x 96 is 0.51 of a step, which rounds to 1; the delay types round where the gain type
    // truncates.
    QTest::newRow("ms rounds half up") << 4 << 0 << 0.0 << 0 << 1920 << "0.0053" << 1;
    // 35 / 34.6 x 96 is about 97.1, so typing 35 gives 97, although 96 is also shown as "35". A
    // commit of unchanged text therefore cannot simply be converted back.
    QTest::newRow("cm of 1 ms") << 5 << 0 << 0.0 << 0 << 1920 << "35" << 97;
    QTest::newRow("cm beyond 20 ms") << 5 << 0 << 0.0 << 0 << 1920 << "700" << 1920;
    QTest::newRow("inch beyond 20 ms") << 6 << 0 << 0.0 << 0 << 1920 << "300" << 1920;
    QTest::newRow("inch negative") << 6 << 0 << 0.0 << 0 << 1920 << "-4" << 0;
    QTest::newRow("volume") << 10 << 60 << 0.0 << 0 << 60 << "-10" << 50;
    QTest::newRow("volume with its unit") << 10 << 60 << 0.0 << 0 << 60 << "-10dB" << 50;
    // The comma separates thousands here, while "2,5" in the ms box of focusCommitsAndRestyles is
    // read as 2.5.
    QTest::newRow("frequency with a thousands mark") << 7 << 0 << 0.0 << 20 << 20000 << "3,500" << 3500;
    QTest::newRow("frequency above range clamps") << 7 << 0 << 0.0 << 20 << 20000 << "30000" << 20000;
    // Does not fit in a 32-bit int, so the number has to be clamped to the top of the range before
    // it is narrowed; the row below checks the same without an offset.
    QTest::newRow("huge volume keeps its sign") << 10 << 60 << 0.0 << 0 << 60 << "99999999999" << 60;
    QTest::newRow("huge number") << 11 << 0 << 0.0 << 0 << 100 << "999999999999" << 100;
}

void TestNumSpin::takesTypedText()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, typed);
    QFETCH(int, value);
    NumSpin box;
    Configure(box, type, offset, scale, min, max);
    QSignalSpy changed(&box, &NumSpin::spinValue_Changed);
    // The text goes straight into the editor and the box is never shown, so this covers the
    // conversion alone, without keys or focus.
    box.textEditor()->setText(typed);
    box.commitText();
    QCOMPARE(box.value(), value);
    // One commit is one edit, also where the typed number had to be clamped.
    QCOMPARE(changed.count(), 1);
}

void TestNumSpin::committingShownTextKeepsValue_data()
{
    // Focus in and out without typing commits the text the box shows; that
    // must give back the value, also where the unit is coarser than a step.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("Q") << 0 << 0 << 0.0 << 0 << 295;
    QTest::newRow("band gain") << 2 << 600 << 10.0 << 480 << 720;
    QTest::newRow("ms") << 4 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("cm") << 5 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("inch") << 6 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("frequency") << 7 << 0 << 0.0 << 20 << 20000;
    QTest::newRow("volume") << 10 << 60 << 0.0 << 0 << 60;
}

void TestNumSpin::committingShownTextKeepsValue()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, min);
    QFETCH(int, max);
    NumSpin box;
    Configure(box, type, offset, scale, min, max);
    QSignalSpy changed(&box, &NumSpin::spinValue_Changed);
    // Walks through the whole range, because the values at risk are those that share a text: in cm
    // both 96 and 97 show "35", and only 97 is what a typed 35 converts to.
    for (int v = min; v <= max; ++v) {
        box.setValue(v);
        box.commitText();
        QVERIFY2(box.value() == v,
                 qPrintable(QString("%1 shown as %2 became %3").arg(v).arg(box.text()).arg(box.value())));
    }
    // The count spans the setValue calls as well, so a value set by the program must not be
    // reported as an edit either.
    QCOMPARE(changed.count(), 0); // and nothing was an edit
}

void TestNumSpin::nothingToTakeCommitsNothing_data()
{
    AddKindColumn();
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    // Nine kinds, seven texts without a number and three ways to leave the box give 189 rows; the
    // row name carries all three parts so that a failure can be placed.
    for (int k = 0; k < Kinds().size(); ++k)
        for (const char *text : {"", "abc", "x", "-", ".", "-.", "   "})
            for (const char *how : {"commit", "Return", "focus out"})
                QTest::addRow("%s, \"%s\", %s", Kinds()[k].name, text, how)
                    << k << QString(text) << QString(how);
}

void TestNumSpin::nothingToTakeCommitsNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, how);
    Shown s(kind);
    s.clickIn();
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    s.box->textEditor()->setText(text);
    int32_t pending = -1;
    // Asked before the commit, while the text still stands in the box. pendingValue must report
    // that no number is waiting; the -1 only gives the variable a defined start.
    QVERIFY(!s.box->pendingValue(pending));
    if (how == "commit")
        s.box->commitText();
    else if (how == "Return")
        QTest::keyClick(s.box, Qt::Key_Return);
    else
        s.other->setFocus();
    // A rejected text leaves three things as they were: no signal, the stored value kept, and its
    // text back in the box with the suffix.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.box->value(), s.kind.stored);
    QCOMPARE(s.box->text(), s.storedText());
}

void TestNumSpin::refusedPasteCommitsNothing_data()
{
    AddKindColumn();
    QTest::addColumn<QString>("paste");
    for (int k = 0; k < Kinds().size(); ++k) {
        // Digits alone would make a number, so this row can only be refused for its length; the
        // letters below fail on both counts.
        QTest::addRow("%s, 1000 digits", Kinds()[k].name) << k << QString(1000, '7');
        QTest::addRow("%s, 1000 letters", Kinds()[k].name) << k << QString(1000, 'x');
    }
}

void TestNumSpin::refusedPasteCommitsNothing()
{
    // The box emptied, then a paste it refuses, then Return.
    QFETCH(int, kind);
    QFETCH(QString, paste);
    Shown s(kind);
    s.clickIn();
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    s.box->textEditor()->selectAll();
    QTest::keyClick(s.box, Qt::Key_Delete);
    // cleanText leaves the suffix out, so the check also holds for the crossover box with its
    // "Hz". It proves the box really is empty before the paste.
    QCOMPARE(s.box->cleanText(), QString());
    QApplication::clipboard()->setText(paste);
    QTest::keyClick(s.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.box->cleanText(), QString()); // refused
    // Return on the emptied box must restore the stored value, not commit a zero or the minimum.
    QTest::keyClick(s.box, Qt::Key_Return);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.box->value(), s.kind.stored);
    QCOMPARE(s.box->text(), s.storedText());
}

void TestNumSpin::strayCharacterCommitsNothing_data()
{
    AddKindColumn();
    for (int k = 0; k < Kinds().size(); ++k) QTest::addRow("%s", Kinds()[k].name) << k;
}

void TestNumSpin::strayCharacterCommitsNothing()
{
    // Every box, with or without a unit shown, keeps a stray character in
    // sight (it must not vanish and join two numbers) and takes nothing from
    // it; a paste longer than any number is refused whole.
    QFETCH(int, kind);
    Shown s(kind);
    s.clickIn();
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    s.box->textEditor()->selectAll();
    QTest::keyClicks(s.box, "12abc");
    // Uses contains because a suffix may stand next to the typed characters.
    QVERIFY2(s.box->textEditor()->text().contains("12abc"), qPrintable(s.box->textEditor()->text()));
    QTest::keyClick(s.box, Qt::Key_Return);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.box->text(), s.storedText());
    s.box->textEditor()->selectAll();
    // The -5 lies below the range of every kind that starts at 0 or higher, yet it stays in the
    // editor: the range is applied at the commit, not while typing.
    QTest::keyClicks(s.box, "-5");
    QApplication::clipboard()->setText(QString(1000, '7'));
    QTest::keyClick(s.box, Qt::Key_V, Qt::ControlModifier);
    // A refused paste leaves the earlier text whole; it is neither cut to fit nor put in its
    // place.
    QCOMPARE(s.box->cleanText(), QString("-5"));
    QApplication::clipboard()->setText(QString(1000, 'x'));
    QTest::keyClick(s.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.box->cleanText(), QString("-5"));
}

void TestNumSpin::untouchedFocusIsNoEdit_data()
{
    AddKindColumn();
    for (int k = 0; k < Kinds().size(); ++k) QTest::addRow("%s", Kinds()[k].name) << k;
}

void TestNumSpin::untouchedFocusIsNoEdit()
{
    QFETCH(int, kind);
    Shown s(kind);
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    QSignalSpy clicked(s.box, &NumSpin::spinClicked);
    // The first round only enters and leaves, the second presses Return before leaving, so both
    // ways of committing untouched text are covered.
    for (int round = 0; round < 2; ++round) {
        s.clickIn();
        if (round == 1) QTest::keyClick(s.box, Qt::Key_Return);
        s.other->setFocus();
        // Focus has to be gone before the next round, or clickIn would find it already there and
        // prove nothing.
        QTRY_VERIFY(!s.box->hasFocus());
    }
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.box->value(), s.kind.stored);
    QCOMPARE(s.box->text(), s.storedText());
}

// The start of each step is the typed number after clamping, or the stored value if the text holds
// no number. "30000" in the frequency box becomes 20000 and steps down to 19999; "abc" steps from
// the stored 1000 to 1001.
void TestNumSpin::stepStartsFromTheTypedValue_data()
{
    AddKindColumn();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("step"); // up, down, wheel up (by the single step)
    QTest::addColumn<int>("result");
    // Kinds: 1 band frequency (1000), 2 band gain (635), 3 ms (96), 6 crossover (1000), 7 volume (36).
    QTest::newRow("frequency from the typed number") << 1 << "500"
                                                     << "up" << 501;
    QTest::newRow("frequency typed beyond the range") << 1 << "30000"
                                                      << "down" << 19999;
    QTest::newRow("frequency over letters: the stored value") << 1 << "abc"
                                                              << "up" << 1001;
    QTest::newRow("frequency over an empty box") << 1 << ""
                                                 << "down" << 999;
    // -3 x 10 + 600 is 570, and stepValueUp adds one raw unit: 571. The wheel row below moves by
    // the single step instead, which is 10 for this type, so it reaches 580.
    QTest::newRow("band gain from -3 dB") << 2 << "-3"
                                          << "up" << 571;
    QTest::newRow("band gain wheel from -3 dB") << 2 << "-3"
                                                << "wheel up" << 580;
    QTest::newRow("ms from 1 ms") << 3 << "1"
                                  << "up" << 97;
    // "1000" is the text already shown, so it is not an edit of its own and only the step is
    // signalled.
    QTest::newRow("crossover on the grid from the typed number") << 6 << "1000"
                                                                 << "down" << 972;
    QTest::newRow("crossover typed beyond the top") << 6 << "99999"
                                                    << "up" << 20000;
    QTest::newRow("crossover over a lone minus") << 6 << "-"
                                                 << "up" << 1030;
    QTest::newRow("volume from -10 dB") << 7 << "-10"
                                        << "down" << 49;
    QTest::newRow("volume wheel over letters") << 7 << "x"
                                               << "wheel up" << 37;
    // The box's own key and wheel steps, with the stored value at an end of the range.
    QTest::newRow("mixer key down from the bottom") << 8 << "16"
                                                    << "key down, stored at the bottom" << 15;
    QTest::newRow("volume key up from the top") << 7 << "-10"
                                                << "key up, stored at the top" << 51;
    QTest::newRow("frequency wheel down from the bottom") << 1 << "500"
                                                          << "wheel down, stored at the bottom" << 499;
    // A step refused at an end of the range still shows the stored value, not the text.
    QTest::newRow("mixer key down over a stray minus at the bottom")
        << 8 << "96-"
        << "key down, stored at the bottom, refused" << 0;
    QTest::newRow("mixer step down over a stray minus at the bottom")
        << 8 << "96-"
        << "down, stored at the bottom, refused" << 0;
    // 294 is clamped to 100 and counts as an edit; the refused step then signals once more with
    // the value unchanged.
    QTest::newRow("mixer key up over a number beyond the top") << 8 << "294"
                                                               << "key up, stored at the top, refused" << 100;
    QTest::newRow("volume wheel up over letters at the top") << 7 << "x"
                                                             << "wheel up, stored at the top, refused" << 60;
}

void TestNumSpin::stepStartsFromTheTypedValue()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(int, result);
    Shown s(kind);
    // The wording of the step column steers the test: "at the bottom" and "at the top" move the
    // stored value, and the start of the text picks the action. A new row has to follow these
    // phrases exactly.
    if (step.contains("at the bottom")) s.box->setValue(s.kind.min);
    if (step.contains("at the top")) s.box->setValue(s.kind.max);
    s.clickIn();
    s.box->textEditor()->setText(typed);
    // Created after the setup, so that it counts only the taking of the text and the step.
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    if (step.startsWith("up"))
        s.box->stepValueUp();
    else if (step.startsWith("down"))
        s.box->stepValueDown();
    else if (step.startsWith("key"))
        QTest::keyClick(s.box, step.startsWith("key up") ? Qt::Key_Up : Qt::Key_Down);
    else
        QVERIFY(SendWheel(s.box, step.startsWith("wheel down") ? -120 : 120));
    QCOMPARE(s.box->value(), result);
    // A typed number (other than the one shown) is taken first, as Return takes
    // it, then the step: two edits.
    double x = 0;
    // For "500" this is true and two signals follow; for "96-", which is no number, or "1000" in
    // the crossover box, which is the text shown, only the step's own signal is left.
    const bool taken = ParseTypedNumber(typed, QString(), x) && typed != s.box->displayText(s.kind.stored);
    QCOMPARE(changed.count(), taken ? 2 : 1);
    QCOMPARE(s.box->text(), s.box->displayText(result) + s.kind.suffix);
}

// Type 7 moves along a table of frequencies whose steps grow with the value: from 1000 up to 1030,
// but from 50 only to 51. Up and down are not inverse: 50 goes up to 51, while 51 goes down to 49.
// The other types move by one.
void TestNumSpin::stepsOnGrid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result");
    QTest::newRow("1 kHz up one grid step") << 7 << 1000 << true << 1030;
    QTest::newRow("top of the grid stays") << 7 << 20000 << true << 20000;
    QTest::newRow("51 down onto the grid") << 7 << 51 << false << 49;
    QTest::newRow("1 Hz steps up to 50") << 7 << 49 << false << 48;
    QTest::newRow("50 up by one") << 7 << 50 << true << 51;
    QTest::newRow("bottom stays") << 7 << 20 << false << 20;
    QTest::newRow("other types step by one") << 1 << 1000 << true << 1001;
    QTest::newRow("delay at its maximum stays") << 4 << 1920 << true << 1920;
}

void TestNumSpin::stepsOnGrid()
{
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);
    NumSpin box;
    // The lower bound of 20 holds for all rows, and the delay type gets its own top of 1920, so
    // the rows that stay put start exactly at an end.
    Configure(box, type, 0, 0, 20, type == 4 ? 1920 : 20000);
    box.setValue(start);
    QSignalSpy changed(&box, &NumSpin::spinValue_Changed);
    if (up)
        box.stepValueUp();
    else
        box.stepValueDown();
    QCOMPARE(box.value(), result);
    // A step that cannot move, such as up from 20000, still signals once.
    QCOMPARE(changed.count(), 1);
    // The other half's names do the same.
    box.setValue(start);
    if (up)
        box.stepUpValue();
    else
        box.stepDownValue();
    QCOMPARE(box.value(), result);
}

// The box's own selection leaves its suffix in place: "234 Hz" typed there
// stands as "234 HzHz" and is still 234 Hz.
void TestNumSpin::unitTypedBeforeTheBoxSuffix()
{
    Shown s(6); // crossover, suffix "Hz"
    s.clickIn();
    s.box->selectAll();
    QTest::keyClicks(s.box, "234 Hz");
    QCOMPARE(s.box->textEditor()->text(), QString("234 HzHz"));
    // Created after the typing, so the single signal counted below belongs to Return.
    QSignalSpy changed(s.box, &NumSpin::spinValue_Changed);
    QTest::keyClick(s.box, Qt::Key_Return);
    QCOMPARE(s.box->value(), 234);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.box->text(), QString("234Hz"));
}

void TestNumSpin::typedTextGoesBeforeAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the same value again keeps the text") << "same value" << false;
    QTest::newRow("another value") << "other value" << true;
    QTest::newRow("another unit") << "unit" << true;
    QTest::newRow("another range") << "range" << true;
}

// "1" typed in a ms box (1 ms is 96 steps) while the window changes the box.
void TestNumSpin::typedTextGoesBeforeAChange()
{
    QFETCH(QString, change);
    QFETCH(bool, taken);
    Shown s(3); // delay ms, 96 stored
    s.clickIn();
    // Moves the value away from 96. The typed "1" means 96 as well, so taking it would otherwise
    // change nothing that the test could see.
    s.box->setValue(500);
    s.box->textEditor()->setText("1");
    QList<int> edits; // the value and unit the owner sees, as it hears of an edit
    QList<int> units;
    // Reads the box inside the signal, because the order is the point: the owner must see 96 still
    // in ms, before the new value, unit or range is applied. Read after the switch to cm, "1"
    // would be only about 3 steps.
    connect(s.box, &NumSpin::spinValue_Changed, s.box, [&] {
        edits << s.box->value();
        units << s.box->displayType();
    });
    if (change == "same value")
        s.box->setValue(500);
    else if (change == "other value")
        s.box->setValue(200);
    else if (change == "unit")
        s.box->setDisplayType(NumSpin::TypeDelayCm, true);
    else
        s.box->setRange(0, 960);
    // Setting the value it already holds must not disturb someone typing, so the text stays
    // uncommitted until Return takes it.
    if (!taken) {
        QVERIFY(edits.isEmpty());
        QCOMPARE(s.box->textEditor()->text(), QString("1"));
        QTest::keyClick(s.box, Qt::Key_Return);
    }
    QCOMPARE(edits, QList<int>{96});
    QCOMPARE(units, QList<int>{NumSpin::TypeDelayMs});
    // The edit is reported first, but the value set by the program is the one that remains.
    if (change == "other value") QCOMPARE(s.box->value(), 200);
}

void TestNumSpin::outOfRangeWarnsAfterTheSetter()
{
    NumSpin box;
    box.setRange(0, 100);
    int warnings = 0;
    // Starts as true, so the later check passes only if the handler ran and found the lock free.
    bool lockHeld = true;
    QString title, text;
    int buttonCount = 0;
    // Registered before the setter, since the warning runs a modal loop and the test could not
    // reach the dialog from outside it. Another kind of dialog is closed without being counted.
    OnNextModal([&](QWidget *w) {
        lockHeld = ModelLockHeldHere();
        if (w->objectName() != "QMsgBox") {
            w->close();
            return;
        }
        ++warnings;
        title = w->windowTitle();
        text = w->findChild<QLabel *>("QMSG_content")->text();
        buttonCount = 0;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisibleTo(w) && b->objectName() != "QB_CloseDlg") ++buttonCount;
        w->findChild<QPushButton *>("QB_next")->click();
    });
    {
        // As a refresh sets its boxes: under the model lock. The value is
        // taken at once and no modal loop runs inside the setter.
        ModelLocker lock;
        box.setValue(150);
        QCOMPARE(box.value(), 100);
        QVERIFY(box.rangeWarningPending());
        // Two values out of range before the event loop runs give a single warning; the value
        // itself follows the latest call, clamped to 0.
        box.setValue(-5); // before the warning opened: the same warning
        QCOMPARE(box.value(), 0);
        QCOMPARE(warnings, 0);
    }
    QTRY_COMPARE(warnings, 1);
    QVERIFY(!lockHeld);
    QCOMPARE(title, QString::fromUtf8("警告"));
    QCOMPARE(text, QString::fromUtf8("Pos数据错误！"));
    QCOMPARE(buttonCount, 1);
    QVERIFY(!box.rangeWarningPending());

    // No second warning follows, and a value in range asks for none.
    int more = 0;
    OnNextModal(
        [&](QWidget *w) {
            ++more;
            w->close();
        },
        300);
    box.setValue(40);
    QCOMPARE(box.value(), 40);
    QVERIFY(!box.rangeWarningPending());
    // Waits longer than the 300 ms given to OnNextModal, so a late dialog would still be counted.
    QuietFor(350);
    QCOMPARE(more, 0);

    // A box deleted before its warning opened takes the warning with it.
    auto *gone = new NumSpin;
    gone->setRange(0, 10);
    gone->setValue(11);
    delete gone;
    // Set up after the delete and before events run again, so a warning that outlived its box
    // would be caught here.
    OnNextModal(
        [&](QWidget *w) {
            ++more;
            w->close();
        },
        300);
    QuietFor(350);
    QCOMPARE(more, 0);
}

void TestNumSpin::warningRefusedUnderTheModelLock()
{
    // An event loop run under the lock would open the queued warning there:
    // its own check aborts (in a child process of the test).
    const ChildResult r = RunChild("warning-under-lock");
    // The child is meant to die in the check of showRangeWarning; an empty string means it ended
    // that way, anything else becomes the failure message.
    const QString problem = LockCheckProblem(r, "NumSpin::showRangeWarning");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestNumSpin::formRangeIsKept()
{
    // Forms give the range through the properties; the copy must follow, or
    // every value above 99 would warn.
    NumSpin box;
    box.setMinimum(20);
    box.setMaximum(20000);
    box.setValue(1000);
    QCOMPARE(box.value(), 1000);
    // The type is set once with false before range and value, then again with true; after that the
    // text has to be that of 1920 steps, 1920 / 96 = 20 ms.
    box.setDisplayType(4, false);
    box.setRange(0, 1920);
    box.setValue(1920);
    box.setDisplayType(4, true);
    QCOMPARE(box.text(), QString("20.000"));
}

void TestNumSpin::wheelOnlyWithFocus()
{
    QWidget pane;
    auto *box = new NumSpin(&pane);
    auto *other = new QLineEdit(&pane);
    other->move(0, 40);
    box->setRange(0, 100);
    box->setValue(10);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    other->setFocus();

    // Without focus the box must leave the wheel event unaccepted as well as keep its value, so
    // that the event can go on to the parent, for instance to scroll it.
    QVERIFY(!SendWheel(box, 120));
    QCOMPARE(box->value(), 10);

    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(SendWheel(box, 120));
    QCOMPARE(box->value(), 11);
}

void TestNumSpin::focusCommitsAndRestyles()
{
    QWidget pane;
    auto *box = new NumSpin(&pane);
    auto *other = new QLineEdit(&pane);
    other->move(0, 40);
    box->setRange(0, 1920);
    box->setDisplayType(4, true);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    other->setFocus();

    // One list for all three signals, because their order is checked and separate spies would give
    // only counts.
    QStringList order;
    connect(box, &NumSpin::spinClicked, [&] { order << "clicked"; });
    connect(box, &NumSpin::spinValue_Changed, [&] { order << "changed"; });
    connect(box, &NumSpin::spinFocusOut, [&] { order << "focusOut"; });

    // The colour becomes the box's whole style sheet. The focus styles replace it, first on
    // entering and then on leaving, so it does not come back afterwards.
    box->setTextColor("#ff0000");
    QCOMPARE(box->styleSheet(), QString("color:#ff0000"));
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(order, QStringList{"clicked"});
    QCOMPARE(box->styleSheet(), SpinFocusInStyle);

    box->textEditor()->selectAll();
    QTest::keyClicks(box, "2,5"); // a comma is a decimal separator, not a character to drop
    QCOMPARE(box->textEditor()->text(), QString("2,5"));
    other->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    // The change is signalled before the focus loss, so an owner that reacts to spinFocusOut
    // already finds the new value.
    QCOMPARE(order, (QStringList{"clicked", "changed", "focusOut"}));
    // 2.5 ms x 96 steps is 240, and the box rewrites the text in its own form with three decimals.
    QCOMPARE(box->value(), 240);
    QCOMPARE(box->text(), QString("2.500"));
    QCOMPARE(box->styleSheet(), SpinFocusOutStyle);
}

namespace {

// Body of the child process, chosen by name. It returns 0 when the scenario runs to its end and 2
// for a name it does not know.
int ChildScenario(const QString &name)
{
    if (name == "warning-under-lock") {
        NumSpin box;
        box.setRange(0, 10);
        // Above the maximum of 10, so a warning is queued; it stays queued because no event loop
        // runs until processEvents.
        box.setValue(50);
        // Without the check the warning would stay open; close it so the child ends normally.
        QTimer::singleShot(300, [] {
            if (QWidget *w = QApplication::activeModalWidget()) w->close();
        });
        // Taken after the warning is queued and held while events are processed, which is the very
        // state the check has to catch. Reaching the return below means it did not abort.
        ModelLocker lock;
        QCoreApplication::processEvents();
        return 0;
    }
    return 2;
}

} // namespace

// Supplies the main function, which runs the tests or, in a child process, hands the scenario name
// to ChildScenario.
TRV_QTEST_MAIN_WITH_CHILD(TestNumSpin, ChildScenario)
#include "tst_numspin.moc"
