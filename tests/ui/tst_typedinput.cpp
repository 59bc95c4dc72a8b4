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
    static const QStringList texts = {"1,5",
                                      "2x5",
                                      "1e3",
                                      "0x10",
                                      " -30",
                                      "-30 dB",
                                      "- 30",
                                      "--5",
                                      "5-",
                                      "1.2.3",
                                      QString::fromUtf8("１２")};
    return texts;
}

constexpr int Kept = -100000; // the box keeps its stored value

// One row per kind of box: what it stores for each of Texts(), in its own
// raw code (the sheet's cells: the number their text keeps, Kept otherwise).
struct Row
{
    TypedBox kind;
    int stored;
    QList<int> after; // in the order of Texts()
};

const QList<Row> &Rows()
{
    const int K = Kept;
    static const QList<Row> rows = {
        // "1,5"  "2x5" "1e3" "0x10" " -30" "-30 dB" "- 30" "--5" "5-" "1.2.3" "１２"
        {TypedBox::BandQ, 133, {Q_To_BWIndex(1.5), K, K, K, Q_To_BWIndex(-30), K, K, K, K, K, K}},
        {TypedBox::BandFreq, 1000, {20, K, K, K, 20, K, K, K, K, K, K}},
        {TypedBox::BandGain, 635, {615, K, K, K, 480, 480, K, K, K, K, K}},
        {TypedBox::DelayMs, 96, {144, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::DelayCm, 96, {DelayUnit_To_Steps(1.5, DelayUnitCm), K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::DelayInch, 96, {DelayUnit_To_Steps(1.5, DelayUnitInch), K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::Freq, 1000, {20, K, K, K, 20, K, K, K, K, K, K}},
        {TypedBox::Volume, 36, {60, K, K, K, 30, 30, K, K, K, K, K}},
        {TypedBox::MixLevel, 77, {1, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::ChannelGain, 600, {615, K, K, K, 300, 300, K, K, K, K, K}},
        {TypedBox::ShutdownDelay, 10, {1, K, K, K, 0, K, K, K, K, K, K}},
        // The sheet keeps the text: 1.5 as typed with a point, a negative number as 0.
        {TypedBox::SheetQuantity, 20, {15, K, K, K, 0, K, K, K, K, K, K}},
        {TypedBox::SheetPrice, 1000, {15, K, K, K, 0, K, K, K, K, K, K}},
    };
    return rows;
}

// A box of one kind, set up as its owner sets it up, that takes a text as
// typed and answers with what it stores.
struct Box
{
    std::unique_ptr<QWidget> holder;
    std::function<void(const QString &)> type; // select all, paste the text, Return
    std::function<int()> stored;
};

void TypeInto(QWidget *focus, QLineEdit *edit, const QString &text)
{
    focus->setFocus();
    edit->selectAll();
    edit->insert(text); // as a paste: the validator has its say
    QTest::keyClick(focus, Qt::Key_Return);
}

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

// Sheet cells store text; the table compares the number it stands for in
// tenths, so that 1.5 shows (and a kept comma reads as no number).
int SheetNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? qRound(v * 10) : Kept;
}

Box Make(TypedBox kind, int stored)
{
    switch (kind) {
    case TypedBox::BandQ:
        return NumSpinBox(NumSpin::TypeBandwidth, 0, 0, 0, QTableCount - 1, "", stored);
    case TypedBox::BandFreq:
        return NumSpinBox(NumSpin::TypeBandFreq, 0, 0, FreqMin, FreqMax, "", stored);
    case TypedBox::BandGain:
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
        const int column = kind == TypedBox::SheetQuantity ? 2 : 3;
        QStandardItemModel *model = form->priceModel();
        const QModelIndex at = model->index(0, column);
        model->setData(at, QString::number(stored / 10.0), Qt::EditRole);
        QTableView *view = form->form().CFP_tableView;
        b.type = [view, at](const QString &t) {
            view->setCurrentIndex(at); // opens the cell's editor
            auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            editor->insert(t);
            // What Return and leaving the cell do: the editor hands its text to the table.
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
            QMetaObject::invokeMethod(
                view, "closeEditor", Q_ARG(QWidget *, editor),
                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        b.stored = [model, at] { return SheetNumber(model->data(at).toString()); };
        return b;
    }
    case TypedBox::Count:
        break;
    }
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
    void init() { FlatModel(); }

    void grammar_data();
    void grammar();
    void everyKindStores_data();
    void everyKindStores();
    void strayCharacterInADialogBox_data();
    void strayCharacterInADialogBox();
    void pressTakesTheTypedValueFirst_data();
    void pressTakesTheTypedValueFirst();
    void windowLosingFocusTakesIt();
    void linkedEQStepFromOutOfRange();
    void returnInAnOpenListStaysThere();
};

void TestTypedInput::grammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("x");
    QTest::newRow("comma") << "1,5"
                           << "" << true << 1.5;
    QTest::newRow("point") << "1.5"
                           << "" << true << 1.5;
    QTest::newRow("blanks around") << "  -30 "
                                   << "" << true << -30.0;
    QTest::newRow("plus") << "+4"
                          << "" << true << 4.0;
    QTest::newRow("unit after a blank") << "-30 dB"
                                        << "dB" << true << -30.0;
    QTest::newRow("unit joined") << "150Hz"
                                 << "Hz" << true << 150.0;
    QTest::newRow("unit in other case") << "12 MS"
                                        << "ms" << true << 12.0;
    QTest::newRow("inch") << "7.5 inch"
                          << "inch" << true << 7.5;
    QTest::newRow("separator first") << ".5"
                                     << "" << true << 0.5;
    QTest::newRow("separator last") << "5."
                                    << "" << true << 5.0;
    QTest::newRow("another unit") << "5 Hz"
                                  << "dB" << false << 0.0;
    QTest::newRow("unit alone") << "dB"
                                << "dB" << false << 0.0;
    QTest::newRow("unit first") << "dB 5"
                                << "dB" << false << 0.0;
    QTest::newRow("empty") << ""
                           << "" << false << 0.0;
    QTest::newRow("sign alone") << "-"
                                << "" << false << 0.0;
    QTest::newRow("separator alone") << ","
                                     << "" << false << 0.0;
    QTest::newRow("two separators") << "1,2.3"
                                    << "" << false << 0.0;
    QTest::newRow("exponent") << "1e3"
                              << "" << false << 0.0;
    QTest::newRow("hex") << "0x10"
                         << "" << false << 0.0;
    QTest::newRow("blank inside") << "1 2"
                                  << "" << false << 0.0;
    QTest::newRow("sign apart") << "- 30"
                                << "" << false << 0.0;
    QTest::newRow("two signs") << "--5"
                               << "" << false << 0.0;
    QTest::newRow("sign after") << "5-"
                                << "" << false << 0.0;
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << "" << false << 0.0;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٣") << "" << false << 0.0;
    QTest::newRow("infinity") << "inf"
                              << "" << false << 0.0;
    QTest::newRow("too many digits") << QString(16, '9') << "" << false << 0.0;
}

void TestTypedInput::grammar()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(bool, number);
    QFETCH(double, x);
    double got = -1;
    QCOMPARE(ParseTypedNumber(text, unit, got), number);
    if (number) QCOMPARE(got, x);
    QCOMPARE(TypedNumberState(text, unit), number ? QValidator::Acceptable : QValidator::Intermediate);
}

void TestTypedInput::everyKindStores_data()
{
    QTest::addColumn<int>("kind");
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
        Box b = Make(row->kind, row->stored);
        QVERIFY(b.holder);
        b.holder->show();
        QApplication::setActiveWindow(b.holder.get());
        QVERIFY(QTest::qWaitForWindowActive(b.holder.get()));
        const int before = b.stored();
        b.type(Texts()[i]);
        const int got = b.stored();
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
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, stored);
    CurGroup.In[2].HLPF.HiFreq = 100;
    std::unique_ptr<QDialog> d;
    NumSpin *spin = nullptr;
    std::function<int()> field;
    if (box == "highpass") {
        auto x = std::make_unique<Input_HLPFDlg>();
        x->SetRoute(2);
        x->UpdateCtrls(x->BothItem());
        spin = x->findChild<NumSpin *>("QSP_HiFreq");
        field = [] { return int(CurGroup.In[2].HLPF.HiFreq); };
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
    QFETCH(QString, press);
    CurGroup.Out[1].EQ[3].Gain = 630;
    CurGroup.Out[1].EQ[4].Gain = 620;
    CurGroup.Out[1].HLPF.HiFreq = 100;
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
    QApplication::setActiveWindow(&other);
    QTRY_COMPARE(int(CurGroup.Out[1].EQ[2].Gain), 555);
}

// A band stored at 800 (+20 dB, beyond the range) shows +12; one step down is
// +11.9 for it and -0.1 dB for the linked band, not the hidden -8.1 dB.
void TestTypedInput::linkedEQStepFromOutOfRange()
{
    OutLinkGroup[1] = OutLinkGroup[2] = 1;
    OutLinkSet[LinkEQ] = 1;
    CurGroup.Out[1].EQ[3].Gain = 800;
    CurGroup.Out[2].EQ[3].Gain = 650;
    auto eq = std::make_unique<OutputEQDlg>();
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
    QTRY_VERIFY(!spin->rangeWarningPending());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    spin->setFocus();
    spin->stepValueDown();
    QCOMPARE(int(CurGroup.Out[1].EQ[3].Gain), BandGainMax - 1);
    QCOMPARE(int(CurGroup.Out[2].EQ[3].Gain), 649);
}

// Return picks the entry of the open list; the page's Next stays unpressed.
void TestTypedInput::returnInAnOpenListStaysThere()
{
    {
        ModelLocker lock;
        SysData.OutCHNum = 8;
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
    list->setCurrentIndex(box->model()->index(box->findText("10"), 0));
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), QString("10"));
    QVERIFY(page.isVisible());
    QCOMPARE(page.result(), 0);
    QCOMPARE(int(SysData.OutCHNum), 8); // Next was not pressed
}

QTEST_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
