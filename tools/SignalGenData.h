// The signal generator's share of the system block. Every write goes through
// these functions: each checks its value against the field's range first,
// holds the model lock, and refuses while the tuning is locked. The change
// tracker sends what changed.
#pragma once

#include "core/ModelRanges.h"

#include <cstdint>

constexpr int GenTypeOff = 0;
constexpr int GenTypeCount = 5; // off, pink, white, sine, half-wave sine
constexpr int GenVolumeMin = GenVolumeRange.lo;
constexpr int GenVolumeMax = GenVolumeRange.hi;
constexpr int GenVolumeOffset = 60; // shown as value - 60 dB
constexpr int GenFreqMin = GenFreqRange.lo;
constexpr int GenFreqMax = GenFreqRange.hi;
constexpr int GenOutputCount = 16;
constexpr uint16_t GenAllOutputs = 0xFFFF;

// Kept for the whole run, across openings of the window: whether the output
// selection was edited while a signal was on, and the selection to bring
// back when a signal type is chosen after such an edit.
extern uint8_t GenMaskEditedFlg;
extern uint16_t GenSavedCHMask;

struct GenSettings
{
    int type = 0;
    int volume = 0;
    int freq = 0;
    uint16_t mask = 0;
};
GenSettings ReadGenSettings();

// Each returns whether the value was taken (a value equal to the stored one
// is not, except for an output's bit, which is simply set again).
bool SetGenType(int type);               // refuses a type outside 0..4; applies the selection rule
bool SetGenVolume(int volume);           // clamped to 0..60
bool SetGenFreq(int hz);                 // clamped to 20..20000
bool SetGenOutput(int n, bool receives); // refuses an output outside 0..15
