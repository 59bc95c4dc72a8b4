// How the EQ and crossover dialogs look, in Chinese and in English: every
// text fits its widget, the pictures are there, the frame is painted. With
// TRV_SAVE_GRABS set the grabs are saved for a look by eye.
#include "EQTestModel.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/SharedState.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "eq/InEQControls.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutEQControls.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/myPushButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Cases 0 to 2 are fixed by number and any other value gives Output_HLPFDlg, so the order has to
// match the names in looks_data(). The input dialogs get route 3 and the output dialogs route 0,
// the entries initTestCase() fills with test values. The returned pointer owns the dialog.
std::unique_ptr<QDialog> Make(int which)
{
    std::unique_ptr<QDialog> d;
    switch (which) {
    case 0: {
        auto *e = new InputEQDlg;
        e->SetRoute(3);
        d.reset(e);
        break;
    }
    case 1: {
        auto *e = new OutputEQDlg;
        e->SetRoute(0);
        d.reset(e);
        break;
    }
    case 2: {
        auto *x = new Input_HLPFDlg;
        x->SetRoute(3);
        x->UpdateCtrls(x->BothItem());
        d.reset(x);
        break;
    }
    default: {
        auto *x = new Output_HLPFDlg;
        x->SetRoute(0);
        x->UpdateCtrls(x->BothItem());
        d.reset(x);
        break;
    }
    }
    return d;
}

// Make() hands back a plain QDialog, which has no Retranslate(), so the base is found by cast.
// qobject_cast gives null for the base that does not match, and that call is skipped.
void Retranslate(QDialog *d)
{
    if (auto *e = qobject_cast<EQDlgBase *>(d)) e->Retranslate();
    if (auto *x = qobject_cast<HLPFDlgBase *>(d)) x->Retranslate();
}

// Texts wider than the room their widget gives them.
QStringList Clipped(QWidget *d)
{
    QStringList out;
    for (QLabel *l : d->findChildren<QLabel *>()) {
        // isVisible() is false until the dialog itself is shown, so a call before show() would
        // pass over the labels and report none of them.
        if (l->text().isEmpty() || !l->isVisible() || l->inherits("CCFStatic")) continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            out << l->objectName() + ": " + l->text();
    }
    // The size hint counts the round indicator and its gap as well as the text, so the whole
    // button has to fit.
    for (QRadioButton *r : d->findChildren<QRadioButton *>())
        if (r->sizeHint().width() > r->width()) out << r->objectName() + ": " + r->text();
    for (QAbstractSpinBox *s : d->findChildren<QAbstractSpinBox *>()) {
        // QAbstractSpinBox::lineEdit() is protected, so the edit is looked up as a child. The room
        // is that of the edit, not of the box with its buttons.
        const QLineEdit *edit = s->findChild<QLineEdit *>();
        if (s->isVisible() && edit && s->fontMetrics().horizontalAdvance(s->text()) > edit->width())
            out << s->objectName() + ": " + s->text();
    }
    // Each entry is measured, not just the current one, since a longer one may be picked later.
    // lineEdit() is null for a combo box that is not editable, so this counts on editable ones.
    for (QComboBox *c : d->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > c->lineEdit()->width())
                out << c->objectName() + ": " + c->itemText(i);
    return out;
}

// Boxes of a band row that stick out of the row (the row was squeezed below
// what its boxes need, so they overlap the next row).
QStringList OutsideRows(QWidget *d)
{
    QStringList out;
    QList<QWidget *> rows;
    for (QWidget *r : d->findChildren<InEQControls *>()) rows << r;
    for (QWidget *r : d->findChildren<OutEQControls *>()) rows << r;
    // findChildren() also returns deeper descendants, whose geometry is relative to their own
    // parent. The parent test keeps direct children, which share coordinates with row->rect(): in
    // a row 500 wide, a box 30 wide at x 480 ends at 510 and is reported.
    for (QWidget *row : rows)
        for (QWidget *box : row->findChildren<QWidget *>())
            if (box->isVisible() && box->parentWidget() == row && !row->rect().contains(box->geometry()))
                out << QString("%1 of row %2 (%3 wide in %4)")
                           .arg(box->objectName())
                           .arg(rows.indexOf(row))
                           .arg(box->width())
                           .arg(row->width());
    return out;
}

} // namespace

class TestEQLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        FlatModel();
        for (int ch = 0; ch < InCHCount; ++ch) InCHName[ch] = QString("AUX %1").arg(ch + 1);
        for (int ch = 0; ch < OutCHCount; ++ch) OutCHName[ch] = QString("Front L Tweeter %1").arg(ch + 1);
        TestCurGroup().In[3].EQ[2].Gain = 650;
        TestCurGroup().In[3].EQ[6].Gain = 540;
        // b % 7 - 3 runs from -3 to 3, so the gains climb from 540 to 660 in steps of 20 and start
        // again at 540 with band 7.
        for (int b = 0; b < OutEQBandCount; ++b)
            TestCurGroup().Out[0].EQ[b].Gain = int16_t(600 + (b % 7 - 3) * 20);
        TestCurGroup().Out[0].EQ[10].Freq = 20000;
        TestCurGroup().In[3].HLPF = {80, 0, 3, 12000, 1, 0};
        TestCurGroup().Out[0].HLPF = {60, 2, 7, 15000, 1, 3};
    }
    // Qt Test runs this after each data row, also after a failed one, so a row in language 1 does
    // not leave the shared setting changed.
    void cleanup() { SetLanguage::instance()->setLanguage(2); }
    void looks_data();
    void looks();
};

void TestEQLook::looks_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("lang");
    const char *names[] = {"InputEQDlg", "OutputEQDlg", "Input_HLPFDlg", "Output_HLPFDlg"};
    for (int w = 0; w < 4; ++w) {
        QTest::newRow(qPrintable(QString("%1 zh").arg(names[w]))) << w << 2;
        QTest::newRow(qPrintable(QString("%1 en").arg(names[w]))) << w << 1;
    }
}

void TestEQLook::looks()
{
    QFETCH(int, which);
    QFETCH(int, lang);
    // The language is set before the dialog is built, so construction and Retranslate() both see
    // it.
    SetLanguage::instance()->setLanguage(lang);
    auto d = Make(which);
    Retranslate(d.get());
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // It is created and limited at no less than its rows need, and fits a
    // 1280 x 720 screen.
    const QSize need = d->layout()->totalMinimumSize();
    const QSize least = d->minimumSize();
    QVERIFY2(least.width() >= need.width() && least.height() >= need.height(),
             qPrintable(QString("minimum %1 x %2, rows need %3 x %4")
                            .arg(least.width())
                            .arg(least.height())
                            .arg(need.width())
                            .arg(need.height())));
    QVERIFY2(d->width() <= 1280 && d->height() <= 700,
             qPrintable(QString("%1 x %2").arg(d->width()).arg(d->height())));
    // Both sizes are copied before the first resize. The second pass, at the minimum, is where
    // squeezed rows would show.
    for (const QSize size : {d->size(), least}) {
        d->resize(size);
        // Lets pending layout work run, so the boxes are measured at their new size.
        QCoreApplication::processEvents();
        const QString at = QString(" at %1 x %2: ").arg(size.width()).arg(size.height());
        const QStringList outside = OutsideRows(d.get());
        QVERIFY2(outside.isEmpty(), qPrintable(at + outside.join(", ")));
        const QStringList clipped = Clipped(d.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(at + clipped.join(", ")));
    }
    for (myPushButton *b : d->findChildren<myPushButton *>())
        QVERIFY2(b->width() > 0 && b->height() > 0, qPrintable(b->objectName() + " has no picture"));
    // The loop ended at the minimum size, so that is the size grabbed here.
    const QImage img = d->grab().toImage();
    QVERIFY(CountColour(img, QColor("#06101c"), 2) > img.width() * img.height() / 3);
    QCOMPARE(QColor::fromRgba(img.pixel(0, 0)).alpha(), 0); // outside the rounded rim
    MaybeSaveGrab(d.get(), QString(QTest::currentDataTag()).replace(' ', '_'));
}

QTEST_MAIN(TestEQLook)
#include "tst_eqlook.moc"
