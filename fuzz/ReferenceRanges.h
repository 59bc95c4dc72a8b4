// The fuzzers' own account of what the model may hold, written out from the
// record layouts byte by byte (offsets as numbers, not the program's structs
// or range table), so that a hole in the program's table shows as a verdict
// the fuzzer does not share.
#pragma once

#include "core/DataStruct.h"
#include "core/SharedState.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace reference {

// One checked field: its offset in the record, its width (1 byte, or 2 for
// a little-endian int16) and its closed range.
struct Field
{
    int offset;
    int width;
    int lo;
    int hi;
};

inline int Read(const uint8_t *p, const Field &f)
{
    return f.width == 1 ? p[f.offset] : int16_t(uint16_t(p[f.offset] | p[f.offset + 1] << 8));
}

inline void Write(uint8_t *p, const Field &f, int v)
{
    p[f.offset] = uint8_t(v);
    if (f.width == 2) p[f.offset + 1] = uint8_t(v >> 8);
}

inline void AddBands(std::vector<Field> &t, int count)
{
    for (int b = 0; b < count; ++b) {
        t.push_back({8 * b, 2, 20, 20000});    // centre frequency, Hz
        t.push_back({8 * b + 2, 2, 480, 720}); // gain code, -12..+12 dB
        t.push_back({8 * b + 4, 2, 0, 295});   // bandwidth index
    }
}

// The 8-byte crossover at: frequencies 20..20000, type 0..2, slope 0..7 or 8 (off).
inline void AddCrossover(std::vector<Field> &t, int at)
{
    t.push_back({at, 2, 20, 20000});
    t.push_back({at + 2, 1, 0, 2});
    t.push_back({at + 3, 1, 0, 8});
    t.push_back({at + 4, 2, 20, 20000});
    t.push_back({at + 6, 1, 0, 2});
    t.push_back({at + 7, 1, 0, 8});
}

// Input record, 112 bytes.
inline const std::vector<Field> &InputFields()
{
    static const std::vector<Field> t = [] {
        std::vector<Field> v;
        AddBands(v, 10);
        v.push_back({80, 1, 0, 1});   // sound on
        v.push_back({81, 1, 0, 1});   // phase
        v.push_back({82, 2, 0, 660}); // gain code, -60..+6 dB
        v.push_back({86, 1, 0, 1});   // EQ mode
        v.push_back({87, 1, 0, 8});   // link group
        AddCrossover(v, 88);
        return v;
    }();
    return t;
}

// Output record, 296 bytes.
inline const std::vector<Field> &OutputFields()
{
    static const std::vector<Field> t = [] {
        std::vector<Field> v;
        AddBands(v, 31);
        v.push_back({248, 1, 0, 1});
        v.push_back({249, 1, 0, 1});
        v.push_back({250, 2, 0, 660});
        v.push_back({252, 2, 0, 1920}); // delay, 1/96 ms
        v.push_back({254, 1, 0, 1});
        v.push_back({255, 1, 0, 8});
        AddCrossover(v, 256);
        // Mixer levels; rows 6 and 7 carry no source and stay 0.
        for (int r = 0; r < 24; ++r) v.push_back({264 + r, 1, 0, r == 6 || r == 7 ? 0 : 100});
        return v;
    }();
    return t;
}

// System block, bytes 0..79. The mix source (1), the attenuation (13) and
// the channel counts' sum have rules of their own, below.
inline const std::vector<Field> &SystemFields()
{
    static const std::vector<Field> t = [] {
        std::vector<Field> v{
            {0, 1, 0, 4},       // main source
            {8, 2, 0, 35},      // master volume
            {10, 1, 0, 22},     // high-level template
            {11, 1, 0, 4},      // AUX template
            {12, 1, 0, 22},     // output template
            {14, 1, 0, 1},      // master sound on
            {16, 1, 0, 16},     // high-level inputs
            {17, 1, 0, 16},     // AUX inputs
            {18, 1, 1, 16},     // outputs in use
            {19, 1, 0, 15},     // analyzer output
            {22, 1, 0, 1},      // guide closed
            {64, 1, 0, 4},      // generator type
            {65, 1, 0, 60},     // generator volume
            {66, 2, 20, 20000}, // generator frequency
        };
        for (int i = 2; i <= 6; ++i) v.push_back({i, 1, 0, 1});   // sources present
        for (int i = 32; i < 64; ++i) v.push_back({i, 1, 0, 31}); // input and output roles
        return v;
    }();
    return t;
}

inline bool Fields(const uint8_t *p, const std::vector<Field> &t)
{
    for (const Field &f : t) {
        const int v = Read(p, f);
        if (v < f.lo || v > f.hi) return false;
    }
    return true;
}

inline bool Zero(const uint8_t *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// High-pass at or below low-pass.
inline bool InOrder(const uint8_t *c, int at)
{
    return Read(c, {at, 2, 0, 0}) <= Read(c, {at + 4, 2, 0, 0});
}

// A record of all zeros is a preset never filled: only presets 1..6 have one.
inline bool Input(const uint8_t *c, int group)
{
    if (group >= 1 && group <= 6 && Zero(c, 112)) return true;
    return Fields(c, InputFields()) && InOrder(c, 88);
}

inline bool Output(const uint8_t *c, int group)
{
    if (group >= 1 && group <= 6 && Zero(c, 296)) return true;
    return Fields(c, OutputFields()) && InOrder(c, 256);
}

inline bool Group(const Group_Data &g, int group)
{
    static_assert(sizeof(InCH_Data) == 112 && sizeof(OutCH_Data) == 296, "record layout");
    for (const InCH_Data &c : g.In)
        if (!Input(reinterpret_cast<const uint8_t *>(&c), group)) return false;
    for (const OutCH_Data &c : g.Out)
        if (!Output(reinterpret_cast<const uint8_t *>(&c), group)) return false;
    return true;
}

inline bool System(const uint8_t *s)
{
    if (!Fields(s, SystemFields())) return false;
    if (s[1] > 4 && s[1] != 255) return false; // mix source: a source or none
    const int atten = s[13];
    if (atten != 0 && atten != 12 && atten != 24 && atten != 36 && atten != 120) return false;
    // High-level inputs come in pairs; both kinds share the sixteen analogue inputs.
    return s[16] % 2 == 0 && s[16] + s[17] <= 16;
}

// The level reply's byte 51 names the source playing: a main source code.
inline bool LevelSource(int32_t v)
{
    return v >= 0 && v <= 4;
}

// The whole model as the windows would see it. Call where no other thread
// writes it.
inline bool Model()
{
    if (!System(reinterpret_cast<const uint8_t *>(&SysData)) || !Group(CurGroup, 0)) return false;
    for (int p = 0; p < PresetCount; ++p)
        if (!Group(UserGroup[p], p + 1)) return false;
    for (int ch = 0; ch < InCHCount; ++ch)
        if (InLinkGroup[ch] < 0 || InLinkGroup[ch] > 8) return false;
    for (int ch = 0; ch < OutCHCount; ++ch)
        if (OutLinkGroup[ch] < 0 || OutLinkGroup[ch] > 8) return false;
    return LevelSource(LampData[51]);
}

} // namespace reference
