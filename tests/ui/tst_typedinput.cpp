// Typed numbers in every kind of value box: one grammar, and what each box
// stores for the same texts; the typed text taken before a press acts; Return
// in an open drop-down list stays in the list.
#include "EQDlgTestHelpers.h"
#include "EQTestModel.h"
#include "SheetTestModel.h"
#include "channels/CHGainSpin.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "eq/EQBandRow.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/ChannelCustomDlg.h"
#include "sheet/PrintForm.h"
#include "support/TestTuning.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PlainNumSpin.h"
#include "widgets/TypedNumber.h"
#include "widgets/myPushButton.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The texts every box is tried with.
const QStringList &Texts()
{
    // The order is part of the contract: entry i here belongs to entry i of Row::after. A text
    // added here needs a value at the same place in each row of Rows(), and everyKindStores()
    // compares the lengths before it types anything.
    static const QStringList texts = {
        "1,5",  "3,500",  "3.500", "1 000", "2x5", "1e3",   "0x10",
        " -30", "-30 dB", "- 30",  "--5",   "5-",  "1.2.3", QString::fromUtf8("１２")};
    return texts;
}

// A negative number far from the codes in the table, so it can't be mistaken for one. Shown()
// prints it as "kept".
constexpr int Kept = -100000; // the box keeps its stored value

// One row per kind of box: what it stores for each of Texts(), in its own
// raw code (the sheet's cells: the number their text keeps, Kept otherwise).
struct Row
{
    TypedBox kind;
    // The value the box holds before a text is typed, in the same raw code as the results.
    int stored;
    QList<int> after; // in the order of Texts()
};

// The expected results, one row for each kind. The list is built on the first call and lives until
// the program ends, so everyKindStores() may keep a pointer to a row.
const QList<Row> &Rows()
{
    const int K = Kept;
    // The numbers follow from each box's code. A band gain counts tenths of a dB from 600, so
    // "1,5" gives 600 + 15 = 615, while "-30" would give 300 and stops at the lower end, 480. A
    // delay has 96 steps to the millisecond, so "1,5" gives 144. A volume counts from 60, so "-30"
    // gives 30. In the sheet "1,5" counts as 15 and is listed in tenths as 150; "3.500" is 3
    // pieces, 30, as a quantity but 3.5, 35, as a price.
    static const QList<Row> rows = {
        // A box of whole numbers reads "3,500", "3.500" and "1 000" as thousands and
        // refuses "1,5"; a box with decimals reads "3,500" as three and a half.
        //                    "1,5"              "3,500"           "3.500"           "1 000"
        {TypedBox::BandQ,
         133,
         {Q_To_BWIndex(1.5), Q_To_BWIndex(3.5), Q_To_BWIndex(3.5), Q_To_BWIndex(1000), K, K, K,
          Q_To_BWIndex(-30), K, K, K, K, K, K}},
        {TypedBox::BandFreq, 500, {K, 3500, 3500, 1000, K, K, K, 20, K, K, K, K, K, K}},
        {TypedBox::BandGain, 630, {615, 635, 635, BandGainMax, K, K, K, 480, 480, K, K, K, K, K}},
        {TypedBox::DelayMs, 96, {144, 336, 336, MaxDelaySteps, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::DelayCm,
         96,
         {DelayUnit_To_Steps(1.5, DelayUnitCm), DelayUnit_To_Steps(3.5, DelayUnitCm),
          DelayUnit_To_Steps(3.5, DelayUnitCm), MaxDelaySteps, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::DelayInch,
         96,
         {DelayUnit_To_Steps(1.5, DelayUnitInch), DelayUnit_To_Steps(3.5, DelayUnitInch),
          DelayUnit_To_Steps(3.5, DelayUnitInch), MaxDelaySteps, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::Freq, 2000, {K, 3500, 3500, 1000, K, K, K, 20, K, K, K, K, K, K}},
        {TypedBox::Volume, 36, {K, 60, 60, 60, K, K, K, 30, 30, K, K, K, K, K}},
        {TypedBox::MixLevel, 77, {K, 100, 100, 100, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::ChannelGain, 600, {615, 635, 635, CHGainMax, K, K, K, 300, 300, K, K, K, K, K}},
        {TypedBox::ShutdownDelay, 10, {K, 255, 255, 255, K, K, K, 0, K, K, K, K, K, K}},
        // The sheet is no value box: a cell keeps its text and counts its digits
        // and point, so a comma is a thousands mark and a sign no digit; a
        // quantity counts whole pieces.
        {TypedBox::SheetQuantity, 20, {150, 35000, 30, 10000, 250, 130, 100, 300, 300, 300, 50, 50, 0, 0}},
        {TypedBox::SheetPrice, 1000, {150, 35000, 35, 10000, 250, 130, 100, 300, 300, 300, 50, 50, 0, 0}},
    };
    return rows;
}

// A box of one kind, set up as its owner sets it up, that takes a text as
// typed and answers with what it stores.
struct Box
{
    // Owns the widget. The two functions below hold plain pointers into it, so they may be called
    // only while the holder lives. Moving a Box leaves the widget where it is, and the pointers
    // stay good.
    std::unique_ptr<QWidget> holder;
    std::function<void(const QString &)> type; // select all, paste the text, Return
    std::function<int()> stored;
};

// The keyboard focus goes to the box, which need not be the line edit itself, and Return is sent
// there too, so the text is taken by the same way as a user's. Selecting everything first makes
// the insertion replace the old text and not add to it. edit must not be null.
void TypeInto(QWidget *focus, QLineEdit *edit, const QString &text)
{
    focus->setFocus();
    edit->selectAll();
    edit->insert(text); // as a paste: the validator has its say
    QTest::keyClick(focus, Qt::Key_Return);
}

// Builds a NumSpin for one kind. The offset is given in raw code and the scale is the number of
// raw steps in one shown unit: with offset 600 and scale 10 a stored 630 reads as 3. A scale of 0
// means that the box keeps the one it starts with. The value is set last, when range, offset,
// scale and type are in place.
Box NumSpinBox(int type, int offset, double scale, int min, int max, const char *suffix, int stored)
{
    Box b;
    auto *box = new NumSpin;
    b.holder.reset(box);
    box->setRange(min, max);
    box->setOffset(offset);
    if (scale != 0) box->setScale(scale);
    box->setDisplayType(type, true);
    box->setSuffix(suffix);
    box->setValue(stored);
    b.type = [box](const QString &t) { TypeInto(box, box->textEditor(), t); };
    b.stored = [box] { return box->value(); };
    return b;
}

// Sheet cells store text; the table compares the number the sheet counts
// for it (the subtotal, the other cell of the row holding 1) in tenths.
int SheetNumber(const QString &subtotal)
{
    // Tenths keep one decimal in a whole number that can be compared exactly: "3.5" gives 35 and
    // "15" gives 150. A text that isn't a number gives 0.
    return qRound(subtotal.toDouble() * 10);
}

// Builds a fresh box of the given kind holding the stored value. The caller has to show and
// activate the holder before it types, since the typing works through the keyboard focus.
Box Make(TypedBox kind, int stored)
{
    switch (kind) {
    case TypedBox::BandQ:
        return NumSpinBox(NumSpin::TypeBandwidth, 0, 0, 0, QTableCount - 1, "", stored);
    case TypedBox::BandFreq:
        return NumSpinBox(NumSpin::TypeBandFreq, 0, 0, FreqMin, FreqMax, "", stored);
    case TypedBox::BandGain:
        // The code for 0 dB is the offset and ten steps make one dB.
        return NumSpinBox(NumSpin::TypeBandGain, BandGainFlat, 10, BandGainMin, BandGainMax, "", stored);
    case TypedBox::DelayMs:
        return NumSpinBox(NumSpin::TypeDelayMs, 0, 0, 0, MaxDelaySteps, "", stored);
    case TypedBox::DelayCm:
        return NumSpinBox(NumSpin::TypeDelayCm, 0, 0, 0, MaxDelaySteps, "", stored);
    case TypedBox::DelayInch:
        return NumSpinBox(NumSpin::TypeDelayInch, 0, 0, 0, MaxDelaySteps, "", stored);
    case TypedBox::Freq:
        return NumSpinBox(NumSpin::TypeFreq, 0, 0, FreqMin, FreqMax, "Hz", stored);
    case TypedBox::Volume:
        return NumSpinBox(NumSpin::TypeVolume, 60, 0, 0, 60, "", stored);
    case TypedBox::MixLevel:
        return NumSpinBox(NumSpin::TypeMixLevel, 0, 0, 0, 100, "", stored);
    case TypedBox::ChannelGain: {
        Box b;
        auto *knob = new CHGainSpin;
        b.holder.reset(knob);
        knob->SetSpinRange(CHGainMin, CHGainMax);
        knob->SetScale(10);
        // Here the offset is in shown units, unlike that of NumSpinBox(), which is in raw code.
        // "-30" is therefore stored as (-30 + 60) * 10 = 300.
        knob->SetOffset(60);
        knob->SetSpinValue(stored, false);
        b.type = [knob](const QString &t) { TypeInto(knob, knob->findChild<QLineEdit *>(), t); };
        b.stored = [knob] { return knob->SpinValue(); };
        return b;
    }
    case TypedBox::ShutdownDelay: {
        Box b;
        auto *box = new PlainNumSpin;
        b.holder.reset(box);
        box->setRange(0, 255);
        box->setSuffix(QString::fromUtf8("秒"));
        box->setSpecialValueText("off");
        box->setValue(stored);
        b.type = [box](const QString &t) { TypeInto(box, box->findChild<QLineEdit *>(), t); };
        b.stored = [box] { return box->value(); };
        return b;
    }
    case TypedBox::SheetQuantity:
    case TypedBox::SheetPrice: {
        Box b;
        auto *form = new PrintForm(nullptr);
        b.holder.reset(form);
        // The row of the sheet has the quantity in column 2, the price in column 3 and their
        // subtotal in column 4.
        const int column = kind == TypedBox::SheetQuantity ? 2 : 3;
        QStandardItemModel *model = form->priceModel();
        const QModelIndex at = model->index(0, column);
        // With 1 in the other cell the subtotal equals the number the sheet reads from the cell
        // under test, so it can be read off without parsing the cell's text here.
        model->setData(model->index(0, kind == TypedBox::SheetQuantity ? 3 : 2), "1", Qt::EditRole);
        // Turns the tenths of the table back into a cell text: 20 becomes "2" and 1000 becomes
        // "100".
        model->setData(at, QString::number(stored / 10.0), Qt::EditRole);
        QTableView *view = form->form().CFP_tableView;
        b.type = [view, at](const QString &t) {
            view->setCurrentIndex(at); // opens the cell's editor
            auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
            // Inside this function object a failed check leaves only the function object. The
            // failure is recorded, and the calling test goes on to read the stored value.
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            editor->insert(t);
            // What Return and leaving the cell do: the editor hands its text to the table.
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
            // Both slots are protected in the view, so they are called by name through the
            // meta-object. The text has to be handed over before the editor is closed, and NoHint
            // keeps the view from opening the editor of a neighbouring cell.
            QMetaObject::invokeMethod(
                view, "closeEditor", Q_ARG(QWidget *, editor),
                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            // The closed editor is deleted through a posted event, which is delivered here so that
            // the editor is gone before the result is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        b.stored = [model] { return SheetNumber(model->index(0, 4).data().toString()); };
        return b;
    }
    // Count is the number of kinds and not a kind. It is listed, in place of a default branch, so
    // that a compiler that checks switches over enums can point out a kind with no case.
    case TypedBox::Count:
        break;
    }
    // The empty holder tells the caller that no box was built.
    return Box{};
}

QString Shown(int v)
{
    return v == Kept ? QString("kept") : QString::number(v);
}

} // namespace

class TestTypedInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    // QtTest calls this before each test and before each of its data rows, so a row finds the same
    // model whatever the row before it stored.
    void init() { FlatModel(); }

    void grammar_data();
    void grammar();
    void thousandsMarks_data();
    void thousandsMarks();
    void everyKindStores_data();
    void everyKindStores();
    void strayCharacterInADialogBox_data();
    void strayCharacterInADialogBox();
    void pressTakesTheTypedValueFirst_data();
    void pressTakesTheTypedValueFirst();
    void windowLosingFocusTakesIt();
    void refusedStepInAPlainBox_data();
    void refusedStepInAPlainBox();
    void linkedEQStepFromOutOfRange();
    void returnInAnOpenListStaysThere();
};

// Rows for the two levels of parsing. In the first group the text stands without a box suffix; in
// the second it is the whole field of a box. Where number is false, x is not compared and is just
// filled with 0.
void TestTypedInput::grammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("suffix"); // the box's own, as it adds it to the field
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("x");
    QTest::newRow("comma") << "1,5"
                           << "" << QString() << true << 1.5;
    QTest::newRow("point") << "1.5"
                           << "" << QString() << true << 1.5;
    QTest::newRow("blanks around") << "  -30 "
                                   << "" << QString() << true << -30.0;
    QTest::newRow("plus") << "+4"
                          << "" << QString() << true << 4.0;
    QTest::newRow("unit after a blank") << "-30 dB"
                                        << "dB" << QString() << true << -30.0;
    QTest::newRow("unit joined") << "150Hz"
                                 << "Hz" << QString() << true << 150.0;
    QTest::newRow("unit in other case") << "12 MS"
                                        << "ms" << QString() << true << 12.0;
    QTest::newRow("inch") << "7.5 inch"
                          << "inch" << QString() << true << 7.5;
    QTest::newRow("separator first") << ".5"
                                     << "" << QString() << true << 0.5;
    QTest::newRow("separator last") << "5."
                                    << "" << QString() << true << 5.0;
    // A unit other than the box's own is refused, not converted.
    QTest::newRow("another unit") << "5 Hz"
                                  << "dB" << QString() << false << 0.0;
    QTest::newRow("unit alone") << "dB"
                                << "dB" << QString() << false << 0.0;
    QTest::newRow("unit first") << "dB 5"
                                << "dB" << QString() << false << 0.0;
    QTest::newRow("empty") << ""
                           << "" << QString() << false << 0.0;
    QTest::newRow("sign alone") << "-"
                                << "" << QString() << false << 0.0;
    QTest::newRow("separator alone") << ","
                                     << "" << QString() << false << 0.0;
    QTest::newRow("two separators") << "1,2.3"
                                    << "" << QString() << false << 0.0;
    QTest::newRow("exponent") << "1e3"
                              << "" << QString() << false << 0.0;
    QTest::newRow("hex") << "0x10"
                         << "" << QString() << false << 0.0;
    QTest::newRow("blank inside") << "1 2"
                                  << "" << QString() << false << 0.0;
    QTest::newRow("sign apart") << "- 30"
                                << "" << QString() << false << 0.0;
    QTest::newRow("two signs") << "--5"
                               << "" << QString() << false << 0.0;
    QTest::newRow("sign after") << "5-"
                                << "" << QString() << false << 0.0;
    // These are digits to Unicode, but the grammar takes 0 to 9 only. A parser built on
    // QChar::isDigit() would let them through.
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << "" << QString() << false << 0.0;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٣") << "" << QString() << false << 0.0;
    QTest::newRow("infinity") << "inf"
                              << "" << QString() << false << 0.0;
    QTest::newRow("too many digits") << QString(16, '9') << "" << QString() << false << 0.0;

    // The whole field of a box with its own suffix: the suffix the box adds
    // comes off first, then the unit typed before it.
    const struct
    {
        const char *box, *suffix;
    } suffixes[] = {{"crossover and generator frequency", "Hz"}, {"shutdown delay", "秒"}};
    // One suffix and then at most one unit come off. With "Hz" for both, "234 HzHz" leaves "234",
    // while "234HzHzHz" still has an "Hz" behind the number and is refused. The suffix alone
    // leaves nothing, which is no number.
    for (const auto &b : suffixes) {
        const QString u = QString::fromUtf8(b.suffix);
        QTest::addRow("%s: number and suffix", b.box) << "234" + u << u << u << true << 234.0;
        QTest::addRow("%s: unit typed before the suffix", b.box) << "234 " + u + u << u << u << true << 234.0;
        QTest::addRow("%s: unit joined before the suffix", b.box) << "234" + u + u << u << u << true << 234.0;
        QTest::addRow("%s: suffix typed over", b.box) << "234 " + u << u << u << true << 234.0;
        QTest::addRow("%s: suffix alone", b.box) << u << u << u << false << 0.0;
        QTest::addRow("%s: unit twice before the suffix", b.box)
            << "234" + u + u + u << u << u << false << 0.0;
        QTest::addRow("%s: another unit before the suffix", b.box) << "234 dB" + u << u << u << false << 0.0;
    }
}

// Rows without a suffix run through the parser for plain text and then through the one for a whole
// field, which have to agree. Rows with a suffix concern only the second.
void TestTypedInput::grammar()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(QString, suffix);
    QFETCH(bool, number);
    QFETCH(double, x);
    // No row expects -1, so a parser that reports a number without writing it is caught by the
    // comparison.
    double got = -1;
    if (suffix.isEmpty()) {
        QCOMPARE(ParseTypedNumber(text, unit, got), number);
        if (number) QCOMPARE(got, x);
        // A refused text is Intermediate and not Invalid. A line edit won't accept a change its
        // validator calls Invalid, and the user could then not type "-" on the way to "-30".
        QCOMPARE(TypedNumberState(text, unit), number ? QValidator::Acceptable : QValidator::Intermediate);
    }
    got = -1;
    QCOMPARE(ParseFieldNumber(text, QString(), suffix, unit, got), number);
    if (number) QCOMPARE(got, x);
    QCOMPARE(FieldNumberState(text, QString(), suffix, unit),
             number ? QValidator::Acceptable : QValidator::Intermediate);
}

// What an installer means by a number in a box of whole numbers and in one
// with decimals (NaN: no number, the box shows its stored value again).
void TestTypedInput::thousandsMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("whole");
    QTest::addColumn<double>("decimals");
    const double no = qQNaN();
    // The same mark has two meanings. With three digits behind it, it groups thousands in a box of
    // whole numbers; in a box with decimals it is the decimal separator.
    QTest::newRow("comma mark") << "3,500" << 3500.0 << 3.5;
    QTest::newRow("point mark") << "3.500" << 3500.0 << 3.5;
    // A blank can't be a decimal separator, so both kinds of box read it as a thousands mark.
    QTest::newRow("blank mark") << "3 500" << 3500.0 << 3500.0;
    QTest::newRow("decimal comma") << "1,5" << no << 1.5;
    QTest::newRow("decimal point") << "150.5" << no << 150.5;
    QTest::newRow("blank thousand") << "1 000" << 1000.0 << 1000.0;
    // Two commas can only be thousands marks, which leaves a box with decimals no way to read the
    // text.
    QTest::newRow("two marks") << "12,345,678" << 12345678.0 << no;
    QTest::newRow("blank marks and decimals") << "1 000,5" << no << 1000.5;
    QTest::newRow("signed, with unit") << "-1,000 Hz" << -1000.0 << -1.0;
    // Behind a mark a group has exactly three digits. The box of whole numbers refuses "1,00" and
    // does not read it as 100, or as 1.
    QTest::newRow("short group after a mark") << "1,00" << no << 1.0;
    QTest::newRow("long group after a mark") << "1,0000" << no << 1.0;
    // The first group has at most three digits, so the comma here can't be a thousands mark.
    QTest::newRow("long first group") << "1000,000" << no << 1000.0;
    QTest::newRow("marks of two kinds") << "1,000.000" << no << no;
    QTest::newRow("mark first") << ",500" << no << 0.5;
    QTest::newRow("mark last") << "500," << no << 500.0;
    QTest::newRow("two marks together") << "1,,000" << no << no;
    QTest::newRow("short blank group") << "1 00" << no << no;
}

void TestTypedInput::thousandsMarks()
{
    QFETCH(QString, text);
    QFETCH(double, whole);
    QFETCH(double, decimals);
    const struct
    {
        TypedFigures figures;
        double want;
    } boxes[] = {{TypedFigures::Whole, whole}, {TypedFigures::Decimals, decimals}};
    for (const auto &b : boxes) {
        double got = qQNaN();
        // The unit is passed for all rows, though only one text carries it; the others show that
        // it may be left out.
        const bool number = ParseTypedNumber(text, "Hz", got, b.figures);
        // Not a number stands for a refusal, and it has to be tested with qIsNaN() because NaN
        // doesn't equal even itself.
        QCOMPARE(number, !qIsNaN(b.want));
        if (number) QCOMPARE(got, b.want);
        QCOMPARE(TypedNumberState(text, "Hz", b.figures),
                 number ? QValidator::Acceptable : QValidator::Intermediate);
    }
}

void TestTypedInput::everyKindStores_data()
{
    QTest::addColumn<int>("kind");
    // The rows come from the enum and not from Rows(), so a kind that is added to the enum alone
    // turns up as a failing row.
    for (int k = 0; k < int(TypedBox::Count); ++k) QTest::addRow("%s", TypedBoxName(TypedBox(k))) << k;
}

// Every kind of box the code knows, each text typed into a fresh box of it.
void TestTypedInput::everyKindStores()
{
    QFETCH(int, kind);
    const Row *row = nullptr;
    for (const Row &r : Rows())
        if (int(r.kind) == kind) row = &r;
    QVERIFY2(row, "a kind of value box without its row in this table");
    QCOMPARE(row->after.size(), Texts().size());
    QStringList wrong;
    for (int i = 0; i < Texts().size(); ++i) {
        // A new box for each text, so that what one text left behind can't help or spoil the next.
        Box b = Make(row->kind, row->stored);
        QVERIFY(b.holder);
        b.holder->show();
        QApplication::setActiveWindow(b.holder.get());
        // A widget gets the keyboard focus only in the active window, and the typing relies on it.
        QVERIFY(QTest::qWaitForWindowActive(b.holder.get()));
        const int before = b.stored();
        b.type(Texts()[i]);
        const int got = b.stored();
        // A text that is refused is measured against what the box really held before the typing,
        // not against the value it was asked to hold. For the band frequency "1,5" is refused, so
        // the 500 read beforehand is expected again.
        const int want = row->after[i] == Kept ? before : row->after[i];
        if (got != want)
            wrong << QString("\"%1\" stored %2, not %3")
                         .arg(Texts()[i], Shown(got == before ? Kept : got), Shown(row->after[i]));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
}

void TestTypedInput::strayCharacterInADialogBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::newRow("EQ gain 1,5") << "gain"
                                 << "1,5" << 615;
    QTest::newRow("Q 0,7") << "q"
                           << "0,7" << Q_To_BWIndex(0.7);
    QTest::newRow("high-pass 2x5") << "highpass"
                                   << "2x5" << 100;
}

// Typed as an installer types, key by key, and taken by Return.
void TestTypedInput::strayCharacterInADialogBox()
{
    // The box is the one inside the real dialog, and both ends are compared: the field of the
    // model and the value the box shows.
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, stored);
    // Set before the dialog is built and filled, so that its box starts from 100.
    TestCurGroup().In[2].HLPF.HiFreq = 100;
    std::unique_ptr<QDialog> d;
    NumSpin *spin = nullptr;
    std::function<int()> field;
    if (box == "highpass") {
        auto x = std::make_unique<Input_HLPFDlg>();
        x->SetRoute(2);
        x->UpdateCtrls(x->BothItem());
        spin = x->findChild<NumSpin *>("QSP_HiFreq");
        field = [] { return int(CurGroup.In[2].HLPF.HiFreq); };
        // The dialog changes its owner but not its address, so spin stays valid after the move.
        d = std::move(x);
    } else {
        auto eq = std::make_unique<InputEQDlg>();
        eq->SetRoute(2);
        EQBandRow *row = eq->Row(3);
        spin = box == "gain" ? row->GainSpin() : row->QSpin();
        field = [box] { return int(box == "gain" ? CurGroup.In[2].EQ[3].Gain : CurGroup.In[2].EQ[3].BW); };
        d = std::move(eq);
    }
    QVERIFY(spin);
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    spin->setFocus();
    spin->textEditor()->selectAll();
    // Here the validator sees the text after each key. If it swallowed the "x", the rest would
    // read "25" and be stored as a number; the row expects the old 100.
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(field(), stored);
    QCOMPARE(spin->value(), stored);
}

void TestTypedInput::pressTakesTheTypedValueFirst_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("band bypass off and on") << "bypass";
    QTest::newRow("filter switch off and on") << "switch";
    QTest::newRow("another band's bypass") << "other bypass";
}

// "6" typed over +3 dB, "150" over 100 Hz, and not taken before the press:
// the press sees the typed value, and the switch brings it back.
void TestTypedInput::pressTakesTheTypedValueFirst()
{
    // Two presses, off and on again. If the first press set aside the gain from before the typing,
    // the second would bring back 630; 660 shows that the typed 6 dB had been taken by then.
    QFETCH(QString, press);
    TestCurGroup().Out[1].EQ[3].Gain = 630;
    TestCurGroup().Out[1].EQ[4].Gain = 620;
    TestCurGroup().Out[1].HLPF.HiFreq = 100;
    std::unique_ptr<QDialog> d;
    NumSpin *spin;
    myPushButton *button;
    std::function<int()> field;
    int want;
    if (press == "switch") {
        auto x = std::make_unique<Output_HLPFDlg>();
        x->SetRoute(1);
        x->UpdateCtrls(x->BothItem());
        spin = x->findChild<NumSpin *>("QSP_HiFreq");
        button = x->findChild<myPushButton *>("QB_HiFreq_switch");
        field = [] { return int(CurGroup.Out[1].HLPF.HiFreq); };
        want = 150;
        d = std::move(x);
    } else {
        auto eq = std::make_unique<OutputEQDlg>();
        eq->SetRoute(1);
        spin = eq->Row(3)->GainSpin();
        // The value is typed into band 3 in both bypass rows. In the row for another band the
        // button is that of band 4, and the typed gain still has to reach band 3.
        button = eq->Row(press == "bypass" ? 3 : 4)->ByPassButton();
        field = [] { return int(CurGroup.Out[1].EQ[3].Gain); };
        want = 660;
        d = std::move(eq);
    }
    QVERIFY(spin && button);
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    spin->setFocus();
    QVERIFY(spin->hasFocus());
    spin->textEditor()->selectAll();
    QTest::keyClicks(spin, press == "switch" ? "150" : "6");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(field(), want);
    QCOMPARE(spin->value(), want);
}

void TestTypedInput::refusedStepInAPlainBox_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // 294 is a number and is taken, limited to the top of the range, 255. The other two texts are
    // no numbers, and the box goes back to its value, which at 0 is shown as "off".
    QTest::newRow("beyond the top, up")
        << 255 << "294" << int(Qt::Key_Up) << 255 << QString::fromUtf8("255秒");
    QTest::newRow("stray minus at the bottom, down") << 0 << "96-" << int(Qt::Key_Down) << 0 << "off";
    QTest::newRow("letters at the top, up")
        << 255 << "x" << int(Qt::Key_Up) << 255 << QString::fromUtf8("255秒");
}

// The shutdown delay's box: a key step refused at an end of the range takes
// or refuses the typed text and shows the stored value.
void TestTypedInput::refusedStepInAPlainBox()
{
    QFETCH(int, stored);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(QString, shown);
    Box b = Make(TypedBox::ShutdownDelay, stored);
    auto *box = qobject_cast<PlainNumSpin *>(b.holder.get());
    box->show();
    QApplication::setActiveWindow(box);
    QVERIFY(QTest::qWaitForWindowActive(box));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // setText() puts the text in the field, in place of number and suffix, without having it
    // taken.
    box->findChild<QLineEdit *>()->setText(typed);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->value(), value);
    // Compared as well as the value, because the value could be right while the field still showed
    // the typed text.
    QCOMPARE(box->findChild<QLineEdit *>()->text(), shown);
}

void TestTypedInput::windowLosingFocusTakesIt()
{
    auto eq = std::make_unique<OutputEQDlg>();
    eq->SetRoute(1);
    QWidget other;
    eq->show();
    other.show();
    QApplication::setActiveWindow(eq.get());
    QVERIFY(QTest::qWaitForWindowActive(eq.get()));
    NumSpin *spin = eq->Row(2)->GainSpin();
    spin->setFocus();
    spin->textEditor()->selectAll();
    QTest::keyClicks(spin, "-4,5");
    // No Return is pressed and no other control of the dialog is touched; the change of window is
    // the only cause. The change is worked off by the event loop, so the comparison below repeats
    // until it holds: 600 - 45 = 555.
    QApplication::setActiveWindow(&other);
    QTRY_COMPARE(int(CurGroup.Out[1].EQ[2].Gain), 555);
}

// A band stored at 800 (+20 dB, beyond the range) shows +12; one step down is
// +11.9 for it and -0.1 dB for the linked band, not the hidden -8.1 dB.
void TestTypedInput::linkedEQStepFromOutOfRange()
{
    // Outputs 1 and 2 share a link group, and the EQ is switched on among the linked functions, so
    // a step in one changes the other.
    OutLinkGroup[1] = OutLinkGroup[2] = 1;
    OutLinkSet[LinkEQ] = 1;
    TestCurGroup().Out[1].EQ[3].Gain = 800;
    TestCurGroup().Out[2].EQ[3].Gain = 650;
    auto eq = std::make_unique<OutputEQDlg>();
    // Has to be in place before SetRoute(), since a message box that runs its own event loop would
    // hold up the test until somebody answered it.
    OnNextModal([](QWidget *m) { // the box warns of the stored value
        auto *mb = qobject_cast<QMessageBox *>(m);
        if (mb)
            mb->button(QMessageBox::Yes)->click();
        else
            m->close();
    });
    eq->SetRoute(1);
    eq->show();
    QVERIFY(QTest::qWaitForWindowExposed(eq.get()));
    NumSpin *spin = eq->Row(3)->GainSpin();
    QCOMPARE(spin->value(), BandGainMax);
    // The step has to wait until the warning is over and no modal window is left, or it would be
    // made while the box is still being answered.
    QTRY_VERIFY(!spin->rangeWarningPending());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    spin->setFocus();
    spin->stepValueDown();
    // The step counts from the shown maximum, not from the stored 800. Counted from 800 the change
    // would be -81, and the linked band would fall from 650 to 569 instead of 649.
    QCOMPARE(int(CurGroup.Out[1].EQ[3].Gain), BandGainMax - 1);
    QCOMPARE(int(CurGroup.Out[2].EQ[3].Gain), 649);
}

// Return picks the entry of the open list; the page's Next stays unpressed.
void TestTypedInput::returnInAnOpenListStaysThere()
{
    {
        // The inner braces end the lock before the page is built, so the page works without this
        // function holding it.
        ModelLocker lock;
        TestSysData().OutCHNum = 8;
    }
    ChannelCustomDlg page;
    page.SetCustomType(4);
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    ComBoxBtn *box = page.ui.QCombo_Out_CH;
    QCOMPARE(box->currentText(), QString("8"));
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Marks the entry in the list without choosing it; the box still reads "8" until Return is
    // pressed.
    list->setCurrentIndex(box->model()->index(box->findText("10"), 0));
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // Sent to the window of the popup and not straight to the list, so the key takes the way of a
    // real one.
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), QString("10"));
    QVERIFY(page.isVisible());
    // The result of a dialog stays 0 until it is accepted, so together with the page still being
    // visible this shows that Return did not close it.
    QCOMPARE(page.result(), 0);
    QCOMPARE(int(SysData.OutCHNum), 8); // Next was not pressed
}

QTEST_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
