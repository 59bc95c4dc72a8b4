// Configuration files: one preset (*.jssh) or the whole processor (*.jsah) as
// a compact JSON document whose bytes are XORed with their offset on disk.
//
// A load parses and checks the whole document into staging copies and touches
// the model only when everything passed, so a refused file changes nothing: a
// file carries every group, record and byte it claims, each value within the
// model's ranges (core/ModelRanges.h), or it is refused whole. Only a regular
// file is opened.
// A save goes through a temporary file that replaces the old one only after
// every write succeeded.
#pragma once

#include "core/DataStruct.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Values of a company object ("zym" or "client"), in key order.
struct Company_Info
{
    QString company_brand;
    QString company_briefing_en;
    QString company_briefing_zh;
    QString company_contacts;
    QString company_name;
    QString company_qq;
    QString company_tel;
    QString company_web;
    QString company_weixin;
};

// Values of the "data_info" object, in key order.
struct Data_Info
{
    QString data_android_version;
    QString data_car_brand;
    QString data_car_type;
    QString data_eff_briefing;
    QString data_encryption_bool;
    int data_encryption_byte = 0;
    QString data_group_name;
    int data_group_num = 0;
    int data_head_data = 0;
    QString data_ios_version;
    QString data_json_version;
    QString data_machine_type;
    QString data_mcu_version;
    QString data_pc_version;
    QString data_upload_time; // read from files, never written back (saves write the time of writing)
    QString data_user_info;
    QString data_user_mailbox;
    QString data_user_name;
    QString data_user_tel;
};

class JsonPresetFile
{
public:
    // Deliberately leaves the locale codec alone: names are converted with an
    // explicit GBK codec, and paths must keep the system's encoding.
    JsonPresetFile();

    // single: CurGroup as a single-preset file; else CurGroup, the six presets
    // and SysData. False when anything could not be written; an existing file
    // at path is then left as it was.
    bool SaveFile(const QString &path, bool single);
    // True when the whole document was accepted and read into the model.
    bool LoadFile(const QString &path, bool single);
    // The bytes SaveFile writes, as they stand on disk (scrambled).
    QByteArray SaveData(bool single) const;
    // LoadFile on bytes as they stand on disk (still scrambled).
    bool LoadData(const QByteArray &fileBytes, bool single);

    // The offset scramble; applying it twice gives the input back.
    static QByteArray Scramble(const QByteArray &bytes, int blockSize = ScrambleBlockSize);

    const Company_Info &Issuer() const { return issuer; }
    const Company_Info &Client() const { return client; }
    const Data_Info &Info() const { return info; }
    const QString &FileType() const { return fileType; }

    static constexpr int ScrambleBlockSize = 32768;
    // A complete file is about 200 KB; anything far larger is not one of ours.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    // Each text of the company and description objects, in UTF-16 units. A
    // file with a longer one is refused: every save writes the texts back,
    // and with them bounded the largest file a save makes (all 35 texts at
    // this length, each character escaped, every record byte of three
    // digits) stays far below MaxFileSize, so the reader takes it again.
    static constexpr int MaxTextLength = 4096;

private:
    // Everything a document carries besides the records, staged until a load
    // has passed every check.
    struct FileHead
    {
        Company_Info issuer;
        Company_Info client;
        Data_Info info;
    };

    QJsonObject WriteCompanyInfo() const;
    QJsonObject WriteClientInfo() const;
    QJsonObject WriteDataInfo() const;
    // The documents are written as compact text directly: the record arrays are
    // 49,024 numbers, far too slow to go through QJsonArray. Members appear in
    // key order, as a compact QJsonDocument would write them.
    static void WriteCurGroup(const Group_Data &group, QByteArray &out);
    static void WriteGroup(const Group_Data &group, QByteArray &out);
    QByteArray BuildSingleDoc(const Group_Data &cur) const;
    QByteArray BuildCompleteDoc(const Group_Data groups[PresetCount + 1], const SYS_Data &sys) const;

    bool CheckFileHead(const QJsonObject &root, const QString &expected, FileHead &head);
    static bool TextsFit(const FileHead &head);
    static void ReadCompanyInfo(const QJsonObject &obj, Company_Info &dst);
    static void ReadClientInfo(const QJsonObject &obj, Company_Info &dst);
    static void ReadDataInfo(const QJsonObject &obj, Data_Info &dst);
    static bool ReadCurGroup(const QJsonObject &group, Group_Data &dst);
    static bool ReadGroup(const QJsonObject &group, int index, Group_Data &dst);
    bool ReadSingleDoc(const QJsonObject &root);
    bool ReadCompleteDoc(const QJsonObject &root);
    void CommitHead(const FileHead &head);

    static bool WriteWholeFile(const QString &path, const QByteArray &bytes);

    Company_Info issuer;
    Company_Info client;
    Data_Info info;
    QString fileType;
    int blockSize;
};
