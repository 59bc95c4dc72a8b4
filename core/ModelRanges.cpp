/*
 * Tests and repairs model records against their allowed ranges. Three tables, for inputs, outputs
 * and the system record, list the checked fields by offset, width and range; one loop tests them
 * and another clamps them, so a field added to a table gets both. Rules that tie two fields
 * together, or allow only certain codes, are written out after the table pass and count on its
 * result. The tests change nothing and describe the first breach in where; the repairs work in
 * place. ModelInRange joins the tests over the whole model.
 */
#include "core/ModelRanges.h"

#include "core/BufDataProce.h"
#include "core/ModelLock.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// One checked field of a record: where it lies, how wide it is and its range.
// Fields not listed (reserved bytes, names, text and lock slots, masks) are free.
struct FieldSpec
{
    std::size_t offset;
    int width; // 1: uint8, 2: int16, 3: uint16
    // The tables live until the program ends, so this must point at a lasting range object, not at
    // a local one.
    const FieldRange *range;
    const char *name;
    int index; // band or slot number shown in where, -1 none
};

// The 64-bit result holds all three widths without loss, signed or not, so one range test serves
// them all.
int64_t ReadField(const uint8_t *base, const FieldSpec &f)
{
    const uint8_t *p = base + f.offset;
    switch (f.width) {
    case 1:
        return p[0];
    case 2: {
        int16_t v;
        // Copied bytewise, so the field needs no alignment within the record.
        std::memcpy(&v, p, 2);
        return v;
    }
    // Any width other than 1 and 2 ends here and is read as unsigned 16 bits; WriteField sorts the
    // widths the same way.
    default: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    }
}

// Here at is the offset of the first band, and band b starts b * sizeof(EQ_Band) after it. The
// offsets come from the struct itself, so they follow a change of its layout, but the widths are
// written by hand and must be kept in step with the field types.
void AddBands(std::vector<FieldSpec> &t, std::size_t at, int count)
{
    for (int b = 0; b < count; ++b) {
        const std::size_t o = at + std::size_t(b) * sizeof(EQ_Band);
        t.push_back({o + offsetof(EQ_Band, Freq), 2, &BandFreqRange, "band frequency", b});
        t.push_back({o + offsetof(EQ_Band, Gain), 2, &BandGainRange, "band gain", b});
        t.push_back({o + offsetof(EQ_Band, BW), 2, &BandWidthRange, "band width", b});
    }
}

// Covers each crossover field on its own. That the high-pass may not lie above the low-pass is no
// range, so XoverInOrder and PutXoverInOrder see to it.
void AddXover(std::vector<FieldSpec> &t, std::size_t at)
{
    t.push_back({at + offsetof(HLPF_Data, HiFreq), 2, &XoverFreqRange, "high-pass frequency", -1});
    t.push_back({at + offsetof(HLPF_Data, HiType), 1, &XoverTypeRange, "high-pass type", -1});
    t.push_back({at + offsetof(HLPF_Data, HiOct), 1, &XoverSlopeRange, "high-pass slope", -1});
    t.push_back({at + offsetof(HLPF_Data, LoFreq), 2, &XoverFreqRange, "low-pass frequency", -1});
    t.push_back({at + offsetof(HLPF_Data, LoType), 1, &XoverTypeRange, "low-pass type", -1});
    t.push_back({at + offsetof(HLPF_Data, LoOct), 1, &XoverSlopeRange, "low-pass slope", -1});
}

const std::vector<FieldSpec> &InputFields()
{
    // Built at the first call and shared from then on; the language makes this safe when two
    // threads arrive together.
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> t;
        AddBands(t, offsetof(InCH_Data, EQ), InEQBandCount);
        t.push_back({offsetof(InCH_Data, SoundOn), 1, &SwitchRange, "sound on", -1});
        t.push_back({offsetof(InCH_Data, Phase), 1, &SwitchRange, "phase", -1});
        t.push_back({offsetof(InCH_Data, Gain), 2, &CHGainRange, "gain", -1});
        t.push_back({offsetof(InCH_Data, EQMode), 1, &SwitchRange, "EQ mode", -1});
        t.push_back({offsetof(InCH_Data, LinkGroup), 1, &LinkGroupRange, "link group", -1});
        AddXover(t, offsetof(InCH_Data, HLPF));
        return t;
    }();
    return table;
}

const std::vector<FieldSpec> &OutputFields()
{
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> t;
        AddBands(t, offsetof(OutCH_Data, EQ), OutEQBandCount);
        t.push_back({offsetof(OutCH_Data, SoundOn), 1, &SwitchRange, "sound on", -1});
        t.push_back({offsetof(OutCH_Data, Phase), 1, &SwitchRange, "phase", -1});
        t.push_back({offsetof(OutCH_Data, Gain), 2, &CHGainRange, "gain", -1});
        t.push_back({offsetof(OutCH_Data, Delay), 2, &DelayRange, "delay", -1});
        t.push_back({offsetof(OutCH_Data, EQMode), 1, &SwitchRange, "EQ mode", -1});
        t.push_back({offsetof(OutCH_Data, LinkGroup), 1, &LinkGroupRange, "link group", -1});
        AddXover(t, offsetof(OutCH_Data, HLPF));
        // One entry per row, since rows 6 and 7 have a range of their own and the message should
        // name the row.
        for (int r = 0; r < MixRowCount; ++r)
            t.push_back({offsetof(OutCH_Data, MixLevel) + std::size_t(r), 1,
                         r == 6 || r == 7 ? &MixUnusedRange : &MixLevelRange, "mixer level", r});
        return t;
    }();
    return table;
}

// MixSource and MainSourceAtten are not in this table: one allows a code for no mix beside the
// source range, the other only a list of codes. SystemInRange and RepairSystem handle both by
// hand.
const std::vector<FieldSpec> &SystemFields()
{
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> t;
        t.push_back({offsetof(SYS_Data, MainSource), 1, &SourceRange, "main source", -1});
        for (int i = 0; i < 5; ++i)
            t.push_back(
                {offsetof(SYS_Data, SourceEnable) + std::size_t(i), 1, &SwitchRange, "source enable", i});
        t.push_back({offsetof(SYS_Data, MasterVolume), 2, &MasterVolumeRange, "master volume", -1});
        t.push_back({offsetof(SYS_Data, HiLevelType), 1, &LayoutTemplateRange, "high-level template", -1});
        t.push_back({offsetof(SYS_Data, AUXType), 1, &AUXTemplateRange, "AUX template", -1});
        t.push_back({offsetof(SYS_Data, OutModeType), 1, &LayoutTemplateRange, "output template", -1});
        t.push_back({offsetof(SYS_Data, MasterSoundOn), 1, &SwitchRange, "master sound on", -1});
        t.push_back({offsetof(SYS_Data, HiLevelCHNum), 1, &AnalogCountRange, "high-level inputs", -1});
        t.push_back({offsetof(SYS_Data, AUXCHNum), 1, &AnalogCountRange, "AUX inputs", -1});
        t.push_back({offsetof(SYS_Data, OutCHNum), 1, &OutCHNumRange, "outputs", -1});
        t.push_back({offsetof(SYS_Data, RTAChannel), 1, &RTAChannelRange, "analyzer channel", -1});
        t.push_back({offsetof(SYS_Data, CloseGuideFlg), 1, &SwitchRange, "guide closed", -1});
        for (int i = 0; i < AnalogInCount; ++i)
            t.push_back({offsetof(SYS_Data, InRole) + std::size_t(i), 1, &RoleRange, "input role", i});
        for (int i = 0; i < OutCHCount; ++i)
            t.push_back({offsetof(SYS_Data, OutRole) + std::size_t(i), 1, &RoleRange, "output role", i});
        t.push_back({offsetof(SYS_Data, GenType), 1, &GenTypeRange, "generator type", -1});
        t.push_back({offsetof(SYS_Data, GenVolume), 1, &GenVolumeRange, "generator volume", -1});
        t.push_back({offsetof(SYS_Data, GenFreq), 2, &GenFreqRange, "generator frequency", -1});
        return t;
    }();
    return table;
}

// Lets a check end in one return statement. A caller that wants no text passes null.
bool Fail(QString *where, const QString &text)
{
    if (where) *where = text;
    return false;
}

// Band gain at index 3 with value 700 reads "band gain 3 = 700"; the index counts from 0.
QString FieldName(const FieldSpec &f, int64_t v)
{
    QString s = QLatin1String(f.name);
    if (f.index >= 0) s += QStringLiteral(" %1").arg(f.index);
    return s + QStringLiteral(" = %1").arg(v);
}

bool FieldsInRange(const void *record, const std::vector<FieldSpec> &fields, QString *where)
{
    const auto *base = static_cast<const uint8_t *>(record);
    for (const FieldSpec &f : fields) {
        const int64_t v = ReadField(base, f);
        if (!f.range->Holds(v)) return Fail(where, FieldName(f, v));
    }
    return true;
}

// The value must already fit the width, or the cast cuts it: 300 written at width 1 would be
// stored as 44.
void WriteField(uint8_t *base, const FieldSpec &f, int32_t v)
{
    uint8_t *p = base + f.offset;
    if (f.width == 1) {
        p[0] = uint8_t(v);
    } else if (f.width == 2) {
        const int16_t w = int16_t(v);
        std::memcpy(p, &w, 2);
    } else {
        const uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
    }
}

// Every field of the table into its range; true when one was not.
bool ClampFields(void *record, const std::vector<FieldSpec> &fields)
{
    auto *base = static_cast<uint8_t *>(record);
    bool changed = false;
    for (const FieldSpec &f : fields) {
        const int64_t v = ReadField(base, f);
        // Fields in range are left alone, so the result tells of real changes only.
        if (f.range->Holds(v)) continue;
        WriteField(base, f, f.range->Clamp(v));
        changed = true;
    }
    return changed;
}

// The high-pass gives way: 5000 over a low-pass of 80 becomes 80 and 80. Run it after ClampFields:
// both frequencies share one range, so the copied value is then in range too.
bool PutXoverInOrder(HLPF_Data &x)
{
    if (x.HiFreq <= x.LoFreq) return false;
    x.HiFreq = x.LoFreq;
    return true;
}

// Looks at the whole storage, reserved bytes included: a single non-zero byte makes it an ordinary
// record.
bool AllZero(const void *record, std::size_t size)
{
    const auto *p = static_cast<const uint8_t *>(record);
    return std::all_of(p, p + size, [](uint8_t b) { return b == 0; });
}

bool XoverInOrder(const HLPF_Data &x, QString *where)
{
    if (x.HiFreq <= x.LoFreq) return true;
    return Fail(where, QStringLiteral("high-pass %1 above low-pass %2").arg(x.HiFreq).arg(x.LoFreq));
}

// Nested calls build the path from the inside out, as in "preset 2: input 3: band gain 4 = 700".
// On success the caller's text stays untouched.
bool Prefixed(bool ok, QString *where, const QString &prefix)
{
    if (!ok && where) *where = prefix + *where;
    return ok;
}

} // namespace

// Group 0 is the live tuning and the presets count from 1, so only a preset may hold all-zero
// records.
bool EmptyRecordAllowed(int group)
{
    return group >= 1 && group <= PresetCount;
}

bool InputInRange(const InCH_Data &c, int group, QString *where)
{
    // Comes before the field tests, so an empty preset channel passes whatever the ranges say of
    // zero.
    if (EmptyRecordAllowed(group) && AllZero(&c, sizeof c)) return true;
    return FieldsInRange(&c, InputFields(), where) && XoverInOrder(c.HLPF, where);
}

bool OutputInRange(const OutCH_Data &c, int group, QString *where)
{
    if (EmptyRecordAllowed(group) && AllZero(&c, sizeof c)) return true;
    return FieldsInRange(&c, OutputFields(), where) && XoverInOrder(c.HLPF, where);
}

bool GroupInRange(const Group_Data &g, int group, QString *where)
{
    for (int ch = 0; ch < InCHCount; ++ch)
        if (!Prefixed(InputInRange(g.In[ch], group, where), where, QStringLiteral("input %1: ").arg(ch)))
            return false;
    for (int ch = 0; ch < OutCHCount; ++ch)
        if (!Prefixed(OutputInRange(g.Out[ch], group, where), where, QStringLiteral("output %1: ").arg(ch)))
            return false;
    return true;
}

// Leaves out two rules, optical with coaxial and the analyzer's output being in use. ModelInRange
// tests those itself, and KeepSystemRules restores them.
bool SystemInRange(const SYS_Data &s, QString *where)
{
    // FieldsInRange has already written the field's text, so only the prefix is added here.
    if (!FieldsInRange(&s, SystemFields(), where)) return Prefixed(false, where, QStringLiteral("system: "));
    if (s.MixSource != NoMixSourceCode && !SourceRange.Holds(s.MixSource))
        return Fail(where, QStringLiteral("system: mix source = %1").arg(s.MixSource));
    if (std::find(std::begin(MainSourceAttenCodes), std::end(MainSourceAttenCodes), s.MainSourceAtten) ==
        std::end(MainSourceAttenCodes))
        return Fail(where, QStringLiteral("system: attenuation = %1").arg(s.MainSourceAtten));
    if (s.HiLevelCHNum % 2 != 0)
        return Fail(where, QStringLiteral("system: odd high-level inputs = %1").arg(s.HiLevelCHNum));
    if (s.HiLevelCHNum + s.AUXCHNum > AnalogCountSumMax)
        return Fail(
            where,
            QStringLiteral("system: high-level %1 + AUX %2 inputs").arg(s.HiLevelCHNum).arg(s.AUXCHNum));
    return true;
}

bool KeepSourceRules(SYS_Data &s)
{
    bool changed = false;
    // The main source wins: when the two may not go together, the mix source is dropped.
    if (OpticalWithCoaxial(s.MainSource, s.MixSource)) {
        s.MixSource = NoMixSourceCode;
        changed = true;
    }
    if (std::find(std::begin(MainSourceAttenCodes), std::end(MainSourceAttenCodes), s.MainSourceAtten) ==
        std::end(MainSourceAttenCodes)) {
        s.MainSourceAtten = 0; // none of the dialog's five choices: none
        changed = true;
    }
    return changed;
}

bool KeepAnalyzerInUse(SYS_Data &s)
{
    // The count is clamped first, so the rule also works on a record not yet repaired. Channels
    // count from 0: with 8 outputs in use, 7 stays and 8 goes back to 0.
    if (s.RTAChannel < OutCHNumRange.Clamp(s.OutCHNum)) return false;
    s.RTAChannel = 0;
    return true;
}

bool KeepSystemRules(SYS_Data &s)
{
    // Kept in a variable so that both rules run; joined directly by ||, a change to the sources
    // would skip the analyzer.
    const bool sources = KeepSourceRules(s);
    return KeepAnalyzerInUse(s) || sources;
}

// An all-zero record stays empty in a preset and becomes the default elsewhere. The default is
// copied without a check, so it must be in range itself.
bool RepairInput(InCH_Data &c, int group, const InCH_Data &def)
{
    if (AllZero(&c, sizeof c)) {
        if (EmptyRecordAllowed(group)) return false;
        c = def;
        return true;
    }
    const bool clamped = ClampFields(&c, InputFields());
    // The call stands left of || so that it runs even when a field was clamped.
    return PutXoverInOrder(c.HLPF) || clamped;
}

bool RepairOutput(OutCH_Data &c, int group, const OutCH_Data &def)
{
    if (AllZero(&c, sizeof c)) {
        if (EmptyRecordAllowed(group)) return false;
        c = def;
        return true;
    }
    // As for inputs, the clamp goes first, because the ordering step copies the low-pass frequency
    // as it stands.
    const bool clamped = ClampFields(&c, OutputFields());
    return PutXoverInOrder(c.HLPF) || clamped;
}

bool RepairSystem(SYS_Data &s)
{
    // Non-zero means the source is available.
    for (uint8_t &e : s.SourceEnable)
        if (e) e = 1;
    // The steps on the channel counts below rely on both counts being in range by now.
    bool changed = ClampFields(&s, SystemFields());
    if (s.MixSource != NoMixSourceCode && !SourceRange.Holds(s.MixSource)) {
        s.MixSource = NoMixSourceCode;
        changed = true;
    }
    if (std::find(std::begin(MainSourceAttenCodes), std::end(MainSourceAttenCodes), s.MainSourceAtten) ==
        std::end(MainSourceAttenCodes)) {
        s.MainSourceAtten = 0;
        changed = true;
    }
    if (s.HiLevelCHNum % 2 != 0) {
        // Rounds down, 5 to 4. An odd count is at least 1, so it cannot wrap below zero.
        --s.HiLevelCHNum;
        changed = true;
    }
    if (s.HiLevelCHNum + s.AUXCHNum > AnalogCountSumMax) {
        // The high-level inputs keep their count and AUX takes what is left. This must follow the
        // rounding, which can already bring the sum within the limit; the difference stays
        // non-negative as long as AnalogCountRange ends no higher than AnalogCountSumMax.
        s.AUXCHNum = uint8_t(AnalogCountSumMax - s.HiLevelCHNum);
        changed = true;
    }
    return changed;
}

// Here 0 means that no size is set for the reply, as for a channel at or beyond the count or
// another system type.
int ReplyBytesNeeded(int cls, int type)
{
    // Replies for channels that do not exist are dropped by the store.
    if (cls == ClassInput && type < InCHCount) return int(sizeof(InCH_Data));
    if (cls == ClassOutput && type < OutCHCount) return int(sizeof(OutCH_Data));
    if (cls == ClassSystem && type == SysBlock) return SysBlockReplyBytes;
    return 0;
}

bool LevelSourceValid(const uint8_t *data, int len)
{
    // The order matters: pointer, then length, then the byte. LevelSourceByte is an index, so a
    // length equal to it is still one byte short.
    return data && len > LevelSourceByte && SourceRange.Holds(data[LevelSourceByte]);
}

bool ModelInRange(QString *where)
{
    // Held to the end, so the records are judged as they stand at one moment and not halfway
    // through a change.
    ModelLocker lock;
    if (!SystemInRange(SysData, where)) return false;
    if (OpticalWithCoaxial(SysData.MainSource, SysData.MixSource))
        return Fail(where, QStringLiteral("system: main source %1 with mix source %2")
                               .arg(SysData.MainSource)
                               .arg(SysData.MixSource));
    // Needs no clamp as in KeepAnalyzerInUse, since SystemInRange has already passed the output
    // count.
    if (SysData.RTAChannel >= SysData.OutCHNum)
        return Fail(where, QStringLiteral("system: analyzer on output %1 of %2 in use")
                               .arg(SysData.RTAChannel)
                               .arg(SysData.OutCHNum));
    if (!Prefixed(GroupInRange(CurGroup, 0, where), where, QStringLiteral("live tuning: "))) return false;
    // Preset index 0 is group 1. The same number allows empty records and appears in the message.
    for (int p = 0; p < PresetCount; ++p)
        if (!Prefixed(GroupInRange(UserGroup[p], p + 1, where), where,
                      QStringLiteral("preset %1: ").arg(p + 1)))
            return false;
    // These link tables lie outside the channel records, so the field tables, which cover only
    // each record's own LinkGroup, do not reach them.
    for (int ch = 0; ch < InCHCount; ++ch)
        if (!LinkGroupRange.Holds(InLinkGroup[ch]))
            return Fail(where, QStringLiteral("input %1 link table = %2").arg(ch).arg(InLinkGroup[ch]));
    for (int ch = 0; ch < OutCHCount; ++ch)
        if (!LinkGroupRange.Holds(OutLinkGroup[ch]))
            return Fail(where, QStringLiteral("output %1 link table = %2").arg(ch).arg(OutLinkGroup[ch]));
    for (int i = 0; i < LinkSetCount; ++i)
        if (!SwitchRange.Holds(InLinkSet[i]) || !SwitchRange.Holds(OutLinkSet[i]))
            return Fail(where, QStringLiteral("link set %1").arg(i));
    return true;
}
