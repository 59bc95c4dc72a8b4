// The response engine against independent oracles, and the handle geometry
// and drag operations on a 500 x 300 plot.
#include "EQTestModel.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "eq/EQFilter.h"
#include "support/TestTuning.h"
#include "support/WindowTestChecks.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <functional>

Q_DECLARE_METATYPE(HLPF_Data)

namespace {

const QRect Plot500(EQPlotLeft, EQPlotTop, 500, 300);
constexpr double TwoPi = 6.283185307179586;

const char *TypeName[3] = {"LR", "BW", "Bessel"};

void LinkOutputs(std::initializer_list<int> chs, int entry)
{
    for (int ch : chs) {
        OutLinkGroup[ch] = 1;
        TestCurGroup().Out[ch].LinkGroup = 1;
    }
    OutLinkSet[entry] = 1;
}

// Analytic magnitude in dB of the bilinear-transformed Butterworth of order n,
// prewarped at fc, at the grid frequency f.
double ButterworthDB(double f, double fc, int order, bool highPass)
{
    const double omega = std::tan(TwoPi * f / 96000.0 / 2.0) / std::tan(TwoPi * fc / 96000.0 / 2.0);
    const double r = std::pow(highPass ? 1.0 / omega : omega, 2.0 * order);
    return -10.0 * std::log10(1.0 + r);
}

// The filter row of output 0 for one crossover setting; the other filter off.
struct FilterRow
{
    double v[EQFreqCount];
};

FilterRow CrossoverRow(bool highPass, int freq, int type, int slope)
{
    HLPF_Data &x = TestCurGroup().Out[0].HLPF;
    x = {20, 1, 1, 20000, 1, 1};
    if (highPass) {
        x.HiFreq = int16_t(freq);
        x.HiType = uint8_t(type);
        x.HiOct = uint8_t(slope);
    } else {
        x.LoFreq = int16_t(freq);
        x.LoType = uint8_t(type);
        x.LoOct = uint8_t(slope);
    }
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    FilterRow r;
    std::copy(f.Response[highPass ? 1 : 2], f.Response[highPass ? 1 : 2] + EQFreqCount, r.v);
    return r;
}

// One section as the engine is to evaluate it: normalised by a0, at
// w = 6.2831852 f / 96000 on every grid point, 20 log10 of the magnitude.
void AddSectionAsWritten(double *row, double b0, double b1, double b2, double a0, double a1, double a2)
{
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    for (int i = 0; i < EQFreqCount; ++i) {
        const double w = 6.2831852 * EQFreqTable[i] / 96000.0f;
        const double reN = b0 * std::cos(w) + b1 + b2 * std::cos(w),
                     imN = b0 * std::sin(w) - b2 * std::sin(w);
        const double reD = std::cos(w) + a1 + a2 * std::cos(w), imD = std::sin(w) - a2 * std::sin(w);
        row[i] += 20.0 * std::log10(std::sqrt((reN * reN + imN * imN) / (reD * reD + imD * imD)));
    }
}

// The section tables as written: d values of second-order sections, a
// leading first-order section with its scale (0: none), the Bessel factor.
struct OracleDesign
{
    double first;
    double d[4];
    double factor;
};

const OracleDesign OracleLR[8] = {
    {1.0, {}, 1.0},
    {0, {1.0}, 1.0},
    {1.0, {0.70422535211}, 1.0},
    {0, {0.70422535211, 0.70422535211}, 1.0},
    {1.0, {0.62, 0.62}, 1.0},
    {0, {1.0, 0.5, 0.5}, 1.0},
    {1.0, {0.453134315, 0.92592592593, 0.453134315}, 1.0},
    {0, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}, 1.0},
};
const OracleDesign OracleBW[8] = {
    {1.0, {}, 1.0},
    {0, {0.70422535}, 1.0},
    {1.0, {0.5}, 1.0},
    {0, {0.92592593, 0.38167939}, 1.0},
    {1.0, {0.8064616129, 0.3086417953}, 1.0},
    {0, {0.96153846, 0.70422535211, 0.2590673575}, 1.0},
    {1.0, {0.90909090909, 0.625, 0.2222222222}, 1.0},
    {0, {0.98039216, 0.83333333, 0.55555556, 0.1953125}, 1.0},
};
const OracleDesign OracleBesselHP[8] = {
    {1.0, {}, 1.0},
    {0, {0.70422535}, 1.2683112435},
    {0.756, {0.72463768}, 1.2854981442},
    {0, {0.96153846, 0.61728395}, 1.5006420029},
    {0.6656, {0.8928571428, 0.54347826}, 1.3854981442},
    {0, {0.980392156, 0.819672131, 0.490196}, 1.5554981442},
    {0.5937, {0.943396226415, 0.757575757576, 0.4424778761}, 1.5554981442},
    {0, {0.98039216, 0.89285714, 0.70422535, 0.40650406}, 1.679120141},
};
// Bessel low-pass: prototype pairs (A, B) and the factor (0: none).
const double OracleBesselLP[8][9] = {
    {},
    {1.0, 0.3333333333, 0, 0, 0, 0, 0, 0, 1.3616541287},
    {0.5693712514, 0.154812441, 0.430628846, 0, 0, 0, 0, 0, 1.75567236868},
    {0.369, 0.087858766, 0.6278294896, 0.109408, 0, 0, 0, 0, 2.1139176749},
    {0.6656, 0, 1.1402, 0.4128, 0.6216, 0.3245, 0, 0, 0},
    {1.2217, 0.3887, 0.9686, 0.3505, 0.5131, 0.2756, 0, 0, 0},
    {0.5937, 0, 1.0944, 0.3395, 0.8304, 0.3011, 0.4332, 0.2381, 0},
    {0.117235677, 0.02064747, 0.226516664, 0.0259273886, 0.3067559, 0.0294683265, 0.3494916166, 0.031272257,
     3.17961723751},
};

double A0(double a0)
{
    return a0 == 0.0 ? 1e-10 : a0;
}

// One filter row from the tables, each section evaluated on its own.
void FilterAsWritten(double *row, bool highPass, int type, int slope, int freq)
{
    if (!highPass && type == 2 && slope > 0) {
        const double *p = OracleBesselLP[slope];
        const double factor = p[8] == 0 ? 1.0 : p[8];
        const double w0 = 6.544985e-05 * (freq / factor), K = std::tan(w0 / 2), K2 = K * K;
        for (int k = 0; k < 4; ++k) {
            const double A = p[2 * k], B = p[2 * k + 1];
            if (A == 0) continue;
            AddSectionAsWritten(row, K2, 2 * K2, K2, K2 + A * K + B, 2 * (K2 - B), K2 - A * K + B);
        }
        return;
    }
    const OracleDesign &d = (type == 0 ? OracleLR : type == 1 ? OracleBW : OracleBesselHP)[slope];
    const double w0 = 6.544985e-05 * (freq / d.factor), K = std::tan(w0 / 2), c = std::cos(w0);
    if (d.first != 0) {
        if (highPass)
            AddSectionAsWritten(row, 1, -1, 0, A0(d.first * K + 1), d.first * K - 1, 0);
        else
            AddSectionAsWritten(row, K, K, 0, A0(d.first + K), K - d.first, 0);
    }
    for (double damping : d.d) {
        if (damping == 0) continue;
        const double alpha = std::sin(w0) * damping;
        if (highPass)
            AddSectionAsWritten(row, (1 + c) / 2, -(1 + c), (1 + c) / 2, A0(1 + alpha), -2 * c, 1 - alpha);
        else
            AddSectionAsWritten(row, (1 - c) / 2, 1 - c, (1 - c) / 2, A0(1 + alpha), -2 * c, 1 - alpha);
    }
}

// A peaking band centred on the grid frequency fc.
void PeakAsWritten(double *row, double fc, int gain, int bw)
{
    const double A = std::pow(10.0, (gain - 600) / 10.0 / 40.0), N = 0.05 + 0.01 * bw, w0 = 6.544985e-05 * fc;
    const double alpha = std::sin(w0) * std::sinh(0.34657359 * N * w0 / std::sin(w0));
    AddSectionAsWritten(row, 1 + alpha * A, -2 * std::cos(w0), 1 - alpha * A, 1 + alpha / A,
                        -2 * std::cos(w0), 1 - alpha / A);
}

double MaxAbs(const double *row)
{
    double m = 0.0;
    for (int i = 0; i < EQFreqCount; ++i) m = std::max(m, std::fabs(row[i]));
    return m;
}

} // namespace

class TestEQFilter : public QObject
{
    Q_OBJECT

private slots:
    void init() { FlatModel(); }

    // Response rows
    void flatChannelIsExactlyZero();
    void peakingBand_data();
    void peakingBand();
    void rowsMatchTheFormulas_data();
    void rowsMatchTheFormulas();
    void keptRowsFollowEveryChange();
    void crossover_data();
    void crossover();
    void butterworthMatchesBilinearPrototype_data();
    void butterworthMatchesBilinearPrototype();
    void linkwitzRileyIsTwiceButterworth_data();
    void linkwitzRileyIsTwiceButterworth();
    void filterOffRules_data();
    void filterOffRules();
    void sumsAndOutlines();
    void unknownKindOrChannelKeepsWorkingCopy();

    // Handles
    void bandHandleGeometry_data();
    void bandHandleGeometry();
    void bandwidthHandles();
    void filterHandleGeometry();
    void handleText_data();
    void handleText();
    void dragBand_data();
    void dragBand();
    void dragBandLinkedFollowsClamped();
    void dragBandBandwidth_data();
    void dragBandBandwidth();
    void dragFilter();
    void bandIndexOutsideChannelWritesNothing();
    void resetAndBypass();
};

void TestEQFilter::flatChannelIsExactlyZero()
{
    // Flat gains at assorted frequencies and widths, both filters off.
    OutCH_Data &o = TestCurGroup().Out[3];
    for (int j = 0; j < OutEQBandCount; ++j)
        o.EQ[j] = {int16_t(20 + 641 * j), 600, int16_t((j * 37) % 296), 0, 0};
    EQFilter f;
    f.UpdateCurve(Plot500, 3, CHKindOut);
    const float zeroY = dB_To_PosY_F(0.0, 300);
    for (int r = 0; r < 3 + OutEQBandCount; ++r) {
        for (int i = 0; i < EQFreqCount; ++i) QCOMPARE(f.Response[r][i], 0.0);
    }
    for (int i = 1; i <= EQFreqCount; ++i) {
        QCOMPARE(f.CurveEQ[i].y(), double(zeroY));
        QCOMPARE(f.CurveTotal[i].y(), double(zeroY) + 10.0);
    }
}

void TestEQFilter::peakingBand_data()
{
    QTest::addColumn<int>("freq");      // as typed
    QTest::addColumn<int>("gridIndex"); // the grid point it is evaluated on
    QTest::addColumn<int>("bw");        // index: 0.05 + 0.01 bw octaves
    QTest::addColumn<int>("gain");      // code
    // Widths of 0.5, 1 and 2 octaves put the band edges 6, 12 and 24 grid steps away.
    QTest::newRow("1 kHz, 1 oct, +12") << 1000 << 136 << 95 << 720;
    QTest::newRow("1 kHz, 1 oct, -12") << 1000 << 136 << 95 << 480;
    QTest::newRow("250 Hz, 2 oct, +6.5") << 250 << 88 << 195 << 665;
    QTest::newRow("4 kHz, 0.5 oct, -3.5") << 4000 << 184 << 45 << 565;
    QTest::newRow("62 Hz, 1 oct, +9") << 62 << 40 << 95 << 690;     // on 62.5 Hz
    QTest::newRow("100 Hz, 0.5 oct, -3") << 100 << 56 << 45 << 570; // on 99.2 Hz
}

void TestEQFilter::peakingBand()
{
    QFETCH(int, freq);
    QFETCH(int, gridIndex);
    QFETCH(int, bw);
    QFETCH(int, gain);
    const double g = (gain - 600) / 10.0;
    const double N = 0.05 + 0.01 * bw;
    const int edge = int(std::lround(N * 24 / 2));

    const int band = 7;
    TestCurGroup().Out[0].EQ[band] = {int16_t(freq), int16_t(gain), int16_t(bw), 0, 0};
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    const double *row = f.Response[3 + band];

    QVERIFY2(std::fabs(row[gridIndex] - g) < 1e-4, qPrintable(QString::number(row[gridIndex])));
    // The grid's rounded frequencies put the edges a little off: up to 0.005 dB.
    QVERIFY(std::fabs(row[gridIndex - edge] - g / 2) < 0.01);
    QVERIFY(std::fabs(row[gridIndex + edge] - g / 2) < 0.01);
    // No point of the row goes beyond the peak.
    for (int i = 0; i < EQFreqCount; ++i) QVERIFY(std::fabs(row[i]) <= std::fabs(row[gridIndex]) + 1e-9);
    // Only this band's row and the sum carry it.
    QCOMPARE(MaxAbs(f.Response[3]), 0.0);
    QCOMPARE(f.Response[0][gridIndex], row[gridIndex]);
}

// A row is only computed again when its inputs change: after each kind of
// edit, the engine that kept its rows must agree exactly with a fresh one.
void TestEQFilter::keptRowsFollowEveryChange()
{
    OutCH_Data &o = TestCurGroup().Out[2];
    for (int j = 0; j < OutEQBandCount; ++j) o.EQ[j].Gain = int16_t(600 + ((j * 29) % 120) - 60);
    o.HLPF = {120, 1, 3, 9000, 0, 5};
    const QRect plot(EQPlotLeft, EQPlotTop, 500, 300);
    EQFilter kept;
    kept.UpdateCurve(plot, 2, CHKindOut);

    const std::function<void()> edits[] = {
        [&] { o.EQ[4].Gain = 700; },    [&] { o.EQ[4].Freq = 3150; }, [&] { o.EQ[4].BW = 40; },
        [&] { o.EQ[4].Gain = 600; }, // back to flat: the row must become zero again
        [&] { o.HLPF.HiFreq = 300; },   [&] { o.HLPF.HiType = 2; },   [&] { o.HLPF.HiOct = 7; },
        [&] { o.HLPF.LoFreq = 20000; }, // low-pass off
        [&] { o.HLPF.LoType = 1; },     [&] { o.HLPF.LoOct = 0; },
    };
    int n = 0;
    for (const auto &edit : edits) {
        edit();
        kept.UpdateCurve(plot, 2, CHKindOut);
        EQFilter fresh;
        fresh.UpdateCurve(plot, 2, CHKindOut);
        for (int r = 0; r < 3 + OutEQBandCount; ++r)
            for (int i = 0; i < EQFreqCount; ++i)
                QVERIFY2(kept.Response[r][i] == fresh.Response[r][i],
                         qPrintable(QString("edit %1, row %2, point %3").arg(n).arg(r).arg(i)));
        ++n;
    }
    // Another channel through the same engine.
    kept.UpdateCurve(plot, 5, CHKindOut);
    EQFilter fresh;
    fresh.UpdateCurve(plot, 5, CHKindOut);
    for (int r = 0; r < 3 + OutEQBandCount; ++r)
        for (int i = 0; i < EQFreqCount; ++i) QCOMPARE(kept.Response[r][i], fresh.Response[r][i]);
}

void TestEQFilter::rowsMatchTheFormulas_data()
{
    QTest::addColumn<int>("row"); // 1 high-pass, 2 low-pass, 3 + 4 band 4
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain"); // band rows
    QTest::addColumn<int>("bw");
    for (int hp = 1; hp >= 0; --hp)
        for (int type = 0; type <= 2; ++type)
            for (int slope = 0; slope < 8; ++slope)
                for (int freq : {21, 700, 19000})
                    QTest::addRow("%s %s %d dB %d Hz", hp ? "HP" : "LP", TypeName[type], 6 * (slope + 1),
                                  freq)
                        << (hp ? 1 : 2) << type << slope << freq << 0 << 0;
    const int bands[][3] = {{1000, 565, 133}, {20, 720, 0},     {20000, 480, 295}, {62, 690, 95},
                            {100, 570, 45},   {4000, 601, 200}, {12000, 720, 0},   {31, 480, 295}};
    for (const auto &b : bands)
        QTest::addRow("band %d Hz, code %d, bw %d", b[0], b[1], b[2]) << 7 << 0 << 0 << b[0] << b[1] << b[2];
}

void TestEQFilter::rowsMatchTheFormulas()
{
    // Each row against the formulas evaluated as written, section by section:
    // a faster form may differ by rounding alone (1e-9 dB on every point).
    QFETCH(int, row);
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(int, bw);
    double expected[EQFreqCount] = {};
    if (row == 7) {
        TestCurGroup().Out[0].EQ[4] = {int16_t(freq), int16_t(gain), int16_t(bw), 0, 0};
        PeakAsWritten(expected, EQFreqTable[Freq_To_Index(freq)], gain, bw);
    } else {
        HLPF_Data &x = TestCurGroup().Out[0].HLPF;
        x = {20, 1, 1, 20000, 1, 1};
        (row == 1 ? x.HiFreq : x.LoFreq) = int16_t(freq);
        (row == 1 ? x.HiType : x.LoType) = uint8_t(type);
        (row == 1 ? x.HiOct : x.LoOct) = uint8_t(slope);
        FilterAsWritten(expected, row == 1, type, slope, freq);
    }
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    QVERIFY(MaxAbs(expected) > 0.01); // the case is not a flat row
    for (int i = 0; i < EQFreqCount; ++i) {
        QVERIFY2(std::fabs(f.Response[row][i] - expected[i]) <= 1e-9,
                 qPrintable(QString("point %1: %2 against %3")
                                .arg(i)
                                .arg(f.Response[row][i], 0, 'g', 17)
                                .arg(expected[i], 0, 'g', 17)));
    }
}

void TestEQFilter::crossover_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    for (int hp = 1; hp >= 0; --hp) {
        for (int type = 0; type <= 2; ++type) {
            for (int slope = 0; slope < 8; ++slope) {
                QTest::addRow("%s %s %d dB", hp ? "HP" : "LP", TypeName[type], 6 * (slope + 1))
                    << bool(hp) << type << slope;
            }
        }
    }
}

void TestEQFilter::crossover()
{
    QFETCH(bool, highPass);
    QFETCH(int, type);
    QFETCH(int, slope);
    const int order = slope + 1;

    // At the set frequency (a grid point).
    const int fcIndex = 136; // 1000 Hz
    const FilterRow at = CrossoverRow(highPass, 1000, type, slope);
    double lo = -3.2, hi = -2.8; // Butterworth and every first-order filter
    if (slope > 0 && type == 0) lo = -7.0, hi = -5.5;
    if (slope > 0 && type == 2) highPass ? (lo = -3.3, hi = -2.4) : (lo = -3.05, hi = -2.95);
    // The 12 dB Bessel high-pass is a Butterworth section moved down by 1.268: -1.39 dB.
    if (slope == 1 && type == 2 && highPass) lo = -1.45, hi = -1.35;
    QVERIFY2(at.v[fcIndex] >= lo && at.v[fcIndex] <= hi, qPrintable(QString::number(at.v[fcIndex])));
    // Pass band: flat far from the corner.
    QVERIFY(std::fabs(at.v[highPass ? 232 : 40]) < 0.05);

    // Stop band: 6 dB per octave per order. Corner at 10 kHz (high-pass) or
    // 100 Hz (low-pass), measured two octaves and more away from it.
    const FilterRow far = CrossoverRow(highPass, highPass ? 10000 : 100, type, slope);
    const int a = highPass ? 40 : 184, b = highPass ? 64 : 208; // 62.5/125 Hz, 4/8 kHz
    const double perOctave = std::fabs(far.v[b] - far.v[a]);
    QVERIFY2(std::fabs(perOctave - 6.0 * order) < 0.25 * order,
             qPrintable(QString("%1 dB per octave").arg(perOctave)));
    QVERIFY(highPass ? far.v[a] < far.v[b] : far.v[a] > far.v[b]);
}

void TestEQFilter::butterworthMatchesBilinearPrototype_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("freq");
    // The section constants are rounded (0.70422535 for 1/sqrt(2), 0.90909 for
    // sin(64.3 deg), ...): up to about 0.15 dB near the corner.
    for (int hp = 1; hp >= 0; --hp) {
        for (int slope = 0; slope < 8; ++slope) {
            for (int freq : {80, 1000, 12000}) {
                QTest::addRow("%s %d dB %d Hz", hp ? "HP" : "LP", 6 * (slope + 1), freq)
                    << bool(hp) << slope << freq;
            }
        }
    }
}

void TestEQFilter::butterworthMatchesBilinearPrototype()
{
    QFETCH(bool, highPass);
    QFETCH(int, slope);
    QFETCH(int, freq);
    const FilterRow r = CrossoverRow(highPass, freq, 1, slope);
    double worst = 0.0;
    for (int i = 0; i < EQFreqCount; ++i) {
        const double oracle = ButterworthDB(EQFreqTable[i], freq, slope + 1, highPass);
        worst = std::max(worst, std::fabs(r.v[i] - oracle));
    }
    QVERIFY2(worst < 0.15, qPrintable(QString("worst difference %1 dB").arg(worst)));
}

void TestEQFilter::linkwitzRileyIsTwiceButterworth_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("slope"); // even orders: 12, 24, 36, 48 dB
    QTest::addColumn<double>("tolerance");
    for (int hp = 1; hp >= 0; --hp) {
        const char *name = hp ? "HP" : "LP";
        QTest::addRow("%s 12 dB", name) << bool(hp) << 1 << 1e-6;
        QTest::addRow("%s 24 dB", name) << bool(hp) << 3 << 1e-6;
        QTest::addRow("%s 36 dB", name) << bool(hp) << 5 << 1e-6;
        // 0.373134315 against the Butterworth's 0.38167939: about 0.4 dB at the corner.
        QTest::addRow("%s 48 dB", name) << bool(hp) << 7 << 0.45;
    }
}

void TestEQFilter::linkwitzRileyIsTwiceButterworth()
{
    QFETCH(bool, highPass);
    QFETCH(int, slope);
    QFETCH(double, tolerance);
    for (int freq : {50, 1000, 15000}) {
        const FilterRow lr = CrossoverRow(highPass, freq, 0, slope);
        const FilterRow bw = CrossoverRow(highPass, freq, 1, (slope + 1) / 2 - 1);
        for (int i = 0; i < EQFreqCount; ++i) {
            QVERIFY2(std::fabs(lr.v[i] - 2 * bw.v[i]) < tolerance,
                     qPrintable(QString("%1 Hz at %2 Hz: %3 vs %4")
                                    .arg(freq)
                                    .arg(EQFreqTable[i])
                                    .arg(lr.v[i])
                                    .arg(2 * bw.v[i])));
        }
    }
}

void TestEQFilter::filterOffRules_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<bool>("offLabel"); // the label reads OFF
    QTest::newRow("HP at 20 Hz") << true << 20 << 1 << 3 << false;
    QTest::newRow("HP slope 8") << true << 500 << 1 << 8 << true;
    QTest::newRow("LP at 20 kHz") << false << 20000 << 0 << 7 << false;
    QTest::newRow("LP slope 8") << false << 500 << 2 << 8 << true;
    // From a file or the processor: values beyond the tables switch the filter off.
    QTest::newRow("HP slope 9") << true << 500 << 1 << 9 << true;
    QTest::newRow("LP slope 255") << false << 500 << 1 << 255 << true;
    QTest::newRow("HP type 3") << true << 500 << 3 << 2 << true;
    QTest::newRow("LP type 255") << false << 500 << 255 << 2 << true;
    QTest::newRow("HP below 20 Hz") << true << -5 << 1 << 2 << false;
}

void TestEQFilter::filterOffRules()
{
    QFETCH(bool, highPass);
    QFETCH(int, freq);
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(bool, offLabel);
    HLPF_Data &x = TestCurGroup().Out[2].HLPF;
    ModelOutOfRangeOnPurpose(); // damaged types, slopes and frequencies among the rows
    // The other filter is on, so its row shows the off one is not just the default.
    x = highPass ? HLPF_Data{int16_t(freq), uint8_t(type), uint8_t(slope), 5000, 1, 3}
                 : HLPF_Data{200, 1, 3, int16_t(freq), uint8_t(type), uint8_t(slope)};
    EQFilter f;
    f.UpdateCurve(Plot500, 2, CHKindOut);
    QCOMPARE(MaxAbs(f.Response[highPass ? 1 : 2]), 0.0);
    QVERIFY(MaxAbs(f.Response[highPass ? 2 : 1]) > 10.0);
    const QString label = f.HandleText(highPass ? f.HPFIndex : f.LPFIndex);
    QCOMPARE(label == f.OffText, offLabel);
    QCOMPARE(f.OffText, QString::fromUtf8("关闭"));
}

void TestEQFilter::sumsAndOutlines()
{
    OutCH_Data &o = TestCurGroup().Out[5];
    o.EQ[0] = {100, 690, 60, 0, 0};
    o.EQ[30] = {8000, 510, 133, 0, 0};
    o.HLPF = {60, 0, 3, 12000, 2, 5};
    EQFilter f;
    f.UpdateCurve(Plot500, 5, CHKindOut);
    const int y0 = dB_To_PosY(0.0, 300);
    QCOMPARE(f.ZeroLineY, y0 + 10);
    for (const QPointF *c : {f.CurveEQ, f.CurveXover}) {
        QCOMPARE(c[0], QPointF(0, y0));
        QCOMPARE(c[EQCurvePoints - 1], QPointF(500, y0));
    }
    QCOMPARE(f.CurveTotal[0], QPointF(46, y0 + 10));
    QCOMPARE(f.CurveTotal[EQCurvePoints - 1], QPointF(546, y0 + 10));
    QCOMPARE(f.TotalLine.size(), EQFreqCount);

    for (int i = 0; i < EQFreqCount; ++i) {
        double bands = 0.0;
        for (int j = 0; j < OutEQBandCount; ++j) bands += f.Response[3 + j][i];
        const double xover = f.Response[1][i] + f.Response[2][i];
        QCOMPARE(f.Response[0][i], bands + f.Response[1][i] + f.Response[2][i]);
        const int x = Freq_To_PosX(EQFreqTable[i], 500);
        QCOMPARE(f.CurveEQ[i + 1], QPointF(x, dB_To_PosY_F(bands, 300)));
        QCOMPARE(f.CurveXover[i + 1], QPointF(x, dB_To_PosY_F(xover, 300)));
        QCOMPARE(f.CurveTotal[i + 1], QPointF(x + 46, f.TotalY[i]));
        QCOMPARE(f.TotalLine[i], QPointF(Freq_To_PosX_F(EQFreqTable[i], 500) + 46.0, f.TotalY[i]));
    }
    // A strip button's own rectangle: the outlines close on its middle line.
    f.UpdateCurve(QRect(0, 0, 60, 24), 5, CHKindOut);
    QCOMPARE(f.PlotWidth, 60);
    QCOMPARE(f.PlotHeight, 24);
    QCOMPARE(f.CurveEQ[0].y(), 12.0);
    QCOMPARE(f.CurveXover[EQCurvePoints - 1], QPointF(60, 12));
}

void TestEQFilter::unknownKindOrChannelKeepsWorkingCopy()
{
    TestCurGroup().In[4].EQ[2].Gain = 650;
    TestCurGroup().In[4].HLPF.HiFreq = 300;
    EQFilter f;
    f.UpdateCurve(Plot500, 4, CHKindIn);
    QCOMPARE(f.BandCount, 10);
    QCOMPARE(f.HPFIndex, 10);
    QCOMPARE(f.LPFIndex, 11);
    TestCurGroup().In[4].EQ[2].Gain = 700;
    const QList<std::pair<int, int>> bad = {{4, 5}, {20, CHKindIn}, {16, CHKindOut}, {-1, CHKindIn}};
    for (auto [ch, kind] : bad) {
        f.UpdateCurve(Plot500, ch, kind);
        QCOMPARE(f.BandGain[2], 650);
        QCOMPARE(f.HiFreq, 300);
        QCOMPARE(f.BandCount, 10);
    }
    // Nothing is written for a channel that is not there.
    const Group_Data before = CurGroup;
    for (auto [ch, kind] : bad) {
        f.UpdateCurve(Plot500, ch, kind);
        f.SetDragOffset(0, 0, 2);
        f.DragBand(100, 10, 2);
        f.SetBandBW(2, 1.0);
        f.SetDragOffset(0, 0, f.HPFIndex);
        f.DragHLPF(300, 0, 20000, f.HPFIndex);
        f.ResetEQ();
        f.SetEQByPass(false);
        QCOMPARE(f.HandleText(f.HPFIndex), QString());
    }
    QVERIFY(std::memcmp(&before, &CurGroup, sizeof before) == 0);
}

void TestEQFilter::bandHandleGeometry_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<bool>("geq");
    QTest::addColumn<QRectF>("handle");
    QTest::addColumn<QRectF>("label");
    // x(1000) = trunc(log10(50) x 166) = 282; y(+12) = 0, y(0) = 150, y(-12) = 300.
    QTest::newRow("1 kHz +12 PEQ") << 1000 << 720 << false << QRectF(320, 10, 17, 17)
                                   << QRectF(QPointF(240, 40), QPointF(416, 56));
    QTest::newRow("1 kHz 0 dB GEQ") << 1000 << 600 << true << QRectF(320, 152, 17, 17)
                                    << QRectF(QPointF(295, 182), QPointF(361, 198));
    // Near the bottom the box is held inside and the label goes above it.
    QTest::newRow("1 kHz -12 PEQ") << 1000 << 480 << false << QRectF(320, 294, 17, 17)
                                   << QRectF(QPointF(240, 264), QPointF(416, 280));
    // At 20 Hz the box hangs half outside the plot; the label starts at the plot's edge.
    QTest::newRow("20 Hz PEQ") << 20 << 660 << false << QRectF(38, 77, 17, 17)
                               << QRectF(QPointF(46, 107), QPointF(177, 123));
    QTest::newRow("20 Hz GEQ") << 20 << 660 << true << QRectF(38, 77, 17, 17)
                               << QRectF(QPointF(46, 107), QPointF(87, 123));
    // Near the right edge the label ends at the plot's right edge.
    QTest::newRow("16 kHz PEQ") << 16000 << 600 << false << QRectF(519, 152, 17, 17)
                                << QRectF(QPointF(386, 182), QPointF(546, 198));
    QTest::newRow("20 kHz GEQ") << 20000 << 600 << true << QRectF(536, 152, 17, 17)
                                << QRectF(QPointF(496, 182), QPointF(546, 198));
}

void TestEQFilter::bandHandleGeometry()
{
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(bool, geq);
    QFETCH(QRectF, handle);
    QFETCH(QRectF, label);
    TestCurGroup().Out[1].EQ[4].Freq = int16_t(freq);
    TestCurGroup().Out[1].EQ[4].Gain = int16_t(gain);
    EQFilter f;
    f.SetGEQMode(geq, false);
    f.UpdateCurve(Plot500, 1, CHKindOut);
    QCOMPARE(f.HandleRect[4], handle);
    QCOMPARE(f.LabelRect[4], label);
}

void TestEQFilter::bandwidthHandles()
{
    // 1 kHz, one octave: edges at 707 and 1414 Hz.
    TestCurGroup().Out[0].EQ[3] = {1000, 660, 95, 0, 0};
    TestCurGroup().Out[0].EQ[4] = {1000, 540, 95, 0, 0};
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    for (int band : {3, 4}) {
        const QRect l = f.BWLeftRect[band], r = f.BWRightRect[band];
        QCOMPARE(l.size(), QSize(7, 7));
        QCOMPARE(r.size(), QSize(7, 7));
        // Seven pixels outside the edge frequency's point.
        QCOMPARE(r.left(), Freq_To_PosX(1414, 500) + 46 + 7);
        QCOMPARE(l.right(), Freq_To_PosX(1000 / std::sqrt(2.0), 500) + 46 - 7);
        // On the flank side: below a peak, above a dip.
        const double cy = f.HandleRect[band].center().y() + (band == 3 ? 15 : -15);
        QCOMPARE(l.top(), int(cy - 3));
        QCOMPARE(r.bottom(), int(cy + 3));
    }
}

void TestEQFilter::filterHandleGeometry()
{
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut); // high-pass 20 Hz, low-pass 20 kHz
    QCOMPARE(f.HPFRect, QRectF(38, dB_To_PosY(-6.0, 300) + 10, 17, 17));
    QCOMPARE(f.LPFRect, QRectF(536, dB_To_PosY(-9.0, 300) + 10, 17, 17));
    QCOMPARE(f.HandleRect[f.HPFIndex], f.HPFRect);
    QCOMPARE(f.HandleRect[f.LPFIndex], f.LPFRect);
    QCOMPARE(f.LabelRect[f.HPFIndex], QRectF(38, 235 - 55, 67, 55 + 17 + 25));
    // Near the right edge the label ends at the plot's edge.
    QCOMPARE(f.LabelRect[f.LPFIndex], QRectF(480, 273 - 55, 66, 55 + 17 + 20));
}

void TestEQFilter::handleText_data()
{
    QTest::addColumn<bool>("geq");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("handle"); // 31 high-pass, 32 low-pass
    QTest::addColumn<QString>("text");
    QTest::newRow("PEQ band") << false << false << 6 << "1000Hz  1.007Q  -3.5dB";
    QTest::newRow("GEQ band") << true << false << 6 << "-3.5dB";
    QTest::newRow("flat label") << false << true << 6 << "1000Hz  1.007Q  0.0dB";
    QTest::newRow("high-pass") << false << false << 31 << "120Hz";
    QTest::newRow("low-pass off by slope") << false << false << 32 << "关闭";
}

void TestEQFilter::handleText()
{
    QFETCH(bool, geq);
    QFETCH(bool, flat);
    QFETCH(int, handle);
    QFETCH(QString, text);
    TestCurGroup().Out[0].EQ[6] = {1000, 565, 133, 0, 0};
    TestCurGroup().Out[0].HLPF = {120, 1, 3, 8000, 1, 8};
    EQFilter f;
    f.SetGEQMode(geq, false);
    f.UpdateCurve(Plot500, 0, CHKindOut);
    f.FlatFlag = flat;
    QCOMPARE(f.HandleText(handle), text);
}

void TestEQFilter::dragBand_data()
{
    QTest::addColumn<int>("startGain");
    QTest::addColumn<bool>("geq");
    QTest::addColumn<int>("plotY"); // pointer height in plot coordinates
    QTest::addColumn<int>("gain");  // expected code
    QTest::addColumn<bool>("changed");
    QTest::newRow("to the centre") << 690 << false << 150 << 600 << true;
    QTest::newRow("above the top") << 690 << false << -40 << 720 << true;
    QTest::newRow("below the bottom") << 690 << false << 400 << 480 << true;
    // -3.5 dB truncates to -3: a height that rounds to -3 dB leaves it.
    QTest::newRow("-3.5 stays at -3") << 565 << true << 150 + 37 << 565 << false;
    QTest::newRow("-3.5 becomes -4") << 565 << true << 150 + 44 << 560 << true;
    QTest::newRow("GEQ to +5") << 600 << true << 150 - 62 << 650 << true;
}

void TestEQFilter::dragBand()
{
    QFETCH(int, startGain);
    QFETCH(bool, geq);
    QFETCH(int, plotY);
    QFETCH(int, gain);
    QFETCH(bool, changed);
    TestCurGroup().Out[0].EQ[9] = {1000, int16_t(startGain), 133, 0, 0};
    EQFilter f;
    f.SetGEQMode(geq, false);
    f.UpdateCurve(Plot500, 0, CHKindOut);
    // Grab the handle at its centre and move sideways by 40 pixels.
    const QPoint c = f.HandleRect[9].toRect().center();
    f.SetDragOffset(c.x(), c.y(), 9);
    QCOMPARE(f.DragBand(c.x() + 40, plotY + 10 + f.DragDY, 9), changed);
    QCOMPARE(int(CurGroup.Out[0].EQ[9].Gain), gain);
    QCOMPARE(f.BandGain[9], gain);
    QCOMPARE(f.FlatFlag, gain == 600);
    const int freq = CurGroup.Out[0].EQ[9].Freq;
    if (geq || !changed) {
        QCOMPARE(freq, 1000); // GEQ never moves the frequency
    } else {
        QCOMPARE(freq, PosX_To_Freq(Freq_To_PosX(1000, 500) + 40, 500));
        QCOMPARE(f.BandFreq[9], freq);
    }
    // The handle follows: centre on the new point.
    QCOMPARE(f.HandleRect[9].y(), qBound(0, dB_To_PosY((f.BandGain[9] - 600) / 10.0, 300) - 8, 284) + 10.0);
}

void TestEQFilter::dragBandLinkedFollowsClamped()
{
    LinkOutputs({2, 5, 7}, 0);
    TestCurGroup().Out[2].EQ[1].Gain = 700; // +10
    TestCurGroup().Out[5].EQ[1].Gain = 710; // +11
    TestCurGroup().Out[7].EQ[1].Gain = 500; // -10
    TestCurGroup().Out[8].EQ[1].Gain = 650; // not linked
    EQFilter f;
    f.UpdateCurve(Plot500, 2, CHKindOut);
    f.DragDX = f.DragDY = 0;
    QVERIFY(f.DragBand(0, 10 + dB_To_PosY(12.0, 300), 1));
    QCOMPARE(int(CurGroup.Out[2].EQ[1].Gain), 720);
    QCOMPARE(int(CurGroup.Out[5].EQ[1].Gain), 720); // +13 is held at +12
    QCOMPARE(int(CurGroup.Out[7].EQ[1].Gain), 520); // the same difference
    QCOMPARE(int(CurGroup.Out[8].EQ[1].Gain), 650);
    QCOMPARE(int(CurGroup.Out[5].EQ[1].Freq),
             int(DefGroup.Out[5].EQ[1].Freq)); // frequencies follow via the dialog

    // Down to -12: the linked -8 dB band is held at -12.
    QVERIFY(f.DragBand(0, 10 + 300, 1));
    QCOMPARE(int(CurGroup.Out[5].EQ[1].Gain), 480);
    QCOMPARE(int(CurGroup.Out[7].EQ[1].Gain), 480);

    // With the EQ entry of the link set off nothing follows.
    OutLinkSet[0] = 0;
    QVERIFY(f.DragBand(0, 10 + 150, 1));
    QCOMPARE(int(CurGroup.Out[2].EQ[1].Gain), 600);
    QCOMPARE(int(CurGroup.Out[5].EQ[1].Gain), 480);
}

void TestEQFilter::dragBandBandwidth_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("plotX"); // pointer, plot coordinates
    QTest::addColumn<int>("index");
    // Band at 1000 Hz; 2 x log2(ratio) octaves, index trunc((octaves - 0.05) / 0.01 + 0.05).
    QTest::newRow("right at 1283 Hz") << false << 300 << 66;
    QTest::newRow("left at 641 Hz") << true << 250 << 123;
    QTest::newRow("left beyond 3 octaves") << true << 200 << 295;
    QTest::newRow("right narrower than 0.05") << false << 283 << 0;
    QTest::newRow("right on the far side") << false << 250 << 0;
    QTest::newRow("left on the far side") << true << 300 << 0;
}

void TestEQFilter::dragBandBandwidth()
{
    QFETCH(bool, left);
    QFETCH(int, plotX);
    QFETCH(int, index);
    TestCurGroup().Out[0].EQ[12] = {1000, 660, 133, 0, 0};
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    f.DragBWLeft = left;
    f.DragBWRight = !left;
    f.DragDX = 99; // the pointer's own frequency counts, not the drag offset
    QVERIFY(f.DragBandBW(plotX + 46, 0, 12));
    QCOMPARE(int(CurGroup.Out[0].EQ[12].BW), index);
    QCOMPARE(f.BandBW[12], index);
    QCOMPARE(int(CurGroup.Out[0].EQ[12].Freq), 1000);

    f.DragBWLeft = f.DragBWRight = false;
    QVERIFY(!f.DragBandBW(plotX + 46, 0, 12));
}

void TestEQFilter::dragFilter()
{
    LinkOutputs({0, 3, 4}, 1);
    TestCurGroup().Out[0].HLPF = {100, 1, 3, 2000, 1, 3};
    TestCurGroup().Out[3].HLPF = {150, 1, 3, 1500, 1, 3};
    TestCurGroup().Out[4].HLPF = {80, 1, 3, 15000, 1, 3};
    EQFilter f;
    f.UpdateCurve(Plot500, 0, CHKindOut);
    const QPoint hp = f.HPFRect.toRect().center();
    f.SetDragOffset(hp.x(), hp.y(), f.HPFIndex);
    const int x1000 = Freq_To_PosX(1000, 500) + 46 + f.DragDX;
    const int f1000 = PosX_To_Freq(Freq_To_PosX(1000, 500), 500);

    // Linked channels follow by the same difference, each held below its own low-pass.
    QVERIFY(f.DragHLPF(x1000, 0, CurGroup.Out[0].HLPF.LoFreq, f.HPFIndex));
    QCOMPARE(int(CurGroup.Out[0].HLPF.HiFreq), f1000);
    QCOMPARE(int(CurGroup.Out[3].HLPF.HiFreq), std::min(150 + f1000 - 100, 1500));
    QCOMPARE(int(CurGroup.Out[4].HLPF.HiFreq), 80 + f1000 - 100);

    // Past the low-pass: held at it; the linked channel whose own low-pass is lower stops there.
    QVERIFY(f.DragHLPF(x1000 + 200, 0, CurGroup.Out[0].HLPF.LoFreq, f.HPFIndex));
    QCOMPARE(int(CurGroup.Out[0].HLPF.HiFreq), 2000);
    QCOMPARE(int(CurGroup.Out[3].HLPF.HiFreq), 1500);
    // Held there, a further step changes nothing and reports nothing.
    const Group_Data held = CurGroup;
    QVERIFY(!f.DragHLPF(x1000 + 210, 0, CurGroup.Out[0].HLPF.LoFreq, f.HPFIndex));
    QVERIFY(std::memcmp(&held, &CurGroup, sizeof held) == 0);

    // The low-pass never goes below the high-pass; linked ones stop at their own.
    TestCurGroup().Out[0].HLPF = {100, 1, 3, 2000, 1, 3};
    TestCurGroup().Out[3].HLPF = {900, 1, 3, 1500, 1, 3};
    TestCurGroup().Out[4].HLPF = {80, 1, 3, 15000, 1, 3};
    f.UpdateCurve(Plot500, 0, CHKindOut);
    const QPoint lp = f.LPFRect.toRect().center();
    f.SetDragOffset(lp.x(), lp.y(), f.LPFIndex);
    QVERIFY(f.DragHLPF(46 + f.DragDX, 0, CurGroup.Out[0].HLPF.HiFreq, f.LPFIndex));
    QCOMPARE(int(CurGroup.Out[0].HLPF.LoFreq), 100);
    QCOMPARE(int(CurGroup.Out[3].HLPF.LoFreq), 900);
    QCOMPARE(int(CurGroup.Out[4].HLPF.LoFreq), 15000 - 1900);

    // Off the right end the low-pass reaches 20 kHz: off.
    QVERIFY(f.DragHLPF(900, 0, CurGroup.Out[0].HLPF.HiFreq, f.LPFIndex));
    QCOMPARE(int(CurGroup.Out[0].HLPF.LoFreq), 20000);
    QCOMPARE(int(CurGroup.Out[4].HLPF.LoFreq), 20000);
    QCOMPARE(MaxAbs(f.Response[2]), 0.0);
}

void TestEQFilter::bandIndexOutsideChannelWritesNothing()
{
    EQFilter f;
    f.UpdateCurve(Plot500, 6, CHKindIn); // ten bands; handles 10 and 11 are the filters
    f.DragBWRight = true;
    const Group_Data before = CurGroup;
    for (int band : {-1, 12, 20, 30, 31, 32, 40}) {
        f.SetDragOffset(0, 0, band);
        QVERIFY(!f.DragBand(200, 20, band));
        QVERIFY(!f.DragBandBW(200, 20, band));
        f.SetBandBW(band, 1.0);
        f.CalcBandHandle(band);
        f.CalcPeakCurve(band);
        QCOMPARE(f.HandleText(band), QString());
    }
    // The high-pass and low-pass numbers of a ten-band channel are not bands.
    QVERIFY(!f.DragBand(200, 20, 10));
    QVERIFY(!f.DragBand(200, 20, 11));
    QVERIFY(std::memcmp(&before, &CurGroup, sizeof before) == 0);
}

void TestEQFilter::resetAndBypass()
{
    LinkOutputs({1, 2}, 0);
    for (int j = 0; j < OutEQBandCount; ++j) {
        TestCurGroup().Out[1].EQ[j] = {int16_t(100 + j), int16_t(500 + j), int16_t(j), 0, 0};
        TestCurGroup().Out[2].EQ[j].Gain = int16_t(700 - j);
    }
    const OutCH_Data edited = CurGroup.Out[1];
    EQFilter f;
    f.UpdateCurve(Plot500, 1, CHKindOut);

    f.SetEQByPass(false);
    QVERIFY(f.FlatFlag);
    for (int j = 0; j < OutEQBandCount; ++j) {
        QCOMPARE(CurGroup.Out[1].EQ[j].Gain, DefGroup.Out[1].EQ[j].Gain);
        QCOMPARE(f.BandGain[j], int(DefGroup.Out[1].EQ[j].Gain));
        QCOMPARE(SwitchMemGroup.Out[1].EQ[j].Gain, edited.EQ[j].Gain);
        QCOMPARE(CurGroup.Out[1].EQ[j].Freq, edited.EQ[j].Freq); // only gains
        QCOMPARE(int(CurGroup.Out[2].EQ[j].Gain), 700 - j);      // linked ones are the caller's
    }
    f.SetEQByPass(true);
    QVERIFY(!f.FlatFlag);
    QVERIFY(std::memcmp(&CurGroup.Out[1], &edited, sizeof edited) == 0);

    f.SetGEQMode(true, true); // switching the mode applies the default bands
    QVERIFY(f.GEQMode);
    for (int ch : {1, 2}) {
        for (int j = 0; j < OutEQBandCount; ++j) {
            const EQ_Band &b = CurGroup.Out[ch].EQ[j], &d = DefGroup.Out[ch].EQ[j];
            QVERIFY(b.Freq == d.Freq && b.Gain == d.Gain && b.BW == d.BW);
            QCOMPARE(SwitchMemGroup.Out[ch].EQ[j].Gain, d.Gain);
        }
    }
    QCOMPARE(f.BandFreq[0], int(DefGroup.Out[1].EQ[0].Freq));
    QCOMPARE(int(CurGroup.Out[3].EQ[0].Gain), 600); // not linked
}

QTEST_MAIN(TestEQFilter)
#include "tst_eqfilter.moc"
