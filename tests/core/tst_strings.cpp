/*
 * Checks the text helpers (GBK conversion, fixed-size name buffers, number parsing, link digits)
 * and the stored settings against literal expected values. One temporary folder stands in for the
 * user's settings folder: it is put in place once before the first test, and the settings in it
 * are emptied before each test and each data row, so rows never see each other's stored values.
 * Text tests take their rows from a paired data function and compare a single call. Settings tests
 * write keys directly or through the write functions, then read them back through the program's
 * own readers. Some readers deliver into global variables, which outlive a test, so tests that
 * change the link texts put them back by hand.
 */
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <cstring>

namespace {
// Builds expected GBK bytes straight from Qt's codec, so expected values do not depend on the
// conversion functions under test. The codec pointer is used unchecked here; initTestCase requires
// the codec first, and Qt runs no data function or test when initTestCase fails.
QByteArray Gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}
} // namespace

class TestStrings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void identity();
    void bufToQString_data();
    void bufToQString();
    void qStringToBuf_data();
    void qStringToBuf();
    void cutByBytes_data();
    void cutByBytes();
    void strToNum_data();
    void strToNum();
    void dirExists();
    void localeCodecUntouched();
    void linkSetText_data();
    void linkSetText();
    void linkSettings_data();
    void linkSettings();
    void settingsDefaultsAndRoundTrip();
    void settingsOutsideTheirValues_data();
    void settingsOutsideTheirValues();
    void nameStorable_data();
    void nameStorable();
    void usbClaim();
    void sheetEntries();

private:
    // Holds the redirected settings files as well as the files dirExists creates. It lives as long
    // as the test object, and its destructor deletes the folder with everything in it.
    QTemporaryDir m_dir;
};

void TestStrings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // This has to run before the first QSettings object is made, because setPath does not affect
    // objects that already exist. The format and scope match what QSettings(organisation,
    // application) uses by default, so the program's own readers and writers land in the temporary
    // folder too.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QVERIFY(QTextCodec::codecForName("GBK"));
}

void TestStrings::init()
{
    // Every test starts from an empty settings folder.
    for (const char *app : {"Setting", "PC_File", "SetLink", "USB", "CP_Tabel", "CP_CurDataTable"}) {
        // The application name selects the settings file, so each name in the list is emptied
        // separately. A new application name used by a test has to be added to the list, or its
        // keys carry over into later tests.
        QSettings s(OrgName, app);
        s.clear();
    }
}

void TestStrings::identity()
{
    // What the identity texts are used for: the link compares 9 of the 11
    // identification characters, the splash screen shows the version's last
    // four. Where the settings land is checked with them below.
    QCOMPARE(DeviceIDExpect.size(), 11);
    QCOMPARE(PCVersion.right(4), QStringLiteral("1.10"));
}

void TestStrings::bufToQString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero padded") << QByteArray("Custom\0\0\0\0\0\0\0\0\0\0", 16) << "Custom";
    QTest::newRow("fifteen blanks") << QByteArray("               \0", 16) << "";
    QTest::newRow("blank padded") << QByteArray("  Club 1       \0", 16) << "Club 1";
    // The last byte of a record is reserved for the terminator: with 16 filled bytes only the
    // first 15 are read, so "P" is lost.
    QTest::newRow("no terminator: last byte dropped")
        << QByteArray("ABCDEFGHIJKLMNOP", 16) << "ABCDEFGHIJKLMNO";
    // Three characters of two bytes each take 6 bytes, and the 10 zeros fill the record to 16.
    QTest::newRow("chinese") << (Gbk("低音炮") + QByteArray(10, '\0')) << QString::fromUtf8("低音炮");
    QTest::newRow("stops at the first zero") << QByteArray("ab\0cd\0\0\0\0\0\0\0\0\0\0\0", 16) << "ab";
}

void TestStrings::bufToQString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QByteArray before = bytes;
    QCOMPARE(BufToQString(bytes.constData(), bytes.size()), text);
    QCOMPARE(bytes, before); // the record itself is not touched
    QCOMPARE(BufToQString(nullptr, 16), QString());
    QCOMPARE(BufToQString(bytes.constData(), 0), QString());
}

void TestStrings::qStringToBuf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QByteArray>("bytes");
    // A field of 14 bytes holds at most 13 bytes of text, since one zero must follow it.
    QTest::newRow("13 bytes fit") << "ABCDEFGHIJKLM" << true << QByteArray("ABCDEFGHIJKLM\0", 14);
    QTest::newRow("14 bytes do not") << "ABCDEFGHIJKLMN" << false << QByteArray();
    QTest::newRow("short name zero filled") << "Hi" << true << QByteArray("Hi\0\0\0\0\0\0\0\0\0\0\0\0", 14);
    // Six characters make 12 GBK bytes, leaving two zeros. The seventh in the next row makes 14,
    // which leaves no room for the terminator and is refused. The limit counts bytes, not
    // characters.
    QTest::newRow("six chinese characters")
        << QString::fromUtf8("前左高频低音") << true << (Gbk("前左高频低音") + QByteArray(2, '\0'));
    QTest::newRow("seven chinese characters") << QString::fromUtf8("前左高频低音炮") << false << QByteArray();
    QTest::newRow("empty") << "" << true << QByteArray(14, '\0');
}

void TestStrings::qStringToBuf()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(QByteArray, bytes);
    char buf[16];
    // The buffer is two bytes longer than the size passed in and filled with a marker. This shows
    // both that a refused text leaves the field as it was and that an accepted one writes all 14
    // bytes, zero fill included, and nothing after them.
    std::memset(buf, 'x', sizeof buf);
    QCOMPARE(QStringToBuf(buf, 14, text), fits);
    if (fits)
        QCOMPARE(QByteArray(buf, 14), bytes);
    else
        QCOMPARE(QByteArray(buf, 14), QByteArray(14, 'x'));
    QCOMPARE(QByteArray(buf + 14, 2), QByteArray("xx")); // never past size
    // A size of zero has no room even for the terminator, so it is refused like a null buffer.
    QVERIFY(!QStringToBuf(buf, 0, text));
    QVERIFY(!QStringToBuf(nullptr, 14, text));
}

void TestStrings::cutByBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("cut");
    QTest::newRow("fits") << "Custom" << 13 << "Custom";
    QTest::newRow("ascii") << "ABCDEFGHIJKLMNOP" << 13 << "ABCDEFGHIJKLM";
    // Six characters take 12 bytes and the seventh would end at 14, so the result is 12 bytes long
    // and the thirteenth stays unused.
    QTest::newRow("seven chinese to 13 keeps six whole")
        << QString::fromUtf8("前左高频低音炮") << 13 << QString::fromUtf8("前左高频低音");
    // "a" takes byte 1 and the Chinese character bytes 2 and 3. A limit of 2 falls inside the
    // character, which is dropped whole; in the next row a limit of 4 has room for it and for "b".
    QTest::newRow("mixed, cut inside a character") << QString::fromUtf8("a中b") << 2 << "a";
    QTest::newRow("mixed, cut after it") << QString::fromUtf8("a中bc") << 4 << QString::fromUtf8("a中b");
    // A trail byte in the ASCII range must not be taken for a character.
    QTest::newRow("trail byte in ascii range") << QString::fromUtf8("丂丂") << 3 << QString::fromUtf8("丂");
    // The euro sign is one GBK byte above 0x7F, not the lead byte of a pair.
    QTest::newRow("single byte above 0x7F") << QString::fromUtf8("€中a") << 3 << QString::fromUtf8("€中");
    // The emoji is two UTF-16 units in the QString but has no GBK form. It becomes a single "?" of
    // one byte, which uses up the limit of 1.
    QTest::newRow("outside the BMP is one character") << QString::fromUtf8("😀ab") << 1 << "?";
    QTest::newRow("zero") << "abc" << 0 << "";
}

void TestStrings::cutByBytes()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, cut);
    const QString result = CutQString_ByBytes(text, max);
    QCOMPARE(result, cut);
    QVERIFY(QStringToGBK(result).size() <= max || result == text);
    // A two-byte character cut in half would decode to the replacement character, so its absence
    // shows that the cut fell between characters.
    QVERIFY(!result.contains(QChar::ReplacementCharacter));
}

void TestStrings::strToNum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The value alone cannot tell "0" from "abc", as both give 0.0; this column carries the
    // difference.
    QTest::addColumn<bool>("number"); // whether the text holds a number at all
    QTest::newRow("with unit") << "12.5 ms" << 12.5 << true;
    QTest::newRow("negative dB") << "-3dB" << -3.0 << true;
    QTest::newRow("no digits") << "abc" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("lone minus") << "-" << 0.0 << false;
    QTest::newRow("lone point") << "." << 0.0 << false;
    // A malformed number gives 0 as a whole; the valid start "1.2" is not used.
    QTest::newRow("two points") << "1.2.3" << 0.0 << false;
    QTest::newRow("two minus signs") << "--5" << 0.0 << false;
    QTest::newRow("zero") << "0" << 0.0 << true;
    QTest::newRow("digits around chinese") << QString::fromUtf8("延时 2.25 毫秒") << 2.25 << true;
    QTest::newRow("plain") << "20000" << 20000.0 << true;
}

void TestStrings::strToNum()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, number);
    QCOMPARE(Str_To_Num(text), value);
    // Starts as the opposite of the expected answer, so the test passes only if the function
    // really sets the flag.
    bool ok = !number;
    QCOMPARE(Str_To_Num(text, &ok), value);
    QCOMPARE(ok, number);
}

void TestStrings::dirExists()
{
    QVERIFY(IsDirExist(m_dir.path()));
    QVERIFY(!IsDirExist(m_dir.filePath("gone")));
    QVERIFY(!IsDirExist(QString()));
    QFile f(m_dir.filePath("file.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A path that exists but names a file does not count as a folder.
    QVERIFY(!IsDirExist(f.fileName()));
    const QString chinese = m_dir.filePath(QString::fromUtf8("配置文件"));
    QVERIFY(QDir().mkdir(chinese));
    QVERIFY(IsDirExist(chinese));
}

void TestStrings::localeCodecUntouched()
{
    // Comparing the codec pointer before and after shows that the conversions do not replace the
    // process-wide locale codec, which would change how other code converts text.
    QTextCodec *before = QTextCodec::codecForLocale();
    QStringToGBK(QString::fromUtf8("中文"));
    CutQString_ByBytes(QString::fromUtf8("中文名字"), 3);
    QCOMPARE(QTextCodec::codecForLocale(), before);
    QCOMPARE(QStringToGBK(QString::fromUtf8("中")), QByteArray("\xD6\xD0"));
}

void TestStrings::linkSetText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("set");
    // Each digit is an index into the set: "014" switches on elements 0, 1 and 4. The order of the
    // digits does not matter, as the next row shows.
    QTest::newRow("default") << "014" << QList<int>{1, 1, 0, 0, 1, 0};
    QTest::newRow("all") << "543210" << QList<int>{1, 1, 1, 1, 1, 1};
    QTest::newRow("delay only") << "5" << QList<int>{0, 0, 0, 0, 0, 1};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("digits above 5 ignored") << "6789" << QList<int>{0, 0, 0, 0, 0, 0};
    // Letters and signs must not switch the EQ link on.
    QTest::newRow("non-digits ignored") << "a-x 3," << QList<int>{0, 0, 0, 1, 0, 0};
    // Unicode counts the full-width 1 as a digit, so a general digit test would accept it. Only
    // the ASCII "2" takes effect, setting element 2.
    QTest::newRow("full-width digit ignored") << QString::fromUtf8("１2") << QList<int>{0, 0, 1, 0, 0, 0};
}

void TestStrings::linkSetText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, set);
    // Filled with ones so that the parser must clear the elements whose digit is absent from the
    // text.
    uint8_t s[LinkSetCount] = {1, 1, 1, 1, 1, 1};
    ParseLinkSetText(text, s);
    QList<int> got;
    for (uint8_t v : s) got << v;
    QCOMPARE(got, set);
}

void TestStrings::linkSettings_data()
{
    QTest::addColumn<QVariant>("inForce"); // invalid = absent
    QTest::addColumn<QVariant>("inText");
    QTest::addColumn<QVariant>("outText");
    QTest::addColumn<QList<int>>("inSet");
    QTest::addColumn<QList<int>>("outSet");
    QTest::addColumn<QString>("storedIn");  // SetInputLink afterwards
    QTest::addColumn<QStringList>("texts"); // InLinkSetText, OutLinkSetText afterwards
    // The set that "014" stands for, used whenever the switch is absent or off.
    const QList<int> def{1, 1, 0, 0, 1, 0};
    // A first start must not leave empty texts: saving one side of the link
    // dialog stores both, and an empty one would switch the other side off.
    QTest::newRow("nothing stored") << QVariant() << QVariant() << QVariant() << def << def << "014"
                                    << QStringList{"014", "014"};
    // Without the switch, the stored texts are kept and returned, but the sets in force are still
    // the default ones.
    QTest::newRow("texts without the switch")
        << QVariant() << QVariant("235") << QVariant("5") << def << def << "235" << QStringList{"235", "5"};
    // With the switch off, an empty text is replaced by "014". With the switch on, as in the last
    // row, an empty text stays empty and links nothing.
    QTest::newRow("switch off") << QVariant(false) << QVariant("3") << QVariant("") << def << def << "3"
                                << QStringList{"3", "014"};
    QTest::newRow("switch on") << QVariant(true) << QVariant("235") << QVariant("5")
                               << QList<int>{0, 0, 1, 1, 0, 1} << QList<int>{0, 0, 0, 0, 0, 1} << "235"
                               << QStringList{"235", "5"};
    // None of the characters is a digit from 0 to 5, so both sets are empty, yet the text comes
    // back exactly as stored.
    QTest::newRow("switch on, garbage")
        << QVariant(true) << QVariant("zz9") << QVariant("") << QList<int>{0, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 0, 0, 0, 0} << "zz9" << QStringList{"zz9", ""};
}

void TestStrings::linkSettings()
{
    QFETCH(QVariant, inForce);
    QFETCH(QVariant, inText);
    QFETCH(QVariant, outText);
    QFETCH(QList<int>, inSet);
    QFETCH(QList<int>, outSet);
    QFETCH(QString, storedIn);
    QFETCH(QStringList, texts);
    {
        QSettings s(OrgName, "SetLink");
        // An invalid QVariant leaves its key out altogether, which is a different case from
        // storing an empty text.
        if (inForce.isValid()) s.setValue("BOOL_SetLink", inForce);
        if (inText.isValid()) s.setValue("SetInputLink", inText);
        if (outText.isValid()) s.setValue("SetOutputLink", outText);
    }
    // The globals get values that the rows do not expect, so leftovers from an earlier row cannot
    // pass for what was read.
    for (auto &v : InLinkSet) v = 1;
    InLinkSetText = OutLinkSetText = "x";
    ReadLinkSettings();
    QCOMPARE((QStringList{InLinkSetText, OutLinkSetText}), texts);
    QList<int> in, out;
    for (int i = 0; i < LinkSetCount; ++i) {
        in << InLinkSet[i];
        out << OutLinkSet[i];
    }
    QCOMPARE(in, inSet);
    QCOMPARE(out, outSet);
    QSettings s(OrgName, "SetLink");
    // Reading also writes: when nothing was stored, "014" must be in the settings file afterwards,
    // not only in the global text.
    QCOMPARE(s.value("SetInputLink").toString(), storedIn);

    // What the link dialog saves is read back in force.
    InLinkSetText = "12";
    OutLinkSetText = "05";
    // Rows that began with the switch off or absent must also read "12" and "05" back. That works
    // only if saving turns the switch on, as otherwise the default set would be in force.
    WriteLinkSettings();
    ReadLinkSettings();
    QCOMPARE(LinkSetToText(InLinkSet), QStringLiteral("12"));
    QCOMPARE(LinkSetToText(OutLinkSet), QStringLiteral("05"));
    // init clears the settings files but not the globals, so the default texts are restored here
    // for the tests that follow.
    InLinkSetText = OutLinkSetText = "014";
}

void TestStrings::settingsOutsideTheirValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    // An int for all keys: the language number itself, or 0 and 1 for the flags.
    QTest::addColumn<int>("read"); // what the program makes of it
    QTest::newRow("Lang 1") << "Lang" << QVariant(1) << 1;
    QTest::newRow("Lang 2 as text") << "Lang" << QVariant("2") << 2;
    QTest::newRow("Lang 3") << "Lang" << QVariant(3) << 0;
    QTest::newRow("Lang -1") << "Lang" << QVariant(-1) << 0;
    // A fraction is not rounded to a neighbouring language; the whole value is rejected and gives
    // 0.
    QTest::newRow("Lang 1.5") << "Lang" << QVariant("1.5") << 0;
    QTest::newRow("Lang text") << "Lang" << QVariant("English") << 0;
    QTest::newRow("CloseGuideFlg true") << "CloseGuideFlg" << QVariant(true) << 1;
    QTest::newRow("CloseGuideFlg 1") << "CloseGuideFlg" << QVariant(1) << 1;
    QTest::newRow("CloseGuideFlg 0") << "CloseGuideFlg" << QVariant(0) << 0;
    // QVariant's own toBool would take 7, and the text "yes" below, as true. The flag readers
    // accept only a proper boolean or 0 and 1.
    QTest::newRow("CloseGuideFlg 7") << "CloseGuideFlg" << QVariant(7) << 0;
    QTest::newRow("CloseGuideFlg yes") << "CloseGuideFlg" << QVariant("yes") << 0;
    QTest::newRow("MQ_Flag true") << "MQ_Flag" << QVariant(true) << 1;
    QTest::newRow("MQ_Flag 2") << "MQ_Flag" << QVariant(2) << 0;
    QTest::newRow("MQ_Flag garbage") << "MQ_Flag" << QVariant("x1") << 0;
    QTest::newRow("BOOL_SetLink true") << "BOOL_SetLink" << QVariant(true) << 1;
    QTest::newRow("BOOL_SetLink 5") << "BOOL_SetLink" << QVariant(5) << 0;
}

// A setting is read like a file: a value outside its choices (a damaged or
// newer settings file) is the setting's default.
void TestStrings::settingsOutsideTheirValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(int, read);
    // The link switch lives in a different application's settings from the other keys, and it
    // needs a stored text beside it to show any effect.
    const bool link = key == "BOOL_SetLink";
    {
        QSettings s(OrgName, link ? "SetLink" : "Setting");
        s.setValue(key, stored);
        if (link) s.setValue("SetInputLink", "5");
    }
    if (key == "Lang") QCOMPARE(ReadLangSetting(), read);
    if (key == "CloseGuideFlg") QCOMPARE(int(ReadCloseGuideFlg()), read);
    if (key == "MQ_Flag") QCOMPARE(int(ReadMarqueeFlag()), read);
    if (link) {
        // In force, the stored text ("5": delay only) counts; else "014".
        ReadLinkSettings();
        QCOMPARE(int(InLinkSet[5]), read);
        // The two sets differ in both elements checked: "5" gives element 5 = 1 and element 0 = 0,
        // while "014" gives the reverse. Hence 1 - read.
        QCOMPARE(int(InLinkSet[0]), 1 - read);
        InLinkSetText = OutLinkSetText = "014";
    }
}

void TestStrings::nameStorable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("letters and blanks") << "Stage 2" << true;
    QTest::newRow("Chinese") << QString::fromUtf8("前声场") << true;
    QTest::newRow("a pasted tab") << "a\tb" << false;
    QTest::newRow("0x01") << QString("a") + QChar(1) + "b" << false;
    QTest::newRow("a line break") << "a\nb" << false;
    QTest::newRow("DEL") << QString("a") + QChar(0x7F) << false;
    // The joiner is an invisible format character rather than a control character, so a check for
    // control characters alone would let it through.
    QTest::newRow("a zero-width joiner") << QString("a") + QChar(0x200D) + "b" << false;
    QTest::newRow("an emoji") << QString::fromUtf8("a\xF0\x9F\x98\x80") << false;
}

void TestStrings::nameStorable()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QCOMPARE(IsNameStorable(name), ok);
}

void TestStrings::settingsDefaultsAndRoundTrip()
{
    // init has just emptied the settings, so these are the values of a first start.
    QCOMPARE(ReadLangSetting(), 0);
    QCOMPARE(ReadCloseGuideFlg(), false);
    QCOMPARE(ReadMarqueeFlag(), false);
    QCOMPARE(ReadPresetPath(), QStringLiteral("/"));
    ReadHexFileSettings();
    QCOMPARE(HexFilePath, QString());
    QCOMPARE(HexDirPath, QString());

    WriteLangSetting(2);
    WriteCloseGuideFlg(true);
    WriteMarqueeFlag(true);
    // The path is only stored and compared, so the file need not exist. The Chinese folder name
    // checks that non-ASCII paths survive the settings file.
    const QString fw = m_dir.filePath(QString::fromUtf8("固件/v2.bin"));
    WriteHexFileSettings(fw, m_dir.filePath(QString::fromUtf8("固件")));
    WritePresetPath(m_dir.path());
    QCOMPARE(ReadLangSetting(), 2);
    QCOMPARE(ReadCloseGuideFlg(), true);
    QCOMPARE(ReadMarqueeFlag(), true);
    QCOMPARE(ReadPresetPath(), m_dir.path());
    // The earlier read left both globals empty, and this one has to fill them from the stored
    // values.
    ReadHexFileSettings();
    QCOMPARE(HexFilePath, fw);
    QCOMPARE(HexDirPath, m_dir.filePath(QString::fromUtf8("固件")));

    // The keys live in their applications under the one organisation.
    QCOMPARE(QSettings(OrgName, "Setting").value("Lang").toInt(), 2);
    QCOMPARE(QSettings(OrgName, "PC_File").value("Hex_Name").toString(), fw);
    QCOMPARE(QSettings(OrgName, "PC_File").value("Preset_Path").toString(), m_dir.path());
    // Under the organisation "KAVREN TRV-M42", whatever the constants say.
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("KAVREN TRV-M42/Setting.conf"))));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("KAVREN TRV-M42/PC_File.conf"))));
}

void TestStrings::usbClaim()
{
    QCOMPARE(ReadUSBClaim(), QString());
    QVERIFY(WriteUSBClaim("/dev/hidraw3"));
    QCOMPARE(ReadUSBClaim(), QStringLiteral("/dev/hidraw3"));
    RemoveUSBClaim();
    QCOMPARE(ReadUSBClaim(), QString());
    RemoveUSBClaim(); // absent: nothing to do

    QVERIFY(WriteUSBClaim("/dev/hidraw1"));
    // Reporting that no device was found also drops the claim written just before: "Name" must be
    // the only key left.
    WriteUSBNotFound();
    QSettings s(OrgName, "USB");
    QCOMPARE(s.allKeys(), QStringList{"Name"});
    QCOMPARE(s.value("Name").toString(), QStringLiteral("TRV-M42"));
}

void TestStrings::sheetEntries()
{
    QCOMPARE(ReadSheetValue("Car_Title"), QString());
    WriteSheetValue("Car_Title", QString::fromUtf8("奥迪###A4"));
    QCOMPARE(ReadSheetValue("Car_Title"), QString::fromUtf8("奥迪###A4"));
    // The empty fifth entry must survive the round trip, or the entries after it would move one
    // column to the left.
    const QStringList row{QString::fromUtf8("功放"), "1", "2", "3", "", "6"};
    WriteSheetRow(3, row);
    QCOMPARE(ReadSheetRow(3), row);
    // A row that was never written reads as an empty list, not as a row of empty cells.
    QCOMPARE(ReadSheetRow(4), QStringList());
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
