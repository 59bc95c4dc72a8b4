// The ranges every field of the model may hold: the one table that the
// writers' clamps use and that every path bringing data in (a file, a stored
// reply, a preset recall) checks, so no value reaches the processor that no
// control of the program could have made.
#pragma once

#include "core/DataStruct.h"

#include <QString>
#include <cstdint>

// The closed range lo..hi of one field's code.
struct FieldRange
{
    int32_t lo;
    int32_t hi;

    constexpr bool Holds(int64_t v) const { return v >= lo && v <= hi; }
    constexpr int32_t Clamp(int64_t v) const { return v < lo ? lo : v > hi ? hi : int32_t(v); }
};

// Channel records.
inline constexpr FieldRange BandFreqRange{20, 20000};  // EQ_Band::Freq, Hz
inline constexpr FieldRange BandGainRange{480, 720};   // EQ_Band::Gain, -12..+12 dB
inline constexpr FieldRange BandWidthRange{0, 295};    // EQ_Band::BW, index into QTable
inline constexpr FieldRange CHGainRange{0, 660};       // channel gain, -60..+6 dB
inline constexpr FieldRange DelayRange{0, 1920};       // output delay, steps of 1/96 ms
inline constexpr FieldRange XoverFreqRange{20, 20000}; // HiFreq (20 = off), LoFreq (20000 = off)
inline constexpr FieldRange XoverTypeRange{0, 2};      // Linkwitz-Riley, Butterworth, Bessel
inline constexpr FieldRange XoverSlopeRange{0, 8};     // 6..48 dB per octave; 8 no slope (filter off)
inline constexpr FieldRange MixLevelRange{0, 100};
inline constexpr FieldRange MixUnusedRange{0, 0}; // mixer rows 6 and 7 carry no source
inline constexpr FieldRange SwitchRange{0, 1};    // sound on, phase, EQ mode
inline constexpr FieldRange LinkGroupRange{0, 8};

// The system block (bytes 0..79; the rest is the program's own).
inline constexpr FieldRange SourceRange{0, 4}; // optical, coaxial, Bluetooth, high level, AUX
inline constexpr uint8_t NoMixSourceCode = 255;
inline constexpr FieldRange MasterVolumeRange{0, 35};
inline constexpr FieldRange LayoutTemplateRange{0, 22}; // high-level inputs and outputs, 0 custom
inline constexpr FieldRange AUXTemplateRange{0, 4};
inline constexpr uint8_t MainSourceAttenCodes[] = {0, 12, 24, 36, 120};
inline constexpr FieldRange AnalogCountRange{0, AnalogInCount}; // high-level and AUX inputs in use
// High-level inputs come in pairs, and both kinds share the sixteen analogue
// inputs (and the sixteen role slots): HiLevelCHNum even, the sum at most 16.
inline constexpr int AnalogCountSumMax = AnalogInCount;
inline constexpr FieldRange OutCHNumRange{1, OutCHCount};
inline constexpr FieldRange RTAChannelRange{0, OutCHCount - 1};
inline constexpr FieldRange RoleRange{0, 31};
inline constexpr FieldRange GenTypeRange{0, 4};
inline constexpr FieldRange GenVolumeRange{0, 60};
inline constexpr FieldRange GenFreqRange{20, 20000};

// Every check of a channel record names the group the record belongs to:
// 0 the live tuning, 1..6 a preset. A record that is all zero is an empty
// one, a preset the processor never filled, and passes in a preset only; in
// the live tuning it would be a muted -60 dB channel with bands at 0 Hz.
bool EmptyRecordAllowed(int group);
// Optical and coaxial are never main and mix source at once: with the pair,
// the mix source goes off; an attenuation that is none of the five codes
// becomes 0. Every path that writes or brings in the sources (the source
// writers, a stored reply, a file, the step after a whole tuning) keeps them
// here. True when it changed the block.
bool KeepSourceRules(SYS_Data &s);
// The analyzer measures an output in use: one past the outputs in use goes
// back to the first. The layout writers, a stored reply, a file and the step
// after a whole tuning keep it. True when it changed the block.
bool KeepAnalyzerInUse(SYS_Data &s);
// Every rule between the system block's fields: the source rules and the
// analyzer's output. True when it changed the block.
bool KeepSystemRules(SYS_Data &s);
// The pair the rule forbids: optical and coaxial as main and mix source.
constexpr bool OpticalWithCoaxial(int main, int mix)
{
    return (main == 0 && mix == 1) || (main == 1 && mix == 0);
}

// What the processor holds is never refused: it is the only source of its
// tuning, and a refusal would end every link to it. A reply shorter than the
// record it stores is asked again; a whole one is put into range. Each field
// out of its range is clamped to the nearer end, a high-pass above its
// low-pass comes down to it. A record of the live tuning that is all zero
// (never filled) becomes def, the channel's default record; a preset's empty
// record stays empty. True when the record changed.
bool RepairInput(InCH_Data &c, int group, const InCH_Data &def);
bool RepairOutput(OutCH_Data &c, int group, const OutCH_Data &def);
// The system block's bytes 0..79 likewise. A source marked available by any
// non-zero byte is available (1): that is no repair. A mix source that is no
// source is none; an attenuation that is none of the five codes none; an odd
// count of high-level inputs one less, and the AUX inputs what the sixteen
// leave. True when a field was out of its range.
bool RepairSystem(SYS_Data &s);
// The least length of a reply that the store takes whole: a channel record,
// the system block's 80 bytes; 0 for the rest.
int ReplyBytesNeeded(int cls, int type);
// The level reply's byte that names the playing source is only shown: true
// when it names a source, else the reply says nothing of it.
bool LevelSourceValid(const uint8_t *data, int len);

// Byte of the level reply (system item 3) that names the source playing
// now: a main source code, shown as such.
inline constexpr int LevelSourceByte = 51;

// One channel record of group and its crossover order. On false, where
// names the first field out of range.
bool InputInRange(const InCH_Data &c, int group, QString *where = nullptr);
bool OutputInRange(const OutCH_Data &c, int group, QString *where = nullptr);

// A whole tuning (head, inputs, outputs) as group, and the system block with
// its channel counts. On false, where names the first field out of range.
bool GroupInRange(const Group_Data &g, int group, QString *where = nullptr);
bool SystemInRange(const SYS_Data &s, QString *where = nullptr);

// The live tuning, the presets, the system block and the link tables, as the
// checks after every action of a test see them. Takes the model lock.
bool ModelInRange(QString *where = nullptr);
