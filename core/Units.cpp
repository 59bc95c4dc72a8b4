/*
 * Converts gain, delay and frequency values into display figures and pixel positions, and
 * positions or typed delays back into values. The integer and float graph mappings share one
 * calculation in double and differ only in the final narrowing, which clamps instead of
 * overflowing. Table lookups are linear scans that rely on the order of the entries: Q falls with
 * the index, frequencies rise. Delay conversions go through milliseconds in both directions. Only
 * GetCHDelay_ByUint reads the shared model, so it alone takes the lock.
 */
#include "core/Units.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

int32_t DelayUnit = DelayUnitMs;

// Q = sqrt(2^N) / (2^N - 1) for N = 0.05 + 0.01 i octaves, to three decimals.
const double QTable[QTableCount] = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301, 9.614, 9.012, 8.482,
    8.01,   7.588,  7.208,  6.864,  6.551,  6.266,  6.004,  5.764,  5.541,  5.336,  5.144, 4.966, 4.8,
    4.645,  4.499,  4.362,  4.233,  4.112,  3.997,  3.889,  3.786,  3.688,  3.595,  3.507, 3.423, 3.343,
    3.266,  3.193,  3.123,  3.056,  2.992,  2.93,   2.871,  2.814,  2.759,  2.707,  2.656, 2.607, 2.56,
    2.515,  2.471,  2.428,  2.387,  2.348,  2.309,  2.272,  2.236,  2.201,  2.167,  2.134, 2.102, 2.071,
    2.041,  2.012,  1.983,  1.955,  1.928,  1.902,  1.877,  1.852,  1.827,  1.804,  1.78,  1.758, 1.736,
    1.714,  1.693,  1.673,  1.653,  1.633,  1.614,  1.596,  1.577,  1.559,  1.542,  1.525, 1.508, 1.492,
    1.475,  1.46,   1.444,  1.429,  1.414,  1.4,    1.385,  1.371,  1.358,  1.344,  1.331, 1.318, 1.305,
    1.293,  1.28,   1.268,  1.256,  1.245,  1.233,  1.222,  1.211,  1.2,    1.189,  1.179, 1.168, 1.158,
    1.148,  1.138,  1.128,  1.119,  1.109,  1.1,    1.091,  1.082,  1.073,  1.064,  1.056, 1.047, 1.039,
    1.031,  1.023,  1.015,  1.007,  0.999,  0.991,  0.984,  0.976,  0.969,  0.961,  0.954, 0.947, 0.94,
    0.933,  0.927,  0.92,   0.913,  0.907,  0.9,    0.894,  0.887,  0.881,  0.875,  0.869, 0.863, 0.857,
    0.851,  0.845,  0.84,   0.834,  0.828,  0.823,  0.817,  0.812,  0.807,  0.801,  0.796, 0.791, 0.786,
    0.781,  0.776,  0.771,  0.766,  0.761,  0.757,  0.752,  0.747,  0.742,  0.738,  0.733, 0.729, 0.724,
    0.72,   0.716,  0.711,  0.707,  0.703,  0.699,  0.695,  0.69,   0.686,  0.682,  0.678, 0.674, 0.671,
    0.667,  0.663,  0.659,  0.655,  0.652,  0.648,  0.644,  0.641,  0.637,  0.633,  0.63,  0.626, 0.623,
    0.62,   0.616,  0.613,  0.609,  0.606,  0.603,  0.6,    0.596,  0.593,  0.59,   0.587, 0.584, 0.581,
    0.577,  0.574,  0.571,  0.568,  0.565,  0.563,  0.56,   0.557,  0.554,  0.551,  0.548, 0.545, 0.543,
    0.54,   0.537,  0.534,  0.532,  0.529,  0.526,  0.524,  0.521,  0.518,  0.516,  0.513, 0.511, 0.508,
    0.506,  0.503,  0.501,  0.498,  0.496,  0.493,  0.491,  0.489,  0.486,  0.484,  0.482, 0.479, 0.477,
    0.475,  0.473,  0.47,   0.468,  0.466,  0.464,  0.461,  0.459,  0.457,  0.455,  0.453, 0.451, 0.449,
    0.447,  0.445,  0.442,  0.44,   0.438,  0.436,  0.434,  0.432,  0.43,   0.428,  0.427, 0.425, 0.423,
    0.421,  0.419,  0.417,  0.415,  0.413,  0.411,  0.41,   0.408,  0.406,  0.404,
};

// 1000 Hz x 2^((i - 136) / 24); 0.1 Hz below 100 Hz, whole Hz above. A few
// points sit on the processor's own rounded values (31.3, 158, 5000, 20000, ...).
const double EQFreqTable[EQFreqCount] = {
    19.7,    20.3,    20.9,    21.5,    22.1,    22.7,    23.4,    24.1,    24.8,    25.5,    26.3,
    27.0,    27.8,    28.7,    29.5,    30.4,    31.3,    32.2,    33.1,    34.1,    35.1,    36.1,
    37.2,    38.3,    39.4,    40.5,    41.7,    42.9,    44.2,    45.5,    46.8,    48.2,    49.6,
    51.1,    52.6,    54.1,    55.7,    57.3,    59.0,    60.7,    62.5,    64.3,    66.2,    68.2,
    70.2,    72.2,    74.3,    76.5,    78.7,    81.1,    83.4,    85.9,    88.4,    91.0,    93.6,
    96.4,    99.2,    102.0,   105.0,   108.0,   111.0,   115.0,   118.0,   121.0,   125.0,   129.0,
    132.0,   136.0,   140.0,   144.0,   149.0,   153.0,   158.0,   162.0,   167.0,   172.0,   179.0,
    182.0,   187.0,   193.0,   198.0,   204.0,   210.0,   216.0,   223.0,   229.0,   236.0,   243.0,
    250.0,   257.0,   265.0,   273.0,   281.0,   289.0,   297.0,   306.0,   315.0,   324.0,   334.0,
    344.0,   354.0,   364.0,   375.0,   386.0,   397.0,   409.0,   420.0,   433.0,   445.0,   459.0,
    472.0,   486.0,   500.0,   515.0,   530.0,   545.0,   561.0,   578.0,   595.0,   612.0,   630.0,
    648.0,   667.0,   687.0,   707.0,   728.0,   749.0,   771.0,   794.0,   817.0,   841.0,   866.0,
    891.0,   917.0,   944.0,   972.0,   1000.0,  1030.0,  1060.0,  1090.0,  1123.0,  1155.0,  1190.0,
    1224.0,  1260.0,  1297.0,  1335.0,  1374.0,  1414.0,  1456.0,  1498.0,  1542.0,  1587.0,  1634.0,
    1682.0,  1731.0,  1782.0,  1834.0,  1888.0,  1943.0,  2000.0,  2059.0,  2119.0,  2181.0,  2245.0,
    2311.0,  2378.0,  2448.0,  2520.0,  2594.0,  2670.0,  2748.0,  2828.0,  2911.0,  2997.0,  3084.0,
    3175.0,  3268.0,  3364.0,  3462.0,  3564.0,  3668.0,  3776.0,  3886.0,  4000.0,  4117.0,  4238.0,
    4362.0,  4490.0,  4621.0,  4757.0,  4896.0,  5000.0,  5187.0,  5339.0,  5496.0,  5657.0,  5823.0,
    5993.0,  6169.0,  6350.0,  6536.0,  6727.0,  6924.0,  7127.0,  7336.0,  7551.0,  7772.0,  8000.0,
    8234.0,  8476.0,  8724.0,  8980.0,  9243.0,  9514.0,  9792.0,  10079.0, 10374.0, 10679.0, 10992.0,
    11314.0, 11645.0, 11987.0, 12338.0, 12699.0, 13071.0, 13454.0, 13849.0, 14254.0, 14672.0, 15102.0,
    15545.0, 16000.0, 16469.0, 16951.0, 17448.0, 17959.0, 18486.0, 19027.0, 19585.0, 20000.0,
};

// Must stay in ascending order, because SigFreq_To_Index stops at the first entry that is not
// below its argument.
const int32_t SigFreqTable[SigFreqCount] = {
    20,   23,   27,   32,   37,   42,   50,    55,    63,    71,    76,    80,    90,   100,
    125,  140,  160,  180,  200,  250,  289,   315,   375,   400,   450,   500,   550,  630,
    710,  800,  900,  1000, 1250, 1600, 2000,  2250,  2500,  3000,  3150,  3500,  4000, 4500,
    5000, 5500, 6300, 7100, 8000, 9000, 10000, 12500, 13500, 16000, 18000, 20000,
};

const int32_t RTAFreqTable[RTABandCount] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,   630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000,
};

namespace {

// Truncation toward zero that stays defined for NaN and values beyond int.
int32_t TruncToInt(double v)
{
    // Tested first: every ordered comparison with NaN is false, so it would pass both range checks
    // and reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int32_t(v);
}

// Narrows to float with the same policy as TruncToInt: NaN becomes 0, and anything beyond the
// float range, infinities included, becomes the largest finite value of that sign.
float ToFloat(double v)
{
    if (std::isnan(v)) return 0.0f;
    const double lim = double(std::numeric_limits<float>::max());
    if (v > lim) return std::numeric_limits<float>::max();
    if (v < -lim) return -std::numeric_limits<float>::max();
    return float(v);
}

// decades x (width div 3); a width too small to hold three decades maps
// everything to the left edge.
double DecadesToPos(double decades, int32_t width)
{
    // Integer division drops the remainder, so widths 600 and 601 both give 200 pixels per decade.
    // PosX_To_Freq divides the same way, and the two must agree for positions to convert back.
    const int32_t w3 = width / 3;
    if (w3 <= 0) return 0.0;
    return decades * w3;
}

// log10(f / 20) x (width div 3); f at or below 0 (or not a number) maps to
// the left edge.
double FreqToPos(double frequency, int32_t width)
{
    // Written as a negated comparison so that NaN is caught too; a plain test for frequency <= 0
    // would let it through.
    if (!(frequency > 0.0)) return 0.0;
    return DecadesToPos(std::log10(frequency / 20.0), width);
}

} // namespace

// Gives the first index whose Q is not above q, not the nearest one: 25 lies between 28.852 and
// 24.043 and gives index 1.
int32_t Q_To_BWIndex(double q)
{
    if (q >= QTable[0]) return 0;
    for (int i = 1; i < QTableCount - 1; ++i) {
        if (q >= QTable[i]) return i;
    }
    // Reached by any q below the second-to-last entry, and by NaN, since no comparison holds for
    // it.
    return QTableCount - 1;
}

// Nearest grid point by plain difference in Hz, clamped to both ends of the table. NaN fails every
// comparison and ends at the last index.
int32_t Freq_To_Index(double frequency)
{
    if (frequency <= EQFreqTable[0]) return 0;
    for (int i = 1; i < EQFreqCount; ++i) {
        if (EQFreqTable[i] >= frequency) {
            // A tie goes to the higher point: 1015 Hz is 15 Hz from both 1000 and 1030 and gives
            // 137, while 1010 Hz gives 136.
            return (EQFreqTable[i] - frequency <= frequency - EQFreqTable[i - 1]) ? i : i - 1;
        }
    }
    return EQFreqCount - 1;
}

// Rounds up to the next listed frequency instead of the nearest: 21 gives index 1 (23 Hz). A value
// above the last entry gives 0, not the last index.
int32_t SigFreq_To_Index(int32_t frequency)
{
    for (int i = 0; i < SigFreqCount; ++i) {
        if (SigFreqTable[i] >= frequency) return i;
    }
    return 0;
}

// Code 480 gives -12 dB and 600 gives 0 dB.
double GainCode_To_dB(int32_t code)
{
    return (code - 600) / 10.0;
}

double CHGainCode_To_dB(int32_t code)
{
    return code / 10.0 - 60.0;
}

int32_t dB_To_PosY(double dB, int32_t height)
{
    // The added half turns truncation into rounding for positions inside the plot. With height 240
    // a dB is 10 pixels, so 3 dB gives 90.5 and lands on row 90.
    return TruncToInt(height / 24.0 * (12.0 - dB) + 0.5);
}

float dB_To_PosY_F(double dB, int32_t height)
{
    return ToFloat(height / 24.0 * (12.0 - dB));
}

int32_t Freq_To_PosX(double frequency, int32_t width)
{
    // Truncated without the added half that dB_To_PosY uses. At width 600, 2000 Hz is two decades
    // above 20 Hz and gives column 400.
    return TruncToInt(FreqToPos(frequency, width));
}

float Freq_To_PosX_F(double frequency, int32_t width)
{
    return ToFloat(FreqToPos(frequency, width));
}

int32_t Decades_To_PosX(double decades, int32_t width)
{
    return TruncToInt(DecadesToPos(decades, width));
}

float Decades_To_PosX_F(double decades, int32_t width)
{
    return ToFloat(DecadesToPos(decades, width));
}

double PosY_To_dB(int32_t y, int32_t height)
{
    // No height: the centre line (0 dB).
    const double dB = height == 0 ? 0.0 : 12.0 - double(y) * 24.0 / height;
    // The half moves away from zero, so a caller that truncates gets the nearest whole dB on
    // either side. At height 240, row 90 gives 3.5 and row 150 gives -3.5, which truncate to 3 and
    // -3.
    return dB > 0.0 ? dB + 0.5 : dB - 0.5;
}

int32_t PosX_To_Freq(int32_t x, int32_t width)
{
    const int32_t w3 = width / 3;
    if (w3 <= 0) return FreqMin;
    // Inverse of Freq_To_PosX: column 400 at width 600 gives 20 x 10^2 = 2000 Hz. The limits are
    // applied while the value is still a double, because a column far outside the plot could
    // exceed the int range in the cast.
    const double p = 20.0 * std::pow(10.0, double(x) / w3);
    if (p > FreqMax) return FreqMax;
    if (p < FreqMin) return FreqMin;
    return int32_t(p);
}

double Round_Decimals(double x, int32_t n)
{
    // Infinity has to leave here, since fmod of an infinite value would turn it into NaN.
    if (!std::isfinite(x)) return x;
    const int32_t d = n > 0 ? n : 0;
    const double scale = std::pow(10.0, d + 1);
    // Keeps one digit more than asked for, and that digit alone decides. With n = 0, 3.47 becomes
    // 34, digit 4, result 3; 3.5 becomes 35, digit 5, result 4.
    const double m = std::trunc(x * scale);
    const double r = std::fmod(m, 10.0); // carries the sign of m
    // For negative input r is zero or negative and never reaches 5, so the digit is just dropped:
    // -3.7 gives m = -37, r = -7 and result -3.
    return (r >= 5.0 ? m - r + 10.0 : m - r) / scale;
}

double SoundMetresPerMs()
{
    return ((TempCode - 50) * 0.6 + 331.0) / 1000.0;
}

double DelaySteps_To_Unit(int32_t steps, int32_t unit, int32_t maxSteps)
{
    const bool atMax = steps == maxSteps;
    // The top step is set to 20 ms outright and not computed from the step count. Elsewhere 96
    // steps make 1 ms, shown as 35 cm (34.6 rounded).
    const double t = atMax ? 20.0 : steps * MsPerSample;
    const double c = SoundMetresPerMs();
    switch (unit) {
    case DelayUnitMs:
        return Round_Decimals(t, 3);
    case DelayUnitCm:
        return Round_Decimals(t * c * 100.0, 0);
    case DelayUnitInch: {
        double in = t * c * 3.2808 * 12.0;
        // 20 ms is about 272.44 inches, which would round to 272; with the half added it is 272.94
        // and rounds to 273.
        if (atMax) in += 0.5; // the 20 ms maximum shows 273 inches
        return Round_Decimals(in, 0);
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

int32_t DelayUnit_To_Steps(double x, int32_t unit, int32_t maxSteps)
{
    const double c = SoundMetresPerMs();
    double t;
    switch (unit) {
    case DelayUnitMs:
        t = x;
        break;
    case DelayUnitCm:
        t = (x / 100) * 1000 / (c * 1000);
        break;
    case DelayUnitInch:
        // 39.3696 is 3.2808 x 12, the inches per metre used by DelaySteps_To_Unit; change both
        // together.
        t = (x / 39.3696) * 1000 / (c * 1000);
        break;
    default:
        return 0;
    }
    if (x < 0 || std::isnan(x)) return 0;
    // Typed values are not bound to the displayed ones, so a round trip may shift: 96 steps show
    // as 35 cm, and 35 cm is 1.0116 ms, which gives 97 steps.
    if (t >= 20) return maxSteps;
    return TruncToInt(t / MsPerSample + 0.5);
}

double GetCHDelay_ByUint(int32_t ch, int32_t unit)
{
    // The channel is checked before it is used as an index into the model.
    if (ch < 0 || ch >= OutCHCount) return std::numeric_limits<double>::quiet_NaN();
    int32_t s;
    {
        // The lock covers only the copy of the delay; the conversion needs nothing from the model
        // and runs after release.
        ModelLocker lock;
        s = CurGroup.Out[ch].Delay;
    }
    return DelaySteps_To_Unit(s, unit);
}

bool Is_NaN(double x)
{
    // NaN is the only value that compares unequal to itself. This depends on IEEE comparison
    // semantics, so compiler options that assume no NaN would break it.
    return x != x;
}

bool Is_Inf(double x)
{
    const double inf = std::numeric_limits<double>::infinity();
    uint64_t bits, pos, neg;
    const double ninf = -inf;
    // Copying the bytes is the well-defined way to read a double's bits. A NaN shares the exponent
    // of infinity but has a nonzero mantissa, so it matches neither pattern.
    std::memcpy(&bits, &x, sizeof bits);
    std::memcpy(&pos, &inf, sizeof pos);
    std::memcpy(&neg, &ninf, sizeof neg);
    return bits == pos || bits == neg;
}
