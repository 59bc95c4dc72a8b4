// Program-wide texts, the settings table and the text helpers that move names
// between the records' GBK byte fields and QString.
#pragma once

#include "core/DataStruct.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

extern const QString BrandName;       // "KAVREN"
extern const QString ModelName;       // "TRV-M42"
extern const QString OrgName;         // BrandName + " " + ModelName: every settings store
extern const QString WebAddr;         // organisation domain
extern const QString PCVersion;       // "PPKX-EX1.10"
extern const QString DeviceIDExpect;  // the first 9 characters are compared with the processor's
extern const QString FileClientBrand; // "2"
extern const QString CustomName;      // "Custom"
extern QString DeviceVersion;         // the processor's identification; model lock

extern QString ThemePath; // ":/Theme/" until the theme loader sets it
extern QString ThemePublicPath;
extern QString ThemeOutputPath;
extern QString ThemeInputPath;

extern const QString SingleFileExt;    // ".jssh"
extern const QString SingleFileFilter; // "Config Files (*.jssh)"
extern const QString AllFileExt;       // ".jsah"
extern const QString AllFileFilter;    // "Config Files (*.jsah)"
extern const QString DSPTag;           // "WDSP"
extern const QString MCUTag;           // "WMCU"
extern const QString SpinFocusInStyle;
extern const QString SpinFocusOutStyle;
constexpr int BandRowColorCount = 5;
extern const QString BandRowColor[BandRowColorCount]; // "#364656", "#6ba19c", "#21dbc7", "#1b2732", "#487573"

extern QString InLinkSetText; // "014" until the settings are read
extern QString OutLinkSetText;
extern QString HexFilePath; // firmware file last chosen
extern QString HexDirPath;  // its folder

// ---- Settings (QSettings, native format, organisation OrgName) ----
struct SettingsEntry
{
    const char *app;
    const char *key;
    const char *defaultValue; // as text; nullptr = absent
};
// Every application and key the program keeps, with the default an absent key reads as.
extern const SettingsEntry SettingsTable[];
extern const int SettingsTableCount;

int ReadLangSetting(); // 0 follow the system, 1 English, 2 Chinese
void WriteLangSetting(int lang);
bool ReadCloseGuideFlg();
void WriteCloseGuideFlg(bool closed);
bool ReadMarqueeFlag();
void WriteMarqueeFlag(bool on);
// Sets HexFilePath and HexDirPath (empty when nothing is remembered).
void ReadHexFileSettings();
void WriteHexFileSettings(const QString &filePath, const QString &dirPath);
QString ReadPresetPath(); // "/" when absent
void WritePresetPath(const QString &dirPath);

// The link settings as main window construction reads them: sets InLinkSetText,
// OutLinkSetText, InLinkSet and OutLinkSet.
void ReadLinkSettings();
// What SLOT_Write_Regedit stores: both texts and BOOL_SetLink = true.
void WriteLinkSettings();
// InLinkSet/OutLinkSet from a digit text: each digit 0..5 sets its entry;
// every other character is ignored. Clears the set first.
void ParseLinkSetText(const QString &text, uint8_t set[LinkSetCount]);
// Inverse: the digits of the set entries in ascending order.
QString LinkSetToText(const uint8_t set[LinkSetCount]);

// Device claim of a running instance ("USB"/"Path").
QString ReadUSBClaim();                  // empty when absent
bool WriteUSBClaim(const QString &path); // false when the settings store reports an error
void RemoveUSBClaim();
void WriteUSBNotFound(); // clears "USB", then writes "Name" = ModelName

// Installation sheet entries ("CP_Tabel") and quotation rows ("CP_CurDataTable").
QString ReadSheetValue(const QString &key);
void WriteSheetValue(const QString &key, const QString &value);
QStringList ReadSheetRow(int row);
void WriteSheetRow(int row, const QStringList &cells);

// ---- Text helpers (explicit GBK codec; the locale codec is never touched) ----
QString BufToQString(const char *buf, int size);
QByteArray QStringToGBK(const QString &text);
bool QStringToBuf(char *dst, int size, const QString &text);
// False when a character of text has no GBK code (an emoji, say): the
// processor would store it as "?".
bool IsGBKStorable(const QString &text);
// What a tuning or preset name may hold: text the processor can store (GBK)
// and no control character (a pasted tab, 0x01), which it would keep as a
// byte and every window would show as nothing or a box.
bool IsNameStorable(const QString &text);
// At most maxBytes GBK bytes, cut back to the last whole character.
QString CutQString_ByBytes(const QString &text, int maxBytes);
// The number in a typed text: its digits, points and minus signs in order. A
// text without one (no digits, or two points) gives 0 and, through ok, false.
double Str_To_Num(const QString &text, bool *ok = nullptr);
bool IsDirExist(const QString &path);
// True for a regular file or a link to one. Asks the file system without
// opening anything, so a pipe or a device is refused before it can block.
bool IsRegularFile(const QString &path);
