#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/JsonPresetFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void FillRandom(void *dst, size_t size, quint32 seed)
{
    QRandomGenerator rng(seed);
    auto *p = static_cast<uint8_t *>(dst);
    for (size_t k = 0; k < size; ++k) p[k] = uint8_t(rng.generate());
}

// Every record a load may write, in one buffer: equal buffers mean the load
// changed nothing.
QByteArray ModelBytes()
{
    QByteArray all;
    auto add = [&all](const void *p, size_t n) { all.append(static_cast<const char *>(p), int(n)); };
    add(&CurGroup, sizeof CurGroup);
    add(&SentGroup, sizeof SentGroup);
    add(UserGroup, sizeof UserGroup);
    add(&SysData, sizeof SysData);
    add(&SentSysData, sizeof SentSysData);
    add(&BandMemGroup, sizeof BandMemGroup);
    add(&SwitchMemGroup, sizeof SwitchMemGroup);
    return all;
}

void RandomModel(quint32 seed)
{
    FillRandom(&CurGroup, sizeof CurGroup, seed);
    FillRandom(&SentGroup, sizeof SentGroup, seed + 1);
    FillRandom(UserGroup, sizeof UserGroup, seed + 2);
    FillRandom(&SysData, sizeof SysData, seed + 3);
    FillRandom(&SentSysData, sizeof SentSysData, seed + 4);
    FillRandom(&BandMemGroup, sizeof BandMemGroup, seed + 5);
    FillRandom(&SwitchMemGroup, sizeof SwitchMemGroup, seed + 6);
}

QByteArray Compact(const QJsonObject &root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QJsonArray Values(std::initializer_list<int> values)
{
    QJsonArray a;
    for (int v : values) a.append(v);
    return a;
}

QJsonArray Counting(int count, int start = 0)
{
    QJsonArray a;
    for (int k = 0; k < count; ++k) a.append((start + k) & 0xFF);
    return a;
}

QJsonObject Wrap(const char *key, const QJsonValue &v)
{
    QJsonObject o;
    o.insert(QLatin1String(key), v);
    return o;
}

// One array holding one value; brace initialisation of a single QJsonArray
// copies it on some compilers instead of nesting it.
QJsonArray Nest(const QJsonValue &inner)
{
    QJsonArray a;
    a.append(inner);
    return a;
}

QJsonObject MinimalGroup()
{
    QJsonObject g;
    g.insert("group_name", Values({65, 66}));
    g.insert("music", Wrap("music", Nest(Values({1, 2, 3}))));
    g.insert("output", Wrap("output", Nest(Values({9}))));
    return g;
}

QJsonObject MinimalHead(const char *fileType)
{
    QJsonObject root;
    root.insert("client", Wrap("company_brand", "2"));
    root.insert("data_info", Wrap("data_machine_type", ModelName));
    root.insert("fileType", fileType);
    root.insert("zym", Wrap("company_name", "Other Issuer"));
    return root;
}

QJsonObject MinimalSingle()
{
    QJsonObject root = MinimalHead("single");
    root.insert("data", MinimalGroup());
    return root;
}

QJsonObject MinimalComplete()
{
    QJsonObject root = MinimalHead("complete");
    root.insert("system", Values({7, 8}));
    root.insert("data", Nest(MinimalGroup()));
    return root;
}

QByteArray ReadPlain(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return JsonPresetFile::Scramble(f.readAll());
}

bool WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const uint8_t *Bytes(const void *p)
{
    return static_cast<const uint8_t *>(p);
}

bool SameBytes(const void *a, const void *b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void scrambleVectors_data();
    void scrambleVectors();
    void defaultFileLayout();
    void minimalSingleAccepted();
    void refusals_data();
    void refusals();
    void readingConversions_data();
    void readingConversions();
    void shortAndLongArrays();
    void repair_data();
    void repair();
    void roundTrip_data();
    void roundTrip();
    void unreadableFiles();
    void saveFailures_data();
    void saveFailures();

private:
    QTemporaryDir tmp;
};

void TestConfigFile::scrambleVectors_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("stored");
    QTest::newRow("offset 0 unchanged") << 0 << 0x7B << 0x7B;
    QTest::newRow("offset 1") << 1 << 0x22 << 0x23;
    QTest::newRow("offset 2") << 2 << 0x61 << 0x63;
    QTest::newRow("offset 255") << 255 << 0x00 << 0xFF;
    QTest::newRow("offset 256 unchanged") << 256 << 0x41 << 0x41;
    QTest::newRow("offset 257") << 257 << 0x41 << 0x40;
    QTest::newRow("blank at 300") << 300 << 0x20 << 0x0C;
    QTest::newRow("end of first block") << 32767 << 0x00 << 0xFF;
    QTest::newRow("second block starts over") << 32768 << 0x5A << 0x5A;
    QTest::newRow("second block, offset 1") << 32769 << 0x5A << 0x5B;
}

void TestConfigFile::scrambleVectors()
{
    QFETCH(int, offset);
    QFETCH(int, plain);
    QFETCH(int, stored);
    QByteArray text(offset + 3, 'x');
    text[offset] = char(plain);
    const QByteArray out = JsonPresetFile::Scramble(text);
    QCOMPARE(out.size(), text.size());
    QCOMPARE(int(uint8_t(out[offset])), stored);
    QCOMPARE(JsonPresetFile::Scramble(out), text);
}

// What a fresh installation writes, byte for byte at the start, and the shape
// of the whole text: compact, sorted, and the locale codec left alone.
void TestConfigFile::defaultFileLayout()
{
    QTextCodec *before = QTextCodec::codecForLocale();
    JsonPresetFile file;
    QCOMPARE(QTextCodec::codecForLocale(), before);

    std::memset(&CurGroup, 0, sizeof CurGroup);
    std::memset(UserGroup, 0, sizeof UserGroup);
    std::memset(&SysData, 0, sizeof SysData);
    const QString single = tmp.filePath("default.jssh");
    const QString all = tmp.filePath("default.jsah");
    QVERIFY(file.SaveFile(single, true));
    QVERIFY(file.SaveFile(all, false));

    QFile f(single);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray disk = f.readAll();
    QCOMPARE(disk.left(31).toHex(' ').toUpper(),
             QByteArray("7B 23 61 6F 6D 60 68 73 2A 33 71 29 6F 62 63 7F 71 7F 6B 4C 76 67 77 79 7C 3B 20 39 "
                        "2E 3F 32"));

    struct Expect
    {
        QString path;
        QStringList keys;
    };
    const Expect expects[] = {
        {single, {"client", "data", "data_info", "fileType", "zym"}},
        {all, {"client", "data", "data_info", "fileType", "system", "zym"}},
    };
    for (const Expect &e : expects) {
        const QByteArray text = ReadPlain(e.path);
        QVERIFY(text.startsWith("{\"client\":{\"company_brand\":\"2\",\"company_briefing_en\":\"KX\","));
        QVERIFY(
            text.contains("\"group_name\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"music\":{\"music\":[[0,0,"));
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        QCOMPARE(root.keys(), e.keys);
        // compact, members sorted, integers plain: exactly what a compact writer makes of it
        QCOMPARE(Compact(root), text);
        const QJsonObject info = root.value("data_info").toObject();
        QCOMPARE(info.size(), 19);
        QCOMPARE(info.value("data_head_data").toInt(-1), 94);
        QCOMPARE(info.value("data_machine_type").toString(), ModelName);
        QCOMPARE(info.value("data_json_version").toString(), QString("JsonV1.00"));
        QCOMPARE(info.value("data_group_name").toString(), QString("Share"));
        QVERIFY(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+$")
                    .match(info.value("data_upload_time").toString())
                    .hasMatch());
        QCOMPARE(root.value("zym").toObject().size(), 9);
        QCOMPARE(root.value("client").toObject().value("company_name").toString(), BrandName);
    }
    const QJsonObject complete = QJsonDocument::fromJson(ReadPlain(all)).object();
    QCOMPARE(complete.value("system").toArray().size(), 80);
    QCOMPARE(complete.value("data").toArray().size(), 7);
    QCOMPARE(complete.value("fileType").toString(), QString("complete"));
}

// A file made by hand with only the members the reader needs.
void TestConfigFile::minimalSingleAccepted()
{
    const QByteArray text = "{\"zym\":{\"company_name\":\"Other Issuer\"},"
                            "\"client\":{\"company_brand\":\"2\",\"company_qq\":\"42\"},"
                            "\"data_info\":{\"data_machine_type\":\"TRV-M42\",\"data_car_type\":\"Van\"},"
                            "\"fileType\":\"single\","
                            "\"data\":{\"output\":{\"output\":[[9]]},\"group_name\":[65,66],"
                            "\"music\":{\"music\":[[1,2,3]]}}}";
    RandomModel(10);
    const QByteArray before = ModelBytes();
    const Group_Data old = CurGroup;

    JsonPresetFile file;
    QVERIFY(file.LoadData(JsonPresetFile::Scramble(text), true));
    QCOMPARE(CurGroup.Head.Name[0], 'A');
    QCOMPARE(CurGroup.Head.Name[1], 'B');
    QVERIFY(SameBytes(CurGroup.Head.Name + 2, old.Head.Name + 2, 14));
    QCOMPARE(Bytes(&CurGroup.In[0])[2], uint8_t(3));
    QVERIFY(SameBytes(Bytes(&CurGroup.In[0]) + 3, Bytes(&old.In[0]) + 3, sizeof(InCH_Data) - 3));
    QVERIFY(SameBytes(CurGroup.In + 1, old.In + 1, sizeof(InCH_Data) * (InCHCount - 1)));
    QCOMPARE(Bytes(&CurGroup.Out[0])[0], uint8_t(9));
    QVERIFY(SameBytes(Bytes(&CurGroup.Out[0]) + 1, Bytes(&old.Out[0]) + 1, sizeof(OutCH_Data) - 1));
    QVERIFY(SameBytes(CurGroup.Head.Reserved, old.Head.Reserved, sizeof old.Head.Reserved));
    for (const Group_Data *shadow : {&SentGroup, &SwitchMemGroup, &BandMemGroup})
        QVERIFY(SameBytes(shadow, &CurGroup, sizeof CurGroup));
    // presets and system block belong to the other kind of file
    const int userAt = 2 * int(sizeof(Group_Data));
    const int userLen = int(sizeof UserGroup + 2 * sizeof(SYS_Data));
    QCOMPARE(ModelBytes().mid(userAt, userLen), before.mid(userAt, userLen));

    // The file's texts replace ours, missing ones as empty or 0, and are written back.
    QCOMPARE(file.Issuer().company_name, QString("Other Issuer"));
    QCOMPARE(file.Issuer().company_web, QString());
    QCOMPARE(file.Client().company_qq, QString("42"));
    QCOMPARE(file.Info().data_head_data, 0);
    const QString out = tmp.filePath("written-back.jssh");
    QVERIFY(file.SaveFile(out, true));
    const QJsonObject root = QJsonDocument::fromJson(ReadPlain(out)).object();
    QCOMPARE(root.value("zym").toObject().value("company_name").toString(), QString("Other Issuer"));
    QCOMPARE(root.value("zym").toObject().value("company_tel").toString(), QString());
    QCOMPARE(root.value("data_info").toObject().value("data_car_type").toString(), QString("Van"));
    QCOMPARE(root.value("data_info").toObject().value("data_head_data").toInt(-1), 0);
    QVERIFY(!root.value("data_info").toObject().value("data_upload_time").toString().isEmpty());
}

void TestConfigFile::refusals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("single");

    auto row = [](const char *name, const QJsonObject &root, bool single) {
        QTest::newRow(name) << Compact(root) << single;
    };
    auto withSingle = [](const char *key, const QJsonValue &v) {
        QJsonObject r = MinimalSingle();
        r.insert(key, v);
        return r;
    };
    auto withComplete = [](const char *key, const QJsonValue &v) {
        QJsonObject r = MinimalComplete();
        r.insert(key, v);
        return r;
    };
    auto withoutSingle = [](const char *key) {
        QJsonObject r = MinimalSingle();
        r.remove(key);
        return r;
    };
    QJsonObject g;

    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("another format") << QByteArray("PK\x03\x04 not json") << true;
    QTest::newRow("root is an array") << QByteArray("[{\"fileType\":\"single\"}]") << true;
    QTest::newRow("root is a number") << QByteArray("42") << true;
    row("wrong brand", withSingle("client", Wrap("company_brand", "3")), true);
    row("brand as a number", withSingle("client", Wrap("company_brand", 2)), true);
    row("wrong model", withSingle("data_info", Wrap("data_machine_type", "TRV-M41")), true);
    row("model in other case", withSingle("data_info", Wrap("data_machine_type", ModelName.toLower())), true);
    row("single file to the all-presets reader", MinimalSingle(), false);
    row("all-presets file to the single reader", MinimalComplete(), true);
    row("file kind in other case", withSingle("fileType", "Single"), true);
    row("no file kind", withoutSingle("fileType"), true);
    row("empty zym", withSingle("zym", QJsonObject()), true);
    row("no zym", withoutSingle("zym"), true);
    row("zym not an object", withSingle("zym", "ZYM"), true);
    row("empty client", withSingle("client", QJsonObject()), true);
    row("empty data_info", withSingle("data_info", QJsonObject()), true);
    row("no data", withoutSingle("data"), true);
    g = MinimalGroup();
    g.insert("output", QJsonObject());
    row("empty output", withSingle("data", g), true);
    g = MinimalGroup();
    g.insert("music", QJsonObject());
    row("empty music", withSingle("data", g), true);
    g = MinimalGroup();
    g.insert("group_name", QJsonArray());
    row("empty group_name", withSingle("data", g), true);
    g = MinimalGroup();
    g.insert("group_name", "AB");
    row("group_name not an array", withSingle("data", g), true);
    row("empty system", withComplete("system", QJsonArray()), false);
    row("system not an array", withComplete("system", 7), false);
    row("empty data array", withComplete("data", QJsonArray()), false);
    g = MinimalGroup();
    g.insert("output", QJsonObject());
    row("group 2 of 4 invalid",
        withComplete("data", QJsonArray{MinimalGroup(), MinimalGroup(), g, MinimalGroup()}), false);
    row("a group that is not an object", withComplete("data", QJsonArray{MinimalGroup(), 5}), false);
    QByteArray cut = Compact(MinimalSingle());
    cut.truncate(cut.indexOf("Other") + 3);
    QTest::newRow("cut inside a string") << cut << true;
    cut = Compact(MinimalSingle());
    cut.truncate(cut.indexOf("[[9]]") + 5);
    QTest::newRow("cut inside a nested object") << cut << true;
}

// A refused file changes nothing: no record, no name byte, no company text.
void TestConfigFile::refusals()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, single);
    RandomModel(20);
    const QByteArray before = ModelBytes();
    JsonPresetFile file;
    const Company_Info issuer = file.Issuer();
    QVERIFY(!file.LoadData(JsonPresetFile::Scramble(text), single));
    QVERIFY(ModelBytes() == before);
    QCOMPARE(file.Issuer().company_name, issuer.company_name);
    QCOMPARE(file.Info().data_head_data, 94);

    const QString path = tmp.filePath("refused");
    QVERIFY(WriteRaw(path, JsonPresetFile::Scramble(text)));
    QVERIFY(!file.LoadFile(path, single));
    QVERIFY(ModelBytes() == before);
}

void TestConfigFile::readingConversions_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("byte");
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("255") << QByteArray("255") << 255;
    QTest::newRow("256 keeps low bits") << QByteArray("256") << 0;
    QTest::newRow("300 keeps low bits") << QByteArray("300") << 44;
    QTest::newRow("-1 keeps low bits") << QByteArray("-1") << 255;
    QTest::newRow("-257") << QByteArray("-257") << 255;
    QTest::newRow("2^32 + 1") << QByteArray("4294967297") << 1;
    QTest::newRow("whole in exponent form") << QByteArray("1e2") << 100;
    QTest::newRow("whole with fraction digits") << QByteArray("2.0") << 2;
    QTest::newRow("fraction") << QByteArray("1.5") << 0;
    QTest::newRow("negative fraction") << QByteArray("-0.5") << 0;
    QTest::newRow("huge") << QByteArray("1e300") << 0;
    QTest::newRow("number as text") << QByteArray("\"7\"") << 0;
    QTest::newRow("null") << QByteArray("null") << 0;
    QTest::newRow("true") << QByteArray("true") << 0;
    QTest::newRow("array") << QByteArray("[7]") << 0;
    QTest::newRow("object") << QByteArray("{\"a\":7}") << 0;
}

void TestConfigFile::readingConversions()
{
    QFETCH(QByteArray, element);
    QFETCH(int, byte);
    QByteArray text = Compact(MinimalSingle());
    // the input record's first element and the first name byte take the value under test
    text.replace("[[1,2,3]]", "[[" + element + ",2,3]]");
    text.replace("[65,66]", "[" + element + ",66]");
    RandomModel(30);
    CurGroup.In[0].EQ[0].Freq = 0x5A5A;
    CurGroup.Head.Name[0] = 0x5A;
    JsonPresetFile file;
    QVERIFY(file.LoadData(JsonPresetFile::Scramble(text), true));
    QCOMPARE(int(Bytes(&CurGroup.In[0])[0]), byte);
    QCOMPARE(int(uint8_t(CurGroup.Head.Name[0])), byte);
    QCOMPARE(int(Bytes(&CurGroup.In[0])[1]), 2);
}

// Short arrays leave the rest as it was; surplus values are ignored.
void TestConfigFile::shortAndLongArrays()
{
    JsonPresetFile file;
    {
        QJsonArray inputs;
        inputs.append(Counting(100, 1)); // input 0: bytes 100..111 stay
        inputs.append(Counting(150, 2)); // input 1: first 112 taken
        for (int i = 2; i < 19; ++i) inputs.append(Counting(112, i));
        QJsonArray outputs;
        for (int i = 0; i < 17; ++i) outputs.append(Counting(300, i));
        QJsonObject g;
        g.insert("group_name", Counting(3, 70)); // name bytes 3..15 stay
        g.insert("music", Wrap("music", inputs));
        g.insert("output", Wrap("output", outputs));
        QJsonObject root = MinimalSingle();
        root.insert("data", g);

        RandomModel(40);
        const Group_Data old = CurGroup;
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), true));
        QCOMPARE(int(CurGroup.Head.Name[2]), 72);
        QVERIFY(SameBytes(CurGroup.Head.Name + 3, old.Head.Name + 3, 13));
        QCOMPARE(int(Bytes(&CurGroup.In[0])[99]), 100);
        QVERIFY(SameBytes(Bytes(&CurGroup.In[0]) + 100, Bytes(&old.In[0]) + 100, 12));
        QCOMPARE(int(Bytes(&CurGroup.In[1])[111]), 113);
        QCOMPARE(int(Bytes(&CurGroup.In[18])[0]), 18);
        QVERIFY(SameBytes(&CurGroup.In[19], &old.In[19], sizeof(InCH_Data))); // only 19 arrays
        QCOMPARE(int(Bytes(&CurGroup.Out[15])[295]), (15 + 295) & 0xFF);
        QVERIFY(SameBytes(&SentGroup, &CurGroup, sizeof CurGroup));
    }
    {
        // "music" member missing, names too long: accepted, records untouched
        QJsonObject g = MinimalGroup();
        g.insert("group_name", Counting(20, 1));
        g.insert("music", Wrap("other", 1));
        QJsonObject root = MinimalSingle();
        root.insert("data", g);
        RandomModel(41);
        const Group_Data old = CurGroup;
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), true));
        QCOMPARE(int(CurGroup.Head.Name[15]), 16);
        QVERIFY(SameBytes(CurGroup.In, old.In, sizeof old.In));
        QVERIFY(SameBytes(CurGroup.Head.Reserved, old.Head.Reserved, sizeof old.Head.Reserved));
    }
    {
        // all presets: 10 system values, 3 groups; the rest stays
        QJsonObject root = MinimalComplete();
        root.insert("system", Counting(10, 1));
        root.insert("data", QJsonArray{MinimalGroup(), MinimalGroup(), MinimalGroup()});
        RandomModel(42);
        const SYS_Data oldSys = SysData;
        const Group_Data oldUser2 = UserGroup[2];
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), false));
        QCOMPARE(int(Bytes(&SysData)[9]), 10);
        QVERIFY(SameBytes(Bytes(&SysData) + 10, Bytes(&oldSys) + 10, sizeof(SYS_Data) - 10));
        QVERIFY(SameBytes(&SentSysData, &SysData, sizeof SysData));
        QCOMPARE(UserGroup[1].Head.Name[0], 'A');
        QVERIFY(SameBytes(&UserGroup[2], &oldUser2, sizeof oldUser2));
        QVERIFY(SameBytes(&SentGroup, &CurGroup, sizeof CurGroup));
    }
    {
        // 100 system values and 9 groups, the last two not valid: surplus ignored
        QJsonObject root = MinimalComplete();
        root.insert("system", Counting(100, 1));
        QJsonArray groups;
        for (int g = 0; g < 7; ++g) groups.append(MinimalGroup());
        groups.append(QJsonObject());
        groups.append(7);
        root.insert("data", groups);
        RandomModel(43);
        const SYS_Data oldSys = SysData;
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), false));
        QCOMPARE(int(Bytes(&SysData)[79]), 80);
        QVERIFY(SameBytes(Bytes(&SysData) + 80, Bytes(&oldSys) + 80, sizeof(SYS_Data) - 80));
        QCOMPARE(UserGroup[5].Head.Name[1], 'B');
    }
}

void TestConfigFile::repair_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("systemCount"); // system values expected from the file

    // "system" last, so that the document ends in "]}"
    QByteArray whole = Compact(MinimalComplete());
    const int at = whole.indexOf(",\"system\":[7,8]");
    QVERIFY(at > 0);
    whole.remove(at, int(qstrlen(",\"system\":[7,8]")));
    whole.chop(1);
    whole += ",\"system\":[7,8,9,10]}";
    QVERIFY(!QJsonDocument::fromJson(whole).isNull());

    QTest::newRow("complete") << whole << true << 4;
    QTest::newRow("final ]} missing") << whole.left(whole.size() - 2) << true << 4;
    QTest::newRow("bytes after ]} and a line feed") << whole + "\n\x01garbage]}\n" << true << 4;
    QTest::newRow("cut after an element") << whole.left(whole.size() - 5) << true << 3;
    QTest::newRow("cut short, zero padded")
        << whole.left(whole.size() - 2) + QByteArray(64, '\0') << true << 4;
    QTest::newRow("cut after a comma") << whole.left(whole.size() - 4) << false << 0;
    QTest::newRow("cut inside a string") << whole.left(whole.indexOf("Other") + 2) << false << 0;
    QTest::newRow("cut inside a nested object") << whole.left(whole.indexOf("[[1,2,3]]") + 9) << false << 0;
    QTest::newRow("ends in }} with trailing bytes") << Compact(MinimalComplete()) + "xyz" << false << 0;
}

void TestConfigFile::repair()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(int, systemCount);
    RandomModel(50);
    const QByteArray before = ModelBytes();
    const SYS_Data oldSys = SysData;
    JsonPresetFile file;
    QCOMPARE(file.LoadData(JsonPresetFile::Scramble(text), false), accepted);
    if (!accepted) {
        QVERIFY(ModelBytes() == before);
        return;
    }
    const uint8_t expect[] = {7, 8, 9, 10};
    QVERIFY(SameBytes(&SysData, expect, size_t(systemCount)));
    QVERIFY(SameBytes(Bytes(&SysData) + systemCount, Bytes(&oldSys) + systemCount,
                      sizeof(SYS_Data) - size_t(systemCount)));
}

void TestConfigFile::roundTrip_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single preset") << true;
    QTest::newRow("all presets") << false;
}

// Every record byte survives, reserved and lock bytes included, through a path
// with Chinese characters; what the file does not hold stays as it was.
void TestConfigFile::roundTrip()
{
    QFETCH(bool, single);
    const QString path =
        tmp.filePath(single ? QString::fromUtf8("场景 一.jssh") : QString::fromUtf8("整机.jsah"));
    RandomModel(60);
    CurGroup.In[0].TextSlot[0] = LockedMark;
    std::memcpy(CurGroup.Head.Name, "\xb2\xe2\xca\xd4 \x00\x01\xff", 8); // GBK bytes and odd padding
    const Group_Data savedCur = CurGroup;
    std::vector<Group_Data> savedUser(UserGroup, UserGroup + PresetCount);
    const SYS_Data savedSys = SysData;

    JsonPresetFile file;
    QVERIFY(file.SaveFile(path, single));
    QVERIFY(QFile::exists(path));
    // a second save differs only in the time of writing
    const QString again = path + ".2";
    QVERIFY(file.SaveFile(again, single));
    const QRegularExpression time("\"data_upload_time\":\"[^\"]*\"");
    QCOMPARE(QString::fromUtf8(ReadPlain(path)).replace(time, "T"),
             QString::fromUtf8(ReadPlain(again)).replace(time, "T"));

    RandomModel(61);
    const Group_Data before = CurGroup;
    std::vector<Group_Data> beforeUser(UserGroup, UserGroup + PresetCount);
    const SYS_Data beforeSys = SysData;
    const SYS_Data beforeSentSys = SentSysData;
    QVERIFY(file.LoadFile(path, single));

    auto sameRecords = [](const Group_Data &a, const Group_Data &b) {
        return SameBytes(a.Head.Name, b.Head.Name, sizeof a.Head.Name) &&
               SameBytes(a.In, b.In, sizeof a.In) && SameBytes(a.Out, b.Out, sizeof a.Out);
    };
    QVERIFY(sameRecords(CurGroup, savedCur));
    QVERIFY(SameBytes(CurGroup.Head.Reserved, before.Head.Reserved, sizeof before.Head.Reserved));
    QVERIFY(IsGroupLocked(CurGroup));
    for (const Group_Data *shadow : {&SentGroup, &SwitchMemGroup, &BandMemGroup})
        QVERIFY(SameBytes(shadow, &CurGroup, sizeof CurGroup));
    if (single) {
        QVERIFY(SameBytes(UserGroup, beforeUser.data(), sizeof UserGroup));
        QVERIFY(SameBytes(&SysData, &beforeSys, sizeof SysData));
        QVERIFY(SameBytes(&SentSysData, &beforeSentSys, sizeof SentSysData));
    } else {
        for (int g = 0; g < PresetCount; ++g) {
            QVERIFY(sameRecords(UserGroup[g], savedUser[g]));
            QVERIFY(SameBytes(UserGroup[g].Head.Reserved, beforeUser[g].Head.Reserved,
                              sizeof beforeUser[g].Head.Reserved));
        }
        QVERIFY(SameBytes(&SysData, &savedSys, 80));
        QVERIFY(SameBytes(Bytes(&SysData) + 80, Bytes(&beforeSys) + 80, 48)); // serial text stays
        QVERIFY(SameBytes(&SentSysData, &SysData, sizeof SysData));
    }
    // the other reader refuses the file
    RandomModel(62);
    const QByteArray model = ModelBytes();
    QVERIFY(!file.LoadFile(path, !single));
    QVERIFY(ModelBytes() == model);
}

void TestConfigFile::unreadableFiles()
{
    RandomModel(70);
    const QByteArray before = ModelBytes();
    JsonPresetFile file;
    QVERIFY(!file.LoadFile(tmp.filePath("does-not-exist.jssh"), true));
    QVERIFY(!file.LoadFile(tmp.path(), true));
    QVERIFY(!file.LoadFile(QString(), true));
    if (QFile::exists("/dev/zero")) QVERIFY(!file.LoadFile("/dev/zero", true)); // endless: bounded read
    QVERIFY(ModelBytes() == before);
}

void TestConfigFile::saveFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("parent is a regular file") << "parent-file";
    QTest::newRow("folder that cannot be written") << "read-only-folder";
    QTest::newRow("file system full") << "fsize-limit";
    QTest::newRow("/dev/full") << "dev-full";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("empty path") << "empty";
}

// A failed save reports false and leaves an existing file as it was.
void TestConfigFile::saveFailures()
{
    QFETCH(QString, kind);
    RandomModel(80);
    JsonPresetFile file;
    const QString dir = tmp.filePath("save-" + kind);
    QVERIFY(QDir().mkpath(dir));
    const QString existing = dir + "/old.jsah";
    const QByteArray oldBytes = "the previous file";
    QVERIFY(WriteRaw(existing, oldBytes));
    QString target = existing;

    struct RestoreLimit
    {
        rlimit saved{};
        bool active = false;
        ~RestoreLimit()
        {
            if (active) setrlimit(RLIMIT_FSIZE, &saved);
        }
    } limit;

    if (kind == "parent-file") {
        target = existing + "/new.jsah";
    } else if (kind == "read-only-folder") {
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0555) == 0);
        if (::access(QFile::encodeName(dir).constData(), W_OK) == 0) {
            ::chmod(QFile::encodeName(dir).constData(), 0755);
            QSKIP("the folder stays writable for this user (root)");
        }
    } else if (kind == "fsize-limit") {
        // A file size limit makes writes fail as on a full disk, without one.
        std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit.saved) == 0);
        rlimit small = limit.saved;
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        limit.active = true;
    } else if (kind == "dev-full") {
        struct stat st;
        if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) QSKIP("no /dev/full");
        target = "/dev/full";
    } else if (kind == "folder") {
        target = dir;
    } else if (kind == "empty") {
        target = QString();
    }

    QVERIFY(!file.SaveFile(target, false));
    QVERIFY(!file.SaveFile(target, true));
    if (limit.active) {
        setrlimit(RLIMIT_FSIZE, &limit.saved);
        limit.active = false;
    }
    ::chmod(QFile::encodeName(dir).constData(), 0755);

    QFile old(existing);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"old.jsah"}); // no leftovers
    if (kind == "dev-full") {
        struct stat st;
        QVERIFY(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)); // the node was not replaced
    }
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
