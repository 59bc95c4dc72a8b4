// Response engine of one channel: the magnitude in dB of every EQ band and of
// the two crossover filters on the 241-point grid, their sums, the pixel
// outlines for a plot, and the handle geometry and drag operations of the
// response graph. The strips' EQ and crossover buttons use it for their
// thumbnails. Nothing computed here goes to the processor; the drag
// operations write CurGroup and leave the sending to the change tracker.
#pragma once

#include "core/DataStruct.h"
#include "core/Units.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

constexpr int EQHandleCount = OutEQBandCount + 2; // bands, high-pass, low-pass
constexpr int EQCurvePoints = EQFreqCount + 2;    // the grid closed along the 0 dB line
constexpr int EQResponseRows = OutEQBandCount + 3;
constexpr int EQPlotLeft = 46; // plot offset inside the graph widget
constexpr int EQPlotTop = 10;
constexpr int FilterSlopeOff = 8;                // slope index that switches a filter off
constexpr int FilterSlopeCount = FilterSlopeOff; // slopes 6..48 dB/Oct

class EQFilter : public QObject
{
    Q_OBJECT

public:
    explicit EQFilter(QObject *parent = nullptr);

    // Full refresh: reload the channel from CurGroup, handle geometry, outlines, curves.
    void UpdateCurve(QRect plotRect, int channel, int kind);
    void ReadChannelData();
    void CalcCurves();
    void CalcPeakCurve(int band);
    bool RowIsCurrent(int row, int a, int b, int c);
    void CalcHPFCurve();
    void CalcLPFCurve();

    // Handle geometry.
    void CalcBandHandle(int band);
    void CalcBWHandles(int band);
    void CalcHLPFHandles();

    // Drag operations; each returns true when it changed the tuning.
    void SetDragOffset(int x, int y, int handle);
    bool DragBand(int x, int y, int band);
    bool DragBandBW(int x, int y, int band);
    bool DragHLPF(int x, int y, int limit, int handle);
    void SetBandBW(int band, double octaves);
    void WriteHLPFFreq(int handle);
    QString HandleText(int handle) const;

    // Whole-channel operations; the caller refreshes with UpdateCurve.
    void ResetEQ();
    // Bypass all (on false) or restore all (on true) of the loaded channel alone.
    // A channel already in that state, or a locked tuning, is left alone. True
    // when it changed something.
    bool SetEQByPass(bool on);
    void SetGEQMode(bool geq, bool resetBands);

    bool IsBand(int handle) const { return handle >= 0 && handle < BandCount; }
    bool IsHandle(int handle) const { return handle >= 0 && handle <= LPFIndex; }

    // Read directly by the graph and the strip buttons.
    QRectF HandleRect[EQHandleCount];
    QRect BWLeftRect[OutEQBandCount];
    QRect BWRightRect[OutEQBandCount];
    QRectF HPFRect;
    QRectF LPFRect;
    QRectF LabelRect[EQHandleCount];
    QList<QPointF> TotalLine;
    QPointF CurveTotal[EQCurvePoints]; // widget coordinates
    QPointF CurveEQ[EQCurvePoints];    // plot coordinates
    QPointF CurveXover[EQCurvePoints]; // plot coordinates
    double TotalY[EQFreqCount];
    double PointX[EQFreqCount];
    int ActiveHandle = -1;
    bool DragBWLeft = false;
    bool DragBWRight = false;
    bool FlatFlag = false;
    int PlotWidth = 0;
    int PlotHeight = 0;
    double Response[EQResponseRows][EQFreqCount]; // 0 total, 1 high-pass, 2 low-pass, 3 + j band j
    // The values each filter and band row was last computed from: a drag step
    // changes one of them, so only that row is computed again.
    struct RowInputs
    {
        int a = 0, b = 0, c = 0;
        bool valid = false;
    };
    RowInputs RowFrom[EQResponseRows];
    int DragDX = 0;
    int DragDY = 0;
    int Kind = 0;
    int BandCount = 0;
    bool GEQMode = false;
    int Channel = 0;
    int HPFIndex = 0;
    int LPFIndex = 0;
    int ZeroLineY = 0;
    int BandFreq[OutEQBandCount];
    int BandBW[OutEQBandCount];
    int BandGain[OutEQBandCount];
    int HiFreq = 0;
    int HiOct = 0;
    int HiType = 0;
    int LoFreq = 0;
    int LoOct = 0;
    int LoType = 0;
    QString OffText;

private:
    // The live record of the loaded channel; null for a kind or channel out of range.
    EQ_Band *LiveBands(TuningEdit &edit) const; // to write, through the edit
    HLPF_Data *LiveHLPF(TuningEdit &edit) const;
    const EQ_Band *StoredBands() const;
    const HLPF_Data *StoredHLPF() const;
    bool PlotUsable() const { return PlotWidth >= 3 && PlotHeight >= 1; }
    void CalcFilterRow(double *row, bool highPass, int freq, int type, int slope) const;
};
