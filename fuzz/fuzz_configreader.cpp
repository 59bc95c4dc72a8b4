// Fuzzes the configuration-file reader: no input may crash it or trip a
// sanitizer; an input it refuses must leave the model exactly as it was, and
// one it takes must leave every field within the model's ranges (the fuzzer's
// own reference table, not the reader's) and survive a
// round trip (save, load again: the same model, and a second save gives the
// same bytes). Each input is tried with both readers, as file bytes and (when
// small) as plain text.
#include "ReferenceRanges.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/JsonPresetFile.h"
#include "tests/support/TestTuning.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

struct Record
{
    void *p;
    size_t n;
};

const Record Records[] = {
    {&TestCurGroup(), sizeof CurGroup},
    {&TestSentGroup(), sizeof SentGroup},
    {UserGroup, sizeof UserGroup},
    {&TestSysData(), sizeof SysData},
    {&TestSentSysData(), sizeof SentSysData},
    {&BandMemGroup, sizeof BandMemGroup},
    {&SwitchMemGroup, sizeof SwitchMemGroup},
};

QByteArray ModelBytes()
{
    QByteArray all;
    for (const Record &r : Records) all.append(static_cast<const char *>(r.p), int(r.n));
    return all;
}

// The model every input starts from: the defaults, the presets as never read.
const QByteArray &StartModel()
{
    static const QByteArray start = [] {
        std::memset(UserGroup, 0, sizeof UserGroup);
        InitDefaultData();
        return ModelBytes();
    }();
    return start;
}

void SetModel(const QByteArray &bytes)
{
    int at = 0;
    for (const Record &r : Records) {
        std::memcpy(r.p, bytes.constData() + at, r.n);
        at += int(r.n);
    }
}

[[noreturn]] void Fail(const char *what, bool single, const QString &where = QString())
{
    std::fprintf(stderr, "%s (single=%d) %s\n", what, int(single), qPrintable(where));
    std::abort();
}

// The written text with the time of writing blanked: two saves of one model
// differ only there.
QByteArray Timeless(const QByteArray &onDisk)
{
    static const QRegularExpression time(QStringLiteral("\"data_upload_time\":\"[^\"]*\""));
    return QString::fromUtf8(JsonPresetFile::Scramble(onDisk)).replace(time, QStringLiteral("T")).toUtf8();
}

void TryLoad(JsonPresetFile &file, const QByteArray &bytes, bool single)
{
    SetModel(StartModel());
    const QString issuerName = file.Issuer().company_name;
    const int headData = file.Info().data_head_data;
    if (!file.LoadData(bytes, single)) {
        if (ModelBytes() != StartModel() || file.Issuer().company_name != issuerName ||
            file.Info().data_head_data != headData)
            Fail("refused input changed the model", single);
        return;
    }
    if (!reference::Model()) Fail("accepted input left a value out of range", single);
    const QByteArray loaded = ModelBytes();
    const QByteArray saved = file.SaveData(single);
    if (!file.LoadData(saved, single)) Fail("a saved file was refused", single);
    if (ModelBytes() != loaded) Fail("load, save, load changed the model", single);
    if (Timeless(file.SaveData(single)) != Timeless(saved)) Fail("a second save wrote other bytes", single);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static JsonPresetFile *file = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("trv.configfile=false"));
        StartModel();
        return new JsonPresetFile;
    }();
    const QByteArray onDisk(reinterpret_cast<const char *>(data), int(size));
    for (bool single : {true, false}) TryLoad(*file, onDisk, single);
    // Read as plain text too, so that mutations reach the checks directly; large
    // inputs are the writer's own files, whose plain reading is only noise.
    if (size <= 32768) {
        const QByteArray plain = JsonPresetFile::Scramble(onDisk);
        for (bool single : {true, false}) TryLoad(*file, plain, single);
    }
    return 0;
}
