// Tunings and system blocks that differ from the defaults (and from each
// other, by seed) in every byte that can, while every field stays within the
// model's ranges: what a processor can hold, so the link stores it.
#pragma once

#include "core/DataStruct.h"
#include "core/ModelRanges.h"

#include <cstring>

namespace validmodel {

// The bytes seed gives, as the link tests always used them.
inline void FillBytes(void *p, int size, int seed)
{
    auto *b = static_cast<uint8_t *>(p);
    for (int i = 0; i < size; ++i) b[i] = uint8_t(i * 31 + seed);
}

// v brought into r by wrapping, so different values stay different.
inline int Wrap(int v, const FieldRange &r)
{
    const int span = r.hi - r.lo + 1;
    return r.lo + ((v % span) + span) % span;
}

template <typename Ch> void FitChannel(Ch &c)
{
    for (EQ_Band &b : c.EQ) {
        b.Freq = int16_t(Wrap(b.Freq, BandFreqRange));
        b.Gain = int16_t(Wrap(b.Gain, BandGainRange));
        b.BW = int16_t(Wrap(b.BW, BandWidthRange));
    }
    c.SoundOn = uint8_t(c.SoundOn & 1);
    c.Phase = uint8_t(c.Phase & 1);
    c.Gain = int16_t(Wrap(c.Gain, CHGainRange));
    c.EQMode = uint8_t(c.EQMode & 1);
    if (c.LinkGroup > LinkGroupRange.hi) c.LinkGroup = 0;
    HLPF_Data &x = c.HLPF;
    x.HiFreq = int16_t(Wrap(x.HiFreq, FieldRange{XoverFreqRange.lo, 10000}));
    x.LoFreq = int16_t(Wrap(x.LoFreq, FieldRange{x.HiFreq, XoverFreqRange.hi}));
    x.HiType = uint8_t(Wrap(x.HiType, XoverTypeRange));
    x.LoType = uint8_t(Wrap(x.LoType, XoverTypeRange));
    x.HiOct = uint8_t(Wrap(x.HiOct, XoverSlopeRange));
    x.LoOct = uint8_t(Wrap(x.LoOct, XoverSlopeRange));
}

inline void FitGroup(Group_Data &g)
{
    for (InCH_Data &c : g.In) FitChannel(c);
    for (OutCH_Data &c : g.Out) {
        FitChannel(c);
        c.Delay = int16_t(Wrap(c.Delay, DelayRange));
        for (uint8_t &m : c.MixLevel) m = uint8_t(Wrap(m, MixLevelRange));
        c.MixLevel[6] = c.MixLevel[7] = 0; // rows without a source
    }
}

inline void FitSystem(SYS_Data &s)
{
    s.MainSource = uint8_t(Wrap(s.MainSource, SourceRange));
    s.MixSource = s.MixSource % 6 == 5 ? NoMixSourceCode : uint8_t(Wrap(s.MixSource, SourceRange));
    KeepSourceRules(s); // optical and coaxial never main and mix at once
    for (uint8_t &e : s.SourceEnable) e = uint8_t(e & 1);
    s.MasterVolume = int16_t(Wrap(s.MasterVolume, MasterVolumeRange));
    s.HiLevelType = uint8_t(Wrap(s.HiLevelType, LayoutTemplateRange));
    s.AUXType = uint8_t(Wrap(s.AUXType, AUXTemplateRange));
    s.OutModeType = uint8_t(Wrap(s.OutModeType, LayoutTemplateRange));
    s.MainSourceAtten = MainSourceAttenCodes[s.MainSourceAtten % 5];
    s.MasterSoundOn = uint8_t(s.MasterSoundOn & 1);
    // High-level inputs in pairs; both kinds share the sixteen analogue inputs.
    s.HiLevelCHNum = uint8_t(Wrap(s.HiLevelCHNum, AnalogCountRange) & ~1);
    s.AUXCHNum = uint8_t(Wrap(s.AUXCHNum, FieldRange{0, AnalogCountSumMax - s.HiLevelCHNum}));
    s.OutCHNum = uint8_t(Wrap(s.OutCHNum, OutCHNumRange));
    s.RTAChannel = uint8_t(Wrap(s.RTAChannel, RTAChannelRange));
    KeepAnalyzerInUse(s); // an output in use
    s.CloseGuideFlg = uint8_t(s.CloseGuideFlg & 1);
    for (uint8_t &r : s.InRole) r = uint8_t(Wrap(r, RoleRange));
    for (uint8_t &r : s.OutRole) r = uint8_t(Wrap(r, RoleRange));
    s.GenType = uint8_t(Wrap(s.GenType, GenTypeRange));
    s.GenVolume = uint8_t(Wrap(s.GenVolume, GenVolumeRange));
    s.GenFreq = int16_t(Wrap(s.GenFreq, GenFreqRange));
}

// A tuning from seed's bytes, fitted into range.
inline void FillValidGroup(Group_Data &g, int seed)
{
    FillBytes(&g, int(sizeof g), seed);
    FitGroup(g);
}

inline void FillValidSystem(SYS_Data &s, int seed)
{
    FillBytes(&s, int(sizeof s), seed);
    FitSystem(s);
}

} // namespace validmodel
