// Construction of the sheet, the customer table and the quotation table with
// its rows, subtotals and total.
#include "sheet/PrintForm.h"

#include "core/GlobalStrings.h"
#include "sheet/CarForm.h"
#include "sheet/SheetStore.h"
#include "widgets/QMsgBox.h"
#include "widgets/TypedTextRule.h"
#include "widgets/myPushButton.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace {

constexpr int RowHeight = 30;
// Stored rows beyond this number are dropped on loading, and a button for a later row would get no
// place in mRowDelBtn.
constexpr int SavedRowLimit = 50; // places in the remove-button store

// What the quantity and price cells take: whole digits before the point. With
// 20 rows of the largest values the total stays exact to the cent and fits
// its box.
constexpr int QuantityDigits = 4;
constexpr int PriceDigits = 7;
// The limits match the digit counts above: four digits end at 9999, seven at 9999999.99 with
// cents. One row is then at most 99989999900.01 and 20 rows about 2.0e12, or 2.0e14 cents, well
// below the 2^53 up to which a double counts whole numbers exactly.
constexpr double QuantityLimit = 9999;
constexpr double PriceLimit = 9999999.99;
constexpr int CellTextLength = 24;

// Counts ASCII digits up to the first point and passes over everything else: "1,299.50" gives 4,
// "2件" gives 1 and an empty text 0.
int DigitsBeforePoint(const QString &text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c == '.') break;
        if (c >= '0' && c <= '9') ++n;
    }
    return n;
}

// Refuses a key that would give the number more whole digits than the cell takes.
class DigitLimit : public QValidator
{
public:
    DigitLimit(int digits, QObject *parent) : QValidator(parent), limit(digits) {}
    State validate(QString &input, int &) const override
    {
        // There is no Intermediate state, so any text the line edit lets in, even an empty one,
        // can also be committed. In a quantity cell "12345" counts 5 digits against 4 and the last
        // key is refused.
        return DigitsBeforePoint(input) <= limit ? Acceptable : Invalid;
    }

private:
    int limit;
};

// Treats columns 2 and 3, quantity and price, differently from the rest: their editor limits
// digits and length, and their text is stored trimmed but otherwise as typed. Other columns use
// the base class's behaviour.
class QuotationDelegate : public QStyledItemDelegate
{
public:
    explicit QuotationDelegate(QObject *parent) : QStyledItemDelegate(parent) { TypedTextRule::Install(); }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || (index.column() != 2 && index.column() != 3)) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // A quantity or price cell keeps the text as typed ("1,299", "2件"):
        // its number is read from the text, the same way for typed text, a
        // value from the menu and a stored row, and the text is remembered as it stands.
        const QString kept = line->text().trimmed();
        // An editor closed without a change writes nothing, so On_Model_Data_Changed does not run
        // and the subtotal stays as it is.
        if (kept != index.data(Qt::EditRole).toString()) model->setData(index, kept, Qt::EditRole);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && (index.column() == 2 || index.column() == 3)) {
            line->setMaxLength(CellTextLength);
            // The validator is a child of the editor and is deleted with it, since each edit
            // creates a new pair.
            line->setValidator(new DigitLimit(index.column() == 2 ? QuantityDigits : PriceDigits, line));
        }
        return editor;
    }
};

QStandardItem *Cell(const QString &text, bool centred = true)
{
    auto *item = new QStandardItem(text);
    if (centred) item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

// Init_Form builds the customer table and the link parts first, then the column and item names are
// set, because the quotation table's headers and default rows need them. The table's signals are
// connected after its rows are in.
PrintForm::PrintForm(QWidget *parent) : QWidget(parent), mModel(SheetModel::Take())
{
    ui.setupUi(this);
    Init_Form();

    mColumnName[0] = tr("名称");
    mColumnName[1] = tr("品牌/型号");
    mColumnName[2] = tr("数量");
    mColumnName[3] = tr("单价");
    mColumnName[4] = tr("小计");
    mColumnName[5] = tr("备注");
    const QString defaults[14] = {"DSP",          tr("主机"),     tr("功放"),   tr("喇叭"),  tr("线材"),
                                  tr("分频器"),   tr("隔音"),     tr("模具"),   tr("电瓶"),  tr("中间继电器"),
                                  tr("低音箱体"), tr("有源低音"), tr("超低音"), tr("人工费")};
    for (int i = 0; i < 14; ++i) mDefItemName[i] = defaults[i];
    mUnitText = tr("(元)");
    mCurRow = 0;
    mCurCol = 0;

    QList<QStringList> saved = SheetStore::ReadRows();
    if (saved.size() > SavedRowLimit) saved = saved.mid(0, SavedRowLimit);
    // n is the number of rows the table starts with, and it decides both the number of remove
    // buttons and the height given to Place_Total.
    const int n = saved.isEmpty() ? 14 : saved.size();

    const QString title = SheetStore::ReadText(SheetStore::KeyTitle);
    if (!title.isEmpty()) ui.CFP_Edit_Title->setText(title);
    const QString linkTitle = SheetStore::ReadText(SheetStore::KeyLinkTitle);
    if (!linkTitle.isEmpty()) ui.QEdit_Sys_link_Ties->setText(linkTitle);

    // Has to be read before the first ShowTotal, which may widen the box: it is the width the box
    // goes back to for shorter texts.
    totalWidth = ui.QlineEdit_TotalPice->width();
    ShowTotal("0.00 " + mUnitText);

    QTableView *view = ui.CFP_tableView;
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setFixedHeight(RowHeight);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    mPriceModel = new QStandardItemModel(0, 6, this);
    mPriceModel->setHorizontalHeaderLabels(ColumnNames());
    view->setModel(mPriceModel);
    view->setItemDelegate(new QuotationDelegate(view));
    view->setColumnWidth(0, 123);
    view->setColumnWidth(1, 190);

    if (saved.isEmpty()) {
        for (int r = 0; r < 14; ++r) {
            Append_DefaultRow(mDefItemName[r]);
            SheetStore::PrepareItem(mDefItemName[r], ColumnNames());
        }
        mPriceModel->item(0, 1)->setText(ModelName);
    } else {
        for (const QStringList &cells : saved) Append_SavedRow(cells);
    }
    for (int r = 0; r < n; ++r) Add_RowButton(r);

    connect(view, &QTableView::pressed, this, &PrintForm::On_Model_Clicked);
    connect(mPriceModel, &QStandardItemModel::dataChanged, this, &PrintForm::On_Model_Data_Changed);
    connect(ui.CFP_Edit_Title, &QLineEdit::editingFinished, this, &PrintForm::On_Save_CFP_Title);
    connect(ui.QEdit_Sys_link_Ties, &QLineEdit::editingFinished, this, &PrintForm::On_Save_SYS_LinkTitle);

    // Appending rows emits no dataChanged, so stored subtotals are taken as they are and just
    // summed here. Default rows all hold 0.00, which the total already shows.
    if (!saved.isEmpty()) Update_TotalPrice();
    Place_Total(n);
}

PrintForm::~PrintForm()
{
    Close_ValueMenu();
}

QStringList PrintForm::ColumnNames() const
{
    QStringList names;
    for (const QString &c : mColumnName) names << c;
    return names;
}

void PrintForm::Init_Form()
{
    mCurItemName.clear();
    mCurColumnName.clear();
    ui.QMAC_Name->setText(ModelName);
    mOutRoleList.clear();
    for (const int ch : mModel.activeOut)
        if (mModel.OutRoleOf(ch) != 0) mOutRoleList << ch;
    Init_CustomerTable();
    Init_InputLink();
    Init_OutputLink();
}

// Fills a 6 by 4 grid with labels in column 0 and, for the first two rows, column 2. Labels have
// no item flags, so they can be neither selected nor edited.
void PrintForm::Init_CustomerTable()
{
    QTableView *view = ui.CFP_tableView_Customer;
    view->horizontalHeader()->setStretchLastSection(true);
    mCustomerModel = new QStandardItemModel(6, 4, this);
    const QString labels[6] = {tr("客户"), tr("业务员"), tr("车型"), tr("改装意向"), tr("日期"), tr("图示")};
    auto label = [this](int row, int col, const QString &text) {
        auto *item = new QStandardItem(text);
        item->setFlags(Qt::NoItemFlags);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor("#f1f9ff"));
        mCustomerModel->setItem(row, col, item);
    };
    for (int r = 0; r < 6; ++r) label(r, 0, labels[r]);
    label(0, 2, tr("电话"));
    label(1, 2, tr("电话"));
    // The model has to be on the view before sizes, spans and index widgets are set, since these
    // refer to its rows and indexes.
    view->setModel(mCustomerModel);
    view->setColumnWidth(1, 350);
    for (const int r : {0, 1, 2, 4}) view->setRowHeight(r, 35);
    view->setRowHeight(3, 150);
    view->setRowHeight(5, 900);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // In these rows the value cell covers columns 1 to 3, so their contents and widgets go to
    // column 1.
    for (const int r : {2, 3, 4, 5}) view->setSpan(r, 1, 1, 3);

    ui.QTextEdit_dsp->setText(tr("汉兰达三分频改装····"));
    ui.QTextEdit_dsp->setContextMenuPolicy(Qt::NoContextMenu);
    view->setIndexWidget(mCustomerModel->index(3, 1), ui.QTextEdit_dsp);
    // CarForm copies the model in its constructor and does not keep the pointer. setIndexWidget
    // then hands the widget over to the view.
    mCarForm = new CarForm(this, &mModel);
    view->setIndexWidget(mCustomerModel->index(5, 1), mCarForm);

    mCustomerModel->setData(mCustomerModel->index(1, 1), tr("李明"), Qt::EditRole);
    mCustomerModel->setData(mCustomerModel->index(0, 1), tr("张伟"), Qt::EditRole);
    mCustomerModel->setData(mCustomerModel->index(1, 3), "13800000000", Qt::EditRole);
    mCustomerModel->setData(mCustomerModel->index(0, 3), "13800000000", Qt::EditRole);
    mCustomerModel->setData(mCustomerModel->index(2, 1), tr("汉兰达"), Qt::EditRole);
    mCustomerModel->setData(mCustomerModel->index(4, 1), QDate::currentDate().toString("yyyy-MM-dd"),
                            Qt::EditRole);
}

void PrintForm::Append_DefaultRow(const QString &name)
{
    QList<QStandardItem *> cells;
    cells << Cell(name) << Cell(QString()) << Cell(QString()) << Cell(QString());
    QStandardItem *subtotal = Cell("0.00");
    // Clearing the flags stops the user from editing the subtotal; setData from the code still
    // works. The sixth cell has no item until something is written to it.
    subtotal->setFlags(Qt::NoItemFlags);
    cells << subtotal;
    mPriceModel->appendRow(cells);
}

void PrintForm::Append_SavedRow(const QStringList &stored)
{
    // A row stored short still gets its subtotal cell.
    QStringList values = stored;
    while (values.size() < 5) values << QString();
    QList<QStandardItem *> cells;
    // Cells after the sixth are ignored. A row stored with three cells gets two empty ones, and
    // its empty subtotal is skipped by the total.
    for (int c = 0; c < values.size() && c < 6; ++c) {
        QStandardItem *item = Cell(values[c], c <= 4);
        if (c == 4) item->setFlags(Qt::NoItemFlags);
        cells << item;
    }
    mPriceModel->appendRow(cells);
}

// The row number lives in the object name, which On_Del_Row_Clicked reads back. Row 0 stands one
// RowHeight below the add button, level with the first row under the header; with the add button
// at y 100, row 2 is at 190.
void PrintForm::Add_RowButton(int row)
{
    auto *button = new myPushButton(this);
    button->setPixmaps(ThemePath + "ConfigPrint/redu_Normal", ThemePath + "ConfigPrint/redu_Focus",
                       ThemePath + "ConfigPrint/redu_Normal", QString(), QString(), QString());
    button->setObjectName(QString("RowAdd_%1").arg(row));
    button->setGeometry(ui.QBtn_AddRow->x(), ui.QBtn_AddRow->y() + RowHeight * (row + 1), 20, 20);
    button->show();
    connect(button, &QPushButton::clicked, this, &PrintForm::On_Del_Row_Clicked);
    if (row >= 0 && row < SavedRowLimit) mRowDelBtn[row] = button;
}

void PrintForm::Place_Total(int rowsShown)
{
    // One extra row is counted for the header. With 14 rows h is 450, the table becomes 452 high
    // and the total stands 502 below the table's top.
    const int h = (rowsShown + 1) * RowHeight;
    ui.CFP_tableView->setFixedHeight(h + 2);
    const int y = ui.CFP_tableView->y() + h + 52;
    ui.Qlabel_TotalPrice->move(ui.Qlabel_TotalPrice->x(), y);
    ui.QlineEdit_TotalPice->move(ui.QlineEdit_TotalPice->x(), y);
}

void PrintForm::on_QBtn_AddRow_clicked()
{
    // The count before the append is also the new row's index, so it numbers the button, while the
    // layout needs n + 1 rows.
    const int n = mPriceModel->rowCount();
    if (n > MaxRows - 1) {
        ShowMsgBox(tr("最多不可超过20行！"), 1, 0, 2200, this);
        return;
    }
    Append_DefaultRow(QString());
    Place_Total(n + 1);
    Add_RowButton(n);
}

void PrintForm::On_Del_Row_Clicked()
{
    auto *clicked = qobject_cast<myPushButton *>(sender());
    if (!clicked) return;
    bool ok = false;
    const int row = clicked->objectName().section('_', 1, 1).toInt(&ok);
    // removeRow returns false for a row the model does not have; nothing has been changed by then.
    if (!ok || !mPriceModel->removeRow(row)) return;
    // The clicked button is still a child until its click is over: leave it
    // out, or every button after it is numbered one too high.
    clicked->hide();
    clicked->setObjectName(QString());
    clicked->deleteLater();

    Place_Total(mPriceModel->rowCount());
    int i = 0;
    // findChildren lists the buttons in the order they were created, which is also row order,
    // because new rows are added at the end. After row 1 of four is removed, RowAdd_0, RowAdd_2
    // and RowAdd_3 become 0, 1 and 2, so the names match the model rows again.
    for (myPushButton *b : findChildren<myPushButton *>()) {
        if (b == clicked || b->objectName().section('_', 0, 0) != "RowAdd") continue;
        b->setObjectName(QString("RowAdd_%1").arg(i));
        b->move(ui.QBtn_AddRow->x(), ui.QBtn_AddRow->y() + RowHeight * (i + 1));
        if (i < SavedRowLimit) mRowDelBtn[i] = b;
        ++i;
    }
    // Clears the places past the last row, which would otherwise keep pointers to buttons that
    // moved up or are being deleted.
    for (int k = i; k < SavedRowLimit; ++k) mRowDelBtn[k] = nullptr;
    Update_TotalPrice();
}

// Reads a number out of free text by keeping just digits and points: "1,299" gives 1299 and "2件"
// gives 2. A minus sign is dropped too. Text without digits, or with two points such as "1.2.3",
// gives 0.
double PrintForm::Get_CellNumber(int row, int column) const
{
    const QByteArray bytes = mPriceModel->index(row, column).data(Qt::DisplayRole).toString().toLocal8Bit();
    QByteArray kept;
    for (const char c : bytes)
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    if (kept.isEmpty()) return 0.0;
    bool ok = false;
    const double v = kept.toDouble(&ok);
    return ok ? v : 0.0;
}

void PrintForm::On_Model_Data_Changed(QModelIndex topLeft, QModelIndex, QVector<int>)
{
    const int c = topLeft.column();
    // The subtotal written below is in column 4 and comes back to this slot, where this check ends
    // it. Without it the slot would call itself again and again.
    if (c != 2 && c != 3) return;
    const int row = topLeft.row();
    // A value that came past the editor (the value menu, stored rows) and is
    // larger than the cell takes is cut back to the limit.
    const double limit = c == 2 ? QuantityLimit : PriceLimit;
    const double typed = Get_CellNumber(row, c);
    // A quantity is compared without its fraction, so 9999.5 passes as 9999, while 12000 is
    // replaced by "9999".
    if ((c == 2 ? std::trunc(typed) : typed) > limit) {
        mPriceModel->setData(topLeft, QString::number(limit, 'f', c == 2 ? 0 : 2), Qt::EditRole);
        return; // the change of the cut value computes the subtotal
    }
    // A quantity of 2.7 at a price of 10.5 gives 2 * 10.5, shown as 21.00.
    const double q = std::trunc(std::min(Get_CellNumber(row, 2), QuantityLimit)); // whole units only
    const double p = std::min(Get_CellNumber(row, 3), PriceLimit);
    mPriceModel->setData(mPriceModel->index(row, 4), QString::number(q * p, 'f', 2), Qt::EditRole);
    Update_TotalPrice();
}

// Sums the subtotal texts, already rounded to cents, so the total agrees with the figures in the
// column. Rows without a subtotal item or with text that is no number add nothing.
void PrintForm::Update_TotalPrice()
{
    double total = 0.0;
    for (int r = 0; r < mPriceModel->rowCount(); ++r) {
        const QStandardItem *item = mPriceModel->item(r, 4);
        if (!item) continue;
        bool ok = false;
        const double v = item->text().toDouble(&ok);
        if (ok) total += v;
    }
    ShowTotal(QString::number(total, 'f', 2) + " " + mUnitText);
}

void PrintForm::ShowTotal(const QString &text)
{
    // The box grows to the right as far as its text needs: the largest sum
    // with the English unit is wider than the form's box, and the page, the
    // PDF and the paper show what stands on the screen.
    QLineEdit *box = ui.QlineEdit_TotalPice;
    box->setText(text);
    // Applies the style's font before measuring; the first call comes from the constructor, before
    // the box has been shown.
    box->ensurePolished();
    const QMargins m = box->textMargins();
    const int frame = box->width() - box->contentsRect().width();
    const int need = box->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + frame + 8;
    // Starting from the form's width rather than the current one lets the box shrink again when
    // the total gets shorter.
    box->resize(std::max(totalWidth, need), box->height());
}

// Moves to the next cell to be typed, row by row, and opens its value menu. From (2, 3) it goes to
// (2, 5), from there to (3, 0), and from the last column of the last row back to (0, 0). Without a
// current cell nothing happens.
void PrintForm::Next_Cell()
{
    if (ui.QTextEdit_dsp->hasFocus()) {
        // A line break where the cursor stands, as Return would type it.
        ui.QTextEdit_dsp->textCursor().insertBlock();
        return;
    }
    const QModelIndex cur = ui.CFP_tableView->currentIndex();
    if (!cur.isValid()) return;
    const int r = cur.row();
    const int c = cur.column();
    const int last = mPriceModel->rowCount() - 1;
    int nr = r;
    int nc = c + 1;
    if (r == last && c == 5) {
        nr = 0;
        nc = 0;
    } else if (c == 5) {
        nr = r + 1;
        nc = 0;
    } else if (c == 3) {
        nc = 5; // the subtotal is not typed
    }
    ui.CFP_tableView->setCurrentIndex(mPriceModel->index(nr, nc));
    // The menu gets the name in column 0 of the new row, not of the row just left.
    Show_ValueMenu(mPriceModel->index(nr, 0).data(Qt::DisplayRole).toString(), nr, nc);
}
