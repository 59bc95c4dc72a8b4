// Units, conversions and lookup tables: the one place that decides how a
// record's integer code is shown, so every box and graph shows the same number.
#pragma once

#include "core/ModelRanges.h"

#include <cstdint>

constexpr double MsPerSample = 1.0 / 96.0;       // one delay step: a sample at 96 kHz
constexpr int32_t TempCode = 75;                 // air temperature + 50 degrees C; fixed at 25 degrees
constexpr int32_t MaxDelaySteps = DelayRange.hi; // 20 ms

// Delay display unit of the delay texts; 4 at every start. Written on the GUI
// thread under the model lock: the change tracker compares it like a record.
constexpr int32_t DelayUnitMs = 4;
constexpr int32_t DelayUnitCm = 5;
constexpr int32_t DelayUnitInch = 6;
extern int32_t DelayUnit;

constexpr int QTableCount = 296;
constexpr int EQFreqCount = 241;
constexpr int EQFreqIndex1k = 136;
constexpr int SigFreqCount = 54;
constexpr int RTABandCount = 31;

constexpr int BandGainMin = BandGainRange.lo;
constexpr int BandGainFlat = 600;
constexpr int BandGainMax = BandGainRange.hi;
constexpr int CHGainMin = CHGainRange.lo;
constexpr int CHGainZero = 600;
constexpr int CHGainMax = CHGainRange.hi;
constexpr int FreqMin = XoverFreqRange.lo;
constexpr int FreqMax = XoverFreqRange.hi;

extern const double QTable[QTableCount];         // Q of bandwidth index i (0.05 + 0.01 i octaves)
extern const double EQFreqTable[EQFreqCount];    // 1/24-octave grid, 19.7 Hz .. 20 kHz
extern const int32_t SigFreqTable[SigFreqCount]; // signal generator frequencies
extern const int32_t RTAFreqTable[RTABandCount]; // analyzer third-octave bands, 20 Hz .. 20 kHz

int32_t Q_To_BWIndex(double q);
int32_t Freq_To_Index(double frequency);
int32_t SigFreq_To_Index(int32_t frequency);
double GainCode_To_dB(int32_t code);   // band gain: (code - 600) / 10
double CHGainCode_To_dB(int32_t code); // channel gain: code / 10 - 60

// Graph mapping: +12 dB at the top, -12 dB at the bottom, three decades from
// 20 Hz across the width. Zero sizes and frequencies at or below 0 give the
// plot's origin instead of dividing by zero.
int32_t dB_To_PosY(double dB, int32_t height);
float dB_To_PosY_F(double dB, int32_t height);
int32_t Freq_To_PosX(double frequency, int32_t width);
float Freq_To_PosX_F(double frequency, int32_t width);
// The same columns from log10(f / 20) already taken (for a fixed grid of frequencies).
int32_t Decades_To_PosX(double decades, int32_t width);
float Decades_To_PosX_F(double decades, int32_t width);
double PosY_To_dB(int32_t y, int32_t height); // offset by half a unit for the caller's truncation
int32_t PosX_To_Freq(int32_t x, int32_t width);

// Speed of sound at TempCode, in metres per millisecond (0.346).
double SoundMetresPerMs();
// A delay of steps shown in unit 4 (ms, to 3 decimals), 5 (cm) or 6 (inch,
// whole numbers); steps == maxSteps is exactly 20 ms, and its inch figure
// gets half an inch before rounding. NaN for any other unit.
double DelaySteps_To_Unit(int32_t steps, int32_t unit, int32_t maxSteps = MaxDelaySteps);
// A typed delay x in unit 4, 5 or 6 back to steps: 0 below 0, maxSteps from
// 20 ms on, else the nearest step. 0 for any other unit.
int32_t DelayUnit_To_Steps(double x, int32_t unit, int32_t maxSteps = MaxDelaySteps);
// Delay of output ch in unit 4 (ms), 5 (cm) or 6 (inch); NaN for any other
// unit or channel.
double GetCHDelay_ByUint(int32_t ch, int32_t unit);

// Rounds by the next digit alone (truncated); negative values are cut toward zero.
double Round_Decimals(double x, int32_t n);
bool Is_NaN(double x);
bool Is_Inf(double x);
