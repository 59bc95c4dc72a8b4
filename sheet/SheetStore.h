// The installation sheet's settings: remembered values per item name and
// column ("CP_Tabel"), the current quotation rows ("CP_CurDataTable") and the
// sheet's own titles and folder.
//
// Each item is a group of its own name, with one key per column title as it
// stands ("品牌/型号" is group 品牌, key 型号). A name that cannot live there
// (a slash or backslash in it, blanks at its ends, one of the sheet's own keys such
// as "PDF_Path", or our prefix) is stored as "Item_" followed by the escaped
// name instead: any text round-trips, and the sheet's keys stay apart.
// Values are joined with "###"; inside a value "#", "%" and white space at its
// ends are escaped, so a value may hold "###" and keep its blanks.
#pragma once

#include <QString>
#include <QStringList>

namespace SheetStore {

extern const char *const AppTable; // "CP_Tabel"
extern const char *const AppRows;  // "CP_CurDataTable"
extern const char *const KeyTitle; // "CFP_Title"
extern const char *const KeyLinkTitle;
extern const char *const KeyPdfPath;
extern const char *const KeyCarTitle;

QString EscapeKeyPart(const QString &text);
QString UnescapeKeyPart(const QString &key);
QString ItemGroup(const QString &itemName);
QString EscapeValue(const QString &value);
QString UnescapeValue(const QString &stored);
QString JoinValues(const QStringList &values);
// Trims the whole string and splits it at every "###", keeping empty parts.
QStringList SplitValues(const QString &stored);

QString ReadText(const char *key);
void WriteText(const char *key, const QString &value);

// The known item names: every item group, in the store's order.
QStringList ItemNames();
bool HasItem(const QString &itemName);
// Every column title without a key in the item's group gets the empty string.
void PrepareItem(const QString &itemName, const QStringList &columns);
QStringList ReadItemValues(const QString &itemName, const QString &column);
// False when the value was there already.
bool SaveItemValue(const QString &itemName, const QString &column, const QString &value);
// Drops every entry equal to value; false without an item name or column.
bool DelItemValue(const QString &itemName, const QString &column, const QString &value);
bool DelItemGroup(const QString &itemName);

// The saved quotation rows in ascending row number.
QList<QStringList> ReadRows();
void WriteRows(const QList<QStringList> &rows);

void ClearAll();

} // namespace SheetStore
