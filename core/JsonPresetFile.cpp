/*
 * Turns the current tuning, the presets and the system block into scrambled JSON bytes and back. A
 * save copies the model under its lock, builds the text, scrambles it and writes the file. A load
 * reads with a bound, unscrambles, parses, checks the head, then fills staging copies that start
 * from the model's present values. The model is written after the last check and CommitHead
 * follows, so the texts of an accepted file go into the next save. Records are the structs' memory
 * byte by byte, which makes the struct layout part of the file format.
 */
#include "core/JsonPresetFile.h"
#include "core/TuningEdit.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <vector>

// Files of the wrong kind, model or brand are logged as debug; values out of range, over-long
// texts and failed writes are logged as warnings.
Q_LOGGING_CATEGORY(lcConfigFile, "trv.configfile")

namespace {

constexpr int NameValueCount = int(sizeof(Group_Head::Name));
// SYS_Data must be at least this long, because AppendBytes and StoreBytes reach this many bytes
// through a plain pointer. Bytes after it are neither saved nor loaded.
constexpr int SystemValueCount = 80; // the part of SYS_Data the processor owns

// Byte conversion of the format: anything but a whole number reads as 0, a
// whole number keeps its low 8 bits (300 -> 44, -1 -> 255). fmod is exact for
// every double, so huge values cannot overflow an integer conversion.
uint8_t ByteValue(const QJsonValue &value)
{
    if (!value.isDouble()) return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d)) return 0;
    // fmod keeps the sign of its first argument, so a negative number needs the shift on the next
    // line: -300 gives -44, then 212.
    double low = std::fmod(d, 256.0);
    if (low < 0) low += 256.0;
    return uint8_t(int(low));
}

// Unlike ByteValue this does not wrap: a whole number outside the int range reads as 0, so
// 3000000000 gives 0 and not some negative value. The range test comes before the cast because
// converting a double that does not fit an int is undefined.
int IntValue(const QJsonValue &value)
{
    if (!value.isDouble()) return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return 0;
    return int(d);
}

// Fills dst from the start; values the array does not have leave dst alone.
void StoreBytes(const QJsonArray &values, void *dst, int max)
{
    auto *out = static_cast<uint8_t *>(dst);
    // Values past max are ignored, so a longer array cannot write beyond dst. A caller that needs
    // a full record has to check the array's size first.
    const int count = std::min(int(values.size()), max);
    for (int k = 0; k < count; ++k) out[k] = ByteValue(values.at(k));
}

// "[v0,v1,...]" with plain decimal numbers.
void AppendBytes(QByteArray &out, const void *src, int size)
{
    // Holds up to three digits without a terminating zero, so the length must go along with the
    // text.
    struct Digits
    {
        char text[3];
        int length;
    };
    // Built once, on the first call; initialisation of a local static is thread-safe. After that a
    // byte costs one lookup instead of a number conversion.
    static const auto table = [] {
        std::array<Digits, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const QByteArray n = QByteArray::number(v);
            std::memcpy(t[size_t(v)].text, n.constData(), size_t(n.size()));
            t[size_t(v)].length = n.size();
        }
        return t;
    }();
    const auto *in = static_cast<const uint8_t *>(src);
    // The bytes 0, 7 and 255 become "[0,7,255]"; a size of 0 gives "[]".
    out += '[';
    for (int k = 0; k < size; ++k) {
        if (k) out += ',';
        const Digits &d = table[in[k]];
        out.append(d.text, d.length);
    }
    out += ']';
}

// QJsonObject keeps its keys sorted, so the order of the insert calls has no effect on the text.
QByteArray CompactText(const QJsonObject &obj)
{
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

// Serves both the "zym" and the "client" object. The keys must stay spelled as in CompanyFromJson,
// or a saved text comes back empty.
QJsonObject CompanyToJson(const Company_Info &c)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("company_brand"), c.company_brand);
    obj.insert(QStringLiteral("company_briefing_en"), c.company_briefing_en);
    obj.insert(QStringLiteral("company_briefing_zh"), c.company_briefing_zh);
    obj.insert(QStringLiteral("company_contacts"), c.company_contacts);
    obj.insert(QStringLiteral("company_name"), c.company_name);
    obj.insert(QStringLiteral("company_qq"), c.company_qq);
    obj.insert(QStringLiteral("company_tel"), c.company_tel);
    obj.insert(QStringLiteral("company_web"), c.company_web);
    obj.insert(QStringLiteral("company_weixin"), c.company_weixin);
    return obj;
}

// A key that is absent or holds something other than a string gives an empty text and no error;
// the brand check in CheckFileHead works on the raw object before this runs.
void CompanyFromJson(const QJsonObject &obj, Company_Info &c)
{
    c.company_brand = obj.value(QLatin1String("company_brand")).toString();
    c.company_briefing_en = obj.value(QLatin1String("company_briefing_en")).toString();
    c.company_briefing_zh = obj.value(QLatin1String("company_briefing_zh")).toString();
    c.company_contacts = obj.value(QLatin1String("company_contacts")).toString();
    c.company_name = obj.value(QLatin1String("company_name")).toString();
    c.company_qq = obj.value(QLatin1String("company_qq")).toString();
    c.company_tel = obj.value(QLatin1String("company_tel")).toString();
    c.company_web = obj.value(QLatin1String("company_web")).toString();
    c.company_weixin = obj.value(QLatin1String("company_weixin")).toString();
}

// The parser, with the one repair the format allows: files cut short after an
// array that closes the root object, or with trailing bytes after "]}\n".
bool ParseRoot(const QByteArray &plain, QJsonObject &root)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(plain, &error);
    // An intact document whose root is an array is refused here without trying the repair, since
    // its syntax is not the problem.
    if (error.error == QJsonParseError::NoError) {
        if (!doc.isObject()) return false;
        root = doc.object();
        return true;
    }
    // Text from the first zero byte on is dropped, which removes zero padding at the end of a
    // file.
    const int zero = plain.indexOf('\0');
    QString text = QString::fromUtf8(zero < 0 ? plain : plain.left(zero));
    // Cutting at the marker removes it together with everything behind it, and the next step puts
    // "]}" back. Without a marker the same ending is simply added: {"a":[1,2 becomes {"a":[1,2]}.
    // This mends syntax alone; the head and record counts are still checked by the callers.
    const int cut = text.indexOf(QLatin1String("]}\n"));
    if (cut >= 0) text.truncate(cut);
    text += QLatin1String("]}");
    doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    root = doc.object();
    return true;
}

} // namespace

// These values go into saves until a load replaces them through CommitHead. The client brand and
// the machine type come from the same constants that CheckFileHead compares with, so a file saved
// with the defaults passes that check. The upload time stays empty because WriteDataInfo supplies
// it.
JsonPresetFile::JsonPresetFile() : fileType(QStringLiteral("single")), blockSize(ScrambleBlockSize)
{
    issuer.company_brand = QStringLiteral("1");
    issuer.company_briefing_en = QStringLiteral("Tuning files for in-car audio processors");
    issuer.company_briefing_zh = QStringLiteral("车载音频处理器调音文件");
    issuer.company_contacts = QStringLiteral("Service");
    issuer.company_name = QStringLiteral("ZYM");
    issuer.company_qq = QStringLiteral("10000");
    issuer.company_tel = QStringLiteral("000-00000000");
    issuer.company_web = QStringLiteral("www.example.com");
    issuer.company_weixin = QStringLiteral("zym-service");

    client.company_brand = FileClientBrand;
    client.company_briefing_en = QStringLiteral("KX");
    client.company_briefing_zh = QStringLiteral("卡文");
    client.company_contacts = QStringLiteral("000-00000000");
    client.company_name = BrandName;
    client.company_qq = QStringLiteral("00000");
    client.company_tel = QStringLiteral("000-00000000");
    client.company_web = WebAddr;
    client.company_weixin = QStringLiteral("-");

    info.data_android_version = QStringLiteral("V1.0.0");
    info.data_car_brand = QStringLiteral("2026.01.01");
    info.data_car_type = QStringLiteral("Sedan");
    info.data_eff_briefing = QStringLiteral("Balanced");
    info.data_encryption_bool = QStringLiteral("0");
    info.data_encryption_byte = 0;
    info.data_group_name = QStringLiteral("Share");
    info.data_group_num = 0;
    info.data_head_data = 94;
    info.data_ios_version = QStringLiteral("V1.0.0");
    info.data_json_version = QStringLiteral("JsonV1.00");
    info.data_machine_type = ModelName;
    info.data_mcu_version = DeviceIDExpect;
    info.data_pc_version = PCVersion;
    info.data_user_info = QStringLiteral("Installer");
    info.data_user_mailbox = QString();
    info.data_user_name = QStringLiteral("Installer");
    info.data_user_tel = QStringLiteral("000-00000000");
}

// XORs each byte with the low eight bits of its offset in its block. For text starting {"c the
// bytes 7B 22 63 become 7B 23 61. Offset 256 uses 0 again and offset 300 uses 44. The default
// block size is a multiple of 256, so a block border does not disturb the pattern.
QByteArray JsonPresetFile::Scramble(const QByteArray &bytes, int blockSize)
{
    QByteArray out(bytes);
    // A block size of zero would keep the loop below from advancing, so such a size leaves the
    // bytes unscrambled.
    if (blockSize <= 0) return out;
    // data() detaches the copy from the caller's array; the input bytes stay as they were.
    char *p = out.data();
    const int size = out.size();
    for (int start = 0; start < size; start += blockSize) {
        const int end = std::min(size, start + blockSize);
        for (int k = start; k < end; ++k) p[k] = char(uint8_t(p[k]) ^ uint8_t(k - start));
    }
    return out;
}

// ---- writing ----

QJsonObject JsonPresetFile::WriteCompanyInfo() const
{
    return CompanyToJson(issuer);
}

QJsonObject JsonPresetFile::WriteClientInfo() const
{
    return CompanyToJson(client);
}

// Takes the stored values except the upload time, which is the moment of this call. The day name
// follows the system's language, so the text is for people and not for parsing.
QJsonObject JsonPresetFile::WriteDataInfo() const
{
    const QString now = QLocale::system().toString(QDateTime::currentDateTime(),
                                                   QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz ddd"));
    QJsonObject obj;
    obj.insert(QStringLiteral("data_android_version"), info.data_android_version);
    obj.insert(QStringLiteral("data_car_brand"), info.data_car_brand);
    obj.insert(QStringLiteral("data_car_type"), info.data_car_type);
    obj.insert(QStringLiteral("data_eff_briefing"), info.data_eff_briefing);
    obj.insert(QStringLiteral("data_encryption_bool"), info.data_encryption_bool);
    obj.insert(QStringLiteral("data_encryption_byte"), info.data_encryption_byte);
    obj.insert(QStringLiteral("data_group_name"), info.data_group_name);
    obj.insert(QStringLiteral("data_group_num"), info.data_group_num);
    obj.insert(QStringLiteral("data_head_data"), info.data_head_data);
    obj.insert(QStringLiteral("data_ios_version"), info.data_ios_version);
    obj.insert(QStringLiteral("data_json_version"), info.data_json_version);
    obj.insert(QStringLiteral("data_machine_type"), info.data_machine_type);
    obj.insert(QStringLiteral("data_mcu_version"), info.data_mcu_version);
    obj.insert(QStringLiteral("data_pc_version"), info.data_pc_version);
    obj.insert(QStringLiteral("data_upload_time"), now);
    obj.insert(QStringLiteral("data_user_info"), info.data_user_info);
    obj.insert(QStringLiteral("data_user_mailbox"), info.data_user_mailbox);
    obj.insert(QStringLiteral("data_user_name"), info.data_user_name);
    obj.insert(QStringLiteral("data_user_tel"), info.data_user_tel);
    return obj;
}

void JsonPresetFile::WriteCurGroup(const Group_Data &group, QByteArray &out)
{
    WriteGroup(group, out);
}

// Writes the name bytes, then the input and output records, with each record list wrapped in an
// object of the same name ("music" in "music"). ReadCurGroup expects exactly this nesting. Adding
// or resizing a struct field changes the array lengths, and files with shorter records are then
// refused.
void JsonPresetFile::WriteGroup(const Group_Data &group, QByteArray &out)
{
    out += "{\"group_name\":";
    AppendBytes(out, group.Head.Name, NameValueCount);
    out += ",\"music\":{\"music\":[";
    for (int i = 0; i < InCHCount; ++i) {
        if (i) out += ',';
        AppendBytes(out, &group.In[i], int(sizeof(InCH_Data)));
    }
    out += "]},\"output\":{\"output\":[";
    for (int i = 0; i < OutCHCount; ++i) {
        if (i) out += ',';
        AppendBytes(out, &group.Out[i], int(sizeof(OutCH_Data)));
    }
    out += "]}}";
}

// "data" is a single group object here and an array of groups in the complete document. The pieces
// are joined by hand, so a new member has to be placed in key order and bring its own comma.
QByteArray JsonPresetFile::BuildSingleDoc(const Group_Data &cur) const
{
    QByteArray out;
    // Reserving up front avoids repeated growth while thousands of small numbers are appended; a
    // longer text still fits, as the array grows when needed.
    out.reserve(32 * 1024);
    out += "{\"client\":";
    out += CompactText(WriteClientInfo());
    out += ",\"data\":";
    WriteCurGroup(cur, out);
    out += ",\"data_info\":";
    out += CompactText(WriteDataInfo());
    out += ",\"fileType\":\"single\",\"zym\":";
    out += CompactText(WriteCompanyInfo());
    out += '}';
    return out;
}

// Group 0 is the current tuning and the presets follow from 1. ReadCompleteDoc relies on this
// order, because the groups carry no index of their own.
QByteArray JsonPresetFile::BuildCompleteDoc(const Group_Data groups[GroupCount], const SYS_Data &sys) const
{
    QByteArray out;
    out.reserve(200 * 1024);
    out += "{\"client\":";
    out += CompactText(WriteClientInfo());
    out += ",\"data\":[";
    for (int g = 0; g < GroupCount; ++g) {
        if (g) out += ',';
        WriteGroup(groups[g], out);
    }
    out += "],\"data_info\":";
    out += CompactText(WriteDataInfo());
    out += ",\"fileType\":\"complete\",\"system\":";
    AppendBytes(out, &sys, SystemValueCount);
    out += ",\"zym\":";
    out += CompactText(WriteCompanyInfo());
    out += '}';
    return out;
}

QByteArray JsonPresetFile::SaveData(bool single) const
{
    // Copy the records under the lock and build the text outside it: the worker
    // may be storing preset replies meanwhile.
    std::vector<Group_Data> groups(GroupCount);
    SYS_Data sys{};
    {
        ModelLocker lock;
        // Slot 0 takes the current tuning, so the presets move up by one: UserGroup[0] lands in
        // groups[1]. A single save leaves the other slots and sys unused.
        groups[0] = CurGroup;
        if (!single) {
            for (int g = 1; g < GroupCount; ++g) groups[g] = UserGroup[g - 1];
            sys = SysData;
        }
    }
    const QByteArray text = single ? BuildSingleDoc(groups[0]) : BuildCompleteDoc(groups.data(), sys);
    return Scramble(text, blockSize);
}

bool JsonPresetFile::SaveFile(const QString &path, bool single)
{
    const QByteArray bytes = SaveData(single);
    // Writing an empty array would replace a good file with an empty one.
    if (bytes.isEmpty()) return false;
    return WriteWholeFile(path, bytes);
}

bool JsonPresetFile::WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty()) return false;

    struct stat st;
    // stat follows links, so a link is judged by its target. When it fails, mostly because the
    // path does not exist yet, the code goes on to create the file, and QSaveFile reports any real
    // obstacle.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Renaming a temporary file over a device node would replace the node,
        // so a character device is written in place. Folders, pipes, sockets
        // and block devices are never a configuration file.
        if (!S_ISCHR(st.st_mode)) {
            qCWarning(lcConfigFile) << "not a file:" << path;
            return false;
        }
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly)) return false;
        // flush hands the buffered bytes to the system, so a failure shows up here and not after
        // success was reported. The error is looked at once more after close, which can fail as
        // well.
        const bool ok = device.write(bytes) == bytes.size() && device.flush();
        device.close();
        if (!ok || device.error() != QFileDevice::NoError) {
            qCWarning(lcConfigFile) << "write failed:" << path << device.errorString();
            return false;
        }
        return true;
    }

    // The old file is replaced only when the new one has been written whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcConfigFile) << "cannot create:" << path << file.errorString();
        return false;
    }
    // A short write counts as failure, since a truncated document must not take the old file's
    // place.
    if (file.write(bytes) != bytes.size()) {
        qCWarning(lcConfigFile) << "write failed:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcConfigFile) << "write failed:" << path << file.errorString();
        return false;
    }
    return true;
}

// ---- reading ----

bool JsonPresetFile::LoadFile(const QString &path, bool single)
{
    if (path.isEmpty()) return false;
    // Opening a pipe or a device could block the window thread for good: only
    // a regular file (or a link to one) is opened at all.
    if (!IsRegularFile(path)) {
        qCDebug(lcConfigFile) << "not a regular file:" << path;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcConfigFile) << "cannot open:" << path << file.errorString();
        return false;
    }
    // Read in pieces with a bound, so that a huge file or an endless device
    // cannot exhaust memory.
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 got = file.read(chunk, qint64(sizeof chunk));
        if (got < 0) {
            qCDebug(lcConfigFile) << "read failed:" << path << file.errorString();
            return false;
        }
        if (got == 0) break;
        // Tested before appending, so bytes never grows past the limit. 256 full pieces of 65536
        // are exactly MaxFileSize and pass; one more byte is refused.
        if (bytes.size() + got > MaxFileSize) {
            qCDebug(lcConfigFile) << "too large:" << path;
            return false;
        }
        bytes.append(chunk, int(got));
    }
    file.close();
    return LoadData(bytes, single);
}

bool JsonPresetFile::LoadData(const QByteArray &fileBytes, bool single)
{
    // Repeated from LoadFile because this method is public and may get bytes that never went
    // through a file.
    if (fileBytes.size() > MaxFileSize) return false;
    QJsonObject root;
    // Scramble is its own inverse, so the call that hides the text on saving also restores it,
    // provided the block size is the same.
    if (!ParseRoot(Scramble(fileBytes, blockSize), root)) {
        qCDebug(lcConfigFile) << "not a configuration document";
        return false;
    }
    return single ? ReadSingleDoc(root) : ReadCompleteDoc(root);
}

// Decides whether a document may be read at all, then fills head for the caller to commit later.
// The kind must match what the caller asked for: a complete file is refused by a single load even
// though it contains a current tuning.
bool JsonPresetFile::CheckFileHead(const QJsonObject &root, const QString &expected, FileHead &head)
{
    const QJsonObject dataInfo = root.value(QLatin1String("data_info")).toObject();
    // toObject gives an empty object for a missing key and for a value of another type, so this
    // one test covers both as well as a literal {}.
    if (dataInfo.isEmpty()) return false;
    const QJsonObject clientObj = root.value(QLatin1String("client")).toObject();
    if (clientObj.isEmpty()) return false;
    fileType = root.value(QLatin1String("fileType")).toString();
    if (fileType != expected) {
        qCDebug(lcConfigFile) << "file kind" << fileType << "where" << expected << "was expected";
        return false;
    }
    if (dataInfo.value(QLatin1String("data_machine_type")).toString() != ModelName) {
        qCDebug(lcConfigFile) << "file of another model";
        return false;
    }
    if (clientObj.value(QLatin1String("company_brand")).toString() != FileClientBrand) {
        qCDebug(lcConfigFile) << "file of another brand";
        return false;
    }
    const QJsonObject issuerObj = root.value(QLatin1String("zym")).toObject();
    if (issuerObj.isEmpty()) return false;

    ReadCompanyInfo(issuerObj, head.issuer);
    ReadClientInfo(clientObj, head.client);
    ReadDataInfo(dataInfo, head.info);
    // Measured on the staged texts, before the caller has read any record, so an over-long text
    // ends the load early.
    if (!TextsFit(head)) {
        qCWarning(lcConfigFile) << "a text of the file is longer than" << MaxTextLength << "characters";
        return false;
    }
    return true;
}

// The lists hold pointers, so no text is copied. A text added to Company_Info or Data_Info must be
// added here too, or its length goes unbounded into later saves.
bool JsonPresetFile::TextsFit(const FileHead &head)
{
    auto fits = [](const QString &t) { return t.size() <= MaxTextLength; };
    for (const Company_Info *c : {&head.issuer, &head.client})
        for (const QString *t :
             {&c->company_brand, &c->company_briefing_en, &c->company_briefing_zh, &c->company_contacts,
              &c->company_name, &c->company_qq, &c->company_tel, &c->company_web, &c->company_weixin})
            if (!fits(*t)) return false;
    const Data_Info &i = head.info;
    for (const QString *t :
         {&i.data_android_version, &i.data_car_brand, &i.data_car_type, &i.data_eff_briefing,
          &i.data_encryption_bool, &i.data_group_name, &i.data_ios_version, &i.data_json_version,
          &i.data_machine_type, &i.data_mcu_version, &i.data_pc_version, &i.data_upload_time,
          &i.data_user_info, &i.data_user_mailbox, &i.data_user_name, &i.data_user_tel})
        if (!fits(*t)) return false;
    return true;
}

void JsonPresetFile::ReadCompanyInfo(const QJsonObject &obj, Company_Info &dst)
{
    CompanyFromJson(obj, dst);
}

void JsonPresetFile::ReadClientInfo(const QJsonObject &obj, Company_Info &dst)
{
    CompanyFromJson(obj, dst);
}

// Nothing is reported for missing keys: texts become empty and numbers 0. The machine type has
// been compared by then, so it is known to match.
void JsonPresetFile::ReadDataInfo(const QJsonObject &obj, Data_Info &dst)
{
    auto text = [&obj](const char *key) { return obj.value(QLatin1String(key)).toString(); };
    auto number = [&obj](const char *key) { return IntValue(obj.value(QLatin1String(key))); };
    dst.data_android_version = text("data_android_version");
    dst.data_car_brand = text("data_car_brand");
    dst.data_car_type = text("data_car_type");
    dst.data_eff_briefing = text("data_eff_briefing");
    dst.data_encryption_bool = text("data_encryption_bool");
    dst.data_encryption_byte = number("data_encryption_byte");
    dst.data_group_name = text("data_group_name");
    dst.data_group_num = number("data_group_num");
    dst.data_head_data = number("data_head_data");
    dst.data_ios_version = text("data_ios_version");
    dst.data_json_version = text("data_json_version");
    dst.data_machine_type = text("data_machine_type");
    dst.data_mcu_version = text("data_mcu_version");
    dst.data_pc_version = text("data_pc_version");
    dst.data_upload_time = text("data_upload_time");
    dst.data_user_info = text("data_user_info");
    dst.data_user_mailbox = text("data_user_mailbox");
    dst.data_user_name = text("data_user_name");
    dst.data_user_tel = text("data_user_tel");
}

// Reads one group object into dst. A group carries all of its 16 name bytes
// and every byte of its 20 input and 16 output records, or it is refused:
// filling in what a short file left out would mix two tunings.
bool JsonPresetFile::ReadCurGroup(const QJsonObject &group, Group_Data &dst)
{
    const QJsonArray names = group.value(QLatin1String("group_name")).toArray();
    // A missing or mistyped "group_name" reads as an empty array and fails here. Longer arrays
    // pass, and StoreBytes ignores the surplus.
    if (names.size() < NameValueCount) return false;
    const QJsonObject music = group.value(QLatin1String("music")).toObject();
    const QJsonObject output = group.value(QLatin1String("output")).toObject();
    if (music.isEmpty() || output.isEmpty()) return false;
    const QJsonArray inputs = music.value(QLatin1String("music")).toArray();
    const QJsonArray outputs = output.value(QLatin1String("output")).toArray();
    if (inputs.size() < InCHCount || outputs.size() < OutCHCount) return false;

    // From here on dst is being changed, and a short record further down leaves it half filled.
    // Callers therefore pass a staging copy and drop it on failure.
    StoreBytes(names, dst.Head.Name, NameValueCount);
    for (int i = 0; i < InCHCount; ++i) {
        const QJsonArray record = inputs.at(i).toArray();
        // Needed because StoreBytes leaves bytes without a value alone: a record one value short
        // would keep the last byte of the tuning that was in dst before.
        if (record.size() < int(sizeof(InCH_Data))) return false;
        StoreBytes(record, &dst.In[i], int(sizeof(InCH_Data)));
    }
    for (int i = 0; i < OutCHCount; ++i) {
        const QJsonArray record = outputs.at(i).toArray();
        if (record.size() < int(sizeof(OutCH_Data))) return false;
        StoreBytes(record, &dst.Out[i], int(sizeof(OutCH_Data)));
    }
    return true;
}

// Checks the shape first and the values second, because a field wider than one byte has its value
// only once the whole record is in place. The index is 0 for the current tuning and 1 upwards for
// presets.
bool JsonPresetFile::ReadGroup(const QJsonObject &group, int index, Group_Data &dst)
{
    if (!ReadCurGroup(group, dst)) {
        qCDebug(lcConfigFile) << "group" << index << "is not a whole group object";
        return false;
    }
    QString where;
    if (!GroupInRange(dst, index, &where)) {
        qCWarning(lcConfigFile) << "group" << index << "holds a value out of range:" << where;
        return false;
    }
    return true;
}

// Called as the last step of both readers, once the model has been written, so the texts always
// belong to a tuning that was accepted.
void JsonPresetFile::CommitHead(const FileHead &head)
{
    issuer = head.issuer;
    client = head.client;
    info = head.info;
}

bool JsonPresetFile::ReadSingleDoc(const QJsonObject &root)
{
    FileHead head;
    if (!CheckFileHead(root, QStringLiteral("single"), head)) return false;
    // If "data" is an array, as in a complete document, this is an empty object and ReadGroup
    // refuses it.
    const QJsonObject data = root.value(QLatin1String("data")).toObject();

    std::vector<Group_Data> buffer(1);
    Group_Data &staged = buffer[0];
    // The caller refuses a file over a locked tuning (its loop checks the lock).
    TuningEdit edit(TuningEdit::WhileLocked);
    // Starting from the current tuning keeps whatever part of the group the file does not carry,
    // such as head bytes outside the name.
    staged = CurGroup;
    if (!ReadGroup(data, 0, staged)) return false;
    edit.Group() = staged;
    CommitHead(head);
    return true;
}

bool JsonPresetFile::ReadCompleteDoc(const QJsonObject &root)
{
    FileHead head;
    if (!CheckFileHead(root, QStringLiteral("complete"), head)) return false;
    // The file claims the whole processor: the system block and all seven
    // groups, or nothing of it is taken (a missing preset would otherwise go
    // to the processor as whatever memory held).
    const QJsonArray system = root.value(QLatin1String("system")).toArray();
    // Both counts are checked before any copy is made. Extra system values or groups are ignored.
    if (system.size() < SystemValueCount) return false;
    const QJsonArray data = root.value(QLatin1String("data")).toArray();
    if (data.size() < GroupCount) {
        qCDebug(lcConfigFile) << "file holds" << data.size() << "of" << GroupCount << "groups";
        return false;
    }

    std::vector<Group_Data> staged(GroupCount);
    SYS_Data stagedSys;
    TuningEdit edit(TuningEdit::WhileLocked); // as for a single tuning
    stagedSys = SysData;
    // Overwrites the first 80 bytes; the rest of the block keeps the values just copied from
    // SysData.
    StoreBytes(system, &stagedSys, SystemValueCount);
    QString where;
    if (!SystemInRange(stagedSys, &where)) {
        qCWarning(lcConfigFile) << "system block holds a value out of range:" << where;
        return false;
    }
    staged[0] = CurGroup;
    // The same shift by one as in SaveData: UserGroup[0] is staged in slot 1, so the index in the
    // log matches the position in the file.
    for (int g = 1; g < GroupCount; ++g) staged[g] = UserGroup[g - 1];
    // All groups are checked before the first is stored, so a fault in the last preset still
    // leaves the current tuning and the earlier presets untouched.
    for (int g = 0; g < GroupCount; ++g)
        if (!ReadGroup(data.at(g).toObject(), g, staged[g])) return false;

    // Applied to the staged block after its range check, so the model receives the adjusted values
    // in one assignment.
    KeepSystemRules(stagedSys);
    // No check follows from here on, so the system block, the current tuning and the presets are
    // replaced together. A new check belongs above this line.
    edit.System() = stagedSys;
    edit.Group() = staged[0];
    for (int g = 1; g < GroupCount; ++g) UserGroup[g - 1] = staged[g];
    CommitHead(head);
    return true;
}
