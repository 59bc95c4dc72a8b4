/*
 * Holds the program's fixed texts, keeps its settings between runs and converts text between
 * QString and the records' GBK bytes. Settings go through short-lived Store objects, one
 * application name for each family of keys, and the readers supply their own defaults. The link
 * settings also feed the tuning model, so they are parsed into local arrays first and copied in
 * under the model lock. The name helpers share one GBK codec, and lengths are counted in GBK bytes
 * because that is what the fixed fields hold.
 */
#include "core/GlobalStrings.h"

#include "core/ModelLock.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>

const QString BrandName = QStringLiteral("KAVREN");
const QString ModelName = QStringLiteral("TRV-M42");
// Built at run time from the two constants above, which must stay defined before it. Initialisers
// of globals in other files cannot count on it being ready.
const QString OrgName = BrandName + QLatin1Char(' ') + ModelName;
const QString WebAddr = QStringLiteral("www.kavren.example");
const QString PCVersion = QStringLiteral("PPKX-EX1.10");
const QString DeviceIDExpect = QStringLiteral("TRV-M42-DSP");
const QString FileClientBrand = QStringLiteral("2");
const QString CustomName = QStringLiteral("Custom");
QString DeviceVersion;

QString ThemePath = QStringLiteral(":/Theme/");
QString ThemePublicPath;
QString ThemeOutputPath;
QString ThemeInputPath;

const QString SingleFileExt = QStringLiteral(".jssh");
const QString SingleFileFilter = QStringLiteral("Config Files (*.jssh)");
const QString AllFileExt = QStringLiteral(".jsah");
const QString AllFileFilter = QStringLiteral("Config Files (*.jsah)");
const QString DSPTag = QStringLiteral("WDSP");
const QString MCUTag = QStringLiteral("WMCU");
const QString SpinFocusInStyle = QStringLiteral("background:transparent");
const QString SpinFocusOutStyle = QStringLiteral("background:transparent");
const QString BandRowColor[BandRowColorCount] = {
    QStringLiteral("#364656"), QStringLiteral("#6ba19c"), QStringLiteral("#21dbc7"),
    QStringLiteral("#1b2732"), QStringLiteral("#487573"),
};

QString InLinkSetText = QStringLiteral("014");
QString OutLinkSetText = QStringLiteral("014");
QString HexFilePath;
QString HexDirPath;

namespace {

const char *const AppSetting = "Setting";
const char *const AppPCFile = "PC_File";
const char *const AppSetLink = "SetLink";
const char *const AppUSB = "USB";
const char *const AppSheet = "CP_Tabel";
const char *const AppSheetRows = "CP_CurDataTable";
const char *const DefaultLinkText = "014";

// Looked up once, on first use. Qt owns the codec, so it must not be deleted.
QTextCodec *Gbk()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
}

// Every store lives under the one organisation; QSettings picks the native format.
class Store : public QSettings
{
public:
    explicit Store(const char *app) : QSettings(OrgName, QString::fromLatin1(app)) {}
};

// Settings are read like files: a value outside its choices (a damaged
// settings file, or one a newer program wrote) is the default, so every part
// of the program that follows the setting sees the same value.
int ReadChoice(const QSettings &s, const char *key, std::initializer_list<int> choices, int def)
{
    const QVariant v = s.value(QLatin1String(key));
    bool number = false;
    const int n = v.toString().trimmed().toInt(&number);
    if (!number || std::find(choices.begin(), choices.end(), n) == choices.end()) return def;
    return n;
}

// Compares the text itself, ignoring case and outer blanks, so "TRUE" and "1" are true while "yes"
// or an absent key gives def.
bool ReadFlag(const QSettings &s, const char *key, bool def)
{
    const QString v = s.value(QLatin1String(key)).toString().trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1")) return true;
    if (v == QLatin1String("false") || v == QLatin1String("0")) return false;
    return def;
}

} // namespace

// The read functions do not look in this table; a default changed here must be changed in its
// reader as well.
const SettingsEntry SettingsTable[] = {
    {"Setting", "Lang", "0"},
    {"Setting", "CloseGuideFlg", "false"},
    {"Setting", "MQ_Flag", "false"},
    {"PC_File", "Hex_Name", ""},
    {"PC_File", "Hex_Path", ""},
    {"PC_File", "Preset_Path", "/"},
    {"SetLink", "BOOL_SetLink", "false"},
    {"SetLink", "SetInputLink", "014"},
    {"SetLink", "SetOutputLink", "014"},
    {"USB", "Path", nullptr},
    {"USB", "Name", nullptr},
    {"CP_Tabel", "CFP_Title", ""},
    {"CP_Tabel", "SYS_Link_Title", ""},
    {"CP_Tabel", "PDF_Path", ""},
    {"CP_Tabel", "Car_Title", ""},
};
const int SettingsTableCount = int(sizeof SettingsTable / sizeof SettingsTable[0]);

int ReadLangSetting()
{
    return ReadChoice(Store(AppSetting), "Lang", {0, 1, 2}, 0);
}

void WriteLangSetting(int lang)
{
    Store(AppSetting).setValue("Lang", lang);
}

bool ReadCloseGuideFlg()
{
    return ReadFlag(Store(AppSetting), "CloseGuideFlg", false);
}

void WriteCloseGuideFlg(bool closed)
{
    Store(AppSetting).setValue("CloseGuideFlg", closed);
}

bool ReadMarqueeFlag()
{
    return ReadFlag(Store(AppSetting), "MQ_Flag", false);
}

void WriteMarqueeFlag(bool on)
{
    Store(AppSetting).setValue("MQ_Flag", on);
}

void ReadHexFileSettings()
{
    Store s(AppPCFile);
    HexFilePath = s.value("Hex_Name", QString()).toString();
    // Nothing remembered stays empty: the firmware dialog then opens where every
    // other dialog does, not in the folder the program happened to start from.
    HexDirPath = s.value("Hex_Path", QString()).toString();
}

void WriteHexFileSettings(const QString &filePath, const QString &dirPath)
{
    Store s(AppPCFile);
    s.setValue("Hex_Name", filePath);
    s.setValue("Hex_Path", dirPath);
}

QString ReadPresetPath()
{
    return Store(AppPCFile).value("Preset_Path", QStringLiteral("/")).toString();
}

void WritePresetPath(const QString &dirPath)
{
    Store(AppPCFile).setValue("Preset_Path", dirPath);
}

// The position in the set is the digit itself: "014" switches on entries 0, 1 and 4 (EQ, crossover
// and gain). Order and repeated digits make no difference.
void ParseLinkSetText(const QString &text, uint8_t set[LinkSetCount])
{
    for (int i = 0; i < LinkSetCount; ++i) set[i] = 0;
    for (const QChar c : text) {
        // Only the digits 0..5 name an entry; anything else must not switch on the EQ link.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('5')) set[c.unicode() - '0'] = 1;
    }
}

// Any non-zero entry counts as set. A text that was parsed and written back comes out sorted,
// without repeats: "4104" becomes "014".
QString LinkSetToText(const uint8_t set[LinkSetCount])
{
    QString text;
    for (int i = 0; i < LinkSetCount; ++i) {
        if (set[i]) text += QChar('0' + i);
    }
    return text;
}

// The stored texts take effect only once BOOL_SetLink is true. Until then the sets come from
// "014", even if a different text is stored and shown in InLinkSetText or OutLinkSetText. Once in
// force, an empty text is respected and means no links.
void ReadLinkSettings()
{
    Store s(AppSetLink);
    const bool inForce = ReadFlag(s, "BOOL_SetLink", false);
    const QString def = QString::fromLatin1(DefaultLinkText);
    // An absent text reads as "014", and an empty one not in force becomes the
    // "014" written for it: the link dialog stores both texts when it saves one
    // side, and an empty text would then switch the other side's links off.
    auto readText = [&](const char *key) {
        QString text = s.value(key, def).toString();
        if (!inForce && (text.isEmpty() || !s.contains(key))) {
            s.setValue(key, def);
            text = def;
        }
        return text;
    };
    InLinkSetText = readText("SetInputLink");
    OutLinkSetText = readText("SetOutputLink");
    // Parsed into locals so that the settings are read without holding the model lock, which then
    // covers just the two copies.
    uint8_t in[LinkSetCount], out[LinkSetCount];
    ParseLinkSetText(inForce ? InLinkSetText : def, in);
    ParseLinkSetText(inForce ? OutLinkSetText : def, out);
    // The link sets are part of the model that the worker compares.
    ModelLocker lock;
    std::memcpy(InLinkSet, in, sizeof in);
    std::memcpy(OutLinkSet, out, sizeof out);
}

void WriteLinkSettings()
{
    Store s(AppSetLink);
    s.setValue("SetInputLink", InLinkSetText);
    s.setValue("SetOutputLink", OutLinkSetText);
    // From now on ReadLinkSettings follows the stored texts instead of "014".
    s.setValue("BOOL_SetLink", true);
}

QString ReadUSBClaim()
{
    return Store(AppUSB).value("Path", QString()).toString();
}

bool WriteUSBClaim(const QString &path)
{
    Store s(AppUSB);
    s.setValue("Path", path);
    // Forces the write now, so that status() reports whether the claim really reached the store;
    // setValue alone returns nothing.
    s.sync();
    return s.status() == QSettings::NoError;
}

void RemoveUSBClaim()
{
    Store s(AppUSB);
    // Leaves the store untouched when there is no claim to remove.
    if (s.contains("Path")) s.remove("Path");
}

void WriteUSBNotFound()
{
    Store s(AppUSB);
    // Drops every key of this application, so a stored "Path" claim goes too.
    s.clear();
    s.setValue("Name", ModelName);
}

QString ReadSheetValue(const QString &key)
{
    return Store(AppSheet).value(key, QString()).toString();
}

void WriteSheetValue(const QString &key, const QString &value)
{
    Store(AppSheet).setValue(key, value);
}

QStringList ReadSheetRow(int row)
{
    // A row that was never written reads as an empty list.
    return Store(AppSheetRows).value(QString::number(row)).toStringList();
}

void WriteSheetRow(int row, const QStringList &cells)
{
    Store(AppSheetRows).setValue(QString::number(row), cells);
}

// Reads up to the first zero byte and trims outer blanks, so a preset name made of blanks comes
// back empty. Null or a size below 1 gives a null string.
QString BufToQString(const char *buf, int size)
{
    if (!buf || size <= 0) return QString();
    QByteArray bytes(buf, size);
    // The last byte is overwritten in the copy, so a field without a terminator still ends: a
    // 16-byte name gives at most 15 bytes, and the search below always finds a zero.
    bytes[size - 1] = 0;
    const int end = bytes.indexOf('\0');
    return Gbk()->toUnicode(bytes.constData(), end).trimmed();
}

QByteArray QStringToGBK(const QString &text)
{
    return Gbk()->fromUnicode(text);
}

// Refuses a text that would leave no room for a terminating zero, and then dst keeps its old
// bytes. A 16-byte field takes up to 15 GBK bytes.
bool QStringToBuf(char *dst, int size, const QString &text)
{
    if (!dst || size <= 0) return false;
    const QByteArray b = QStringToGBK(text);
    if (b.size() >= size) return false;
    std::memcpy(dst, b.constData(), size_t(b.size()));
    // Clears the whole tail, not just one byte, so nothing of a longer earlier name stays in a
    // record that is sent byte for byte.
    std::memset(dst + b.size(), 0, size_t(size - b.size()));
    return true;
}

// A text that already fits is returned as it is. A letter, a two-byte character and a letter take
// 4 bytes; cut to 2, the loop stops at 1 because 1 + 2 is over the limit, and only the first
// letter is left.
QString CutQString_ByBytes(const QString &text, int maxBytes)
{
    const QByteArray b = QStringToGBK(text);
    if (b.size() <= maxBytes) return text;
    if (maxBytes <= 0) return QString();
    // Walk whole characters by their own encoded length, so that a two-byte
    // character never ends up halved. The byte value alone cannot tell:
    // GBK has single-byte characters above 0x7F (0x80 is the euro sign).
    int end = 0;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is one character in two QChars; encoded apart, its halves could give a
        // different length from the one they have in b.
        const int units =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const int len = Gbk()->fromUnicode(text.constData() + i, units).size();
        if (end + len > maxBytes) break;
        end += len;
        i += units;
    }
    return Gbk()->toUnicode(b.constData(), end);
}

// Encodes only to fill the state: invalidChars counts characters without a GBK code,
// remainingChars input left incomplete at the end.
bool IsGBKStorable(const QString &text)
{
    QTextCodec::ConverterState state;
    Gbk()->fromUnicode(text.constData(), text.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Besides control characters this refuses invisible format characters, such as a zero-width
// joiner, and the Unicode line and paragraph separators. An empty text passes, so a caller that
// needs a name must check for that itself.
bool IsNameStorable(const QString &text)
{
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Category k = c.category();
        return k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
               k == QChar::Separator_Paragraph;
    });
    return !control && IsGBKStorable(text);
}

// Units and blanks drop out: "-12.5 dB" gives -12.5. The sign is not moved or checked, so "1-2"
// stays "1-2", fails to convert and gives 0 with ok false.
double Str_To_Num(const QString &text, bool *ok)
{
    const QByteArray bytes = QStringToGBK(text);
    QByteArray kept;
    // Testing single bytes works because the second byte of a GBK character is 0x40 or above, so
    // it cannot pass for a digit, point or minus sign.
    for (const char c : bytes) {
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') kept += c;
    }
    bool number = false;
    const double v = kept.isEmpty() ? 0.0 : kept.toDouble(&number);
    if (ok) *ok = number;
    return number ? v : 0.0;
}

bool IsDirExist(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// stat follows a link to its target, where lstat would describe the link itself. A missing path
// makes the call fail and gives false.
bool IsRegularFile(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}
