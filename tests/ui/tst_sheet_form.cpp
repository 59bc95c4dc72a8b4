// The installation sheet's tables and remembered values: subtotals and total,
// adding and removing rows, Return navigation, the value menu, the settings
// store with any typed text, and the rows kept from one opening to the next.
#include "SheetTestModel.h"
#include "core/GlobalStrings.h"
#include "sheet/CPFMenuItem.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "shell/SetLanguage.h"
#include "widgets/myPushButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QWidgetAction>
#include <QtTest>
#include <memory>

namespace {

// Builds a parentless sheet, so the returned pointer is its sole owner and the sheet is destroyed
// when the test leaves the scope. Stored rows and texts must be written before this call, because
// the tests expect the new sheet to show them at once. Showing it here lets them read positions
// and send mouse clicks.
std::unique_ptr<PrintForm> NewSheet()
{
    auto form = std::make_unique<PrintForm>(nullptr);
    form->show();
    return form;
}

// Reads the display text of a cell. An index outside the model yields an empty string rather than
// a failure, so tests that expect an empty cell check the row count as well.
QString Text(const PrintForm &f, int r, int c)
{
    return f.priceModel()->index(r, c).data().toString();
}

// Writes straight into the model, which notifies the sheet as an edit would but passes by the cell
// editor and its validator. That is how texts too long to be typed still reach the subtotal
// calculation.
void SetCell(PrintForm &f, int r, int c, const QString &text)
{
    f.priceModel()->setData(f.priceModel()->index(r, c), text, Qt::EditRole);
}

// The remove buttons in child order, with their names and places.
QList<myPushButton *> RowButtons(PrintForm &f)
{
    // The order matters: tests use the position in this list as the row number and compare it with
    // the number in the object name. The pointers are a snapshot, so the list is fetched again
    // after a removal before names and places are compared.
    QList<myPushButton *> list;
    for (myPushButton *b : f.findChildren<myPushButton *>())
        if (b->objectName().startsWith("RowAdd_")) list << b;
    return list;
}

// Puts rows in the store before a sheet is built; a sheet created afterwards opens with them
// instead of the default items.
void SaveRows(const QList<QStringList> &rows)
{
    SheetStore::WriteRows(rows);
}

// Makes n rows of six cells: name, brand, quantity, price, subtotal and remark. Quantity is 1 and
// the price is k + 1, so row 0 is "item0", "", "1", "1", "1.00", "" and the total of n rows is 1 +
// 2 + ... + n, which is 15.00 for five. Distinct prices make the total show which row was removed.
QList<QStringList> Rows(int n)
{
    QList<QStringList> rows;
    for (int k = 0; k < n; ++k)
        rows << QStringList{QString("item%1").arg(k),       "", "1", QString::number(k + 1),
                            QString::number(k + 1, 'f', 2), ""};
    return rows;
}

// Collects the entry texts in menu order. Each entry is a widget wrapped in a QWidgetAction, so
// the text comes from that widget and not from the action; actions of another kind are passed over
// by the two casts.
QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        if (auto *wa = qobject_cast<QWidgetAction *>(a))
            if (auto *item = qobject_cast<CPFMenuItem *>(wa->defaultWidget())) texts << item->text();
    return texts;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot ending in _data is not a test itself: it fills the table for the test of the same name,
// which then runs once per row. Since the settings store outlives a sheet, a test can close one
// sheet and open another to see what was kept.
class TestSheetForm : public QObject
{
    Q_OBJECT
private slots:
    // These two names are special to Qt Test: the first runs once before the tests, the second
    // before each test function and again before each of its data rows.
    void initTestCase();
    void init();

    void freshSheet();
    void subtotals_data();
    void subtotals();
    void totalOfRows();
    void typedAndChosenCountTheSame_data();
    void typedAndChosenCountTheSame();
    void cellsRefuseTooManyDigits();
    void largestTotalIsExactAndFits_data();
    void largestTotalIsExactAndFits();
    void connectionLabelsFitTheirNames();
    void addAndRemoveRows();
    void rowLimit();
    void returnWalksTheCells_data();
    void returnWalksTheCells();
    void returnInRemarkBoxBreaksTheLine();

    void anyTextRoundTrips_data();
    void anyTextRoundTrips();
    void storedLayout_data();
    void storedLayout();
    void storingTwiceAddsNothing();
    void valueMenuOffersChoosesAndForgets();
    void nameMenuListsItemsAndForgetsGroups();
    void longListOpensBesideTheColumn();
    void rowsSurviveARestart();
    void titlesSurviveAndClearForgetsAll();
};

// Theme and layout are set here once, before the first sheet is built, and hold for the whole run.
void TestSheetForm::initTestCase()
{
    LoadDefaultTheme();
    ApplySheetLayout({{6, 12}, {}, {3}, {0, 3, 4}, {}, {0}});
}

// Empties the settings so that no test sees rows, titles or values left by the one before. The
// fixed counts, such as 14 default rows and 14 item names, depend on this.
void TestSheetForm::init()
{
    SheetStore::ClearAll();
}

void TestSheetForm::freshSheet()
{
    auto f = NewSheet();
    QCOMPARE(f->priceModel()->rowCount(), 14);
    QCOMPARE(Text(*f, 0, 0), QString("DSP"));
    QCOMPARE(Text(*f, 0, 1), ModelName);
    // The subtotal column is calculated, so its cells carry no flags at all: they can be neither
    // selected nor edited by the user, though the model still accepts setData from code.
    for (int r = 0; r < 14; ++r) {
        QCOMPARE(Text(*f, r, 4), QString("0.00"));
        QCOMPARE(f->priceModel()->item(r, 4)->flags(), Qt::NoItemFlags);
    }
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), "0.00 " + f->unitText());
    const QList<myPushButton *> buttons = RowButtons(*f);
    QCOMPARE(buttons.size(), 14);
    // The add button is level with the table header, and each remove button is one 30 px row
    // further down: button 0 at +30, button 13 at +420.
    const QPoint add = f->form().QBtn_AddRow->pos();
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(buttons[i]->objectName(), QString("RowAdd_%1").arg(i));
        QCOMPARE(buttons[i]->pos(), add + QPoint(0, 30 * (i + 1)));
    }
    // The table ends under its last row and the total stands 50 px below it.
    QCOMPARE(f->form().CFP_tableView->height(), 15 * 30 + 2);
    // 15 * 30 is the header plus 14 rows. The table is 452 px high, and 50 px more gives the 502
    // px from the top of the table to the total.
    QCOMPARE(f->form().QlineEdit_TotalPice->y(), f->form().CFP_tableView->y() + 15 * 30 + 52);
    // Every default item has its prepared group, and nothing else is stored.
    QCOMPARE(SheetStore::ItemNames().size(), 14);
    // An item with nothing remembered reads as a list holding one empty string, not as an empty
    // list. Several later comparisons rely on that leading empty entry.
    QCOMPARE(SheetStore::ReadItemValues("DSP", f->columnName(2)), QStringList{QString()});
}

void TestSheetForm::subtotals_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("subtotal");
    // A quantity counts in whole units and is cut, not rounded: 2.9 becomes 2, and 2 * 100 gives
    // 200.00.
    QTest::newRow("whole units only") << "2.9"
                                      << "100"
                                      << "200.00";
    // Characters around the number are ignored and the comma is a thousands mark, so this is 2 *
    // 1299.5 = 2599.00.
    QTest::newRow("measure word and currency")
        << QString::fromUtf8("2个") << QString::fromUtf8("1,299.5元") << "2599.00";
    QTest::newRow("thousands mark") << "2"
                                    << "1,299"
                                    << "2598.00";
    QTest::newRow("thousands mark and a decimal") << "1"
                                                  << "1,299.5"
                                                  << "1299.50";
    QTest::newRow("two thousands marks' worth") << "1"
                                                << "12,000"
                                                << "12000.00";
    QTest::newRow("measure word without a blank") << QString::fromUtf8("2件") << "5"
                                                  << "10.00";
    // A text with two decimal points is no number, so the quantity is 0 and so is the subtotal.
    QTest::newRow("two points count nothing") << "1.2.3"
                                              << "5"
                                              << "0.00";
    QTest::newRow("empty cells") << ""
                                 << ""
                                 << "0.00";
    QTest::newRow("text without digits") << "abc"
                                         << "10"
                                         << "0.00";
    // The sign is dropped like any other character that is not part of the number: 3 * 10 = 30.00.
    QTest::newRow("minus is not a digit") << "-3"
                                          << "10"
                                          << "30.00";
    // The upper limits are 9999 for the quantity and 9999999.99 for the price; their product,
    // 99989999900.01, must come out exact to the cent.
    QTest::newRow("largest the cells take") << "9999"
                                            << "9999999.99"
                                            << "99989999900.01";
    // A price above the limit is lowered to it instead of being refused: 5 * 9999999.99 =
    // 49999999.95.
    QTest::newRow("huge price cut to the limit") << "5"
                                                 << "999999999999999999999999"
                                                 << "49999999.95";
    // The quantity is cut in the same way, to 9999, which gives 9999 * 2 = 19998.00.
    QTest::newRow("huge quantity cut to the limit") << "99999999"
                                                    << "2"
                                                    << "19998.00";
}

// The other rows of a fresh sheet stand at 0.00, so the total must equal the subtotal of this one
// row, followed by a blank and the unit.
void TestSheetForm::subtotals()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, subtotal);
    auto f = NewSheet();
    SetCell(*f, 3, 2, quantity);
    SetCell(*f, 3, 3, price);
    QCOMPARE(Text(*f, 3, 4), subtotal);
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), subtotal + " " + f->unitText());
    // Edits elsewhere in the row leave the subtotal alone.
    SetCell(*f, 3, 1, "9");
    SetCell(*f, 3, 5, "9");
    QCOMPARE(Text(*f, 3, 4), subtotal);
}

void TestSheetForm::totalOfRows()
{
    auto f = NewSheet();
    // The rows are spread over the table, first and last included, so a sum that misses an end
    // shows up. 1999 + 4 * 350.25 + 3 * 0.1 + 800 = 4200.30, where 0.1 also tests rounding, having
    // no exact binary form.
    const struct
    {
        int row;
        const char *q, *p;
    } rows[] = {{0, "1", "1999"}, {2, "4", "350.25"}, {5, "3", "0.1"}, {13, "1", "800"}};
    for (const auto &r : rows) {
        SetCell(*f, r.row, 2, r.q);
        SetCell(*f, r.row, 3, r.p);
    }
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), "4200.30 " + f->unitText());
    // A subtotal that is no number counts nothing in the total.
    SetCell(*f, 5, 4, "n/a");
    SetCell(*f, 0, 3, "2000");
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), "4201.00 " + f->unitText());
}

void TestSheetForm::typedAndChosenCountTheSame_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("subtotal");
    QTest::newRow("thousands") << "2"
                               << "1,299"
                               << "2598.00";
    QTest::newRow("thousands and a decimal") << "2"
                                             << "1,299.5"
                                             << "2599.00";
    QTest::newRow("measure word and currency")
        << QString::fromUtf8("2件") << QString::fromUtf8("12,000元") << "24000.00";
    // The typed quantity keeps its blanks while the copy set in row 2 is trimmed, so both forms
    // must be read as 3.
    QTest::newRow("minus and blanks") << " -3 "
                                      << "10"
                                      << "30.00";
}

// Typed into the cells (row 1) or chosen from the value menu (row 2): the
// same text, the same number, and the text remembered as it was typed.
void TestSheetForm::typedAndChosenCountTheSame()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, subtotal);
    auto f = NewSheet();
    QTableView *view = f->form().CFP_tableView;
    for (const int column : {2, 3}) {
        const QModelIndex at = f->priceModel()->index(1, column);
        view->setCurrentIndex(at); // opens the cell's editor
        // indexWidget returns the editor open on that cell; a null here means that making the cell
        // current did not open one.
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(column == 2 ? quantity : price); // as typed: the validator has its say
        // commitData and closeEditor are protected slots of the view, so they are called by name
        // through the meta-object. The order counts: the text has to be copied to the model before
        // the editor is given up.
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        // A closed editor is deleted by a deferred event. Sending that event now removes it before
        // the next cell opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Row 2 is set through the model and has no editor, which makes it the untyped counterpart of
    // row 1.
    SetCell(*f, 2, 2, quantity.trimmed());
    SetCell(*f, 2, 3, price);
    QCOMPARE(Text(*f, 1, 3), price);
    QCOMPARE(Text(*f, 1, 4), subtotal);
    QCOMPARE(Text(*f, 2, 4), subtotal);
    // Saving is what puts the cell texts into the remembered values; the argument false leaves out
    // the confirmation message. The price must come back as typed, for instance "1,299" with its
    // comma.
    f->Save_ConfigTable(false);
    QVERIFY(f->Read_ItemValues(Text(*f, 1, 0), f->columnName(3)).contains(price));
}

void TestSheetForm::cellsRefuseTooManyDigits()
{
    auto f = NewSheet();
    QTableView *view = f->form().CFP_tableView;
    for (const int column : {2, 3}) {
        const QModelIndex at = f->priceModel()->index(1, column);
        view->setCurrentIndex(at);
        view->edit(at);
        // This finds a line edit among the view's children, whichever cell it belongs to, so the
        // editor of the previous column has to be gone by then. The deferred delete at the end of
        // each pass sees to that.
        auto *editor = view->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        // Real key strokes are needed because the validator judges each one. Further nines are
        // refused once the whole part is full, at four digits for the quantity and seven for the
        // price, while the point and the 5 are still accepted.
        QTest::keyClicks(editor, "999999999999999999999999.5");
        const QString kept = column == 2 ? QString("9999.5") : QString("9999999.5");
        QCOMPARE(editor->text(), kept);
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Text(*f, 1, column), column == 2 ? QString("9999.5") : QString("9999999.5"));
    }
    // 9999.5 stays in the cell as text but counts as 9999 units: 9999 * 9999999.5 =
    // 99989995000.50.
    QCOMPARE(Text(*f, 1, 4), "99989995000.50");
}

void TestSheetForm::largestTotalIsExactAndFits_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 2;
    QTest::newRow("English") << 1; // the longer unit
}

void TestSheetForm::largestTotalIsExactAndFits()
{
    QFETCH(int, language);
    SetLanguage::instance()->setLanguage(language);
    // A failed comparison returns from the function at once, so the language is restored by a
    // guard and not by a last statement. Declared before the sheet, the guard also runs after the
    // sheet is destroyed.
    const auto chinese = qScopeGuard([] { SetLanguage::instance()->setLanguage(2); });
    auto f = NewSheet();
    // The loop clicks up to the limit and no further, since one more click would bring up the
    // message about too many rows.
    while (f->priceModel()->rowCount() < PrintForm::MaxRows)
        QTest::mouseClick(f->form().QBtn_AddRow, Qt::LeftButton);
    for (int r = 0; r < PrintForm::MaxRows; ++r) {
        SetCell(*f, r, 2, "999999");
        SetCell(*f, r, 3, "999999999999999999999999");
    }
    QLineEdit *total = f->form().QlineEdit_TotalPice;
    // Each row is cut to 9999 * 9999999.99 = 99989999900.01, and 20 of them make 1999799998000.20.
    // The total must show this in full, without an exponent or a lost cent.
    QCOMPARE(total->text(), "1999799998000.20 " + f->unitText());
    QCOMPARE(f->unitText(), language == 1 ? QString(" (Dollar)") : QString::fromUtf8("(元)"));
    QVERIFY(f->rect().contains(total->geometry())); // on the page
    // The room for text is narrower than the widget: frame and text margins are taken off before
    // the width of the text is compared with it.
    const int room =
        total->contentsRect().width() - total->textMargins().left() - total->textMargins().right();
    QVERIFY2(
        total->fontMetrics().horizontalAdvance(total->text()) <= room,
        qPrintable(QString("%1 > %2").arg(total->fontMetrics().horizontalAdvance(total->text())).arg(room)));
}

void TestSheetForm::connectionLabelsFitTheirNames()
{
    // The name is set before the sheet is built so that its labels take it up, and the long word
    // makes a label that is too narrow show.
    InCHName[2] = "Bluetooth";
    auto f = NewSheet();
    // Label widths are measured once the window is on screen, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    int seen = 0;
    for (QLabel *l : f->findChildren<QLabel *>()) {
        if (l->text() != InCHName[2]) continue;
        ++seen;
        QVERIFY2(
            l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
            qPrintable(
                QString("%1 wide in %2").arg(l->fontMetrics().horizontalAdvance(l->text())).arg(l->width())));
    }
    // Without this the test would pass when no label carries the name and the loop compares
    // nothing.
    QVERIFY(seen > 0);
}

void TestSheetForm::addAndRemoveRows()
{
    SaveRows(Rows(5));
    auto f = NewSheet();
    QCOMPARE(f->priceModel()->rowCount(), 5);
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), "15.00 " + f->unitText()); // restored rows are summed
    const QPoint add = f->form().QBtn_AddRow->pos();

    // Remove the third row by its own button.
    QTest::mouseClick(RowButtons(*f)[2], Qt::LeftButton);
    // The removed button is deleted by a deferred event; until that is sent it could still be
    // found among the children and the count would be 5.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<myPushButton *> buttons = RowButtons(*f);
    QCOMPARE(buttons.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons[i]->objectName(), QString("RowAdd_%1").arg(i));
        QCOMPARE(buttons[i]->pos(), add + QPoint(0, 30 * (i + 1)));
    }
    QCOMPARE(Text(*f, 2, 0), QString("item3"));
    QCOMPARE(f->form().QlineEdit_TotalPice->text(), "12.00 " + f->unitText());
    QCOMPARE(f->form().CFP_tableView->height(), 5 * 30 + 2);
    QCOMPARE(f->form().QlineEdit_TotalPice->y(), f->form().CFP_tableView->y() + 5 * 30 + 52);

    // The renumbered buttons still remove their own rows: the button of
    // "item3" (now row 2) removes item3, the last one the last row.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Text(*f, 2, 0), QString("item4"));
    buttons = RowButtons(*f);
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f->priceModel()->rowCount(), 2);
    QCOMPARE(Text(*f, 0, 0), QString("item0"));
    QCOMPARE(Text(*f, 1, 0), QString("item1"));

    // Adding puts a new empty row and its button at the end.
    QTest::mouseClick(f->form().QBtn_AddRow, Qt::LeftButton);
    QCOMPARE(f->priceModel()->rowCount(), 3);
    QCOMPARE(Text(*f, 2, 0), QString());
    QCOMPARE(Text(*f, 2, 4), QString("0.00"));
    buttons = RowButtons(*f);
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.last()->objectName(), QString("RowAdd_2"));
    QCOMPARE(buttons.last()->pos(), add + QPoint(0, 90));
    QCOMPARE(f->form().CFP_tableView->height(), 4 * 30 + 2);
    QCOMPARE(f->form().QlineEdit_TotalPice->y(), f->form().CFP_tableView->y() + 4 * 30 + 52);
}

void TestSheetForm::rowLimit()
{
    // Starting from 19 rows puts one click on each side of the limit: the first adds row 20, the
    // second is refused with a message and changes neither rows nor buttons.
    SaveRows(Rows(19));
    auto f = NewSheet();
    QTest::mouseClick(f->form().QBtn_AddRow, Qt::LeftButton);
    QCOMPARE(f->priceModel()->rowCount(), 20);
    QString message;
    // The message has to be awaited before the click that opens it, because its text is compared
    // as soon as the click returns.
    CloseNextMessage(&message);
    QTest::mouseClick(f->form().QBtn_AddRow, Qt::LeftButton);
    QCOMPARE(message, QString::fromUtf8("最多不可超过20行！"));
    QCOMPARE(f->priceModel()->rowCount(), 20);
    QCOMPARE(RowButtons(*f).size(), 20);
}

void TestSheetForm::returnWalksTheCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");
    QTest::newRow("name to brand") << 1 << 0 << 1 << 1;
    QTest::newRow("quantity to price") << 1 << 2 << 1 << 3;
    // Column 4 is the calculated subtotal, which takes no input, so Return goes from 3 to 5.
    QTest::newRow("price skips the subtotal") << 1 << 3 << 1 << 5;
    QTest::newRow("remark to the next name") << 1 << 5 << 2 << 0;
    // Row 13 is the last of the 14 default rows, so the walk wraps to the top instead of adding a
    // row.
    QTest::newRow("last remark to the first name") << 13 << 5 << 0 << 0;
}

void TestSheetForm::returnWalksTheCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);
    auto f = NewSheet();
    QTableView *view = f->form().CFP_tableView;
    view->setCurrentIndex(f->priceModel()->index(row, column));
    // A name cell offers the known item names; close that menu.
    bool menuShown = false;
    // The watch must be in place before Next_Cell opens a menu. A QPointer is used because the
    // timer may be gone by the time of the delete: it is null then, and deleting null does
    // nothing. If no menu came, the delete stops the watch before it can catch a later one.
    QPointer<QTimer> watch = OnNextPopup(
        [&menuShown](QMenu *m) {
            menuShown = true;
            m->close();
        },
        300);
    f->Next_Cell();
    delete watch;
    QCOMPARE(view->currentIndex(), f->priceModel()->index(nextRow, nextColumn));
    // Of the cells reached here, those in the name column open a menu and the others do not.
    QCOMPARE(menuShown, nextColumn == 0);
}

void TestSheetForm::returnInRemarkBoxBreaksTheLine()
{
    auto f = NewSheet();
    // A widget has the keyboard focus only in the active window, so the sheet is activated first.
    // Next_Cell decides by that focus whether to break the line or to move in the table.
    QApplication::setActiveWindow(f.get());
    QTextEdit *remark = f->form().QTextEdit_dsp;
    remark->setFocus();
    QVERIFY(remark->hasFocus());
    remark->moveCursor(QTextCursor::End);
    const int blocks = remark->document()->blockCount();
    const QModelIndex before = f->form().CFP_tableView->currentIndex();
    f->Next_Cell();
    QCOMPARE(remark->document()->blockCount(), blocks + 1);
    QCOMPARE(f->form().CFP_tableView->currentIndex(), before);
}

void TestSheetForm::anyTextRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("slash") << "JBL/GTO 609C";
    QTest::newRow("backslash") << "a\\b";
    // The text contains the mark that separates stored values; kept as it stands it would come
    // back as two values, "x" and "y".
    QTest::newRow("separator") << "x###y";
    QTest::newRow("hash at the end") << "C#";
    QTest::newRow("percent escape") << "100%2F";
    QTest::newRow("Chinese") << QString::fromUtf8("功放/四路 ###");
    // An item with the name of one of the sheet's own settings must not share its key, or saving
    // the item would overwrite the folder and forgetting it would delete the folder.
    QTest::newRow("sheet's own key") << "PDF_Path";
    QTest::newRow("title key") << "CFP_Title";
    QTest::newRow("our prefix") << "Item_DSP";
    QTest::newRow("blanks at both ends") << "  spaced  ";
    QTest::newRow("ideographic space") << QString::fromUtf8("\u3000全角\u3000");
}

void TestSheetForm::anyTextRoundTrips()
{
    QFETCH(QString, text);
    // Both settings are filled first so that the end of the test can tell whether an item named
    // like one of them has touched it.
    SheetStore::WriteText(SheetStore::KeyPdfPath, "/keep/me");
    SheetStore::WriteText(SheetStore::KeyTitle, "my title");
    {
        SaveRows({{text, text, "2", "3", "", text}});
        auto f = NewSheet();
        f->Save_ConfigTable(false);
        QVERIFY(SheetStore::ItemNames().contains(text));
        // The list begins with an empty string because each stored value is preceded by the
        // separator: "###2" splits into "" and "2".
        QCOMPARE(f->Read_ItemValues(text, f->columnName(1)), (QStringList{QString(), text}));
        QCOMPARE(f->Read_ItemValues(text, f->columnName(5)), (QStringList{QString(), text}));
        QCOMPARE(f->Read_ItemValues(text, f->columnName(2)), (QStringList{QString(), "2"}));
        // One group holds the item's six columns, and nothing of it spills over.
        QSettings raw(OrgName, SheetStore::AppTable);
        raw.beginGroup(SheetStore::ItemGroup(text));
        QCOMPARE(raw.allKeys().size(), 6);
    }
    // The sheet's own keys are untouched, also after the item is forgotten.
    QVERIFY(SheetStore::DelItemGroup(text));
    QVERIFY(!SheetStore::ItemNames().contains(text));
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyPdfPath), QString("/keep/me"));
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyTitle), QString("my title"));
}

void TestSheetForm::storedLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::newRow("plain") << "DSP"
                           << "DSP";
    QTest::newRow("Chinese") << QString::fromUtf8("功放") << QString::fromUtf8("功放");
    QTest::newRow("percent") << "100%"
                             << "100%";
    // A slash in a QSettings key opens a subgroup, so it is written as %2F and the prefix marks
    // the name as escaped. A lone percent sign, as in the row above, needs neither.
    QTest::newRow("slash") << "JBL/GTO"
                           << "Item_JBL%2FGTO";
    QTest::newRow("folder key") << "PDF_Path"
                                << "Item_PDF_Path";
    QTest::newRow("title key") << "CFP_Title"
                               << "Item_CFP_Title";
    // A name that already begins with the prefix gets it once more; otherwise an item really
    // called "Item_DSP" could not be told from an escaped one.
    QTest::newRow("our prefix") << "Item_DSP"
                                << "Item_Item_DSP";
}

void TestSheetForm::storedLayout()
{
    // Each item is a group of its own name, one key per column title as it
    // stands; only a name that would collide with that is escaped.
    QFETCH(QString, name);
    QFETCH(QString, group);
    auto f = NewSheet();
    const QString brand = f->columnName(1);
    // The rest of the test needs a column title with a slash: titles are used as they stand, so
    // this one is stored one level deeper inside the item's group.
    QVERIFY(brand.contains('/'));
    SheetStore::SaveItemValue(name, brand, "A-4ch");
    QSettings raw(OrgName, SheetStore::AppTable);
    QCOMPARE(raw.value(group + "/" + brand).toString(), QString("###A-4ch"));
    QCOMPARE(raw.value(group + "/" + brand.section('/', 0, 0) + "/" + brand.section('/', 1)).toString(),
             QString("###A-4ch"));
    // Values stored that way elsewhere are offered back.
    raw.setValue(group + "/" + f->columnName(5), "###old###new");
    raw.sync();
    QVERIFY(SheetStore::ItemNames().contains(name));
    QCOMPARE(f->Read_ItemValues(name, f->columnName(5)), (QStringList{QString(), "old", "new"}));
    SheetStore::DelItemGroup(name);
    QVERIFY(!SheetStore::ItemNames().contains(name));
}

void TestSheetForm::storingTwiceAddsNothing()
{
    auto f = NewSheet();
    SetCell(*f, 2, 1, "A-4ch");
    SetCell(*f, 2, 5, "");
    // The second save finds the value already there, so the stored text stays "###A-4ch" and does
    // not grow to "###A-4ch###A-4ch".
    f->Save_ConfigTable(false);
    f->Save_ConfigTable(false);
    const QString amp = Text(*f, 2, 0);
    QSettings raw(OrgName, SheetStore::AppTable);
    const QString key = SheetStore::ItemGroup(amp) + "/" + f->columnName(1);
    QCOMPARE(raw.value(key).toString(), QString("###A-4ch"));
    QCOMPARE(f->Read_ItemValues(amp, f->columnName(5)), QStringList{QString()}); // empty cell: nothing
    QString message;
    CloseNextMessage(&message);
    // With the argument true the same save also reports success in a message.
    f->Save_ConfigTable(true);
    QCOMPARE(message, QString::fromUtf8("配置信息已保存！"));
}

void TestSheetForm::valueMenuOffersChoosesAndForgets()
{
    auto f = NewSheet();
    const QString column = f->columnName(1);
    SheetStore::SaveItemValue(Text(*f, 1, 0), column, "X/1###");
    SheetStore::SaveItemValue(Text(*f, 1, 0), column, QString::fromUtf8("先锋"));
    QTableView *view = f->form().CFP_tableView;
    const QPoint cell = view->visualRect(f->priceModel()->index(1, 1)).center();

    // Pressing the cell offers both values; choosing one fills the cell.
    QStringList offered;
    // The handler is installed before the press that opens the menu, and it both reads the entries
    // and clicks one while the menu is up.
    OnNextPopup([&offered](QMenu *m) {
        offered = MenuTexts(m);
        for (QAction *a : m->actions()) {
            auto *item = qobject_cast<CPFMenuItem *>(qobject_cast<QWidgetAction *>(a)->defaultWidget());
            if (item->text() == "X/1###")
                QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
        }
    });
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QCOMPARE(offered, (QStringList{"X/1###", QString::fromUtf8("先锋")}));
    QCOMPARE(Text(*f, 1, 1), QString("X/1###"));
    // Once a value is chosen the sheet no longer holds a menu.
    QVERIFY(!f->valueMenu());

    // Forgetting a value reopens the menu without it; forgetting the last one
    // leaves the empty string and no menu.
    QStringList reopened;
    OnNextPopup([&reopened](QMenu *m) {
        auto *item =
            qobject_cast<CPFMenuItem *>(qobject_cast<QWidgetAction *>(m->actions()[0])->defaultWidget());
        // Forgetting a value opens a new menu while this handler is still running, so the handler
        // for that second menu is installed before the delete button is clicked.
        OnNextPopup([&reopened](QMenu *again) {
            reopened = MenuTexts(again);
            auto *last = qobject_cast<CPFMenuItem *>(
                qobject_cast<QWidgetAction *>(again->actions()[0])->defaultWidget());
            QTest::mouseClick(last->deleteButton(), Qt::LeftButton);
        });
        QTest::mouseClick(item->deleteButton(), Qt::LeftButton);
    });
    f->Show_ValueMenu(Text(*f, 1, 0), 1, 1);
    QCOMPARE(reopened, QStringList{QString::fromUtf8("先锋")});
    // The key is left with an empty value, which reads the same as an item that never had one; the
    // next call therefore has nothing to offer and opens no menu.
    QCOMPARE(f->Read_ItemValues(Text(*f, 1, 0), column), QStringList{QString()});
    QSettings raw(OrgName, SheetStore::AppTable);
    QCOMPARE(raw.value(SheetStore::ItemGroup(Text(*f, 1, 0)) + "/" + column).toString(), QString());
    bool shown = false;
    QPointer<QTimer> watch = OnNextPopup(
        [&shown](QMenu *m) {
            shown = true;
            m->close();
        },
        200);
    f->Show_ValueMenu(Text(*f, 1, 0), 1, 1);
    delete watch;
    QVERIFY(!shown);
}

void TestSheetForm::nameMenuListsItemsAndForgetsGroups()
{
    auto f = NewSheet();
    SheetStore::PrepareItem(QString::fromUtf8("旧项目/A"), QStringList{f->columnName(1)});
    QStringList names;
    OnNextPopup([&names](QMenu *m) {
        names = MenuTexts(m);
        QWidget *old = nullptr;
        for (QAction *a : m->actions()) {
            auto *item = qobject_cast<CPFMenuItem *>(qobject_cast<QWidgetAction *>(a)->defaultWidget());
            if (item->text() == QString::fromUtf8("旧项目/A")) old = item->deleteButton();
        }
        // Forgetting an item brings the menu up again, so a handler stands ready to close it. The
        // click itself comes after the loop, when the walk through the menu's actions is over.
        OnNextPopup([](QMenu *again) { again->close(); });
        QTest::mouseClick(old, Qt::LeftButton);
    });
    // Column 0 lists the known item names instead of the values of one item: the 14 defaults and
    // the added one make 15.
    f->Show_ValueMenu("DSP", 0, 0);
    QCOMPARE(names.size(), 15);
    QVERIFY(names.contains(QString::fromUtf8("旧项目/A")));
    QVERIFY(!SheetStore::ItemNames().contains(QString::fromUtf8("旧项目/A")));
    QCOMPARE(SheetStore::ItemNames().size(), 14);
    // Without a column title a value cannot be forgotten, and the sheet says so.
    auto fresh = NewSheet();
    QVERIFY(!fresh->Del_ItemValue("x"));
    QString message;
    CloseNextMessage(&message);
    // The slot is called by name, as a menu entry's signal would reach it, and must answer the
    // failed deletion with a message.
    QMetaObject::invokeMethod(fresh.get(), "On_DelMenu_Item", Q_ARG(QString, "x"));
    QCOMPARE(message, QString::fromUtf8("删除失败"));
}

void TestSheetForm::longListOpensBesideTheColumn()
{
    auto f = NewSheet();
    QTableView *view = f->form().CFP_tableView;
    // Put the quotation table's first row near the top of the screen.
    f->move(0, -view->y());
    const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
    const QPoint under = view->viewport()->mapToGlobal(
        QPoint(view->columnViewportPosition(1), view->rowViewportPosition(0) + 30));
    QVERIFY(under.y() < available / 2);
    const QString item = Text(*f, 0, 0);
    // Counts the whole 30 px entries that fit between the lower edge of the cell and the bottom of
    // the screen. With 1040 px available and the edge at 100, that is 940 / 30 = 31, so 32 entries
    // no longer fit. Two entries are the short case.
    const int fit = (available - under.y()) / 30;
    for (const int count : {2, fit + 1}) {
        // Each pass starts without stored values, so the menu has exactly count entries.
        SheetStore::DelItemGroup(item);
        for (int k = 0; k < count; ++k)
            SheetStore::SaveItemValue(item, f->columnName(1), QString("v%1").arg(k));
        QPoint at;
        OnNextPopup([&at](QMenu *m) {
            at = m->pos();
            m->close();
        });
        f->Show_ValueMenu(item, 0, 1);
        // A short list opens under the cell at the column's left edge; one that is too long is
        // moved right by the column's width, so it stands beside the column.
        const int expectedX = under.x() + (count > 2 ? view->columnWidth(1) : 0);
        QVERIFY2(at.x() == expectedX,
                 qPrintable(QString("%1 entries: x %2, expected %3").arg(count).arg(at.x()).arg(expectedX)));
    }
}

void TestSheetForm::rowsSurviveARestart()
{
    QList<QStringList> rows;
    {
        auto f = NewSheet();
        // 14 default rows and six clicks reach the limit of 20, so the largest table is the one
        // that is saved.
        for (int k = 0; k < 6; ++k) QTest::mouseClick(f->form().QBtn_AddRow, Qt::LeftButton); // 20 rows
        for (int k = 0; k < 20; ++k) {
            SetCell(*f, k, 0, QString::fromUtf8("项目/%1###").arg(k));
            SetCell(*f, k, 2, QString::number(k % 3));
            SetCell(*f, k, 3, QString::number(10 * k));
            SetCell(*f, k, 5, k % 2 ? QString("note %1").arg(k) : QString());
        }
        // The cells are read back after all edits so that the calculated subtotals are part of the
        // comparison, not just what was set.
        for (int k = 0; k < 20; ++k) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << Text(*f, k, c);
            rows << cells;
        }
        // The spy is connected before the save and checks that the end of saving is signalled
        // once.
        QSignalSpy saved(f.get(), &PrintForm::saveDataOver);
        f->Save_CurData();
        QCOMPARE(saved.count(), 1);
    }
    // A new sheet window reads the settings again.
    ConfigPrint_Dlg window;
    PrintForm *again = window.sheet();
    QCOMPARE(again->priceModel()->rowCount(), 20);
    for (int k = 0; k < 20; ++k)
        for (int c = 0; c < 6; ++c) QCOMPARE(Text(*again, k, c), rows[k][c]);
    QCOMPARE(again->priceModel()->item(7, 4)->flags(), Qt::NoItemFlags);
    double total = 0;
    // The total is calculated separately here: the rows with quantity 1 have k adding up to 70,
    // those with quantity 2 to 57, so (70 + 2 * 57) * 10 = 1840.00.
    for (int k = 0; k < 20; ++k) total += (k % 3) * 10.0 * k;
    QCOMPARE(again->form().QlineEdit_TotalPice->text(),
             QString::number(total, 'f', 2) + " " + again->unitText());
    QCOMPARE(RowButtons(*again).size(), 20);
}

void TestSheetForm::titlesSurviveAndClearForgetsAll()
{
    {
        auto f = NewSheet();
        f->form().CFP_Edit_Title->setText("Quote / 2024");
        // setText changes the text without emitting editingFinished, so the signal is emitted by
        // hand as if the user had left the field.
        emit f->form().CFP_Edit_Title->editingFinished();
        f->form().QEdit_Sys_link_Ties->setText(QString::fromUtf8("连接图"));
        emit f->form().QEdit_Sys_link_Ties->editingFinished();
        f->Save_CurData();
    }
    {
        auto f = NewSheet();
        QCOMPARE(f->form().CFP_Edit_Title->text(), QString("Quote / 2024"));
        QCOMPARE(f->form().QEdit_Sys_link_Ties->text(), QString::fromUtf8("连接图"));
        QString message;
        CloseNextMessage(&message);
        f->Clear_SaveData();
        QCOMPARE(message, QString::fromUtf8("存储数据已清空!"));
        QCOMPARE(f->form().CFP_Edit_Title->text(), QString("Quote / 2024")); // the open sheet keeps it
    }
    // The cleared sheet has been destroyed by now with its title still on screen. The defaults
    // here show that closing it did not write the title back to the store.
    auto f = NewSheet();
    QCOMPARE(f->priceModel()->rowCount(), 14);
    QCOMPARE(f->form().CFP_Edit_Title->text(), QString::fromUtf8("汽车音响配置报价单"));
    QCOMPARE(f->form().QEdit_Sys_link_Ties->text(), QString::fromUtf8("系统连接图"));
}

// Creates the application object that widgets need and runs the tests. The moc file has to be
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestSheetForm)
#include "tst_sheet_form.moc"
