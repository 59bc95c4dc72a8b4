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
inline constexpr FieldRange SwitchRange{0, 1}; // sound on, phase, EQ mode
inline constexpr FieldRange LinkGroupRange{0, 8};

// The system block (bytes 0..79; the rest is the program's own).
inline constexpr FieldRange SourceRange{0, 4}; // optical, coaxial, Bluetooth, high level, AUX
inline constexpr uint8_t NoMixSourceCode = 255;
inline constexpr FieldRange MasterVolumeRange{0, 35};
inline constexpr FieldRange LayoutTemplateRange{0, 22}; // high-level inputs and outputs, 0 custom
inline constexpr FieldRange AUXTemplateRange{0, 4};
inline constexpr uint8_t MainSourceAttenCodes[] = {0, 12, 24, 36, 120};
inline constexpr FieldRange AnalogCountRange{0, AnalogInCount}; // high-level and AUX inputs in use
inline constexpr FieldRange OutCHNumRange{1, OutCHCount};
inline constexpr FieldRange RTAChannelRange{0, OutCHCount - 1};
inline constexpr FieldRange RoleRange{0, 31};
inline constexpr FieldRange GenTypeRange{0, 4};
inline constexpr FieldRange GenVolumeRange{0, 60};
inline constexpr FieldRange GenFreqRange{20, 20000};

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

// A channel or system reply as the collector holds it (class, channel or
// system type, item, its data): false when storing it would put a value
// outside its range into the model. A channel reply carries its whole record
// and the system block its 80 bytes; one shorter cannot be stored whole.
bool ReplyInRange(int cls, int type, int item, const uint8_t *data, int len);

// One channel record and its crossover order. A record that is all zero is
// an empty one (a preset never read, or never filled in the processor) and
// passes. On false, where names the first field out of range.
bool InputInRange(const InCH_Data &c, QString *where = nullptr);
bool OutputInRange(const OutCH_Data &c, QString *where = nullptr);

// A whole tuning (head, inputs, outputs) and the system block. On false,
// where names the first field out of range.
bool GroupInRange(const Group_Data &g, QString *where = nullptr);
bool SystemInRange(const SYS_Data &s, QString *where = nullptr);

// The live tuning, the presets, the system block and the link tables, as the
// checks after every action of a test see them. Takes the model lock.
bool ModelInRange(QString *where = nullptr);
