// The installation sheet: two printable pages in one white widget. Page 1 holds
// the title, the customer table and the speaker map; page 2 the system
// connection and the quotation table with subtotals and total. It remembers
// typed values per item and column and offers them again in a value menu.
#pragma once

#include "sheet/SheetModel.h"
#include "ui_PrintForm.h"

#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QPrinter;
class QStandardItemModel;
class QLabel;
class CarForm;
class CPFMenuItem;
class SheetRoleBox;
class myPushButton;

class AMP_Button : public QPushButton
{
    Q_OBJECT
public:
    explicit AMP_Button(QWidget *parent);
};

class SPK_Button : public QPushButton
{
    Q_OBJECT
public:
    explicit SPK_Button(QWidget *parent);
};

class PrintForm : public QWidget
{
    Q_OBJECT
public:
    explicit PrintForm(QWidget *parent);
    ~PrintForm() override;

    static constexpr int MaxRows = 20;
    static constexpr int MenuItemCount = 10000;

    void Next_Cell();
    void Save_CurData();
    void Save_ConfigTable(bool showMsg);
    void Clear_SaveData();
    void Export_PDF();
    void Print_Sheet();

    QStringList Read_ItemValues(const QString &itemName, const QString &columnName) const;
    void Save_ItemValue(const QString &itemName, const QString &columnName, const QString &value);
    bool Del_ItemValue(const QString &value);
    bool Del_ItemGroup(const QString &itemName);
    void Show_ValueMenu(const QString &itemName, int row, int column);

    // Writes the two PDF pages to fileName; false (and nothing written to the
    // settings) when the file cannot be opened or the painter cannot begin.
    bool Write_PDF(const QString &fileName);
    bool Write_PDF(const QString &fileName, const QPixmap &page1, const QPixmap &page2);
    // Both print pictures on the printer with one mapping; false when the painter cannot begin.
    static bool Print_Pages(QPrinter &printer, const QPixmap &page1, const QPixmap &page2);
    // The painter window that both print pages share (page 1 at (15, 40), page 2 at (15, 0)).
    static QRect Print_Window(const QSize &page1, const QSize &page2);
    // The page pictures as the export and the printout take them.
    QPixmap Page_Picture(int page, bool forPrint);

    // Replaces the save-file dialog of the export (tests): gets the caption,
    // the proposed name and the filter, returns the chosen file or empty.
    static std::function<QString(const QString &, const QString &, const QString &)> ChoosePdfFile;

    QStandardItemModel *priceModel() const { return mPriceModel; }
    QStandardItemModel *customerModel() const { return mCustomerModel; }
    QMenu *valueMenu() const { return mValueMenu; }
    CarForm *carForm() const { return mCarForm; }
    const Ui::PrintForm &form() const { return ui; }
    const QList<int> &outRoleList() const { return mOutRoleList; }
    const QList<int> &inShowList() const { return mInShowList; }
    const QVector<QVector<QPointF>> &inLines() const { return mInLines; }
    const QVector<QVector<QPointF>> &outLines() const { return mOutLines; }
    QString columnName(int c) const { return mColumnName[c]; }
    QString unitText() const { return mUnitText; }

signals:
    void reSizeView(bool grow); // kept for the sheet window; never emitted
    void saveDataOver();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_QBtn_AddRow_clicked();
    void On_Model_Clicked(QModelIndex mIndex);
    void On_Del_Row_Clicked();
    void On_PresetMenu_Selected(QString mTitle);
    void On_DelMenu_Item(QString mItemStr);
    void On_DelHeadMenu_Item(QString mItemStr);
    void On_Model_Data_Changed(QModelIndex mTopLeft, QModelIndex mBottomRight, QVector<int> mData);
    void On_Save_CFP_Title();
    void On_Save_SYS_LinkTitle();

private:
    void Init_Form();
    void Init_CustomerTable();
    void Init_InputLink();
    void Init_OutputLink();
    double Get_CellNumber(int row, int column) const;
    void Update_TotalPrice();
    void ShowTotal(const QString &text);
    void Append_DefaultRow(const QString &name);
    void Append_SavedRow(const QStringList &cells);
    void Add_RowButton(int row);
    void Place_Total(int rowsShown);
    void Close_ValueMenu();
    QStringList ColumnNames() const;

    Ui::PrintForm ui;
    SheetModel mModel;
    QStandardItemModel *mPriceModel = nullptr;
    QStandardItemModel *mCustomerModel = nullptr;
    QPointer<CPFMenuItem> mMenuItems[MenuItemCount];
    SheetRoleBox *mInTypeBtn[16] = {};
    SheetRoleBox *mOutTypeBtn[16] = {};
    AMP_Button *mAmpBtn[16] = {};
    SPK_Button *mSpkBtn[16] = {};
    QPointer<myPushButton> mRowDelBtn[50];
    QList<int> mOutRoleList;
    QList<int> mInShowList;
    QLabel *mInLabel[20] = {};
    QLabel *mOutLabel[16] = {};
    QLabel *mSpkIcon[16] = {};
    QPointF mSourcePoint[5];
    QVector<QVector<QPointF>> mInLines;
    QVector<int> mInLineOwner; // input channel of each entry of mInLines
    QVector<QVector<QPointF>> mOutLines;
    QPointer<QMenu> mValueMenu;
    CarForm *mCarForm = nullptr;
    QPixmap mLogo; // painted on every page picture: loaded once
    QPixmap mMacPic;
    QString mColumnName[6];
    QString mDefItemName[14];
    QString mUnitText;
    int totalWidth = 0; // the total's box as the form gives it
    int mCurRow = 0;
    int mCurCol = 0;
    QString mCurItemName;
    QString mCurColumnName;
};
