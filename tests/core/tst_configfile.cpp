#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/JsonPresetFile.h"
#include "core/ModelRanges.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"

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

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Root passes every permission check of the file system: for as long as it
// lives, the calling thread leaves the capabilities that let it out of its
// effective set (they stay permitted, so it takes them back after). Nothing
// changes for any other user.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (syscall(SYS_capget, &head, saved) != 0) return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = syscall(SYS_capset, &head, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (dropped) syscall(SYS_capset, &head, saved);
    }

private:
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool dropped = false;
};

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

// Random records, the ones a save writes fitted into the model's ranges (a
// file with a value out of range is refused).
void RandomModel(quint32 seed)
{
    FillRandom(&TestCurGroup(), sizeof TestCurGroup(), seed);
    validmodel::FitGroup(TestCurGroup());
    FillRandom(&TestSentGroup(), sizeof TestSentGroup(), seed + 1);
    FillRandom(UserGroup, sizeof UserGroup, seed + 2);
    for (Group_Data &g : UserGroup) validmodel::FitGroup(g);
    FillRandom(&TestSysData(), sizeof TestSysData(), seed + 3);
    validmodel::FitSystem(TestSysData());
    FillRandom(&TestSentSysData(), sizeof TestSentSysData(), seed + 4);
    FillRandom(&BandMemGroup, sizeof BandMemGroup, seed + 5);
    FillRandom(&SwitchMemGroup, sizeof SwitchMemGroup, seed + 6);
}

QByteArray Compact(const QJsonObject &root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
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

QJsonArray RecordValues(const void *p, int size)
{
    QJsonArray a;
    for (int k = 0; k < size; ++k) a.append(int(static_cast<const uint8_t *>(p)[k]));
    return a;
}

Group_Data ValidGroup(int seed)
{
    Group_Data g;
    validmodel::FillValidGroup(g, seed);
    std::memset(g.Head.Name, 0, sizeof g.Head.Name);
    g.Head.Name[0] = 'A';
    g.Head.Name[1] = 'B';
    return g;
}

SYS_Data ValidSystem(int seed)
{
    SYS_Data s;
    validmodel::FillValidSystem(s, seed);
    return s;
}

// The group object a writer makes of g.
QJsonObject GroupJson(const Group_Data &g)
{
    QJsonArray inputs, outputs;
    for (const InCH_Data &c : g.In) inputs.append(RecordValues(&c, int(sizeof c)));
    for (const OutCH_Data &c : g.Out) outputs.append(RecordValues(&c, int(sizeof c)));
    QJsonObject o;
    o.insert("group_name", RecordValues(g.Head.Name, int(sizeof g.Head.Name)));
    o.insert("music", Wrap("music", inputs));
    o.insert("output", Wrap("output", outputs));
    return o;
}

// A whole group: every record with all its bytes, every value in range.
QJsonObject MinimalGroup()
{
    static const QJsonObject g = GroupJson(ValidGroup(1));
    return g;
}

bool SameRecords(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(a.Head.Name, b.Head.Name, sizeof a.Head.Name) == 0 &&
           std::memcmp(a.In, b.In, sizeof a.In) == 0 && std::memcmp(a.Out, b.Out, sizeof a.Out) == 0;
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
    // Built once: seven whole groups take a while to make.
    static const QJsonObject whole = [] {
        QJsonObject root = MinimalHead("complete");
        const SYS_Data sys = ValidSystem(2);
        root.insert("system", RecordValues(&sys, 80));
        QJsonArray groups;
        for (int g = 0; g <= PresetCount; ++g) groups.append(GroupJson(ValidGroup(10 + g)));
        root.insert("data", groups);
        return root;
    }();
    return whole;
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

bool Zero(const void *p, size_t n)
{
    const auto *b = static_cast<const uint8_t *>(p);
    return std::all_of(b, b + n, [](uint8_t v) { return v == 0; });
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
    void emptyRecords_data();
    void emptyRecords();
    void largestFileReadsBack_data();
    void largestFileReadsBack();
    void textsAreBounded();
    void programFileWithOneFieldChanged_data();
    void programFileWithOneFieldChanged();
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

    std::memset(&TestCurGroup(), 0, sizeof TestCurGroup());
    std::memset(UserGroup, 0, sizeof UserGroup);
    std::memset(&TestSysData(), 0, sizeof TestSysData());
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
    QJsonObject doc = MinimalHead("single");
    QJsonObject client = doc.value("client").toObject();
    client.insert("company_qq", "42");
    doc.insert("client", client);
    QJsonObject info = doc.value("data_info").toObject();
    info.insert("data_car_type", "Van");
    doc.insert("data_info", info);
    const Group_Data carried = ValidGroup(5);
    doc.insert("data", GroupJson(carried));
    RandomModel(10);
    const QByteArray before = ModelBytes();
    const Group_Data old = CurGroup;

    JsonPresetFile file;
    QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(doc)), true));
    QVERIFY(SameRecords(CurGroup, carried));
    QVERIFY(SameBytes(CurGroup.Head.Reserved, old.Head.Reserved, sizeof old.Head.Reserved));
    // The remembered gains follow in the step after every whole tuning, not here.
    // What the processor holds changes only with the download that follows.
    QCOMPARE(ModelBytes().mid(int(sizeof(Group_Data)), int(sizeof(Group_Data))),
             before.mid(int(sizeof(Group_Data)), int(sizeof(Group_Data))));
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
    QJsonArray groups = MinimalComplete().value("data").toArray();
    groups.replace(2, g);
    row("group 2 of 7 invalid", withComplete("data", groups), false);
    groups = MinimalComplete().value("data").toArray();
    groups.replace(4, 5);
    row("a group that is not an object", withComplete("data", groups), false);

    // A file holds everything it claims: no group, record or value missing.
    groups = MinimalComplete().value("data").toArray();
    groups.removeLast();
    row("six groups", withComplete("data", groups), false);
    while (groups.size() > 2) groups.removeLast();
    row("the live tuning and preset 1 only", withComplete("data", groups), false);
    QJsonArray values = MinimalComplete().value("system").toArray();
    values.removeLast();
    row("79 system values", withComplete("system", values), false);
    auto shortened = [](const char *member, int record, int removeRecords, int removeValues) {
        QJsonObject g = MinimalGroup();
        if (QByteArray(member) == "group_name") {
            QJsonArray names = g.value("group_name").toArray();
            names.removeLast();
            g.insert("group_name", names);
            return g;
        }
        QJsonArray records = g.value(member).toObject().value(member).toArray();
        for (int k = 0; k < removeRecords; ++k) records.removeLast();
        if (removeValues) {
            QJsonArray r = records.at(record).toArray();
            for (int k = 0; k < removeValues; ++k) r.removeLast();
            records.replace(record, r);
        }
        g.insert(member, Wrap(member, records));
        return g;
    };
    row("15 name values", withSingle("data", shortened("group_name", 0, 0, 0)), true);
    row("19 inputs", withSingle("data", shortened("music", 0, 1, 0)), true);
    row("an input of 111 values", withSingle("data", shortened("music", 7, 0, 1)), true);
    row("15 outputs", withSingle("data", shortened("output", 0, 1, 0)), true);
    row("an output of 295 values", withSingle("data", shortened("output", 15, 0, 1)), true);
    groups = MinimalComplete().value("data").toArray();
    groups.replace(6, shortened("output", 3, 0, 20));
    row("preset 6 with a short output", withComplete("data", groups), false);
    g = MinimalGroup();
    {
        QJsonArray records = g.value("music").toObject().value("music").toArray();
        records.replace(19, 7);
        g.insert("music", Wrap("music", records));
    }
    row("an input that is not an array", withSingle("data", g), true);

    // Values out of the model's ranges.
    Group_Data bad = ValidGroup(1);
    bad.Out[0].EQ[3].Gain = 2000;
    row("band gain 2000", withSingle("data", GroupJson(bad)), true);
    bad = ValidGroup(1);
    bad.In[19].Gain = 661;
    row("channel gain 661 of input 19", withSingle("data", GroupJson(bad)), true);
    bad = ValidGroup(1);
    bad.Out[9].MixLevel[0] = 101;
    groups = MinimalComplete().value("data").toArray();
    groups.replace(3, GroupJson(bad));
    row("mixer 101 in preset 3", withComplete("data", groups), false);
    SYS_Data badSys = ValidSystem(2);
    badSys.OutCHNum = 17;
    row("17 outputs in use", withComplete("system", RecordValues(&badSys, 80)), false);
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
    // A reserved byte of input 0 (free of ranges) and the first name byte
    // take the value under test, through markers in the text.
    QJsonObject g = MinimalGroup();
    QJsonArray inputs = g.value("music").toObject().value("music").toArray();
    QJsonArray input0 = inputs.at(0).toArray();
    input0.replace(int(offsetof(EQ_Band, Reserved6)), 77777);
    inputs.replace(0, input0);
    g.insert("music", Wrap("music", inputs));
    QJsonArray names = g.value("group_name").toArray();
    names.replace(0, 88888);
    g.insert("group_name", names);
    QJsonObject root = MinimalSingle();
    root.insert("data", g);
    QByteArray text = Compact(root);
    text.replace("77777", element);
    text.replace("88888", element);
    RandomModel(30);
    JsonPresetFile file;
    QVERIFY(file.LoadData(JsonPresetFile::Scramble(text), true));
    QCOMPARE(int(CurGroup.In[0].EQ[0].Reserved6), byte);
    QCOMPARE(int(uint8_t(CurGroup.Head.Name[0])), byte);
    QCOMPARE(int(CurGroup.Head.Name[1]), int('B'));
}

// Surplus values, records and groups are ignored; what is carried is taken whole.
void TestConfigFile::shortAndLongArrays()
{
    JsonPresetFile file;
    {
        const Group_Data carried = ValidGroup(3);
        QJsonObject g = GroupJson(carried);
        QJsonArray names = g.value("group_name").toArray();
        for (int k = 0; k < 4; ++k) names.append(99);
        g.insert("group_name", names);
        QJsonArray inputs = g.value("music").toObject().value("music").toArray();
        QJsonArray input1 = inputs.at(1).toArray();
        for (int k = 0; k < 38; ++k) input1.append(0xEE);
        inputs.replace(1, input1);
        inputs.append(Counting(112));
        g.insert("music", Wrap("music", inputs));
        QJsonArray outputs = g.value("output").toObject().value("output").toArray();
        outputs.append(Counting(300));
        g.insert("output", Wrap("output", outputs));
        QJsonObject root = MinimalSingle();
        root.insert("data", g);
        RandomModel(40);
        const Group_Data old = CurGroup;
        const Group_Data oldSent = SentGroup;
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), true));
        QVERIFY(SameRecords(CurGroup, carried));
        QVERIFY(SameBytes(CurGroup.Head.Reserved, old.Head.Reserved, sizeof old.Head.Reserved));
        // The processor holds what it held: only the download that follows marks it sent.
        QVERIFY(SameBytes(&SentGroup, &oldSent, sizeof SentGroup));
    }
    {
        // 100 system values and 9 groups, the last two not valid: surplus ignored
        QJsonObject root = MinimalComplete();
        QJsonArray system = root.value("system").toArray();
        for (int k = 80; k < 100; ++k) system.append(k);
        root.insert("system", system);
        QJsonArray groups = root.value("data").toArray();
        groups.append(QJsonObject());
        groups.append(7);
        root.insert("data", groups);
        RandomModel(43);
        const SYS_Data oldSys = SysData;
        const SYS_Data oldSentSys = SentSysData;
        const Group_Data oldSent = SentGroup;
        const SYS_Data carriedSys = ValidSystem(2);
        QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), false));
        QVERIFY(SameBytes(&SysData, &carriedSys, 80));
        QVERIFY(SameBytes(Bytes(&SysData) + 80, Bytes(&oldSys) + 80, sizeof(SYS_Data) - 80));
        QVERIFY(SameBytes(&SentSysData, &oldSentSys, sizeof SentSysData));
        QVERIFY(SameRecords(CurGroup, ValidGroup(10)));
        for (int p = 0; p < PresetCount; ++p) QVERIFY(SameRecords(UserGroup[p], ValidGroup(11 + p)));
        QVERIFY(SameBytes(&SentGroup, &oldSent, sizeof SentGroup));
    }
}

void TestConfigFile::repair_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");

    // "system" last, so that the document ends in "]}"; two surplus values
    // after its 80, so that a cut after an element still leaves all 80.
    auto systemLast = [](int extra) {
        QJsonObject root = MinimalComplete();
        QJsonArray system = root.value("system").toArray();
        root.remove("system");
        QByteArray text = Compact(root);
        for (int k = 0; k < extra; ++k) system.append(200 + k);
        text.chop(1);
        return text + ",\"system\":" + QJsonDocument(system).toJson(QJsonDocument::Compact) + "}";
    };
    const QByteArray whole = systemLast(2);
    QVERIFY(!QJsonDocument::fromJson(whole).isNull());
    QVERIFY(whole.endsWith(",200,201]}"));

    QTest::newRow("complete") << whole << true;
    QTest::newRow("final ]} missing") << whole.left(whole.size() - 2) << true;
    QTest::newRow("bytes after ]} and a line feed") << whole + "\n\x01garbage]}\n" << true;
    QTest::newRow("cut after an element") << whole.left(whole.lastIndexOf(',')) << true;
    QTest::newRow("cut short, zero padded") << whole.left(whole.size() - 2) + QByteArray(64, '\0') << true;
    QTest::newRow("cut after a comma") << whole.left(whole.lastIndexOf(',') + 1) << false;
    const QByteArray exact = systemLast(0);
    QTest::newRow("cut after an element, 79 system values left")
        << exact.left(exact.lastIndexOf(',')) << false;
    QTest::newRow("cut inside a string") << whole.left(whole.indexOf("Other") + 2) << false;
    QTest::newRow("cut inside a nested object") << whole.left(whole.indexOf("]]},\"output\"") + 2) << false;
    QTest::newRow("ends in }} with trailing bytes") << Compact(MinimalComplete()) + "xyz" << false;
}

void TestConfigFile::repair()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    RandomModel(50);
    const QByteArray before = ModelBytes();
    const SYS_Data oldSys = SysData;
    JsonPresetFile file;
    QCOMPARE(file.LoadData(JsonPresetFile::Scramble(text), false), accepted);
    if (!accepted) {
        QVERIFY(ModelBytes() == before);
        return;
    }
    const SYS_Data carried = ValidSystem(2);
    QVERIFY(SameBytes(&SysData, &carried, 80));
    QVERIFY(SameBytes(Bytes(&SysData) + 80, Bytes(&oldSys) + 80, sizeof(SYS_Data) - 80));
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
    TestCurGroup().In[0].TextSlot[0] = LockedMark;
    std::memcpy(TestCurGroup().Head.Name, "\xb2\xe2\xca\xd4 \x00\x01\xff", 8); // GBK bytes and odd padding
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
    const Group_Data beforeSent = SentGroup;
    QVERIFY(file.LoadFile(path, single));

    auto sameRecords = [](const Group_Data &a, const Group_Data &b) {
        return SameBytes(a.Head.Name, b.Head.Name, sizeof a.Head.Name) &&
               SameBytes(a.In, b.In, sizeof a.In) && SameBytes(a.Out, b.Out, sizeof a.Out);
    };
    QVERIFY(sameRecords(CurGroup, savedCur));
    QVERIFY(SameBytes(CurGroup.Head.Reserved, before.Head.Reserved, sizeof before.Head.Reserved));
    QVERIFY(IsGroupLocked(CurGroup));
    // The remembered gains follow in the step after every whole tuning, not here.
    // A load sends nothing: what the processor holds stays as it was.
    QVERIFY(SameBytes(&SentGroup, &beforeSent, sizeof SentGroup));
    QVERIFY(SameBytes(&SentSysData, &beforeSentSys, sizeof SentSysData));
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
    }
    // the other reader refuses the file
    RandomModel(62);
    const QByteArray model = ModelBytes();
    QVERIFY(!file.LoadFile(path, !single));
    QVERIFY(ModelBytes() == model);
}

void TestConfigFile::emptyRecords_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("output"); // output 3, else input 5
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("taken");
    // Every one of them reads as a zero byte.
    const QList<QPair<const char *, QJsonValue>> values{
        {"zeros", 0}, {"256s", 256}, {"texts \"7\"", QStringLiteral("7")}};
    for (const auto &v : values)
        for (bool output : {false, true}) {
            const QString what = QString("%1 as %2").arg(output ? "output 3" : "input 5", v.first);
            QTest::newRow(qPrintable("single, " + what)) << true << 0 << output << v.second << false;
            QTest::newRow(qPrintable("all presets, live " + what))
                << false << 0 << output << v.second << false;
            QTest::newRow(qPrintable("all presets, preset 2 " + what))
                << false << 2 << output << v.second << true;
        }
}

// A record of zeros is a preset the processor never filled; in the live
// tuning it would play a muted channel at -60 dB with its bands at 0 Hz.
void TestConfigFile::emptyRecords()
{
    QFETCH(bool, single);
    QFETCH(int, group);
    QFETCH(bool, output);
    QFETCH(QJsonValue, value);
    QFETCH(bool, taken);
    QJsonObject root = single ? MinimalSingle() : MinimalComplete();
    QJsonArray groups = root.value("data").toArray();
    QJsonObject g = single ? root.value("data").toObject() : groups.at(group).toObject();
    const char *key = output ? "output" : "music";
    QJsonArray records = g.value(key).toObject().value(key).toArray();
    QJsonArray empty;
    for (int k = 0; k < (output ? int(sizeof(OutCH_Data)) : int(sizeof(InCH_Data))); ++k) empty.append(value);
    records.replace(output ? 3 : 5, empty);
    g.insert(key, Wrap(key, records));
    if (single) {
        root.insert("data", g);
    } else {
        groups.replace(group, g);
        root.insert("data", groups);
    }
    RandomModel(95);
    const QByteArray before = ModelBytes();
    JsonPresetFile file;
    QCOMPARE(file.LoadData(JsonPresetFile::Scramble(Compact(root)), single), taken);
    if (!taken) QVERIFY(ModelBytes() == before);
    QVERIFY(ModelInRange());
    if (taken) {
        const Group_Data &p = UserGroup[group - 1];
        QVERIFY(output ? Zero(&p.Out[3], sizeof p.Out[3]) : Zero(&p.In[5], sizeof p.In[5]));
    }
}

void TestConfigFile::largestFileReadsBack_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("top"); // every control at its top end, else its bottom end
    QTest::newRow("single, top") << true << true;
    QTest::newRow("single, bottom") << true << false;
    QTest::newRow("all presets, top") << false << true;
    QTest::newRow("all presets, bottom") << false << false;
}

// What the program writes, it reads: every control at an end, every free byte
// at 255, the longest names a preset takes, and the file's texts at their
// longest in characters the writer escapes.
void TestConfigFile::largestFileReadsBack()
{
    QFETCH(bool, single);
    QFETCH(bool, top);
    // The texts come in with a file; a save writes them back.
    const QString text(JsonPresetFile::MaxTextLength, QChar(1));
    QJsonObject company;
    for (const char *k : {"company_brand", "company_briefing_en", "company_briefing_zh", "company_contacts",
                          "company_name", "company_qq", "company_tel", "company_web", "company_weixin"})
        company.insert(k, text);
    QJsonObject info;
    for (const char *k : {"data_android_version", "data_car_brand", "data_car_type", "data_eff_briefing",
                          "data_encryption_bool", "data_group_name", "data_ios_version", "data_json_version",
                          "data_mcu_version", "data_pc_version", "data_upload_time", "data_user_info",
                          "data_user_mailbox", "data_user_name", "data_user_tel"})
        info.insert(k, text);
    for (const char *k : {"data_encryption_byte", "data_group_num", "data_head_data"})
        info.insert(k, INT_MIN);
    info.insert("data_machine_type", ModelName);
    QJsonObject client = company;
    client.insert("company_brand", FileClientBrand);
    QJsonObject root = single ? MinimalSingle() : MinimalComplete();
    root.insert("zym", company);
    root.insert("client", client);
    root.insert("data_info", info);
    JsonPresetFile file;
    QVERIFY(file.LoadData(JsonPresetFile::Scramble(Compact(root)), single));

    // Every control at its end.
    auto band = [top](EQ_Band &b) {
        b.Freq = int16_t(top ? BandFreqRange.hi : BandFreqRange.lo);
        b.Gain = int16_t(top ? BandGainRange.hi : BandGainRange.lo);
        b.BW = int16_t(top ? BandWidthRange.hi : BandWidthRange.lo);
    };
    auto xover = [top](HLPF_Data &x) {
        x.HiFreq = x.LoFreq = int16_t(top ? XoverFreqRange.hi : XoverFreqRange.lo);
        x.HiType = x.LoType = uint8_t(top ? XoverTypeRange.hi : XoverTypeRange.lo);
        x.HiOct = x.LoOct = uint8_t(top ? XoverSlopeRange.hi : XoverSlopeRange.lo);
    };
    auto channel = [&](auto &c) {
        std::memset(&c, 0xFF, sizeof c); // reserved and text bytes: three digits each
        for (EQ_Band &b : c.EQ) band(b);
        c.SoundOn = c.Phase = c.EQMode = uint8_t(top ? SwitchRange.hi : SwitchRange.lo);
        c.Gain = int16_t(top ? CHGainRange.hi : CHGainRange.lo);
        c.LinkGroup = uint8_t(top ? LinkGroupRange.hi : LinkGroupRange.lo);
        xover(c.HLPF);
    };
    const QString longestName = QString::fromUtf8("前左高频中音A"); // 13 GBK bytes
    for (Group_Data *g : {&TestCurGroup(), &UserGroup[0], &UserGroup[1], &UserGroup[2], &UserGroup[3],
                          &UserGroup[4], &UserGroup[5]}) {
        for (InCH_Data &c : g->In) channel(c);
        for (OutCH_Data &c : g->Out) {
            channel(c);
            c.Delay = int16_t(top ? DelayRange.hi : DelayRange.lo);
            std::memset(c.MixLevel, top ? MixLevelRange.hi : MixLevelRange.lo, sizeof c.MixLevel);
            c.MixLevel[6] = c.MixLevel[7] = 0; // rows without a source
        }
        QVERIFY(QStringToBuf(g->Head.Name, 14, longestName));
    }
    std::memset(&TestSysData(), 0xFF, sizeof TestSysData());
    TestSysData().MainSource = uint8_t(top ? SourceRange.hi : SourceRange.lo);
    TestSysData().MixSource = top ? NoMixSourceCode : uint8_t(SourceRange.lo);
    for (uint8_t &e : TestSysData().SourceEnable) e = uint8_t(top ? 1 : 0);
    TestSysData().MasterVolume = int16_t(top ? MasterVolumeRange.hi : MasterVolumeRange.lo);
    TestSysData().HiLevelType = TestSysData().OutModeType = uint8_t(top ? LayoutTemplateRange.hi : 0);
    TestSysData().AUXType = uint8_t(top ? AUXTemplateRange.hi : 0);
    TestSysData().MainSourceAtten = top ? 120 : 0;
    TestSysData().MasterSoundOn = TestSysData().CloseGuideFlg = uint8_t(top ? 1 : 0);
    TestSysData().HiLevelCHNum = uint8_t(top ? AnalogInCount : 0);
    TestSysData().AUXCHNum = 0;
    TestSysData().OutCHNum = uint8_t(top ? OutCHNumRange.hi : OutCHNumRange.lo);
    TestSysData().RTAChannel = uint8_t(top ? RTAChannelRange.hi : 0);
    std::memset(TestSysData().InRole, top ? RoleRange.hi : 0,
                sizeof TestSysData().InRole + sizeof TestSysData().OutRole);
    TestSysData().GenType = uint8_t(top ? GenTypeRange.hi : 0);
    TestSysData().GenVolume = uint8_t(top ? GenVolumeRange.hi : 0);
    TestSysData().GenFreq = int16_t(top ? GenFreqRange.hi : GenFreqRange.lo);
    QString where;
    QVERIFY2(ModelInRange(&where), qPrintable(where));

    const QByteArray saved = file.SaveData(single);
    QVERIFY(saved.size() <= JsonPresetFile::MaxFileSize);
    const QByteArray model = ModelBytes();
    const Company_Info issuer = file.Issuer();
    const Data_Info described = file.Info();
    RandomModel(97);
    JsonPresetFile reader;
    QVERIFY(reader.LoadData(saved, single));
    if (single) {
        QVERIFY(SameRecords(CurGroup, *reinterpret_cast<const Group_Data *>(model.constData())));
    } else {
        // Everything a complete file holds: the tunings and the processor's bytes of the system block.
        QVERIFY(SameRecords(CurGroup, *reinterpret_cast<const Group_Data *>(model.constData())));
        for (int p = 0; p < PresetCount; ++p) {
            const auto *was =
                reinterpret_cast<const Group_Data *>(model.constData() + 2 * sizeof(Group_Data));
            QVERIFY(SameRecords(UserGroup[p], was[p]));
        }
        const int sysAt = int((2 + PresetCount) * sizeof(Group_Data));
        QVERIFY(SameBytes(&SysData, model.constData() + sysAt, 80));
    }
    QCOMPARE(reader.Issuer().company_weixin, issuer.company_weixin);
    QCOMPARE(reader.Client().company_web, text);
    QCOMPARE(reader.Info().data_user_info, described.data_user_info);
    QCOMPARE(reader.Info().data_head_data, INT_MIN);
}

// A text longer than a save can write back within the file limit is refused
// with the file: a file the reader takes, saved again, is taken again.
void TestConfigFile::textsAreBounded()
{
    RandomModel(98);
    const QByteArray before = ModelBytes();
    JsonPresetFile file;
    QJsonObject root = MinimalSingle();
    QJsonObject info = root.value("data_info").toObject();
    info.insert("data_user_info", QString(JsonPresetFile::MaxTextLength + 1, 'x'));
    root.insert("data_info", info);
    QVERIFY(!file.LoadData(JsonPresetFile::Scramble(Compact(root)), true));
    QVERIFY(ModelBytes() == before);

    // A file just within the size limit, nearly all of it one text.
    root = MinimalSingle();
    const int rest = int(Compact(root).size()) + 40;
    info = root.value("data_info").toObject();
    info.insert("data_user_info", QString(int(JsonPresetFile::MaxFileSize) - rest, 'x'));
    root.insert("data_info", info);
    const QByteArray big = Compact(root);
    QVERIFY(big.size() <= JsonPresetFile::MaxFileSize);
    const bool taken = file.LoadData(JsonPresetFile::Scramble(big), true);
    if (taken) QVERIFY2(file.LoadData(file.SaveData(true), true), "its own save is refused");
    QVERIFY(!taken);
    QVERIFY(ModelBytes() == before);
}

void TestConfigFile::programFileWithOneFieldChanged_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("group"); // 0 the live tuning, 1..6 a preset
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset2"); // a second field, -1 none
    QTest::addColumn<int>("value2");
    const int band = int(offsetof(OutCH_Data, EQ) + offsetof(EQ_Band, Gain));
    const int gain = int(offsetof(OutCH_Data, Gain));
    const int delay = int(offsetof(OutCH_Data, Delay));
    const int hi = int(offsetof(OutCH_Data, HLPF) + offsetof(HLPF_Data, HiFreq));
    const int lo = int(offsetof(OutCH_Data, HLPF) + offsetof(HLPF_Data, LoFreq));
    for (bool single : {true, false}) {
        auto name = [single](const char *what) {
            return QByteArray(single ? "single, " : "all presets, ") + what;
        };
        QTest::newRow(name("band gain 2000")) << single << 0 << band << 2000 << -1 << 0;
        QTest::newRow(name("channel gain 5000")) << single << 0 << gain << 5000 << -1 << 0;
        QTest::newRow(name("delay 32767")) << single << 0 << delay << 32767 << -1 << 0;
        QTest::newRow(name("high-pass 20000 over low-pass 20")) << single << 0 << hi << 20000 << lo << 20;
    }
    QTest::newRow("all presets, preset 4 delay 1921") << false << 4 << delay << 1921 << -1 << 0;
    QTest::newRow("all presets, preset 6 band gain 479") << false << 6 << band << 479 << -1 << 0;
}

// A file the program wrote, with one field of output 0 changed: refused with
// the model untouched, so nothing of it can go to the processor.
void TestConfigFile::programFileWithOneFieldChanged()
{
    QFETCH(bool, single);
    QFETCH(int, group);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, offset2);
    QFETCH(int, value2);
    RandomModel(90);
    JsonPresetFile file;
    const QString path = tmp.filePath(single ? "changed.jssh" : "changed.jsah");
    QVERIFY(file.SaveFile(path, single));
    QVERIFY(file.LoadFile(path, single)); // as written, it is taken

    QJsonObject root = QJsonDocument::fromJson(ReadPlain(path)).object();
    QJsonArray groups = root.value("data").toArray();
    QJsonObject g = single ? root.value("data").toObject() : groups.at(group).toObject();
    QJsonArray outputs = g.value("output").toObject().value("output").toArray();
    QJsonArray out0 = outputs.at(0).toArray();
    auto put16 = [&out0](int at, int v) {
        out0.replace(at, v & 0xFF);
        out0.replace(at + 1, (v >> 8) & 0xFF);
    };
    put16(offset, value);
    if (offset2 >= 0) put16(offset2, value2);
    outputs.replace(0, out0);
    g.insert("output", Wrap("output", outputs));
    if (single) {
        root.insert("data", g);
    } else {
        groups.replace(group, g);
        root.insert("data", groups);
    }
    QVERIFY(WriteRaw(path, JsonPresetFile::Scramble(Compact(root))));

    RandomModel(91);
    const QByteArray before = ModelBytes();
    QVERIFY(!file.LoadFile(path, single));
    QVERIFY(ModelBytes() == before);
    QVERIFY(ModelInRange());
}

void TestConfigFile::unreadableFiles()
{
    RandomModel(70);
    const QByteArray before = ModelBytes();
    JsonPresetFile file;
    QVERIFY(!file.LoadFile(tmp.filePath("does-not-exist.jssh"), true));
    QVERIFY(!file.LoadFile(tmp.path(), true));
    QVERIFY(!file.LoadFile(QString(), true));
    if (QFile::exists("/dev/zero")) QVERIFY(!file.LoadFile("/dev/zero", true));
    QVERIFY(ModelBytes() == before);

    // A pipe nobody writes: opening it would wait for a writer for good. The
    // load must refuse it at once; should it block, a writer releases it.
    const QString fifo = tmp.filePath("pipe.jssh");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString link = tmp.filePath("link-to-pipe.jsah");
    QVERIFY(QFile::link(fifo, link));
    for (const QString &path : {fifo, link}) {
        std::atomic<bool> done{false};
        bool loaded = true;
        std::thread t([&] {
            loaded = file.LoadFile(path, path.endsWith(".jssh"));
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 5000) QThread::msleep(5);
        const bool blocked = !done;
        if (blocked) {
            QFile writer(fifo);
            if (writer.open(QIODevice::WriteOnly)) writer.close(); // end of file for the reader
        }
        t.join();
        QVERIFY2(!blocked, qPrintable(path + " blocked the load"));
        QVERIFY(!loaded);
    }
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
    std::optional<WithoutPermissionOverride> noOverride;

    if (kind == "parent-file") {
        target = existing + "/new.jsah";
    } else if (kind == "read-only-folder") {
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0555) == 0);
        noOverride.emplace();
        QVERIFY2(::faccessat(AT_FDCWD, QFile::encodeName(dir).constData(), W_OK, AT_EACCESS) != 0,
                 "the folder stays writable for this user");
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
    noOverride.reset();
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
