/*
 * Builds the default channel and system records at compile time and copies them into the live
 * tuning at start. The role-based crossover and mixer steps then adjust the live records, and only
 * the adjusted result becomes DefGroup and the start of the sent copy. That order matters, because
 * each stage works on what the one before it left behind.
 */
#include "core/Defaults.h"

#include "core/BufDataProce.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"

#include <cstring>

namespace {

constexpr int16_t InBandFreq[InEQBandCount] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr int16_t OutBandFreq[OutEQBandCount] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// By the record's formula, 0.05 + 0.01 x 133 = 1.38 octaves.
constexpr int16_t DefaultBW = 133;

constexpr EQ_Band FlatBand(int16_t freq)
{
    EQ_Band b{};
    b.Freq = freq;
    // Code 600 is 0 dB, so the band changes nothing until its gain is moved.
    b.Gain = 600;
    b.BW = DefaultBW;
    return b;
}

// Seven blanks and a zero byte: reads as unlocked.
template <size_t N> constexpr void BlankTextSlot(uint8_t (&slot)[N])
{
    for (size_t i = 0; i + 1 < N; ++i) slot[i] = 0x20;
    slot[N - 1] = 0;
}

// The gain is a code, not dB: 600 gives 600 / 10 - 60 = 0 dB, and 400 gives -20 dB.
constexpr InCH_Data MakeInDefault(int16_t gain)
{
    InCH_Data d{};
    for (int i = 0; i < InEQBandCount; ++i) d.EQ[i] = FlatBand(InBandFreq[i]);
    d.SoundOn = 1;
    d.Gain = gain;
    // 20 and 20000 are the codes for high-pass off and low-pass off.
    d.HLPF.HiFreq = 20;
    d.HLPF.LoFreq = 20000;
    BlankTextSlot(d.TextSlot);
    return d;
}

constexpr OutCH_Data MakeOutDefault()
{
    OutCH_Data d{};
    for (int i = 0; i < OutEQBandCount; ++i) d.EQ[i] = FlatBand(OutBandFreq[i]);
    d.SoundOn = 1;
    d.Gain = 600;
    d.HLPF.HiFreq = 5000;
    d.HLPF.HiOct = 1;
    d.HLPF.LoFreq = 20000;
    for (int row : {0, 2, 4, 8, 10, 12}) d.MixLevel[row] = 100;
    BlankTextSlot(d.TextSlot);
    return d;
}

constexpr uint8_t DefaultRoles[AnalogInCount] = {1, 7, 2, 8, 3, 9, 13, 16, 25, 26, 14, 17, 19, 20, 22, 23};

constexpr SYS_Data MakeSysDefault()
{
    SYS_Data s{};
    s.MainSource = 4;
    s.MixSource = 255;
    for (int i = 0; i < 5; ++i) s.SourceEnable[i] = 1;
    s.MasterVolume = 27;
    s.MasterSoundOn = 1;
    s.AUXCHNum = 16;
    s.OutCHNum = 16;
    // One loop fills both role tables because inputs and outputs both number 16; input i and
    // output i start with the same role.
    for (int i = 0; i < AnalogInCount; ++i) {
        s.InRole[i] = DefaultRoles[i];
        s.OutRole[i] = DefaultRoles[i];
    }
    s.GenVolume = 36;
    s.GenFreq = 1000;
    return s;
}

} // namespace

// The extern declarations in the header give these constants external linkage; without them
// constexpr would keep them local to this file.
constexpr InCH_Data InCHDefault = MakeInDefault(600);
constexpr InCH_Data InCHDefault01 = MakeInDefault(400);
constexpr OutCH_Data OutCHDefault = MakeOutDefault();
constexpr SYS_Data SysDataDefault = MakeSysDefault();

void InitDefaultData()
{
    // The defaults replace whatever was there, locked or not.
    TuningEdit edit(TuningEdit::WhileLocked);

    for (auto &preset : UserGroup) {
        std::memset(preset.Head.Name, 0x20, sizeof preset.Head.Name - 1);
        preset.Head.Name[sizeof preset.Head.Name - 1] = 0;
    }
    std::memset(edit.Group().Head.Name, 0, sizeof CurGroup.Head.Name);

    for (auto &lamp : LampData) lamp = 0;

    SelOutCH = 0;
    SelInCH = -1;

    for (int i = 0; i < LinkSetCount; ++i) {
        InLinkSet[i] = 0;
        OutLinkSet[i] = 0;
    }
    edit.System() = SysDataDefault;

    // The protocol layer's fixed frame bytes are set here.
    InitFrameHead();

    // These assignments replace whole records, so they must come before the role steps, whose
    // results they would otherwise wipe.
    edit.In(0) = InCHDefault01;
    edit.In(1) = InCHDefault01;
    for (int ch = 2; ch < InCHCount; ++ch) edit.In(ch) = InCHDefault;
    for (int ch = 0; ch < OutCHCount; ++ch) edit.Out(ch) = OutCHDefault;

    for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        SetOutHLPF_ByRole(ch);
        SetOutMix_ByRole(ch);
    }

    // Taken after the role steps, so the default group holds the adjusted crossovers and mixers,
    // not the plain records.
    DefGroup = CurGroup;
    StartSentCopy();
    // The memories, the link tables, the lock and the playing source from the defaults.
    FollowWholeTuning(WholeTuning::Defaults);
}
