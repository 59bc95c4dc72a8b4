/*
 * Edits channels of the live tuning and the system block: roles from layout templates, crossovers
 * and mix rows from roles, sources, copy and paste, links, and EQ bypass, reset and mode. Readers
 * take a ModelLocker; changes are made inside a TuningEdit, or a SystemEdit for the sources, and
 * these nest when one function calls another. Roles are the input to the ByRole functions, so they
 * must be settled before crossovers and mixes are derived. An edit to one channel reaches its
 * linked channels through the link tables and link sets. Nothing is sent from here: the change
 * tracker finds the differences or serves the request flags.
 */
#include "core/ChannelOps.h"

#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "core/Units.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int MaxTemplate = TemplateCount - 1;
constexpr int MaxAUXTemplate = AUXTemplateCount - 1;
constexpr int LinkedInCount = InCHCount - 1; // input 19 never follows a link

// The role crossover presets, indexed by role code 0..31.
constexpr HLPF_Data XOff{20, 0, 0, 20000, 0, 0};
constexpr HLPF_Data XTweeter{5000, 0, 1, 20000, 0, 0};
constexpr HLPF_Data XMid{250, 0, 1, 5000, 0, 1};
constexpr HLPF_Data XWoofer{50, 0, 2, 250, 0, 1};
constexpr HLPF_Data XMidTweeter{600, 2, 7, 20000, 2, 7};
constexpr HLPF_Data XMidWoofer{50, 0, 2, 5000, 0, 1};
constexpr HLPF_Data XCentreTweeter{5000, 0, 1, 20000, 0, 1};
constexpr HLPF_Data XCentre{200, 0, 7, 5000, 0, 1};
constexpr HLPF_Data XSub{21, 0, 7, 50, 0, 7};
constexpr HLPF_Data XSurround{250, 0, 1, 20000, 0, 0};
// The position in the table is the role code, so an entry inserted or dropped shifts the crossover
// of every later role. Codes 22, 23 and 24 share XSub, the same three that IsSubRole accepts.
constexpr HLPF_Data RoleFilter[RoleCount] = {
    XOff,           XTweeter, XMid,           XWoofer,     XMidTweeter, XMidWoofer, XOff,       // 0..6
    XTweeter,       XMid,     XWoofer,        XMidTweeter, XMidWoofer,  XOff,                   // 7..12
    XTweeter,       XWoofer,  XOff,           XTweeter,    XWoofer,     XOff,                   // 13..18
    XCentreTweeter, XCentre,  XCentreTweeter, XSub,        XSub,        XSub,                   // 19..24
    XMid,           XMid,     XSurround,      XSurround,   XCentre,     XMidWoofer, XMidWoofer, // 25..31
};

// A role above 31 leaves the crossover as it is.
void RoleHLPF(int32_t role, HLPF_Data &f)
{
    // Role 0 is inside the range and gets XOff, so clearing a role resets the crossover instead of
    // keeping the old one.
    if (role >= 0 && role < RoleCount) f = RoleFilter[role];
}

// The three codes are interchangeable when SetOutMix_ByRole matches inputs to outputs: an output
// with role 22 also takes an input with role 24.
bool IsSubRole(int role)
{
    return role == 22 || role == 23 || role == 24;
}

// Sets row 8 + i for every analogue input whose role is in position group g.
bool RouteGroupInputs(OutCH_Data &out, int g)
{
    // Rows are only raised here, not cleared, so calls for several groups add up. The result tells
    // the caller whether a substitute group is still needed.
    bool any = false;
    for (int i = 0; i < AnalogInCount; ++i) {
        if (RolePosGroups[g].contains(SysData.InRole[i])) {
            out.MixLevel[8 + i] = 100;
            any = true;
        }
    }
    return any;
}

// Carries a paste into target over to a linked channel c. Band frequency and width, filter types
// and slopes, mute and phase are copied; gains and corner frequencies move by the paste's
// difference, which keeps the offsets between linked channels. If the paste raised a band of
// target by 30, c's band rises by 30 from its own value, up to the range limit. The set entries 0
// to 4 choose which parts follow.
template <typename Ch, int Bands>
void ApplyLinkedPaste(Ch &c, const Ch &target, const int (&dG)[Bands], int dHi, int dLo, int dGain,
                      const uint8_t *set)
{
    if (set[0]) {
        for (int j = 0; j < Bands; ++j) {
            c.EQ[j].Freq = target.EQ[j].Freq;
            c.EQ[j].BW = target.EQ[j].BW;
            c.EQ[j].Gain = int16_t(BandGainRange.Clamp(c.EQ[j].Gain + dG[j]));
        }
    }
    if (set[1]) {
        c.HLPF.HiType = target.HLPF.HiType;
        c.HLPF.HiOct = target.HLPF.HiOct;
        c.HLPF.LoType = target.HLPF.LoType;
        c.HLPF.LoOct = target.HLPF.LoOct;
        // The old low-pass corner must be read before it is overwritten, because it caps the new
        // HiFreq; LoFreq is then kept at or above that. With corners 100 and 1000 and differences
        // of +2000 and +500, HiFreq becomes min(2100, 1000) = 1000 and LoFreq max(1500, 1000) =
        // 1500, so the two cannot cross.
        const int oldLo = c.HLPF.LoFreq;
        const int hi = std::min(XoverFreqRange.Clamp(c.HLPF.HiFreq + dHi), oldLo);
        const int lo = std::max(XoverFreqRange.Clamp(c.HLPF.LoFreq + dLo), hi);
        c.HLPF.HiFreq = int16_t(hi);
        c.HLPF.LoFreq = int16_t(lo);
    }
    if (set[2]) c.SoundOn = target.SoundOn;
    if (set[3]) c.Phase = target.Phase;
    if (set[4]) c.Gain = int16_t(CHGainRange.Clamp(c.Gain + dGain));
}

// Replaces target with the clipboard and hands back, through the reference arguments, how far the
// gains and corners moved. ApplyLinkedPaste needs these differences for the rest of the link
// group.
template <typename Ch, int Bands>
void PasteInto(Ch &target, const Ch &clip, int (&dG)[Bands], int &dHi, int &dLo, int &dGain)
{
    // The differences need target's old values, so they are taken before the record is
    // overwritten.
    for (int j = 0; j < Bands; ++j) dG[j] = clip.EQ[j].Gain - target.EQ[j].Gain;
    dHi = clip.HLPF.HiFreq - target.HLPF.HiFreq;
    dLo = clip.HLPF.LoFreq - target.HLPF.LoFreq;
    dGain = clip.Gain - target.Gain;

    // The link group must agree with the link table, and the text slot holds
    // the lock marker and password: neither may come from the clipboard.
    const uint8_t group = target.LinkGroup;
    uint8_t text[sizeof target.TextSlot];
    std::copy(std::begin(target.TextSlot), std::end(target.TextSlot), text);
    target = clip;
    target.LinkGroup = group;
    std::copy(std::begin(text), std::end(text), target.TextSlot);
}

// A clipboard that was never filled is all zero bytes (no valid channel is):
// pasting it would wipe the channel with out-of-range codes.
template <typename Ch> bool IsEmptyClip(const Ch &clip)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(&clip);
    return std::all_of(bytes, bytes + sizeof clip, [](uint8_t b) { return b == 0; });
}

// Only the gain decides: a band with a changed frequency or width still counts as flat while its
// gain is BandGainFlat.
template <typename Ch, int Bands> bool AnyBandNotFlat(const Ch &c)
{
    for (int j = 0; j < Bands; ++j) {
        if (c.EQ[j].Gain != BandGainFlat) return true;
    }
    return false;
}

} // namespace

// Fills the high-level inputs from InRole[0] upwards and marks their pairs. Apply_AUXType places
// its inputs behind HiLevelCHNum, so it has to run after this one to see the new count.
void Apply_HiLevelType()
{
    // The input layout is the tuning's.
    TuningEdit edit;
    if (!edit) return;
    SYS_Data &sys = edit.System();
    // With the source disabled only type and count are zeroed. The old roles and pair marks stay
    // until Apply_AUXType, which then starts at input 0, overwrites them.
    if (!sys.SourceEnable[3]) {
        sys.HiLevelType = 0;
        sys.HiLevelCHNum = 0;
        return;
    }
    // A code from a file or the processor beyond the templates counts as custom.
    if (sys.HiLevelType > MaxTemplate) sys.HiLevelType = 0;
    const int t = sys.HiLevelType;
    // Type 0 is the custom layout: the chosen count is kept, cut to the inputs there are, and the
    // roles start empty. A count of 6 clears InRole[0..5] and marks pairs 0 to 2.
    if (t == 0) {
        const int n = std::min<int>(sys.HiLevelCHNum, AnalogInCount);
        sys.HiLevelCHNum = uint8_t(n);
        for (int i = 0; i < n; ++i) sys.InRole[i] = 0;
        for (int k = 0; k < n / 2; ++k) sys.InPairHiLevel[k] = 1;
        return;
    }
    const QList<int> &roles = TemplateRoles[t];
    const int n = HiLevelCHCount[t];
    // A template may list fewer roles than it has channels; the inputs beyond the list get role 0.
    for (int i = 0; i < n; ++i) sys.InRole[i] = uint8_t(i < roles.size() ? roles[i] : 0);
    sys.HiLevelCHNum = uint8_t(n);
    for (int k = 0; k < n / 2; ++k) sys.InPairHiLevel[k] = 1;
}

// Places the AUX inputs directly behind the high-level ones, then clears the marks and roles left
// over from an earlier layout.
void Apply_AUXType()
{
    TuningEdit edit;
    if (!edit) return;
    SYS_Data &sys = edit.System();
    // The high-level inputs take up the whole role table, so there is no room for AUX and the
    // roles and pair marks stay as they are.
    if (sys.HiLevelCHNum >= AnalogInCount) {
        sys.AUXCHNum = 0;
        return;
    }
    // The high-level count matters only while its source is enabled; otherwise AUX starts at input
    // 0. With 6 high-level inputs, AUX roles begin at InRole[6] and the marks are cleared from
    // pair 3 on.
    const bool hiPresent = sys.SourceEnable[3] != 0;
    const int s = hiPresent ? sys.HiLevelCHNum : 0;
    for (int k = hiPresent ? sys.HiLevelCHNum / 2 : 0; k < AnalogPairCount; ++k) sys.InPairHiLevel[k] = 0;

    if (sys.AUXType > MaxAUXTemplate) sys.AUXType = 0;
    const int t = sys.AUXType;
    const int room = AnalogInCount - s; // roles never go past InRole[15]
    int n;
    if (t == 0) {
        n = std::min<int>(sys.AUXCHNum, room);
        for (int i = 0; i < n; ++i) sys.InRole[s + i] = 0;
    } else {
        // With 12 high-level inputs the room is 4, so an 8-channel template contributes only its
        // first four roles. The role list is indexed without a size test and must hold at least n
        // entries.
        n = std::min(AUXCHCount[t], room);
        const QList<int> &roles = AUXTemplateRoles[t];
        for (int i = 0; i < n; ++i) sys.InRole[s + i] = uint8_t(roles[i]);
    }
    sys.AUXCHNum = uint8_t(n);
    // A stale role behind the last used input would still be matched by SetOutMix_ByRole and
    // routed to an output.
    for (int i = s + n; i < AnalogInCount; ++i) sys.InRole[i] = 0;
}

// True when the pair's roles come from a template. The pair's mark decides whether the high-level
// source and type (source 3) or the AUX ones (source 4) are consulted; type 0 is custom and gives
// false.
bool Check_InPair_Template(int32_t pair)
{
    if (pair < 0 || pair >= AnalogPairCount) return false;
    ModelLocker lock;
    const bool hi = SysData.InPairHiLevel[pair] != 0;
    if (SysData.SourceEnable[3] && SysData.HiLevelType != 0 && hi) return true;
    return SysData.SourceEnable[4] && SysData.AUXType != 0 && !hi;
}

// Any non-zero output mode fixes the output roles. For inputs the channel count and type of the
// pair's side decide, not the source enable that Check_InPair_Template looks at. An unknown kind
// or an input index outside the analogue range counts as fixed.
bool RoleFixedByLayout(int32_t kind, int32_t index)
{
    ModelLocker lock;
    if (kind == CHKindOut) return index >= 0 && index < OutCHCount && SysData.OutModeType != 0;
    if (kind != CHKindIn || index < 0 || index >= AnalogInCount) return true;
    if (SysData.InPairHiLevel[index / 2] != 0) return SysData.HiLevelCHNum != 0 && SysData.HiLevelType != 0;
    return SysData.AUXCHNum != 0 && SysData.AUXType != 0;
}

// A role may be chosen when the layout leaves it free and the channel is in no link group. The
// index counts analogue inputs from 0, while the link table counts all input channels, hence the
// FirstAnalogIn offset.
bool RoleChoosable(int32_t kind, int32_t index)
{
    ModelLocker lock;
    if (RoleFixedByLayout(kind, index)) return false;
    if (kind == CHKindOut) return OutLinkGroup[index] == 0;
    return InLinkGroup[FirstAnalogIn + index] == 0;
}

// Sets the output roles for the mode and rebuilds each output from the defaults, so earlier EQ,
// gain and delay edits of the outputs are lost. The mixes also depend on InRole, so the input
// layout should be applied first.
void Apply_OutModeType()
{
    TuningEdit edit;
    if (!edit) return;
    SYS_Data &sys = edit.System();
    const int t = sys.OutModeType;
    if (t >= 1 && t <= MaxTemplate) {
        const QList<int> &roles = TemplateRoles[t];
        sys.OutCHNum = uint8_t(roles.size());
        for (int ch = 0; ch < OutCHCount; ++ch) sys.OutRole[ch] = uint8_t(ch < roles.size() ? roles[ch] : 0);
    } else if (t == 0) {
        for (auto &role : sys.OutRole) role = 0;
    } else {
        // A mode above the templates keeps the roles of the outputs in use and clears the rest:
        // with OutCHNum 4, roles from index 4 on become 0.
        for (int ch = std::min<int>(sys.OutCHNum, OutCHCount); ch < OutCHCount; ++ch) sys.OutRole[ch] = 0;
    }
    KeepAnalyzerInUse(sys); // an output taken out of use is measured no more
    // The defaults go in first; after the loop below they would wipe the crossovers and mixes just
    // derived from the roles.
    for (auto &out : edit.Group().Out) out = OutCHDefault;
    for (int ch = 0; ch < OutCHCount; ++ch) {
        SetOutHLPF_ByRole(ch);
        SetOutMix_ByRole(ch);
    }
}

void ReapplyRolesForDownload()
{
    // Part of a recall arriving, as the read-out's own store.
    TuningEdit edit(TuningEdit::WhileLocked);
    // The gate is closed before the records change, so NextChange goes to ServeBatch and sends no
    // half-rebuilt tuning as single items.
    Req_Batch = 1;
    for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        SetOutHLPF_ByRole(ch);
        SetOutMix_ByRole(ch);
    }
    // Set last, once the records are complete: ServeBatch answers it by opening the gate and
    // asking for the preset file.
    Req_DownSingle = 1;
}

// Takes the analogue input index from 0, not the channel number; the channel's record lies
// FirstAnalogIn further on.
void SetInHLPF_ByRole(int32_t i)
{
    if (i < 0 || i >= AnalogInCount) return;
    TuningEdit edit;
    if (!edit) return;
    RoleHLPF(SysData.InRole[i], edit.In(FirstAnalogIn + i).HLPF);
}

void SetOutHLPF_ByRole(int32_t ch)
{
    if (ch < 0 || ch >= OutCHCount) return;
    TuningEdit edit;
    if (!edit) return;
    RoleHLPF(SysData.OutRole[ch], edit.Out(ch).HLPF);
}

// Rebuilds the output's mix, 0 for off and 100 for on. Rows 0 to 5 depend on the role's position
// group alone. Rows from 8 on stand for the analogue inputs and are filled by the first step that
// finds one: the same role, then the same position group, then substitute groups. Role 0, or a
// role without a position group, leaves the mix all zero.
void SetOutMix_ByRole(int32_t ch)
{
    if (ch < 0 || ch >= OutCHCount) return;
    TuningEdit edit;
    if (!edit) return;
    OutCH_Data &out = edit.Out(ch);
    for (auto &level : out.MixLevel) level = 0;
    const int r = SysData.OutRole[ch];
    if (r == 0) return;
    const int g = RolePosGroupOf(r);
    if (g < 0) return;

    // Groups 0, 2 and 7 take the even rows and 1, 3 and 8 the odd ones; any other group takes all
    // six. The substitutes further down keep to the same split.
    switch (g) {
    case 0:
    case 2:
    case 7:
        for (int row : {0, 2, 4}) out.MixLevel[row] = 100;
        break;
    case 1:
    case 3:
    case 8:
        for (int row : {1, 3, 5}) out.MixLevel[row] = 100;
        break;
    default:
        for (int row = 0; row < 6; ++row) out.MixLevel[row] = 100;
        break;
    }

    bool any = false;
    // All inputs with a matching role are added, not just the first. For an output with role 23,
    // analogue input 5 with role 22 sets row 13.
    for (int i = 0; i < AnalogInCount; ++i) {
        const int in = SysData.InRole[i];
        if (in == r || (IsSubRole(in) && IsSubRole(r))) {
            out.MixLevel[8 + i] = 100;
            any = true;
        }
    }
    if (any) return;
    if (RouteGroupInputs(out, g)) return;

    // Reached only when no input shares the role or its position group. Groups 4, 5 and 6 add both
    // of their substitutes, while 7 and 8 take the second only if the first has no input. Groups 0
    // and 1 have no substitute, so their analogue rows stay 0.
    switch (g) {
    case 2:
        RouteGroupInputs(out, 0);
        break;
    case 3:
        RouteGroupInputs(out, 1);
        break;
    case 4:
    case 5:
        RouteGroupInputs(out, 0);
        RouteGroupInputs(out, 1);
        break;
    case 6:
        RouteGroupInputs(out, 2);
        RouteGroupInputs(out, 3);
        break;
    case 7:
        if (!RouteGroupInputs(out, 2)) RouteGroupInputs(out, 0);
        break;
    case 8:
        if (!RouteGroupInputs(out, 3)) RouteGroupInputs(out, 1);
        break;
    default:
        break;
    }
}

int32_t MainSourceNow()
{
    ModelLocker lock;
    return SysData.MainSource;
}

// False means nothing was changed, either because the source is out of range or because it is
// already the main source.
bool SetMainSourceModel(int32_t source)
{
    if (!SourceRange.Holds(source)) return false;
    SystemEdit edit;
    if (edit.MainSource() == source) return false;
    edit.MainSource() = uint8_t(source);
    // Must follow the assignment, so that the rules are applied to the new main source.
    edit.KeepSourceRules();
    CurSourceID = source;
    return true;
}

// The code for no mix source is accepted ahead of the range test. A combination refused by
// OpticalWithCoaxial is judged against the current main source, so when both change the main
// source has to be set first.
bool SetMixSourceModel(int32_t code)
{
    if (code != NoMixSourceCode && !SourceRange.Holds(code)) return false;
    SystemEdit edit;
    if (edit.MixSource() == code || OpticalWithCoaxial(edit.MainSource(), code)) return false;
    edit.MixSource() = uint8_t(code);
    return true;
}

bool Check_Role_Pair(int32_t roleA, int32_t roleB)
{
    for (const QList<int> &group : RoleKindGroups) {
        if (group.contains(roleA) && group.contains(roleB)) return true;
    }
    return false;
}

// Takes a channel number and is true only when a template fixes the pair and both of its roles
// belong to one kind group; a custom layout gives false.
bool Check_InCH_Pair(int32_t ch)
{
    if (ch < FirstAnalogIn || ch >= FirstAnalogIn + AnalogInCount) return false;
    ModelLocker lock;
    const int k = (ch - FirstAnalogIn) / 2;
    const bool hi = SysData.InPairHiLevel[k] != 0;
    const bool fixed = hi ? SysData.HiLevelType != 0 : SysData.AUXType != 0;
    if (!fixed) return false;
    // Analogue pairs start on an odd channel: 3 goes with 4 and 5 with 6, so an odd channel looks
    // up and an even one down.
    const int partner = (ch % 2) ? ch + 1 : ch - 1;
    return Check_Role_Pair(SysData.InRole[ch - FirstAnalogIn], SysData.InRole[partner - FirstAnalogIn]);
}

// Pair k is channels 2k + 3 and 2k + 4, so pair 0 gives 3 and 4. The list comes out in ascending
// order.
QList<int> Get_HiLevel_InCHList()
{
    ModelLocker lock;
    QList<int> list;
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (SysData.InPairHiLevel[k]) list << 2 * k + 3 << 2 * k + 4;
    }
    return list;
}

// The exact complement of the high-level list: each unmarked pair is included, whether or not
// AUXCHNum reaches it.
QList<int> Get_AUX_InCHList()
{
    ModelLocker lock;
    QList<int> list;
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (!SysData.InPairHiLevel[k]) list << 2 * k + 3 << 2 * k + 4;
    }
    return list;
}

// A link is held twice, in the channel record and in the link table. Both are cleared together,
// because the member search reads the table while the record is what goes to the processor.
void Clear_InLink()
{
    TuningEdit edit;
    if (!edit) return;
    for (int ch = 0; ch < InCHCount; ++ch) {
        edit.In(ch).LinkGroup = 0;
        InLinkGroup[ch] = 0;
    }
}

void Clear_OutLink()
{
    TuningEdit edit;
    if (!edit) return;
    for (int ch = 0; ch < OutCHCount; ++ch) {
        edit.Out(ch).LinkGroup = 0;
        OutLinkGroup[ch] = 0;
    }
}

// Takes a snapshot of the whole record, so later edits of the channel do not reach the clipboard.
// Any type other than CHKindIn is treated as an output.
bool Copy_CHData(int32_t type, int32_t ch)
{
    ModelLocker lock;
    if (type == CHKindIn) {
        if (ch < 0 || ch >= InCHCount) return false;
        InCHClip = CurGroup.In[ch];
    } else {
        if (ch < 0 || ch >= OutCHCount) return false;
        OutCHClip = CurGroup.Out[ch];
    }
    return true;
}

// Pastes into one channel, then moves the others of its link group by the same differences. The
// parts that follow are chosen by the link set, whereas the target itself takes them all.
bool Paste_CHData(int32_t type, int32_t ch)
{
    TuningEdit edit;
    if (!edit) return false;
    int dHi = 0, dLo = 0, dGain = 0;
    if (type == CHKindIn) {
        if (ch < 0 || ch >= InCHCount || IsEmptyClip(InCHClip)) return false;
        InCH_Data &target = edit.In(ch);
        int dG[InEQBandCount];
        PasteInto(target, InCHClip, dG, dHi, dLo, dGain);
        const int group = InLinkGroup[ch];
        if (group == 0) return true;
        for (int c = 0; c < LinkedInCount; ++c) {
            if (c == ch || InLinkGroup[c] != group) continue;
            ApplyLinkedPaste(edit.In(c), target, dG, dHi, dLo, dGain, InLinkSet);
        }
    } else {
        if (ch < 0 || ch >= OutCHCount || IsEmptyClip(OutCHClip)) return false;
        OutCH_Data &target = edit.Out(ch);
        // Must be read before PasteInto replaces the record, delay included; afterwards it would
        // be 0. With a clipboard delay of 300 and an old one of 100, a linked output at 50 moves
        // to 250 if the range allows.
        const int dDelay = OutCHClip.Delay - target.Delay;
        int dG[OutEQBandCount];
        PasteInto(target, OutCHClip, dG, dHi, dLo, dGain);
        const int group = OutLinkGroup[ch];
        if (group == 0) return true;
        for (int c = 0; c < OutCHCount; ++c) {
            if (c == ch || OutLinkGroup[c] != group) continue;
            OutCH_Data &o = edit.Out(c);
            ApplyLinkedPaste(o, target, dG, dHi, dLo, dGain, OutLinkSet);
            if (OutLinkSet[5]) o.Delay = int16_t(DelayRange.Clamp(o.Delay + dDelay));
        }
    }
    return true;
}

// The tunings shared with the worker; a copy of one on the stack is the caller's own.
static void AssertSharedLocked(const Group_Data &g, const char *where)
{
    // The address tells a shared tuning from a private copy. DefGroup is not among those tested,
    // so reading it needs no lock here.
    const bool preset = &g >= UserGroup && &g < UserGroup + PresetCount;
    if (preset || &g == &CurGroup || &g == &SentGroup || &g == &BandMemGroup || &g == &SwitchMemGroup)
        AssertModelLock(where);
}

// Null for an unknown kind or a channel out of range, which lets callers use the result as their
// bounds check. The pointer leads into the tuning itself, so for a shared one the lock must
// outlast its use.
const EQ_Band *BandsOf(const Group_Data &g, int32_t kind, int32_t ch)
{
    AssertSharedLocked(g, "BandsOf");
    if (kind == CHKindIn && ch >= 0 && ch < InCHCount) return g.In[ch].EQ;
    if (kind == CHKindOut && ch >= 0 && ch < OutCHCount) return g.Out[ch].EQ;
    return nullptr;
}

const HLPF_Data *HLPFOf(const Group_Data &g, int32_t kind, int32_t ch)
{
    AssertSharedLocked(g, "HLPFOf");
    if (kind == CHKindIn && ch >= 0 && ch < InCHCount) return &g.In[ch].HLPF;
    if (kind == CHKindOut && ch >= 0 && ch < OutCHCount) return &g.Out[ch].HLPF;
    return nullptr;
}

// Writable access to the live tuning also requires an open edit. The as_const selects the
// read-only overload, without which this one would call itself; casting const away is valid
// because g came in writable.
EQ_Band *BandsOf(Group_Data &g, int32_t kind, int32_t ch)
{
    if (&g == &CurGroup) AssertTuningEdit("BandsOf");
    return const_cast<EQ_Band *>(BandsOf(std::as_const(g), kind, ch));
}

HLPF_Data *HLPFOf(Group_Data &g, int32_t kind, int32_t ch)
{
    if (&g == &CurGroup) AssertTuningEdit("HLPFOf");
    return const_cast<HLPF_Data *>(HLPFOf(std::as_const(g), kind, ch));
}

// Lists the other members, not ch itself. Group 0 means unlinked and gives an empty list, since
// matching on it would join all unlinked channels.
QList<int> LinkGroupMembers(int32_t kind, int32_t ch)
{
    QList<int> out;
    ModelLocker lock;
    if (kind == CHKindIn) {
        if (ch < 0 || ch >= InCHCount || InLinkGroup[ch] == 0) return out;
        for (int c = 0; c < LinkedInCount; ++c)
            if (c != ch && InLinkGroup[c] == InLinkGroup[ch]) out.append(c);
    } else if (kind == CHKindOut) {
        if (ch < 0 || ch >= OutCHCount || OutLinkGroup[ch] == 0) return out;
        for (int c = 0; c < OutCHCount; ++c)
            if (c != ch && OutLinkGroup[c] == OutLinkGroup[ch]) out.append(c);
    }
    return out;
}

// Narrows the group to the members that share this parameter: if its link set entry is off, or
// param is out of range, the list is empty and an edit stays on its own channel.
QList<int> LinkedChannels(int32_t kind, int32_t ch, int32_t param)
{
    if (param < 0 || param >= LinkSetCount) return {};
    ModelLocker lock;
    const bool shared = kind == CHKindIn ? InLinkSet[param] != 0 : OutLinkSet[param] != 0;
    return shared ? LinkGroupMembers(kind, ch) : QList<int>{};
}

// Any type other than CHKindOut is read as an input here, the reverse of Copy_CHData's default. A
// channel out of range counts as flat.
bool Check_EQ_NotFlat(int32_t ch, int32_t type)
{
    ModelLocker lock;
    if (type == CHKindOut) {
        if (ch < 0 || ch >= OutCHCount) return false;
        return AnyBandNotFlat<OutCH_Data, OutEQBandCount>(CurGroup.Out[ch]);
    }
    if (ch < 0 || ch >= InCHCount) return false;
    return AnyBandNotFlat<InCH_Data, InEQBandCount>(CurGroup.In[ch]);
}

// Asks the same of the gains put aside by SetChannelEQByPass, so true means that switching the EQ
// back on has something to restore.
bool Check_ByPassEQ_NotFlat(int32_t ch, int32_t type)
{
    ModelLocker lock;
    if (type == CHKindOut) {
        if (ch < 0 || ch >= OutCHCount) return false;
        return AnyBandNotFlat<OutCH_Data, OutEQBandCount>(SwitchMemGroup.Out[ch]);
    }
    if (ch < 0 || ch >= InCHCount) return false;
    return AnyBandNotFlat<InCH_Data, InEQBandCount>(SwitchMemGroup.In[ch]);
}

// Here on means the EQ is heard: true brings the remembered gains back, false stores them and puts
// the default gains in their place. Frequency and width stay live throughout.
bool SetChannelEQByPass(int32_t kind, int32_t ch, bool on)
{
    TuningEdit edit;
    if (!edit) return false;
    EQ_Band *live = BandsOf(edit.Group(), kind, ch);
    // Whether the EQ is on is read from the gains, not from a flag. Without this test a second
    // switch-off would store flat gains over the remembered ones, and a second switch-on would
    // overwrite live edits.
    if (!live || Check_EQ_NotFlat(ch, kind) == on) return false;
    EQ_Band *mem = BandsOf(SwitchMemGroup, kind, ch);
    const EQ_Band *def = BandsOf(DefGroup, kind, ch);
    const int count = kind == CHKindIn ? InEQBandCount : OutEQBandCount;
    for (int j = 0; j < count; ++j) {
        if (on) {
            live[j].Gain = mem[j].Gain;
        } else {
            mem[j].Gain = live[j].Gain;
            live[j].Gain = def[j].Gain;
        }
    }
    return true;
}

bool SetEQByPassLinked(int32_t kind, int32_t ch, bool on)
{
    TuningEdit edit;
    if (!edit) return false;
    bool changed = SetChannelEQByPass(kind, ch, on);
    // The call stands before the || so that it runs for each linked channel; the other way round,
    // the first change would skip the rest.
    for (int k : LinkedChannels(kind, ch, LinkEQ)) changed = SetChannelEQByPass(kind, k, on) || changed;
    return changed;
}

void ResetChannelEQ(int32_t kind, int32_t ch)
{
    TuningEdit edit;
    if (!edit) return;
    EQ_Band *live = BandsOf(edit.Group(), kind, ch);
    if (!live) return;
    const EQ_Band *def = BandsOf(DefGroup, kind, ch);
    EQ_Band *bypassMem = BandsOf(SwitchMemGroup, kind, ch);
    const int count = kind == CHKindIn ? InEQBandCount : OutEQBandCount;
    for (int j = 0; j < count; ++j) {
        live[j].Freq = def[j].Freq;
        live[j].Gain = def[j].Gain;
        live[j].BW = def[j].BW;
        // The bypass memory is reset too, otherwise switching the EQ on later would bring back the
        // gains from before the reset.
        bypassMem[j].Gain = def[j].Gain;
    }
}

// Changes the mode of the channel and of those sharing its EQ, and starts each from default bands,
// with the gains in both memories reset as well. The edit is tested before BandsOf, whose writable
// overload asserts that one is open.
bool SetEQModeLinked(int32_t kind, int32_t ch, bool geq)
{
    TuningEdit edit;
    if (!edit || !BandsOf(CurGroup, kind, ch)) return false;
    const int count = kind == CHKindIn ? InEQBandCount : OutEQBandCount;
    const auto apply = [&](int k) {
        (kind == CHKindIn ? edit.In(k).EQMode : edit.Out(k).EQMode) = geq ? 1 : 0;
        ResetChannelEQ(kind, k);
        EQ_Band *mem = BandsOf(BandMemGroup, kind, k);
        for (int j = 0; j < count; ++j) mem[j].Gain = BandGainFlat;
    };
    apply(ch);
    for (int k : LinkedChannels(kind, ch, LinkEQ)) apply(k);
    return true;
}
