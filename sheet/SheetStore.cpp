/*
 * Keeps the sheet's remembered words and its current rows in two settings stores, each function
 * opening short-lived QSettings objects of its own. Item name and column lead through ItemGroup
 * and Key to one settings key, whose text holds the whole value list. Changing a list means
 * splitting it, editing it and joining it again, so the escaping done on the way in has to match
 * the one Unescape that keys and values share on the way out.
 */
#include "sheet/SheetStore.h"

#include "core/GlobalStrings.h"

#include <QSettings>
#include <algorithm>

namespace SheetStore {

const char *const AppTable = "CP_Tabel";
const char *const AppRows = "CP_CurDataTable";
const char *const KeyTitle = "CFP_Title";
const char *const KeyLinkTitle = "SYS_Link_Title";
const char *const KeyPdfPath = "PDF_Path";
const char *const KeyCarTitle = "Car_Title";

namespace {

const QString ItemPrefix = QStringLiteral("Item_");
const QString Separator = QStringLiteral("###");

class Store : public QSettings
{
public:
    explicit Store(const char *app) : QSettings(OrgName, QString::fromLatin1(app)) {}
};

QString Hex(ushort code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, '0');
}

// Decodes "%XX" and "%uXXXX"; a "%" that starts neither stays as it is.
QString Unescape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            bool ok = false;
            // "%u4E2D" needs five more characters after the "%". Adding 5 to i, with the loop's
            // own step, passes all six; the short form "%23" below passes three in the same way.
            if (i + 5 < s.size() && s[i + 1] == QLatin1Char('u')) {
                const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
                if (ok && s.mid(i + 2, 4).size() == 4) {
                    out += QChar(code);
                    i += 5;
                    continue;
                }
            }
            if (i + 2 < s.size()) {
                const ushort code = s.mid(i + 1, 2).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 2;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// The column title as it stands: "品牌/型号" lies one level deeper (group
// 品牌, key 型号), where earlier versions and other tools look for it.
QString Key(const QString &itemName, const QString &column)
{
    return ItemGroup(itemName) + "/" + column;
}

// A name that would open a level, stand where one of the sheet's own keys is
// (removing the item would remove that key) or look like an escaped group.
// Blanks at the ends do not survive the settings file.
bool NeedsEscape(const QString &name)
{
    // A "%" alone needs no escape: "50%" is stored as it stands, and ItemNames decodes only groups
    // that carry the prefix.
    if (name.isEmpty() || name.trimmed() != name) return true;
    if (name.contains('/') || name.contains('\\') || name.startsWith(ItemPrefix)) return true;
    for (const char *key : {KeyTitle, KeyLinkTitle, KeyPdfPath, KeyCarTitle})
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QString EscapeKeyPart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == '%' || c == '/' || c == '\\')
            out += '%' + Hex(c.unicode(), 2);
        else
            out += c;
    }
    return out;
}

QString UnescapeKeyPart(const QString &key)
{
    return Unescape(key);
}

QString ItemGroup(const QString &itemName)
{
    // "A/B" becomes "Item_A%2FB", a single group instead of a group A with a level B below it.
    return NeedsEscape(itemName) ? ItemPrefix + EscapeKeyPart(itemName) : itemName;
}

QString EscapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // Finds the first and last character that is not a blank; blanks outside them are escaped
    // because SplitValues trims the stored text. In a value of blanks alone first ends at the
    // size, so every character is escaped: " a" gives "%u0020a".
    int first = 0;
    while (first < value.size() && value[first].isSpace()) ++first;
    int last = value.size() - 1;
    while (last >= first && value[last].isSpace()) --last;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Even a single "#" is escaped: "a#" and "b" joined as "a####b" would split into "a" and
        // "#b".
        if (c == '%' || c == '#')
            out += '%' + Hex(c.unicode(), 2);
        else if (i < first || i > last)
            out += "%u" + Hex(c.unicode(), 4);
        else
            out += c;
    }
    return out;
}

QString UnescapeValue(const QString &stored)
{
    return Unescape(stored);
}

QString JoinValues(const QStringList &values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const QString &v : values) parts << EscapeValue(v);
    return parts.join(Separator);
}

QStringList SplitValues(const QString &stored)
{
    QStringList values;
    // An empty text gives a list with one empty string, not an empty list, and callers have to
    // expect that entry.
    for (const QString &part : stored.trimmed().split(Separator, Qt::KeepEmptyParts))
        values << UnescapeValue(part);
    return values;
}

QString ReadText(const char *key)
{
    return Store(AppTable).value(QString::fromLatin1(key), QString()).toString();
}

void WriteText(const char *key, const QString &value)
{
    Store(AppTable).setValue(QString::fromLatin1(key), value);
}

QStringList ItemNames()
{
    QStringList names;
    // childGroups returns a list of its own, so the loop may go on after the temporary store is
    // gone. The sheet's titles are keys and not groups, so they do not turn up as items.
    for (const QString &group : Store(AppTable).childGroups()) {
        names << (group.startsWith(ItemPrefix) ? UnescapeKeyPart(group.mid(ItemPrefix.size())) : group);
    }
    return names;
}

bool HasItem(const QString &itemName)
{
    return Store(AppTable).childGroups().contains(ItemGroup(itemName));
}

void PrepareItem(const QString &itemName, const QStringList &columns)
{
    Store s(AppTable);
    for (const QString &column : columns) {
        const QString key = Key(itemName, column);
        // Only missing keys are written; setting them all would wipe the values remembered for a
        // known item.
        if (!s.contains(key)) s.setValue(key, QString());
    }
}

QStringList ReadItemValues(const QString &itemName, const QString &column)
{
    return SplitValues(Store(AppTable).value(Key(itemName, column), QString()).toString());
}

bool SaveItemValue(const QString &itemName, const QString &column, const QString &value)
{
    QStringList values = ReadItemValues(itemName, column);
    if (values.contains(value)) return false;
    values << value;
    // The first value joins the empty entry of a prepared column: "" reads as one empty string,
    // adding "A" stores "###A", and that reads back as an empty string and "A".
    Store(AppTable).setValue(Key(itemName, column), JoinValues(values));
    return true;
}

// Also returns true when the value was not in the list, so true means the request was valid, not
// that something was removed.
bool DelItemValue(const QString &itemName, const QString &column, const QString &value)
{
    if (itemName.isEmpty() || column.isEmpty()) return false;
    QStringList values = ReadItemValues(itemName, column);
    values.removeAll(value);
    // The key stays, with an empty text, when the last value goes, so the item's group keeps this
    // column.
    Store(AppTable).setValue(Key(itemName, column), values.isEmpty() ? QString() : JoinValues(values));
    return true;
}

bool DelItemGroup(const QString &itemName)
{
    if (itemName.isEmpty()) return false;
    // Removing a group takes all its column keys along. ItemGroup keeps the name apart from the
    // sheet's own keys, so an item called "PDF_Path" does not take the folder setting with it.
    Store(AppTable).remove(ItemGroup(itemName));
    return true;
}

QList<QStringList> ReadRows()
{
    Store s(AppRows);
    QList<QPair<int, QString>> keys;
    for (const QString &key : s.childKeys()) {
        bool ok = false;
        const int row = key.toInt(&ok);
        if (ok) keys << qMakePair(row, key);
    }
    // Sorted by number, since as text row "10" would come before row "2".
    std::sort(keys.begin(), keys.end());
    QList<QStringList> rows;
    for (const auto &k : keys) rows << s.value(k.second).toStringList();
    return rows;
}

void WriteRows(const QList<QStringList> &rows)
{
    Store s(AppRows);
    // Without clearing, saving 3 rows over 5 would leave rows 3 and 4 behind for ReadRows to
    // return.
    s.clear();
    for (int k = 0; k < rows.size(); ++k) s.setValue(QString::number(k), rows[k]);
}

void ClearAll()
{
    // This store also holds the sheet's titles, so they go together with the items.
    Store(AppTable).clear();
    Store(AppRows).clear();
}

} // namespace SheetStore
