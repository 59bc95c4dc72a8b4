// The frequency-response graph of the EQ and crossover dialogs: grid and
// scale, the filled total response, the smoothed total curve, one handle per
// band or filter, and for the selected handle a pulsing ring, a marker line,
// its label and its bandwidth handles. Dragging a handle writes CurGroup at
// once and reports the handle through eqChanged.
//
// The curves are computed when the channel, the size or a value changes;
// paintEvent only draws what was computed.
#pragma once

#include "eq/EQFilter.h"

#include <QFont>
#include <QLabel>
#include <QPainterPath>
#include <QRect>

class Circlewidget;

constexpr int GraphGridCount = 27;

class CCFStatic : public QLabel
{
    Q_OBJECT

public:
    explicit CCFStatic(QWidget *parent = nullptr);
    ~CCFStatic() override;

    void SetupGraph(QRect rect, int kind, int channel);
    void SelectHandle(int handle);
    void SetGraphMode(bool geq, bool resetBands);
    void ResetEQ();
    void SetFlatFlag(bool flat);
    void HideBandHandles(bool hide);
    void HideHLPFHandles(bool hide);

    // Read access for the dialogs and tests.
    const EQFilter &Engine() const { return *engine; }
    int SelectedHandle() const { return selected; }
    int HoveredHandle() const { return hovered; }
    QRect PlotRect() const { return plotRect; }
    // Where the selected handle's label is drawn (null with none selected).
    QRectF LabelBox() const;
    const QFont &HandleFont() const { return font; }
    int GridX(int i) const { return gridX[i]; }
    const QPainterPath &SmoothPath() const { return smoothPath; }
    Circlewidget *BandRing() const { return bandRing; }
    Circlewidget *HPFRing() const { return hpfRing; }
    Circlewidget *LPFRing() const { return lpfRing; }

signals:
    void eqChanged(int handle);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool IsFilterHandle(int handle) const;
    bool HandleShown(int handle) const;
    int HitTest(QPoint p, bool &bwLeft, bool &bwRight) const;
    bool Hover(QPoint p);
    int LiveFilterFreq(bool lowPass) const;
    QString RingText(int handle) const;
    void Refresh();
    void RefreshSelection();
    void DrawGrid(QPainter &p);
    void DrawHandle(QPainter &p, int handle, bool idle);

    int selected = -1;
    int kind = 4;
    int gridFreq[GraphGridCount];
    int gridX[GraphGridCount];
    EQFilter *engine;
    Circlewidget *bandRing;
    Circlewidget *hpfRing;
    Circlewidget *lpfRing;
    QRect plotRect;
    int widgetWidth = 0;
    int widgetHeight = 0;
    QFont font;
    QRect ringRect;
    QString dBText[9];
    QPainterPath smoothPath;
    int hovered = -1;
    bool hideBWHandles = false;
    bool hideBandHandles = false;
    bool hideFilterHandles = false;
    int channel = 0;
    int bandCount = OutEQBandCount;
    int hpfIndex = OutEQBandCount;
    int lpfIndex = OutEQBandCount + 1;
    QString labelText; // label of the selected handle, taken when the selection or values change
};
