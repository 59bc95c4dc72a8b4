// Fuzzes the configuration-file reader: no input may crash it or trip a
// sanitizer, and an input it refuses must leave the model exactly as it was.
// Each input is tried with both readers, as file bytes and (when small) as
// plain text.
#include "core/DataStruct.h"
#include "core/JsonPresetFile.h"

#include <QByteArray>
#include <QLoggingCategory>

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
    {&CurGroup, sizeof CurGroup},
    {&SentGroup, sizeof SentGroup},
    {UserGroup, sizeof UserGroup},
    {&SysData, sizeof SysData},
    {&SentSysData, sizeof SentSysData},
    {&BandMemGroup, sizeof BandMemGroup},
    {&SwitchMemGroup, sizeof SwitchMemGroup},
};

// Every record a load may write is filled with its own byte value; a refused
// load must leave each one so.
uint8_t PatternOf(size_t record)
{
    return uint8_t(0x11 + record);
}

void PatternModel()
{
    for (size_t r = 0; r < std::size(Records); ++r) std::memset(Records[r].p, PatternOf(r), Records[r].n);
}

bool ModelIsPattern()
{
    for (size_t r = 0; r < std::size(Records); ++r) {
        const auto *p = static_cast<const uint8_t *>(Records[r].p);
        for (size_t k = 0; k < Records[r].n; ++k)
            if (p[k] != PatternOf(r)) return false;
    }
    return true;
}

void TryLoad(JsonPresetFile &file, const QByteArray &bytes, bool single)
{
    PatternModel();
    const QString issuerName = file.Issuer().company_name;
    const int headData = file.Info().data_head_data;
    if (file.LoadData(bytes, single)) return;
    if (!ModelIsPattern() || file.Issuer().company_name != issuerName ||
        file.Info().data_head_data != headData) {
        std::fprintf(stderr, "refused input changed the model (single=%d)\n", int(single));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static JsonPresetFile *file = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("trv.configfile=false"));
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
