// Remembered values, the saved rows and the value menu of the sheet.
#include "core/ModelLock.h"
#include "sheet/CPFMenuItem.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "widgets/AskLoop.h"
#include "widgets/QMsgBox.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QStandardItemModel>
#include <QWidgetAction>

// Saves what the cells show: the six display texts of each model row go to WriteRows, which
// replaces the whole saved table. The signal follows the write, so a receiver that reads the rows
// back finds the new ones.
void PrintForm::Save_CurData()
{
    ui.CFP_tableView->setFocus(); // an open cell editor hands its text over
    QList<QStringList> rows;
    for (int k = 0; k < mPriceModel->rowCount(); ++k) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << mPriceModel->index(k, c).data(Qt::DisplayRole).toString();
        rows << cells;
    }
    SheetStore::WriteRows(rows);
    emit saveDataOver();
}

// Adds the sheet's words to the remembered values. Column 0 is read first because it names the
// item under which the other five columns are filed; a word that is already remembered is not
// stored twice.
void PrintForm::Save_ConfigTable(bool showMsg)
{
    const QStringList columns = ColumnNames();
    QString item;
    for (int r = 0; r < mPriceModel->rowCount(); ++r) {
        for (int c = 0; c < 6; ++c) {
            const QString text = mPriceModel->index(r, c).data(Qt::DisplayRole).toString();
            // Empty cells are skipped while item keeps its value across rows, so a row without a
            // name files its words under the nearest name above it.
            if (text.isEmpty()) continue;
            if (c == 0) {
                item = text;
                SheetStore::PrepareItem(item, columns);
            } else {
                Save_ItemValue(item, mColumnName[c], text);
            }
        }
    }
    if (showMsg) ShowMsgBox(tr("配置信息已保存！"), 1, 0, 2200, this);
}

void PrintForm::Clear_SaveData()
{
    SheetStore::ClearAll();
    ShowMsgBox(tr("存储数据已清空!"), 2, 0, 2200, this);
}

QStringList PrintForm::Read_ItemValues(const QString &itemName, const QString &columnName) const
{
    return SheetStore::ReadItemValues(itemName, columnName);
}

void PrintForm::Save_ItemValue(const QString &itemName, const QString &columnName, const QString &value)
{
    SheetStore::SaveItemValue(itemName, columnName, value);
}

// Works on the item and column that Show_ValueMenu noted last, so a value menu must have been
// opened before.
bool PrintForm::Del_ItemValue(const QString &value)
{
    if (mCurItemName.isEmpty() || mCurColumnName.isEmpty()) return false;
    return SheetStore::DelItemValue(mCurItemName, mCurColumnName, value);
}

bool PrintForm::Del_ItemGroup(const QString &itemName)
{
    return SheetStore::DelItemGroup(itemName);
}

void PrintForm::On_Save_CFP_Title()
{
    SheetStore::WriteText(SheetStore::KeyTitle, ui.CFP_Edit_Title->text());
}

void PrintForm::On_Save_SYS_LinkTitle()
{
    SheetStore::WriteText(SheetStore::KeyLinkTitle, ui.QEdit_Sys_link_Ties->text());
}

void PrintForm::Close_ValueMenu()
{
    if (!mValueMenu) return;
    QMenu *menu = mValueMenu;
    mValueMenu = nullptr;
    DeleteWindowLater(menu);
}

// Builds and runs the menu of one cell: the item's remembered values for columns 1 to 5, the item
// names for column 0. The delete slots call it again from an entry of the running menu, so calls
// can nest.
void PrintForm::Show_ValueMenu(const QString &itemName, int row, int column)
{
    Close_ValueMenu();
    QPointer<QMenu> menu = new QMenu(this);
    mValueMenu = menu;
    // The delete slots pass mCurItemName itself as itemName; clearing the member before this point
    // would lose the name.
    mCurItemName = itemName;

    QStringList list;
    if (column > 0) {
        mCurColumnName = mColumnName[qBound(0, column, 5)];
        list = Read_ItemValues(itemName, mCurColumnName);
    } else {
        list = SheetStore::ItemNames();
    }
    // Entry m is kept in mMenuItems[m], so the list is cut to the number of slots.
    if (list.size() > MenuItemCount) list = list.mid(0, MenuItemCount);

    int added = 0;
    for (int m = 0; m < list.size(); ++m) {
        if (mMenuItems[m] && (column > 0 || !list[m].isEmpty())) {
            mMenuItems[m]->close();
            mMenuItems[m]->deleteLater();
            mMenuItems[m] = nullptr;
        }
        // A value list that was emptied reads back as one empty string; it is skipped here, added
        // stays 0 and no menu opens.
        if (list[m].isEmpty()) continue;
        // The action belongs to its menu, so an old menu takes its entries along.
        auto *action = new QWidgetAction(menu);
        auto *entry = new CPFMenuItem(this, list[m]);
        entry->setMinimumWidth(120);
        action->setDefaultWidget(entry);
        mMenuItems[m] = entry;
        menu->addAction(action);
        connect(entry, &CPFMenuItem::clicked, this, &PrintForm::On_PresetMenu_Selected);
        if (column > 0)
            connect(entry, &CPFMenuItem::delItem, this, &PrintForm::On_DelMenu_Item);
        else
            connect(entry, &CPFMenuItem::delItem, this, &PrintForm::On_DelHeadMenu_Item);
        ++added;
    }
    if (added == 0) {
        Close_ValueMenu();
        return;
    }
    // Set before the menu runs: a picked text is written to this cell, and the delete slots reopen
    // the menu at it.
    mCurRow = row;
    mCurCol = column;

    QTableView *view = ui.CFP_tableView;
    QPoint at = view->viewport()->mapToGlobal(
        QPoint(view->columnViewportPosition(column), view->rowViewportPosition(row) + 30));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 720;
    // Counts 30 pixels an entry: 10 entries need 300, and from y 800 in a height of 1040 only 240
    // are left, so the menu moves one column width to the right, beside the cell.
    if (list.size() * 30 > available - at.y()) at.rx() += view->columnWidth(column);

    // Its entries are widgets that pick or delete one of the sheet's own words
    // as they are clicked: the sheet's text, never the tuning.
    AskLoop ask("sheet value menu", this);
    ask.ownerOnly();
    ask.run(menu, at, [](QAction *) {});
    // A delete during run may have put a newer menu into mValueMenu; the pointer is cleared only
    // if it still means this one.
    if (mValueMenu == menu) mValueMenu = nullptr;
    DeleteWindowLater(menu);
}

void PrintForm::On_Model_Clicked(QModelIndex index)
{
    if (!index.isValid()) return;
    Show_ValueMenu(mPriceModel->index(index.row(), 0).data(Qt::DisplayRole).toString(), index.row(),
                   index.column());
}

void PrintForm::On_PresetMenu_Selected(QString text)
{
    mPriceModel->setData(mPriceModel->index(mCurRow, mCurCol), text, Qt::EditRole);
    Close_ValueMenu();
}

// The value is a copy, so it outlives the entry that sent it when reopening replaces the menu.
void PrintForm::On_DelMenu_Item(QString value)
{
    if (Del_ItemValue(value))
        Show_ValueMenu(mCurItemName, mCurRow, mCurCol);
    else
        ShowMsgBox(tr("删除失败"), 1, 0, 0, this);
}

void PrintForm::On_DelHeadMenu_Item(QString name)
{
    if (Del_ItemGroup(name))
        Show_ValueMenu(mCurItemName, mCurRow, mCurCol);
    else
        ShowMsgBox(tr("删除失败"), 1, 0, 0, this);
}
