/*
 * Turns one channel's bands and high-pass and low-pass filters into curves, handles and labels for
 * the graph, and turns drags of the handles back into model edits. UpdateCurve comes first: it
 * copies the channel's values, limited to their ranges, and places everything for the plot size.
 * Response holds curves in dB, row 0 the total, 1 the high-pass, 2 the low-pass and the bands from
 * 3 on; RowFrom remembers what rows were computed from, so unchanged ones are kept. Drags change
 * the copy, then write to the model through a TuningEdit, gains and filter frequencies to the
 * linked channels too.
 */
#include "eq/EQFilter.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/TuningEdit.h"
#include "eq/DialogFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float SampleRate = 96000.0f;
constexpr double EvalFactor = 6.2831852;      // w = EvalFactor x f / SampleRate
// EvalFactor / SampleRate in one rounded number: 6.2831852 / 96000 = 6.544985e-05, so 1000 Hz
// gives w0 = 0.0654.
constexpr double DesignFactor = 6.544985e-05; // w0 = DesignFactor x f
constexpr double HalfLn2 = 0.34657359;
constexpr int SlotCount = 4;
// The last index of QTable; a BandBW held within 0 and this can index the table directly.
constexpr int BWIndexMax = QTableCount - 1;

// Normalised biquad (a0 = 1).
struct Biquad
{
    double b0, b1, b2, a1, a2;
};

// a0 must not be 0. SectionBiquad passes the a0 of its Second and First sections through NonZero
// for this reason.
Biquad Normalise(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// cos w and sin w of every grid point, and log10(f / 20) of its pixel
// column; the grid never changes.
struct GridTables
{
    double c[EQFreqCount];
    double s[EQFreqCount];
    double decades[EQFreqCount];
    GridTables()
    {
        for (int i = 0; i < EQFreqCount; ++i) {
            const double w = EvalFactor * EQFreqTable[i] / SampleRate;
            c[i] = std::cos(w);
            s[i] = std::sin(w);
            // The horizontal place on a logarithmic axis: 20 Hz gives 0, 200 Hz gives 1 and 2000
            // Hz gives 2.
            decades[i] = std::log10(EQFreqTable[i] / 20.0);
        }
    }
};

const GridTables &Grid()
{
    // Built at the first call and shared by all filters from then on.
    static const GridTables t;
    return t;
}

// The squared magnitude of the section at every point, as numerator and
// denominator, multiplied into num and den. The real and imaginary parts are
// the written ones term for term: near a high-pass zero they cancel, and
// another grouping of the terms would move the result by more than rounding.
void MultiplySection(double *num, double *den, const Biquad &q)
{
    const GridTables &t = Grid();
    for (int i = 0; i < EQFreqCount; ++i) {
        const double c = t.c[i];
        const double s = t.s[i];
        // Numerator and denominator are both taken times e^(jw), which has magnitude 1 and leaves
        // the ratio unchanged. The outer coefficients then share cos w in the real part and have
        // opposite signs of sin w in the imaginary one. num and den must start at 1.
        const double reN = q.b0 * c + q.b1 + q.b2 * c;
        const double imN = q.b0 * s - q.b2 * s;
        const double reD = c + q.a1 + q.a2 * c;
        const double imD = s - q.a2 * s;
        num[i] *= reN * reN + imN * imN;
        den[i] *= reD * reD + imD * imD;
    }
}

// 20 log10 |H| of the cascade: one natural logarithm of the product of the
// sections' squared magnitudes in place of a log10 and a square root per
// section; equal up to rounding.
void StoreDB(double *row, const double *num, const double *den)
{
    // A squared magnitude of 100 gives 4.3429 x ln 100 = 20 dB. A numerator of 0 gives minus
    // infinity, which CalcCurves keeps out of the drawn points.
    constexpr double DBPerNeper = 4.3429448190325182765; // 10 / ln 10
    for (int i = 0; i < EQFreqCount; ++i) row[i] = DBPerNeper * std::log(num[i] / den[i]);
}

double NonZero(double a0)
{
    return a0 == 0.0 ? 1e-10 : a0;
}

// One slot of a filter design: none, a second-order section with damping d,
// a first-order section with a scale, or a Bessel low-pass prototype pair.
enum SectionKind : char
{
    // Must stay the first value: the slots a table entry leaves out are zero-initialised and so
    // become None.
    None,
    Second,
    First,
    Pair
};

struct Section
{
    SectionKind kind;
    double p; // d, scale or A
    double q; // B of a pair
};

struct Design
{
    double factor; // the design frequency is divided by it
    Section slot[SlotCount];
};

constexpr Section D(double d)
{
    return {Second, d, 0.0};
}
constexpr Section F(double s)
{
    return {First, s, 0.0};
}
// With b = 0 the pair shrinks to a first-order section, which is how the odd slopes of the
// low-pass table get theirs, for example P(0.6656, 0).
constexpr Section P(double a, double b)
{
    return {Pair, a, b};
}

// Linkwitz-Riley, high-pass and low-pass alike.
constexpr Design LRDesign[FilterSlopeCount] = {
    {1.0, {F(1.0)}},
    {1.0, {D(1.0)}},
    {1.0, {F(1.0), D(0.70422535211)}},
    {1.0, {D(0.70422535211), D(0.70422535211)}},
    {1.0, {F(1.0), D(0.62), D(0.62)}},
    {1.0, {D(1.0), D(0.5), D(0.5)}},
    {1.0, {F(1.0), D(0.453134315), D(0.92592592593), D(0.453134315)}},
    {1.0, {D(0.92592592593), D(0.373134315), D(0.92592592593), D(0.373134315)}},
};

// Butterworth, high-pass and low-pass alike.
constexpr Design BWDesign[FilterSlopeCount] = {
    {1.0, {F(1.0)}},
    {1.0, {D(0.70422535)}},
    {1.0, {F(1.0), D(0.5)}},
    {1.0, {D(0.92592593), D(0.38167939)}},
    {1.0, {F(1.0), D(0.8064616129), D(0.3086417953)}},
    {1.0, {D(0.96153846), D(0.70422535211), D(0.2590673575)}},
    {1.0, {F(1.0), D(0.90909090909), D(0.625), D(0.2222222222)}},
    {1.0, {D(0.98039216), D(0.83333333), D(0.55555556), D(0.1953125)}},
};

// The factor moves the design frequency of the whole cascade: at slope 1 a 1000 Hz filter is
// designed at 1000 / 1.2683 = 788 Hz.
constexpr Design BesselHPDesign[FilterSlopeCount] = {
    {1.0, {F(1.0)}},
    {1.2683112435, {D(0.70422535)}},
    {1.2854981442, {F(0.756), D(0.72463768)}},
    {1.5006420029, {D(0.96153846), D(0.61728395)}},
    {1.3854981442, {F(0.6656), D(0.8928571428), D(0.54347826)}},
    {1.5554981442, {D(0.980392156), D(0.819672131), D(0.490196)}},
    {1.5554981442, {F(0.5937), D(0.943396226415), D(0.757575757576), D(0.4424778761)}},
    {1.679120141, {D(0.98039216), D(0.89285714), D(0.70422535), D(0.40650406)}},
};

// Made of pairs instead of damped sections, apart from slope 0. SectionBiquad builds a pair as a
// low-pass whatever highPass says, so pairs belong in this table alone.
constexpr Design BesselLPDesign[FilterSlopeCount] = {
    {1.0, {F(1.0)}},
    {1.3616541287, {P(1.0, 0.3333333333)}},
    {1.75567236868, {P(0.5693712514, 0.154812441), P(0.430628846, 0)}},
    {2.1139176749, {P(0.369, 0.087858766), P(0.6278294896, 0.109408)}},
    {1.0, {P(0.6656, 0), P(1.1402, 0.4128), P(0.6216, 0.3245)}},
    {1.0, {P(1.2217, 0.3887), P(0.9686, 0.3505), P(0.5131, 0.2756)}},
    {1.0, {P(0.5937, 0), P(1.0944, 0.3395), P(0.8304, 0.3011), P(0.4332, 0.2381)}},
    {3.17961723751,
     {P(0.117235677, 0.02064747), P(0.226516664, 0.0259273886), P(0.3067559, 0.0294683265),
      P(0.3494916166, 0.031272257)}},
};

// Types and slopes outside the tables (from a file or the processor) switch
// the filter off rather than index past them.
bool FilterInTables(int type, int slope)
{
    // CalcFilterRow and HandleText use the same test, so a filter drawn flat because of its type
    // or slope is also labelled as off.
    return type >= 0 && type <= 2 && slope >= 0 && slope < FilterSlopeCount;
}

// False for a section that is the identity (contributes exactly 0 dB).
bool SectionBiquad(const Section &sec, bool highPass, double w0, Biquad &out)
{
    const double cw = std::cos(w0);
    const double sw = std::sin(w0);
    const double K = std::tan(w0 / 2.0);
    switch (sec.kind) {
    case Second: {
        if (sec.p == 0.0) return false;
        // p is 1 / (2Q): D(0.70422535) is a section with Q = 0.71, D(0.5) one with Q = 1.
        const double alpha = sw * sec.p;
        const double a0 = NonZero(1.0 + alpha);
        if (highPass)
            out = Normalise((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, a0, -2.0 * cw, 1.0 - alpha);
        else
            out = Normalise((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, a0, -2.0 * cw, 1.0 - alpha);
        return true;
    }
    case First: {
        // K is the corner after the bilinear transform. The scale moves it, to p x K for a
        // high-pass and to K / p for a low-pass, so F(0.756) lowers a high-pass corner.
        if (highPass) {
            const double k = sec.p * K;
            out = Normalise(1.0, -1.0, 0.0, NonZero(k + 1.0), k - 1.0, 0.0);
        } else {
            out = Normalise(K, K, 0.0, NonZero(sec.p + K), K - sec.p, 0.0);
        }
        return true;
    }
    case Pair: {
        if (sec.p == 0.0) return false;
        const double A = sec.p;
        const double B = sec.q;
        // The bilinear transform of 1 / (1 + A s + B s^2), with s relative to the design
        // frequency. At 0 Hz the gain is 1, since numerator and denominator both sum to 4 x K2.
        const double K2 = K * K;
        out = Normalise(K2, 2.0 * K2, K2, K2 + A * K + B, 2.0 * (K2 - B), K2 - A * K + B);
        return true;
    }
    case None:
        break;
    }
    return false;
}

int ClampInt(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

template <typename F> void ForEachLinked(int kind, int ch, int entry, F f)
{
    for (int b : LinkedChannels(kind, ch, entry)) f(b);
}

QString GainText(bool flat, int code)
{
    return flat ? QStringLiteral("0.0") : QString::number(GainCode_To_dB(code), 'f', 1);
}

} // namespace

EQFilter::EQFilter(QObject *parent) : QObject(parent), OffText(tr("关闭"))
{
    std::fill(std::begin(TotalY), std::end(TotalY), 0.0);
    std::fill(std::begin(PointX), std::end(PointX), 0.0);
    for (auto &row : Response) std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(BandFreq), std::end(BandFreq), 0);
    std::fill(std::begin(BandBW), std::end(BandBW), 0);
    std::fill(std::begin(BandGain), std::end(BandGain), 0);
}

EQ_Band *EQFilter::LiveBands(TuningEdit &edit) const
{
    return BandsOf(edit.Group(), Kind, Channel);
}

HLPF_Data *EQFilter::LiveHLPF(TuningEdit &edit) const
{
    return HLPFOf(edit.Group(), Kind, Channel);
}

// Reads go through a const CurGroup; LiveBands and LiveHLPF, which give writable data, need an
// open TuningEdit.
const EQ_Band *EQFilter::StoredBands() const
{
    return BandsOf(std::as_const(CurGroup), Kind, Channel);
}

const HLPF_Data *EQFilter::StoredHLPF() const
{
    return HLPFOf(std::as_const(CurGroup), Kind, Channel);
}

// The order is fixed: ReadChannelData sets BandCount and the values the handles are placed from,
// and CalcCurves fills in just the y of the points, so their x must be set before it.
void EQFilter::UpdateCurve(QRect plotRect, int channel, int kind)
{
    // QRect::right is left + width - 1, hence the + 1: a plot from 10 to 809 is 800 wide.
    PlotWidth = plotRect.right() - plotRect.left() + 1;
    PlotHeight = plotRect.bottom() - plotRect.top() + 1;
    Channel = channel;
    Kind = kind;
    ReadChannelData();
    ZeroLineY = dB_To_PosY(0.0, PlotHeight) + EQPlotTop;

    for (int j = 0; j < BandCount; ++j) CalcBandHandle(j);
    CalcHLPFHandles();

    const int y0 = dB_To_PosY(0.0, PlotHeight);
    // The first and last points stand on the 0 dB line at the plot's edges, and grid point i goes
    // to index i + 1 between them. CurveEQ and CurveXover count from the plot's corner, CurveTotal
    // includes the EQPlotLeft and EQPlotTop margins.
    CurveEQ[0] = QPointF(0, y0);
    CurveXover[0] = QPointF(0, y0);
    CurveTotal[0] = QPointF(EQPlotLeft, y0 + EQPlotTop);
    for (int i = 0; i < EQFreqCount; ++i) {
        const int x = Decades_To_PosX(Grid().decades[i], PlotWidth);
        CurveEQ[i + 1].setX(x);
        CurveXover[i + 1].setX(x);
        CurveTotal[i + 1].setX(x + EQPlotLeft);
    }
    CurveEQ[EQCurvePoints - 1] = QPointF(PlotWidth, y0);
    CurveXover[EQCurvePoints - 1] = QPointF(PlotWidth, y0);
    CurveTotal[EQCurvePoints - 1] = QPointF(PlotWidth + EQPlotLeft, y0 + EQPlotTop);

    CalcCurves();
}

// For an unknown kind or a channel out of range it returns before touching anything, and the
// previous copy stays.
void EQFilter::ReadChannelData()
{
    int count;
    if (Kind == CHKindIn && Channel >= 0 && Channel < InCHCount)
        count = InEQBandCount;
    else if (Kind == CHKindOut && Channel >= 0 && Channel < OutCHCount)
        count = OutEQBandCount;
    else
        return;

    // Held over the whole copy, so that all values come from the same state of the model.
    ModelLocker lock;
    const EQ_Band *bands = StoredBands();
    const HLPF_Data *x = StoredHLPF();
    BandCount = count;
    // The two filters are numbered after the bands: with 10 bands those are handles 0 to 9, the
    // high-pass is 10 and the low-pass 11. Equal indices mean that no channel has been read yet.
    HPFIndex = count;
    LPFIndex = count + 1;
    // Values out of range (a broken file) are drawn at the nearest legal value.
    for (int j = 0; j < count; ++j) {
        BandFreq[j] = ClampInt(bands[j].Freq, FreqMin, FreqMax);
        BandBW[j] = ClampInt(bands[j].BW, 0, BWIndexMax);
        BandGain[j] = ClampInt(bands[j].Gain, BandGainMin, BandGainMax);
    }
    HiFreq = ClampInt(x->HiFreq, FreqMin, FreqMax);
    // Type and slope are not limited like the rest: the nearest legal number would be a different
    // filter, so FilterInTables turns it off instead.
    HiType = x->HiType;
    HiOct = x->HiOct;
    LoFreq = ClampInt(x->LoFreq, FreqMin, FreqMax);
    LoType = x->LoType;
    LoOct = x->LoOct;
}

// Row 0 is used three times over: first for the two filters together, which gives CurveXover, then
// for the sum of the bands, which gives CurveEQ, and at last for both. Each curve must be taken
// before the row is overwritten.
void EQFilter::CalcCurves()
{
    CalcHPFCurve();
    CalcLPFCurve();
    double *total = Response[0];
    const double *hp = Response[1];
    const double *lp = Response[2];

    for (int i = 0; i < EQFreqCount; ++i) {
        total[i] = hp[i] + lp[i];
        const float y = dB_To_PosY_F(total[i], PlotHeight);
        // A y that is not a finite number is skipped, and the point keeps the height it had.
        if (!Is_NaN(y) && !Is_Inf(y)) CurveXover[i + 1].setY(y);
    }

    for (int j = 0; j < BandCount; ++j) CalcPeakCurve(j);

    for (int i = 0; i < EQFreqCount; ++i) {
        double sum = 0.0;
        // Gains in dB add where the sections are in series: +6 and -2 dB at a point make +4 dB.
        for (int j = 0; j < BandCount; ++j) sum += Response[3 + j][i];
        total[i] = sum;
        const float y = dB_To_PosY_F(total[i], PlotHeight);
        if (!Is_NaN(y) && !Is_Inf(y)) CurveEQ[i + 1].setY(y);
        total[i] = total[i] + hp[i] + lp[i];
    }

    // The list keeps its 241 nodes from one call to the next; only the points change.
    if (TotalLine.size() != EQFreqCount) {
        TotalLine.clear();
        for (int i = 0; i < EQFreqCount; ++i) TotalLine.append(QPointF());
    }
    for (int i = 0; i < EQFreqCount; ++i) {
        // Fractional positions, whereas the x of CurveTotal was rounded to whole pixels in
        // UpdateCurve.
        PointX[i] = Decades_To_PosX_F(Grid().decades[i], PlotWidth) + double(EQPlotLeft);
        TotalY[i] = dB_To_PosY_F(total[i], PlotHeight) + double(EQPlotTop);
        // TotalY and TotalLine need a value at every point, so here the zero line stands in for
        // one that cannot be drawn.
        if (Is_NaN(TotalY[i]) || Is_Inf(TotalY[i])) TotalY[i] = ZeroLineY;
        TotalLine[i] = QPointF(PointX[i], TotalY[i]);
        CurveTotal[i + 1].setY(TotalY[i]);
    }
}

void EQFilter::CalcPeakCurve(int band)
{
    if (!IsBand(band)) return;
    if (RowIsCurrent(3 + band, BandFreq[band], BandGain[band], BandBW[band])) return;
    double *row = Response[3 + band];
    // Cleared before the flat case returns: RowIsCurrent has already noted the new inputs, and the
    // old curve would otherwise stay for good.
    std::fill(row, row + EQFreqCount, 0.0);
    // At 0 dB numerator and denominator are the same numbers: every point is exactly 0.
    if (BandGain[band] == BandGainFlat) return;

    // The centre is taken from the frequency grid, so the top of the peak falls on a point that is
    // evaluated.
    const double fc = EQFreqTable[Freq_To_Index(BandFreq[band])];
    // The square root of the linear gain, since the response at the centre is A x A: +12 dB gives
    // A = 1.995 and 3.98 at the centre.
    const double A = std::pow(10.0, GainCode_To_dB(BandGain[band]) / 40.0);
    // Bandwidth in octaves: index 0 is 0.05 and index 95 is 1.00. SetBandBW does the reverse.
    const double N = 0.05 + 0.01 * BandBW[band];
    const double w0 = DesignFactor * fc;
    const double sw = std::sin(w0);
    const double alpha = sw * std::sinh(HalfLn2 * N * w0 / sw);
    const double a0 = 1.0 + alpha / A;
    const double b1 = -2.0 * std::cos(w0);
    double num[EQFreqCount], den[EQFreqCount];
    std::fill(std::begin(num), std::end(num), 1.0);
    std::fill(std::begin(den), std::end(den), 1.0);
    // Numerator and denominator differ only in alpha x A against alpha / A. A cut turns A into 1 /
    // A and swaps them, so it mirrors the boost of the same size exactly.
    MultiplySection(num, den, Normalise(1.0 + alpha * A, b1, 1.0 - alpha * A, a0, b1, 1.0 - alpha / A));
    StoreDB(row, num, den);
}

void EQFilter::CalcFilterRow(double *row, bool highPass, int freq, int type, int slope) const
{
    std::fill(row, row + EQFreqCount, 0.0);
    // A high-pass at the lowest frequency or a low-pass at the highest counts as off and leaves
    // the row at 0 dB.
    const bool off = highPass ? freq == FreqMin : freq == FreqMax;
    if (off || !FilterInTables(type, slope)) return;

    const Design *table = type == 0   ? LRDesign
                          : type == 1 ? BWDesign
                          : highPass  ? BesselHPDesign
                                      : BesselLPDesign;
    const Design &d = table[slope];
    // The design frequency is divided first: (6.544985e-05 x f) / factor rounds differently.
    const double w0 = DesignFactor * (freq / d.factor);
    double num[EQFreqCount], den[EQFreqCount];
    std::fill(std::begin(num), std::end(num), 1.0);
    std::fill(std::begin(den), std::end(den), 1.0);
    bool any = false;
    for (const Section &sec : d.slot) {
        Biquad q;
        if (SectionBiquad(sec, highPass, w0, q)) {
            MultiplySection(num, den, q);
            any = true;
        }
    }
    if (any) StoreDB(row, num, den);
}

// Also notes the new inputs, so a caller that gets false must fill the row at once. What a, b and
// c mean depends on the row: frequency, gain and bandwidth for a band, frequency, type and slope
// for a filter. The rows are in dB, so a new plot size makes none of them stale.
bool EQFilter::RowIsCurrent(int row, int a, int b, int c)
{
    RowInputs &from = RowFrom[row];
    if (from.valid && from.a == a && from.b == b && from.c == c) return true;
    from = {a, b, c, true};
    return false;
}

void EQFilter::CalcHPFCurve()
{
    if (RowIsCurrent(1, HiFreq, HiType, HiOct)) return;
    CalcFilterRow(Response[1], true, HiFreq, HiType, HiOct);
}

void EQFilter::CalcLPFCurve()
{
    if (RowIsCurrent(2, LoFreq, LoType, LoOct)) return;
    CalcFilterRow(Response[2], false, LoFreq, LoType, LoOct);
}

void EQFilter::CalcBandHandle(int band)
{
    if (!IsBand(band)) return;
    const int px = Freq_To_PosX(BandFreq[band], PlotWidth);
    const int py = dB_To_PosY(GainCode_To_dB(BandGain[band]), PlotHeight);
    const int left = std::max(px - 8, -8);
    // The handle stays inside the plot's height. In a plot 300 high, a gain drawn at 298 would
    // give 290 to 306, so the box is moved up to 284 to 300.
    int top = std::max(py - 8, 0);
    int bottom = top + 16;
    if (bottom > PlotHeight) {
        bottom = PlotHeight;
        top = PlotHeight - 16;
    }
    HandleRect[band] = QRectF(left + EQPlotLeft, top + EQPlotTop, 17, bottom - top + 1);

    // The label sits below the handle, or above it near the bottom edge.
    const double ly = bottom + 10 >= PlotHeight - 15 ? top - 20 : top + 40;
    double lx, lr;
    const int right = PlotWidth + EQPlotLeft;
    // The PEQ label holds frequency, Q and gain and is normally 176 wide; the GEQ one holds the
    // gain alone and is 66 wide. Near the left or right edge both are pinned to the plot's side.
    if (!GEQMode) {
        if (left + 95 >= PlotWidth) {
            lx = right - 160;
            lr = right;
        } else if (left + EQPlotLeft <= 105) {
            lx = EQPlotLeft;
            lr = 177;
        } else {
            lx = left - 34;
            lr = left + 142;
        }
    } else {
        if (left + 62 > PlotWidth + 26) {
            lx = right - 50;
            lr = right;
        } else if (left + EQPlotLeft <= 65) {
            lx = EQPlotLeft;
            lr = 87;
        } else {
            lx = left + 21;
            lr = left + 87;
        }
    }
    LabelRect[band] = QRectF(QPointF(lx, ly), QPointF(lr, ly + 16));

    // Comes after HandleRect is set, because the bandwidth handles take their height from its
    // centre.
    CalcBWHandles(band);
}

void EQFilter::CalcBWHandles(int band)
{
    if (!IsBand(band)) return;
    // On the flank side of the peak or dip.
    const double yc = HandleRect[band].center().y() + (BandGain[band] >= BandGainFlat ? 15 : -15);
    // Half the bandwidth lies on either side of the centre. Index 95 is one octave, so edge is
    // 2^0.5 = 1.414 and a band at 1000 Hz gets its handles at 707 and 1414 Hz.
    const double h = (0.05 + 0.01 * BandBW[band]) / 2.0;
    const double edge = std::pow(2.0, h);

    const int fR = int(edge * BandFreq[band]);
    const int xR = Freq_To_PosX(fR, PlotWidth) + 53;
    BWRightRect[band] = QRect(QPoint(xR, int(yc - 3)), QPoint(xR + 6, int(yc + 3)));

    const double fL = BandFreq[band] / edge;
    const int xL = Freq_To_PosX(fL, PlotWidth) + 39;
    BWLeftRect[band] = QRect(QPoint(xL - 6, int(yc - 3)), QPoint(xL, int(yc + 3)));
}

void EQFilter::CalcHLPFHandles()
{
    const int a = Freq_To_PosX(HiFreq, PlotWidth);
    const int b = Freq_To_PosX(LoFreq, PlotWidth);

    // Limited so that the centre of the 17 pixel box can reach the plot's edges but not pass them.
    // The two filters sit at the fixed heights of -6 and -9 dB and so differ in height even at the
    // same frequency.
    int l = a - 8;
    if (l < -7) l = -8;
    if (l + 16 > PlotWidth + 8) l = PlotWidth - 8;
    HPFRect = QRectF(l + EQPlotLeft, dB_To_PosY(-6.0, PlotHeight) + EQPlotTop, 17, 17);

    l = std::min(b, PlotWidth) - 8;
    LPFRect = QRectF(l + EQPlotLeft, dB_To_PosY(-9.0, PlotHeight) + EQPlotTop, 17, 17);

    const auto label = [this](const QRectF &box, int below) {
        double x = box.x();
        double w = 67;
        if (box.x() + 17 + 50 > PlotWidth + EQPlotLeft) {
            w = 66;
            x = PlotWidth + EQPlotLeft - 66;
        }
        const double top = box.y() - 55;
        // From 55 above the handle to a little beneath it: 55 + 17 + 25 = 97 high for the
        // high-pass, 92 for the low-pass.
        return QRectF(x, top, w, box.y() + 17 + below - top);
    };

    if (HPFIndex == LPFIndex) return; // nothing loaded yet
    HandleRect[HPFIndex] = HPFRect;
    HandleRect[LPFIndex] = LPFRect;
    LabelRect[HPFIndex] = label(HPFRect, 25);
    LabelRect[LPFIndex] = label(LPFRect, 20);
}

// To be called when a drag starts. It keeps how far from the handle's centre it was gripped, and
// DragBand and DragHLPF subtract that, so the handle does not jump: gripped at 103 with the centre
// at 100, a pointer at 150 means 147.
void EQFilter::SetDragOffset(int x, int y, int handle)
{
    QRectF box;
    if (handle == HPFIndex && HPFIndex != LPFIndex)
        box = HPFRect;
    else if (handle == LPFIndex && HPFIndex != LPFIndex)
        box = LPFRect;
    else if (IsBand(handle))
        box = HandleRect[handle];
    else
        return;
    const int left = int(box.x());
    const int top = int(box.y());
    const int right = int(box.x() + box.width());
    const int bottom = int(box.y() + box.height());
    DragDX = x - (left + right) / 2;
    DragDY = y - (top + bottom) / 2;
}

bool EQFilter::DragBand(int x, int y, int band)
{
    if (!IsBand(band) || !PlotUsable()) return false;
    const int yp = ClampInt(y - DragDY - EQPlotTop, 0, PlotHeight);
    const int oldFreq = BandFreq[band];
    if (!GEQMode) {
        const int xp = ClampInt(x - DragDX - EQPlotLeft, 0, PlotWidth);
        BandFreq[band] = PosX_To_Freq(xp, PlotWidth);
    }
    // The cast cuts towards zero to whole dB: 3.7 becomes 3 and -0.6 becomes 0.
    const int g = ClampInt(int(PosY_To_dB(yp, PlotHeight)), -12, 12);
    FlatFlag = g == 0;

    bool changed = false;
    const bool moved = BandFreq[band] != oldFreq;
    // The gain is compared in whole dB, so a stored 3.4 dB survives while the pointer stands at 3
    // and the frequency does not move. At the top edge the gain is written in any case.
    if (moved || int(GainCode_To_dB(BandGain[band])) != g || yp <= 0) {
        BandGain[band] = BandGainFlat + 10 * g;
        TuningEdit edit;
        if (EQ_Band *live = edit ? LiveBands(edit) : nullptr) {
            // Only what the drag moved is written: a field the drag left alone
            // keeps what the model holds, even if this copy is older.
            // From the shown gain: a stored one beyond the range is drawn at its end.
            const int delta = BandGain[band] - ClampInt(live[band].Gain, BandGainMin, BandGainMax);
            if (moved) live[band].Freq = int16_t(BandFreq[band]);
            live[band].Gain = int16_t(BandGain[band]);
            ForEachLinked(Kind, Channel, LinkEQ, [&](int ch) {
                EQ_Band &o = BandsOf(edit.Group(), Kind, ch)[band];
                o.Gain = int16_t(ClampInt(o.Gain + delta, BandGainMin, BandGainMax));
            });
        }
        changed = true;
    }
    for (int j = 0; j < BandCount; ++j) CalcBandHandle(j);
    CalcCurves();
    return changed;
}

// The pointer marks one flank, and the ratio to the centre is half the bandwidth. For a band at
// 1000 Hz a right handle at 1414 Hz gives 2 x log2(1.414) = 1 octave, index 95.
bool EQFilter::DragBandBW(int x, int, int band)
{
    if (!IsBand(band) || !PlotUsable()) return false;
    const double f = PosX_To_Freq(x - EQPlotLeft, PlotWidth);
    double ratio;
    if (DragBWLeft)
        ratio = BandFreq[band] / f;
    else if (DragBWRight)
        ratio = f / BandFreq[band];
    else
        return false;
    SetBandBW(band, 2.0 * std::log10(ratio) / std::log10(2.0));
    return true;
}

void EQFilter::SetBandBW(int band, double octaves)
{
    if (!IsBand(band)) return;
    // The middle test is written with a negation so that a NaN also ends at index 0 and never
    // reaches the cast. The 0.05 added before the cast makes up for rounding: 0.95 / 0.01 may come
    // out just under 95 and would be cut to 94.
    int index;
    if (octaves > 3.0)
        index = BWIndexMax;
    else if (!(octaves >= 0.05)) // also a pointer beyond the centre
        index = 0;
    else
        index = std::min(int((octaves - 0.05) / 0.01 + 0.05), BWIndexMax);
    BandBW[band] = index;
    {
        TuningEdit edit;
        EQ_Band *live = edit ? LiveBands(edit) : nullptr;
        if (live) live[band].BW = int16_t(index);
    }
    CalcBWHandles(band);
    CalcCurves();
}

bool EQFilter::DragHLPF(int x, int, int limit, int handle)
{
    const bool hp = handle == HPFIndex;
    if (!PlotUsable() || HPFIndex == LPFIndex || (!hp && handle != LPFIndex)) return false;
    const int f = PosX_To_Freq(std::min(x - DragDX - EQPlotLeft, PlotWidth), PlotWidth);
    limit = ClampInt(limit, FreqMin, FreqMax);
    int &freq = hp ? HiFreq : LoFreq;
    if (f == freq) return false;
    // limit keeps the two filters from crossing: with 2000 Hz given, a high-pass dragged to 2500
    // stops at 2000, and a low-pass dragged to 1500 does too.
    const int next = hp ? std::min(f, limit) : std::max(f, limit);
    if (next == freq) return false; // held at the other filter: nothing to write
    freq = next;
    CalcHLPFHandles();
    CalcCurves();
    // Writes what freq now holds, so it must come after the assignment above.
    WriteHLPFFreq(handle);
    return true;
}

void EQFilter::WriteHLPFFreq(int handle)
{
    const bool hp = handle == HPFIndex;
    if (HPFIndex == LPFIndex || (!hp && handle != LPFIndex)) return;
    TuningEdit edit;
    HLPF_Data *live = edit ? LiveHLPF(edit) : nullptr;
    if (!live) return;
    if (hp) {
        // Linked channels move by the same number of Hz: from 100 to 150 here takes 80 to 130
        // there. Each one stops at its own opposite filter, and the last limit keeps the result in
        // range even if that filter's stored value is not.
        const int delta = HiFreq - ClampInt(live->HiFreq, FreqMin, FreqMax);
        live->HiFreq = int16_t(HiFreq);
        ForEachLinked(Kind, Channel, LinkXover, [&](int ch) {
            HLPF_Data &o = *HLPFOf(edit.Group(), Kind, ch);
            const int v = std::min(ClampInt(o.HiFreq + delta, FreqMin, FreqMax), int(o.LoFreq));
            o.HiFreq = int16_t(std::max(v, FreqMin));
        });
    } else {
        const int delta = LoFreq - ClampInt(live->LoFreq, FreqMin, FreqMax);
        live->LoFreq = int16_t(LoFreq);
        ForEachLinked(Kind, Channel, LinkXover, [&](int ch) {
            HLPF_Data &o = *HLPFOf(edit.Group(), Kind, ch);
            const int v = std::max(ClampInt(o.LoFreq + delta, FreqMin, FreqMax), int(o.HiFreq));
            o.LoFreq = int16_t(std::min(v, FreqMax));
        });
    }
}

QString EQFilter::HandleText(int handle) const
{
    if (IsBand(handle)) {
        // With FlatFlag set the gain reads 0.0 whatever the band's code is. Bands are labelled
        // from the copy, the filters below from the model, under the lock.
        const QString gain = GainText(FlatFlag, BandGain[handle]) + QStringLiteral("dB");
        if (GEQMode) return gain;
        return QString::number(BandFreq[handle]) + QStringLiteral("Hz  ") +
               QString::number(QTable[BandBW[handle]], 'f', 3) + QStringLiteral("Q  ") + gain;
    }
    if (HPFIndex == LPFIndex || (handle != HPFIndex && handle != LPFIndex)) return QString();
    ModelLocker lock;
    const HLPF_Data *x = StoredHLPF();
    if (!x) return QString();
    const bool hp = handle == HPFIndex;
    const int type = hp ? x->HiType : x->LoType;
    const int slope = hp ? x->HiOct : x->LoOct;
    if (!FilterInTables(type, slope)) return OffText;
    return QString::number(hp ? x->HiFreq : x->LoFreq) + QStringLiteral("Hz");
}

void EQFilter::ResetEQ()
{
    // Stays open to the end of the method, so the channel and its linked ones are reset within it.
    // The copy is taken from DefGroup with the usual limits; no curve is computed here, which is
    // left to the next UpdateCurve.
    TuningEdit edit;
    if (!edit) return;
    const auto reset = [this](int ch) { ResetChannelEQ(Kind, ch); };
    if (!StoredBands()) return;
    reset(Channel);
    const EQ_Band *def = BandsOf(DefGroup, Kind, Channel);
    for (int j = 0; j < BandCount; ++j) {
        BandFreq[j] = ClampInt(def[j].Freq, FreqMin, FreqMax);
        BandGain[j] = ClampInt(def[j].Gain, BandGainMin, BandGainMax);
        BandBW[j] = ClampInt(def[j].BW, 0, BWIndexMax);
    }
    ForEachLinked(Kind, Channel, LinkEQ, reset);
}

// on means that the EQ is in effect, not that it is bypassed: false sets FlatFlag. Just the gains
// are read back, and a refused change leaves the copy as it was.
bool EQFilter::SetEQByPass(bool on)
{
    TuningEdit edit;
    if (!edit || !SetChannelEQByPass(Kind, Channel, on)) return false;
    const EQ_Band *live = StoredBands();
    for (int j = 0; j < BandCount; ++j) BandGain[j] = ClampInt(live[j].Gain, BandGainMin, BandGainMax);
    FlatFlag = !on;
    return true;
}

// The mode decides the label's width and text and whether a drag may change the frequency. Without
// resetBands the band values stay as they are.
void EQFilter::SetGEQMode(bool geq, bool resetBands)
{
    GEQMode = geq;
    if (resetBands) ResetEQ();
}
