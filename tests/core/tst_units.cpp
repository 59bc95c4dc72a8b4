/*
 * Checks the conversions between stored codes and shown values: bandwidth and frequency indices,
 * gain codes, graph pixels, delay steps and decimal rounding. Tests with a _data partner run once
 * per row and compare one call with the listed result; the others loop over whole tables or probe
 * limits directly. The tables are checked first for single entries, order and formula, and the
 * index searches then use the same entries as expected values. Only delayInUnits() sets up the
 * model, because the channel delay it reads comes from the live tuning.
 */
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "support/TestTuning.h"

#include <QtTest>
#include <cmath>
#include <limits>

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void qTable_data();
    void qTable();
    void eqFreqTable_data();
    void eqFreqTable();
    void tablesAreOrdered();
    void tablesFollowTheirFormulas();
    void qToBWIndex_data();
    void qToBWIndex();
    void freqToIndex_data();
    void freqToIndex();
    void sigFreqToIndex_data();
    void sigFreqToIndex();
    void gainCodes();
    void graphToPixels_data();
    void graphToPixels();
    void pixelsToGraph_data();
    void pixelsToGraph();
    void degenerateGraphInput();
    void gridColumnsFromDecades();
    void delayInUnits_data();
    void delayInUnits();
    void typedDelayToSteps_data();
    void typedDelayToSteps();
    void shownMsComesBack();
    void roundDecimals_data();
    void roundDecimals();
    void nanAndInf();
};

// Indices 133 and 134 are listed because their values, 1.007 and 0.999, lie on either side of 1.0,
// the case qToBWIndex_data() starts with.
void TestUnits::qTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("q");
    QTest::newRow("narrowest") << 0 << 28.852;
    QTest::newRow("1") << 1 << 24.043;
    QTest::newRow("default bandwidth") << 133 << 1.007;
    QTest::newRow("134") << 134 << 0.999;
    QTest::newRow("widest") << 295 << 0.404;
}

void TestUnits::qTable()
{
    QFETCH(int, index);
    QFETCH(double, q);
    QCOMPARE(QTable[index], q);
}

void TestUnits::eqFreqTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("hz");
    QTest::newRow("first") << 0 << 19.7;
    QTest::newRow("1") << 1 << 20.3;
    QTest::newRow("below 100 keeps a decimal") << 15 << 30.4;
    QTest::newRow("1 kHz") << 136 << 1000.0;
    QTest::newRow("regular 141") << 141 << 1155.0;
    // The points that follow the processor's own values, not the formula.
    const int idx[] = {16, 72, 76, 99, 105, 137, 138, 139, 140, 142, 182, 192, 217, 222, 240};
    const double hz[] = {31.3, 158,  179,  344,  409,   1030,  1060, 1090,
                         1123, 1190, 3776, 5000, 10374, 11987, 20000};
    for (int i = 0; i < 15; ++i)
        QTest::newRow(qPrintable(QString("exception %1").arg(idx[i]))) << idx[i] << hz[i];
}

void TestUnits::eqFreqTable()
{
    QFETCH(int, index);
    QFETCH(double, hz);
    QCOMPARE(EQFreqTable[index], hz);
}

void TestUnits::tablesAreOrdered()
{
    // Q falls as the index rises while the frequencies climb, both strictly: two equal neighbours
    // would leave an index that no exact value leads back to.
    for (int i = 1; i < QTableCount; ++i) QVERIFY2(QTable[i] < QTable[i - 1], qPrintable(QString::number(i)));
    for (int i = 1; i < EQFreqCount; ++i)
        QVERIFY2(EQFreqTable[i] > EQFreqTable[i - 1], qPrintable(QString::number(i)));
    for (int i = 1; i < SigFreqCount; ++i) QVERIFY(SigFreqTable[i] > SigFreqTable[i - 1]);
    QCOMPARE(SigFreqTable[0], 20);
    QCOMPARE(SigFreqTable[SigFreqCount - 1], 20000);
    QCOMPARE(SigFreqTable[31], 1000);
    QCOMPARE(RTAFreqTable[0], 20);
    QCOMPARE(RTAFreqTable[RTABandCount - 1], 20000);
    // The analyzer bands are the output equaliser's default third-octave bands.
    for (int b = 0; b < RTABandCount; ++b) QCOMPARE(RTAFreqTable[b], int(OutCHDefault.EQ[b].Freq));
}

// Every entry, not only the listed ones: a mistyped digit anywhere shows here.
void TestUnits::tablesFollowTheirFormulas()
{
    for (int i = 0; i < QTableCount; ++i) {
        // The exponent is a bandwidth in octaves, from 0.05 in steps of 0.01, and Q is sqrt(p) /
        // (p - 1). Index 133 is 1.38 octaves: p is about 2.603 and Q about 1.0066, stored as
        // 1.007. Index 295 is 3 octaves, p = 8, and gives 0.404.
        const double p = std::pow(2.0, 0.05 + 0.01 * i);
        const double q = std::round(std::sqrt(p) / (p - 1.0) * 1000.0) / 1000.0;
        QVERIFY2(std::fabs(QTable[i] - q) < 1e-9, qPrintable(QString("QTable[%1]").arg(i)));
    }
    const QList<int> exceptions{16, 72, 76, 99, 105, 137, 138, 139, 140, 142, 182, 192, 217, 222, 240};
    for (int i = 0; i < EQFreqCount; ++i) {
        if (exceptions.contains(i)) continue;
        // Each octave has 24 points, counted from the 1 kHz entry. Index 141 is five steps up:
        // 1000 * 2^(5/24) is about 1155.4, stored as 1155. The listed exceptions cannot be checked
        // this way: index 192 comes to about 5040 by the formula, but the table holds 5000.
        const double f = 1000.0 * std::pow(2.0, (i - EQFreqIndex1k) / 24.0);
        const double hz = f < 100.0 ? std::round(f * 10.0) / 10.0 : std::round(f);
        QVERIFY2(std::fabs(EQFreqTable[i] - hz) < 1e-9, qPrintable(QString("EQFreqTable[%1]").arg(i)));
    }
}

// The expected indices follow one rule: the first entry that is not above q, or the last entry if
// there is none. 25.0 passes over 28.852 and stops at 24.043, index 1. A NaN satisfies no
// comparison and so ends at 295, like a q that is too small.
void TestUnits::qToBWIndex_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("1.0 is not a nearest match") << 1.0 << 134;
    QTest::newRow("exact entry") << 1.007 << 133;
    QTest::newRow("at the narrowest") << 28.852 << 0;
    QTest::newRow("above the narrowest") << 40.0 << 0;
    QTest::newRow("below the widest") << 0.3 << 295;
    QTest::newRow("exact widest") << 0.404 << 295;
    QTest::newRow("between 0 and 1") << 25.0 << 1;
    QTest::newRow("zero") << 0.0 << 295;
    QTest::newRow("not a number") << std::nan("") << 295;
}

void TestUnits::qToBWIndex()
{
    QFETCH(double, q);
    QFETCH(int, index);
    QCOMPARE(Q_To_BWIndex(q), index);
}

// Here the nearest entry wins, and a tie goes up. Between 1000 and 1030 the middle is 1015, which
// gives 137, while 1014.9 still gives 136. Values outside the grid, negative ones included, take
// the end entry on their side.
void TestUnits::freqToIndex_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("1 kHz") << 1000.0 << 136;
    QTest::newRow("below the grid") << 10.0 << 0;
    QTest::newRow("negative") << -5.0 << 0;
    QTest::newRow("above the grid") << 30000.0 << 240;
    QTest::newRow("top") << 20000.0 << 240;
    QTest::newRow("halfway takes the upper") << 1015.0 << 137;
    QTest::newRow("just below halfway") << 1014.9 << 136;
    QTest::newRow("nearer the lower") << 19.9 << 0;
    QTest::newRow("nearer the upper") << 20.2 << 1;
}

void TestUnits::freqToIndex()
{
    QFETCH(double, hz);
    QFETCH(int, index);
    QCOMPARE(Freq_To_Index(hz), index);
}

// The expected result is the first entry that is not below the given frequency, so 21 goes up to
// 23 although 20 is just as near or nearer. Above the last entry the search finds nothing and
// gives 0, not the last index.
void TestUnits::sigFreqToIndex_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("21 -> 23 Hz") << 21 << 1;
    QTest::newRow("exact") << 1000 << 31;
    QTest::newRow("lowest") << 20 << 0;
    QTest::newRow("below") << 0 << 0;
    QTest::newRow("highest") << 20000 << 53;
    QTest::newRow("above everything") << 25000 << 0;
}

void TestUnits::sigFreqToIndex()
{
    QFETCH(int, hz);
    QFETCH(int, index);
    QCOMPARE(SigFreq_To_Index(hz), index);
}

void TestUnits::gainCodes()
{
    // Both conversions count tenths of a dB from 600: (480 - 600) / 10 is -12. QCOMPARE on doubles
    // uses a relative tolerance, so an expected 0.0 is met only by an exact zero.
    QCOMPARE(GainCode_To_dB(600), 0.0);
    QCOMPARE(GainCode_To_dB(480), -12.0);
    QCOMPARE(GainCode_To_dB(720), 12.0);
    QCOMPARE(GainCode_To_dB(605), 0.5);
    QCOMPARE(CHGainCode_To_dB(600), 0.0);
    QCOMPARE(CHGainCode_To_dB(0), -60.0);
    QCOMPARE(CHGainCode_To_dB(660), 6.0);
    QCOMPARE(CHGainCode_To_dB(400), -20.0);
}

// The plot runs from +12 dB at the top to -12 dB at the bottom, so y is (12 - dB) * height / 24.
// At height 240 a dB is 10 pixels, and 11.95 dB falls at 0.5, which the whole-pixel version rounds
// to 1. -24 dB gives 360: values off the plot are not held at its edge.
void TestUnits::graphToPixels_data()
{
    QTest::addColumn<double>("dB");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("y");
    QTest::addColumn<float>("yF");
    QTest::newRow("top") << 12.0 << 240 << 0 << 0.0f;
    QTest::newRow("bottom") << -12.0 << 240 << 240 << 240.0f;
    QTest::newRow("centre") << 0.0 << 240 << 120 << 120.0f;
    QTest::newRow("rounds half up") << 11.95 << 240 << 1 << 0.5f;
    QTest::newRow("below the plot") << -24.0 << 240 << 360 << 360.0f;
}

void TestUnits::graphToPixels()
{
    QFETCH(double, dB);
    QFETCH(int, height);
    QFETCH(int, y);
    QFETCH(float, yF);
    QCOMPARE(dB_To_PosY(dB, height), y);
    QVERIFY(std::fabs(dB_To_PosY_F(dB, height) - yF) < 1e-3f);
}

// The width spans three decades from 20 Hz to 20 kHz, and a decade takes a whole number of pixels.
// At width 602 that is 602 / 3 = 200, so 2000 Hz, two decades up, lies at 400 and not at 401.
void TestUnits::pixelsToGraph_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("backHz"); // PosX_To_Freq(x)
    QTest::newRow("left edge") << 600 << 20.0 << 0 << 20;
    QTest::newRow("one decade") << 600 << 200.0 << 200 << 200;
    QTest::newRow("right edge") << 600 << 20000.0 << 600 << 20000;
    QTest::newRow("width not divisible by 3") << 602 << 2000.0 << 400 << 2000;
}

void TestUnits::pixelsToGraph()
{
    QFETCH(int, width);
    QFETCH(double, hz);
    QFETCH(int, x);
    QFETCH(int, backHz);
    QCOMPARE(Freq_To_PosX(hz, width), x);
    QVERIFY(std::fabs(Freq_To_PosX_F(hz, width) - float(x)) < 1e-3f);
    // Truncation may lose a hertz on the way back.
    QVERIFY(std::abs(PosX_To_Freq(x, width) - backHz) <= 1);
    // Positions left of the plot give 20 Hz, and those far enough to the right give 20 kHz.
    QCOMPARE(PosX_To_Freq(0, width), 20);
    QCOMPARE(PosX_To_Freq(width * 2, width), 20000);
    QCOMPARE(PosX_To_Freq(-50, width), 20);

    // Half a dB is added away from zero, so that a caller cutting to a whole number gets the
    // nearest dB. Row 110 is +1 dB and gives 1.5, cut to 1; the centre row 120 gives -0.5, cut to
    // 0.
    QCOMPARE(PosY_To_dB(0, 240), 12.5);
    QCOMPARE(PosY_To_dB(240, 240), -12.5);
    QCOMPARE(PosY_To_dB(120, 240), -0.5);
    QCOMPARE(PosY_To_dB(110, 240), 1.5);
}

void TestUnits::degenerateGraphInput()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero sizes, frequencies at or below 0 and non-numbers all give defined
    // results (UBSan checks the conversions in CI).
    for (int w : {0, 1, 2, -9}) {
        QCOMPARE(Freq_To_PosX(1000.0, w), 0);
        QCOMPARE(Freq_To_PosX_F(1000.0, w), 0.0f);
        QCOMPARE(PosX_To_Freq(100, w), 20);
        QCOMPARE(PosX_To_Freq(0, w), 20);
    }
    for (double f : {0.0, -1.0, -inf, nan}) {
        QCOMPARE(Freq_To_PosX(f, 600), 0);
        QCOMPARE(Freq_To_PosX_F(f, 600), 0.0f);
    }
    QCOMPARE(dB_To_PosY(6.0, 0), 0);
    QCOMPARE(dB_To_PosY_F(6.0, 0), 0.0f);
    QCOMPARE(dB_To_PosY(nan, 240), 0);
    // Pixels grow downward, so an endless cut lies at the largest coordinate and a huge boost at
    // the smallest. Casting such values without a limit would be undefined behaviour.
    QCOMPARE(dB_To_PosY(-inf, 240), std::numeric_limits<int32_t>::max());
    QCOMPARE(dB_To_PosY(1e300, 240), std::numeric_limits<int32_t>::min());
    // -1e300 does not fit in a float, so the result has to be limited before it is narrowed or it
    // would become infinite.
    QVERIFY(std::isfinite(dB_To_PosY_F(-1e300, 240)));
    QVERIFY(std::isfinite(PosY_To_dB(50, 0)));
    QCOMPARE(int(PosY_To_dB(50, 0)), 0); // the centre line after the caller's truncation
    // At width 3 a decade is a single pixel, so this position asks for 10 to the power of about
    // two billion. The limit of 20 kHz has to hold even there.
    QCOMPARE(PosX_To_Freq(std::numeric_limits<int32_t>::max(), 3), 20000);
}

void TestUnits::gridColumnsFromDecades()
{
    // The response grid keeps log10(f / 20) of its points; the columns from it
    // must be the ones Freq_To_PosX gives.
    for (int w : {0, 2, 3, 60, 500, 602}) {
        // Runs over every equaliser frequency, including the first one at 19.7 Hz, whose decade
        // value is slightly negative.
        for (int i = 0; i < EQFreqCount; ++i) {
            const double f = EQFreqTable[i];
            QCOMPARE(Decades_To_PosX(std::log10(f / 20.0), w), Freq_To_PosX(f, w));
            QCOMPARE(Decades_To_PosX_F(std::log10(f / 20.0), w), Freq_To_PosX_F(f, w));
        }
    }
    // At width 600 a decade is 200 pixels, so 1.5 decades give 300. A negative value gives a
    // column left of the plot instead of being held at 0.
    QCOMPARE(Decades_To_PosX(1.5, 600), 300);
    QCOMPARE(Decades_To_PosX(-0.5, 600), -100);
}

// 96 steps make a millisecond, and 1920 steps are the 20 ms maximum. Milliseconds are shown with
// two decimals, so one step, about 0.0104 ms, reads 0.01. Centimetres and inches are whole
// numbers, and there one step reads 0.
void TestUnits::delayInUnits_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("cm");
    QTest::addColumn<double>("inch");
    QTest::newRow("none") << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("1 ms") << 96 << 1.0 << 35.0 << 14.0;
    QTest::newRow("half ms") << 48 << 0.5 << 17.0 << 7.0;
    QTest::newRow("one step") << 1 << 0.01 << 0.0 << 0.0;
    QTest::newRow("maximum") << 1920 << 20.0 << 692.0 << 273.0;
    QTest::newRow("one below maximum") << 1919 << 19.99 << 692.0 << 272.0;
}

void TestUnits::delayInUnits()
{
    QFETCH(int, steps);
    QFETCH(double, ms);
    QFETCH(double, cm);
    QFETCH(double, inch);
    InitDefaultData();
    // Stored in the live tuning so that the reading by channel and the plain conversion can be
    // held to the same values.
    TestCurGroup().Out[5].Delay = int16_t(steps);
    QCOMPARE(GetCHDelay_ByUint(5, DelayUnitMs), ms);
    QCOMPARE(GetCHDelay_ByUint(5, DelayUnitCm), cm);
    QCOMPARE(GetCHDelay_ByUint(5, DelayUnitInch), inch);
    QCOMPARE(DelaySteps_To_Unit(steps, DelayUnitMs), ms);
    QCOMPARE(DelaySteps_To_Unit(steps, DelayUnitCm), cm);
    QCOMPARE(DelaySteps_To_Unit(steps, DelayUnitInch), inch);
    QVERIFY(std::isnan(DelaySteps_To_Unit(steps, 7)));
    // A box with another maximum shows 20 ms there.
    QCOMPARE(DelaySteps_To_Unit(100, DelayUnitMs, 100), 20.0);
    QCOMPARE(DelaySteps_To_Unit(100, DelayUnitInch, 100), 273.0);
    // The units run from 4 to 6, so 3 and 7 test both sides of that range, and channels -1 and 16
    // do the same for the outputs. NaN marks the refusal, since 0.0 is a valid delay.
    QVERIFY(std::isnan(GetCHDelay_ByUint(5, 3)));
    QVERIFY(std::isnan(GetCHDelay_ByUint(5, 7)));
    QVERIFY(std::isnan(GetCHDelay_ByUint(16, DelayUnitMs)));
    QVERIFY(std::isnan(GetCHDelay_ByUint(-1, DelayUnitMs)));
}

void TestUnits::typedDelayToSteps_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("steps");
    QTest::newRow("ms 1") << 4 << 1.0 << 96;
    QTest::newRow("ms rounds to the nearest step") << 4 << 0.0053 << 1;
    QTest::newRow("ms 20 is the maximum") << 4 << 20.0 << 1920;
    QTest::newRow("ms beyond 20") << 4 << 25.0 << 1920;
    QTest::newRow("ms negative") << 4 << -1.0 << 0;
    QTest::newRow("cm 35") << 5 << 35.0 << 97;
    QTest::newRow("cm beyond 20 ms") << 5 << 700.0 << 1920;
    QTest::newRow("cm negative") << 5 << -3.0 << 0;
    QTest::newRow("inch 14") << 6 << 14.0 << 99;
    QTest::newRow("inch beyond 20 ms") << 6 << 300.0 << 1920;
    QTest::newRow("inch negative") << 6 << -4.0 << 0;
    QTest::newRow("no unit") << 3 << 5.0 << 0;
    QTest::newRow("not a number") << 4 << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestUnits::typedDelayToSteps()
{
    QFETCH(int, unit);
    QFETCH(double, typed);
    QFETCH(int, steps);
    QCOMPARE(DelayUnit_To_Steps(typed, unit), steps);
    // The rows that end at 1920 ask for at least 20 ms, so with a maximum of 300 the same input
    // must end at 300.
    if (steps == 1920) QCOMPARE(DelayUnit_To_Steps(typed, unit, 300), 300);
}

// Two decimals are just enough for this. Rounding shifts the shown value by at most 0.005 ms,
// which is 0.48 steps, so converting back still lands on the same step. One decimal fewer would
// merge neighbouring steps.
void TestUnits::shownMsComesBack()
{
    for (int s = 0; s <= MaxDelaySteps; ++s)
        QCOMPARE(DelayUnit_To_Steps(DelaySteps_To_Unit(s, DelayUnitMs), DelayUnitMs), s);
}

// Only the digit after the last one kept decides: for 1.2349 that is the 9, which lifts 1.234 to
// 1.235. Negative values are cut instead of rounded, so -1.26 becomes -1.2 and not -1.3. A
// negative count of decimals works like 0.
void TestUnits::roundDecimals_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("result");
    QTest::newRow("next digit 9") << 1.2349 << 3 << 1.235;
    QTest::newRow("next digit 4") << 1.2344 << 3 << 1.234;
    QTest::newRow("only the next digit decides") << 1.2345 << 3 << 1.235;
    QTest::newRow("negative cut toward zero") << -1.26 << 1 << -1.2;
    QTest::newRow("whole, half up") << 2.5 << 0 << 3.0;
    QTest::newRow("whole, down") << 2.49 << 0 << 2.0;
    QTest::newRow("negative n as 0") << 7.6 << -2 << 8.0;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
}

void TestUnits::roundDecimals()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, result);
    QCOMPARE(Round_Decimals(x, n), result);
}

// The two checks must not overlap: infinity is not a NaN, and a NaN is not infinite. The largest
// double is still finite, which rules out a test against a limit set too low.
void TestUnits::nanAndInf()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QVERIFY(Is_NaN(nan));
    QVERIFY(!Is_NaN(inf));
    QVERIFY(!Is_NaN(0.0));
    QVERIFY(Is_Inf(inf));
    QVERIFY(Is_Inf(-inf));
    QVERIFY(!Is_Inf(nan));
    QVERIFY(!Is_Inf(std::numeric_limits<double>::max()));
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
