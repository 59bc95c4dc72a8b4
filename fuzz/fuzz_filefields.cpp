// Fuzzes the file reader's ranges and counts from the inside: each input edits
// the record bytes of a valid tuning (and its system block), drops groups,
// records or values, empties records, and the edited document is read. The
// reader must take it exactly when everything the file claims is there and
// every value is within the ranges of the fuzzer's own reference table, and
// must then hold what the file holds; a refused file leaves the model as it
// was. A taken file survives a round trip.
#include "ReferenceRanges.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/JsonPresetFile.h"
#include "tests/support/TestTuning.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void AppendValues(QByteArray &out, const void *p, int count)
{
    const auto *b = static_cast<const uint8_t *>(p);
    out += '[';
    for (int k = 0; k < count; ++k) {
        if (k) out += ',';
        out += QByteArray::number(b[k]);
    }
    out += ']';
}

// What to leave out of the document.
struct Cuts
{
    int groups = GroupCount;  // groups written (complete files)
    int group = -1;           // the group that loses something
    int inputs = InCHCount;   // its input records written
    int outputs = OutCHCount; // its output records written
    int shortRecord = -1;     // 0..35: that record loses its last value
    int names = 16;
    int system = 80;
    int zeroRecord = -1; // 0..35: that record of the group is written as zeros
};

QByteArray Document(bool single, const std::vector<Group_Data> &groups, const SYS_Data &sys, const Cuts &cut)
{
    const QByteArray head =
        "\"client\":{\"company_brand\":\"2\"},\"data_info\":{\"data_machine_type\":\"TRV-M42\"},";
    auto group = [&](int g, QByteArray &out) {
        const bool cutHere = g == cut.group;
        out += "{\"group_name\":";
        AppendValues(out, groups[size_t(g)].Head.Name, cutHere ? cut.names : 16);
        out += ",\"music\":{\"music\":[";
        const int ins = cutHere ? cut.inputs : InCHCount;
        for (int i = 0; i < ins; ++i) {
            if (i) out += ',';
            const bool shorter = cutHere && cut.shortRecord == i;
            AppendValues(out, &groups[size_t(g)].In[i], int(sizeof(InCH_Data)) - (shorter ? 1 : 0));
        }
        out += "]},\"output\":{\"output\":[";
        const int outs = cutHere ? cut.outputs : OutCHCount;
        for (int i = 0; i < outs; ++i) {
            if (i) out += ',';
            const bool shorter = cutHere && cut.shortRecord == InCHCount + i;
            AppendValues(out, &groups[size_t(g)].Out[i], int(sizeof(OutCH_Data)) - (shorter ? 1 : 0));
        }
        out += "]}}";
    };
    QByteArray out = "{" + head;
    if (single) {
        out += "\"data\":";
        group(0, out);
        out += ",\"fileType\":\"single\"";
    } else {
        out += "\"data\":[";
        for (int g = 0; g < cut.groups; ++g) {
            if (g) out += ',';
            group(g, out);
        }
        out += "],\"fileType\":\"complete\",\"system\":";
        AppendValues(out, &sys, cut.system);
    }
    out += ",\"zym\":{\"company_name\":\"fuzz\"}}";
    return JsonPresetFile::Scramble(out);
}

bool SameRecords(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(a.Head.Name, b.Head.Name, 16) == 0 && std::memcmp(a.In, b.In, sizeof a.In) == 0 &&
           std::memcmp(a.Out, b.Out, sizeof a.Out) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static JsonPresetFile *file = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("trv.configfile=false"));
        std::memset(UserGroup, 0, sizeof UserGroup);
        InitDefaultData();
        return new JsonPresetFile;
    }();
    static const Group_Data startCur = CurGroup;
    static const SYS_Data startSys = SysData;
    if (size < 2) return 0;

    // Byte 0: the file kind and what is cut; byte 1: where.
    const bool single = (data[0] & 1) != 0;
    Cuts cut;
    const int where = data[1];
    switch (data[0] >> 1 & 7) {
    case 1:
        cut.groups = where % (GroupCount + 2); // up to two surplus... written only as many as there are
        if (cut.groups > GroupCount) cut.groups = GroupCount;
        break;
    case 2:
        cut.group = where % GroupCount;
        cut.shortRecord = where / GroupCount % (InCHCount + OutCHCount);
        break;
    case 3:
        cut.group = where % GroupCount;
        cut.inputs = where / GroupCount % (InCHCount + 1);
        break;
    case 4:
        cut.group = where % GroupCount;
        cut.outputs = where / GroupCount % (OutCHCount + 1);
        break;
    case 5:
        cut.system = where % 81;
        break;
    case 6:
        cut.group = where % GroupCount;
        cut.names = where / GroupCount % 17;
        break;
    case 7:
        cut.group = where % GroupCount;
        cut.zeroRecord = where / GroupCount % (InCHCount + OutCHCount);
        break;
    default:
        break;
    }

    std::vector<Group_Data> groups(GroupCount, startCur);
    SYS_Data sys = startSys;
    // With bit 4 of byte 0, bytes 2..5 put one field of the reference table
    // at or next to an end of its range: kind and group, field and channel
    // (two bytes), which value. The seeds take every field there.
    size_t edits = 2;
    if (data[0] & 0x10 && size >= 6) {
        edits = 6;
        const int kind = data[2] % 3;
        const int group = data[2] / 3 % GroupCount;
        const int pick = data[3] | data[4] << 8;
        const std::vector<reference::Field> &table = kind == 0   ? reference::InputFields()
                                                     : kind == 1 ? reference::OutputFields()
                                                                 : reference::SystemFields();
        const reference::Field &f = table[size_t(pick) % table.size()];
        const int n = int(table.size());
        const int values[] = {f.lo - 1, f.lo, f.lo + 1, f.hi - 1, f.hi, f.hi + 1};
        const int value = values[data[5] % 6];
        Group_Data &g = groups[size_t(group)];
        uint8_t *record = kind == 0   ? reinterpret_cast<uint8_t *>(&g.In[pick / n % InCHCount])
                          : kind == 1 ? reinterpret_cast<uint8_t *>(&g.Out[pick / n % OutCHCount])
                                      : reinterpret_cast<uint8_t *>(&sys);
        reference::Write(record, f, value);
    }

    // Then edits of three bytes: record (0..36: group 0..6 of a record set, or
    // the system block), offset, value.
    for (size_t at = edits; at + 3 <= size; at += 3) {
        const int target = data[at] % (GroupCount + 1);
        if (target == GroupCount) {
            reinterpret_cast<uint8_t *>(&sys)[data[at + 1] % 80] = data[at + 2];
            continue;
        }
        // Spread the offset over the whole tuning after the head.
        auto *rec = reinterpret_cast<uint8_t *>(&groups[size_t(target)]);
        const size_t span = sizeof(Group_Data) - offsetof(Group_Data, In);
        const size_t offset =
            offsetof(Group_Data, In) + (size_t(data[at + 1]) * 29 + size_t(data[at]) * 256) % span;
        rec[offset] = data[at + 2];
    }
    if (single) cut.groups = 1;
    // A record written as zeros: a preset never filled, or a live channel
    // that would play muted with its bands at 0 Hz.
    if (cut.zeroRecord >= 0) {
        Group_Data &g = groups[size_t(cut.group)];
        if (cut.zeroRecord < InCHCount)
            std::memset(&g.In[cut.zeroRecord], 0, sizeof(InCH_Data));
        else
            std::memset(&g.Out[cut.zeroRecord - InCHCount], 0, sizeof(OutCH_Data));
    }

    bool whole =
        cut.names == 16 && cut.inputs == InCHCount && cut.outputs == OutCHCount && cut.shortRecord < 0;
    if (single && cut.group > 0) whole = true; // the cut group is not written
    if (!single) whole = whole && cut.groups == GroupCount && cut.system == 80;
    bool inRange = reference::Group(groups[0], 0);
    if (!single) {
        inRange = inRange && reference::System(reinterpret_cast<const uint8_t *>(&sys));
        for (int g = 1; g < GroupCount; ++g) inRange = inRange && reference::Group(groups[size_t(g)], g);
    }

    // The model every input starts from.
    TestCurGroup() = TestSentGroup() = BandMemGroup = SwitchMemGroup = startCur;
    std::memset(UserGroup, 0, sizeof UserGroup);
    TestSysData() = TestSentSysData() = startSys;
    const bool taken = file->LoadData(Document(single, groups, sys, cut), single);
    if (taken != (whole && inRange))
        Fail(taken ? "took a file it must refuse" : "refused a whole file in range");
    if (!taken) {
        if (!SameRecords(CurGroup, startCur) || std::memcmp(&SysData, &startSys, sizeof sys) != 0)
            Fail("a refused file changed the model");
        for (const Group_Data &g : UserGroup)
            for (uint8_t b : QByteArray(reinterpret_cast<const char *>(&g), sizeof g))
                if (b) Fail("a refused file changed a preset");
        return 0;
    }
    if (!reference::Model()) Fail("a taken file left a value out of range");
    if (!SameRecords(CurGroup, groups[0])) Fail("the live tuning is not the file's");
    if (!single) {
        for (int g = 1; g < GroupCount; ++g)
            if (!SameRecords(UserGroup[g - 1], groups[size_t(g)])) Fail("a preset is not the file's");
        if (std::memcmp(&SysData, &sys, 80) != 0) Fail("the system block is not the file's");
    }
    const Group_Data loaded = CurGroup;
    if (!file->LoadData(file->SaveData(single), single) || !SameRecords(CurGroup, loaded))
        Fail("load, save, load changed the tuning");
    return 0;
}
