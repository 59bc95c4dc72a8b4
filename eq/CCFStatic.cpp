/*
 * Draws the equaliser graph and turns mouse input on it into edits of bands and filters. The
 * engine object holds the handle rectangles, curve points and drag state that the methods here
 * read and set. After a change, Refresh rebuilds the smoothed path, RefreshSelection places the
 * rings and the label, and paintEvent draws the stored results. SetupGraph has to run first, since
 * paintEvent returns until the plot rectangle is valid. Hovering over a handle or pressing it
 * selects it, and eqChanged reports the handle that was pressed or changed.
 */
#include "eq/CCFStatic.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "eq/Circlewidget.h"
#include "eq/SmoothPath.h"
#include "widgets/PixelFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor GridColor("#1c2a3a");
const QColor DBTextColor("#3b4b5b");
const QColor FreqTextColor("#FFF");
const QColor CurveColor("#24f0db");
const QColor LabelColor("#FFF");
const QColor BWHandleColor("#22e5d2");
const QColor IdleHandleColor("#163f49");
const QColor IdleTextColor("#71888f");
const QColor MarkerColor("#067757");
const QColor LPFMarkerColor("#6927ab");
const QColor LPFRingColor("#cc99ff");
const QColor HPFRingColor("#02ffaa");

constexpr int PlotRightMargin = 25;
constexpr int PlotBottomMargin = 30;

struct FreqLabel
{
    int freq;
    const char *text;
};
constexpr FreqLabel FreqLabels[] = {{30, "30"},   {100, "100"}, {200, "200"},   {500, "500"},  {1000, "1K"},
                                    {2000, "2K"}, {5000, "5K"}, {10000, "10K"}, {20000, "20K"}};

} // namespace

CCFStatic::CCFStatic(QWidget *parent)
    : QLabel(parent), engine(new EQFilter), bandRing(new Circlewidget(this)), hpfRing(new Circlewidget(this)),
      lpfRing(new Circlewidget(this)), font(PixelFont(QFont("Arial"), 9))
{
    // 20, 30 .. 100, 200 .. 1000, 2000 .. 10000 Hz
    int k = 0;
    // Eight values from 20 to 90, nine from 100 to 900, nine from 1000 to 9000 and the final 10000
    // make 27, exactly GraphGridCount. A change to these loops has to keep that sum, because k is
    // not checked against the array's size.
    for (int decade = 10; decade <= 1000; decade *= 10) {
        for (int m = (decade == 10 ? 2 : 1); m <= 9; ++m) gridFreq[k++] = m * decade;
    }
    gridFreq[k++] = 10000;
    std::fill(std::begin(gridX), std::end(gridX), 0);

    const char *texts[9] = {"+12", "+9", "+6", "+3", "0", "-3", "-6", "-9", "-12"};
    for (int i = 0; i < 9; ++i) dBText[i] = QString::fromLatin1(texts[i]);

    for (Circlewidget *ring : {bandRing, hpfRing, lpfRing}) {
        ring->setGeometry(QRect());
        // A ring covers its handle's neighbourhood; without tracking, Qt drops the moves
        // over it and hover would stop there. With it they pass on to the graph.
        ring->setMouseTracking(true);
    }
    hpfRing->SetRingColor(HPFRingColor);
    lpfRing->SetRingColor(LPFRingColor);
    hpfRing->setCursor(Qt::SizeHorCursor);
    lpfRing->setCursor(Qt::SizeHorCursor);
}

CCFStatic::~CCFStatic()
{
    delete engine;
}

// Loads a channel at a given size; only the width and height of rect are used. The plot rectangle
// has to be set before UpdateCurve gets it, and the grid positions come after, as they read the
// engine's PlotWidth.
void CCFStatic::SetupGraph(QRect rect, int k, int ch)
{
    kind = k;
    channel = ch;
    if (k == CHKindIn) {
        bandCount = InEQBandCount;
    } else if (k == CHKindOut) {
        bandCount = OutEQBandCount;
    }
    hpfIndex = bandCount;
    lpfIndex = bandCount + 1;
    widgetWidth = rect.width();
    widgetHeight = rect.height();
    plotRect = QRect(QPoint(EQPlotLeft, EQPlotTop),
                     QPoint(rect.width() - PlotRightMargin, rect.height() - PlotBottomMargin));
    engine->UpdateCurve(plotRect, channel, kind);
    for (int i = 0; i < GraphGridCount; ++i)
        gridX[i] = Freq_To_PosX(gridFreq[i], engine->PlotWidth) + EQPlotLeft;
    // A handle number kept from the previous channel may not exist in the new one, and later code
    // uses it to index the engine's rectangles.
    if (!engine->IsHandle(selected)) selected = -1;
    if (!engine->IsHandle(hovered)) hovered = -1;
    Refresh();
}

// Also serves as a reload: the curves are recomputed before the handle is checked, which is why
// SetGraphMode and ResetEQ call it with the selection unchanged. Setting hovered too lets a press
// act with no hover before it.
void CCFStatic::SelectHandle(int handle)
{
    engine->UpdateCurve(plotRect, channel, kind);
    // A handle the loaded channel does not have selects nothing.
    selected = hovered = engine->IsHandle(handle) ? handle : -1;
    Refresh();
}

void CCFStatic::SetGraphMode(bool geq, bool resetBands)
{
    hideBWHandles = geq;
    bandRing->setCursor(geq ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    engine->SetGEQMode(geq, resetBands);
    SelectHandle(selected);
}

void CCFStatic::ResetEQ()
{
    engine->ResetEQ();
    SelectHandle(selected);
}

void CCFStatic::SetFlatFlag(bool flat)
{
    engine->FlatFlag = flat;
    RefreshSelection();
}

void CCFStatic::HideBandHandles(bool hide)
{
    hideBandHandles = hide;
    RefreshSelection();
}

void CCFStatic::HideHLPFHandles(bool hide)
{
    hideFilterHandles = hide;
    RefreshSelection();
}

bool CCFStatic::IsFilterHandle(int handle) const
{
    return engine->BandCount > 0 && (handle == engine->HPFIndex || handle == engine->LPFIndex);
}

bool CCFStatic::HandleShown(int handle) const
{
    if (engine->IsBand(handle)) return !hideBandHandles;
    if (IsFilterHandle(handle)) return !hideFilterHandles;
    return false;
}

// The handle under the pointer, with the priority of the hover scan: the
// low-pass over the high-pass over any band, the first band over later ones.
int CCFStatic::HitTest(QPoint p, bool &bwLeft, bool &bwRight) const
{
    bwLeft = bwRight = false;
    int hit = -1;
    const bool bw = !hideBWHandles && !engine->GEQMode;
    if (!hideBandHandles) {
        for (int i = 0; i < engine->BandCount; ++i) {
            // Within one band the bandwidth handles are tested before the handle itself, so where
            // they overlap the press changes the bandwidth.
            if (bw && engine->BWLeftRect[i].contains(p)) {
                bwLeft = true;
            } else if (bw && engine->BWRightRect[i].contains(p)) {
                bwRight = true;
            } else if (!engine->HandleRect[i].contains(p)) {
                continue;
            }
            hit = i;
            break;
        }
    }
    if (!hideFilterHandles && engine->BandCount > 0) {
        // Both filters are tested without a break, so the low-pass, tested last, wins an overlap.
        // The flags from a band underneath are cleared, or mouseMoveEvent would take the filter's
        // drag for a bandwidth drag.
        for (int h : {engine->HPFIndex, engine->LPFIndex}) {
            if (engine->HandleRect[h].contains(p)) {
                hit = h;
                bwLeft = bwRight = false;
            }
        }
    }
    return hit;
}

// Selects the handle under the pointer and sets the cursor, by the same priority as HitTest. Off
// the handles it only restores the arrow: the last selection stays, and the false result spares
// mouseMoveEvent a refresh.
bool CCFStatic::Hover(QPoint p)
{
    bool matched = false;
    const bool bw = !hideBWHandles && !engine->GEQMode;
    if (!hideBandHandles) {
        for (int i = 0; i < engine->BandCount && !matched; ++i) {
            if (bw && (engine->BWLeftRect[i].contains(p) || engine->BWRightRect[i].contains(p))) {
                setCursor(Qt::SizeHorCursor);
                matched = true;
            } else if (engine->HandleRect[i].contains(p)) {
                // The ring widget lies over the selected handle, so the cursor for it is set on
                // the ring and not on the graph.
                bandRing->setCursor(engine->GEQMode ? Qt::SizeVerCursor : Qt::SizeAllCursor);
                matched = true;
            }
            if (matched) selected = hovered = i;
        }
    }
    if (!hideFilterHandles && engine->BandCount > 0) {
        if (engine->HandleRect[engine->HPFIndex].contains(p)) {
            selected = hovered = engine->HPFIndex;
            hpfRing->setCursor(Qt::SizeHorCursor);
            matched = true;
        }
        if (engine->HandleRect[engine->LPFIndex].contains(p)) {
            selected = hovered = engine->LPFIndex;
            lpfRing->setCursor(Qt::SizeHorCursor);
            matched = true;
        }
    }
    if (!matched) setCursor(Qt::ArrowCursor);
    return matched;
}

// Reads one filter frequency from the model. The lock has to last until the return, because x
// points into CurGroup. An unknown kind or a channel out of range gives FreqMax for the low-pass
// and FreqMin for the high-pass.
int CCFStatic::LiveFilterFreq(bool lowPass) const
{
    ModelLocker lock;
    const HLPF_Data *x = nullptr;
    if (kind == CHKindIn && channel >= 0 && channel < InCHCount) x = &CurGroup.In[channel].HLPF;
    if (kind == CHKindOut && channel >= 0 && channel < OutCHCount) x = &CurGroup.Out[channel].HLPF;
    if (!x) return lowPass ? FreqMax : FreqMin;
    return lowPass ? x->LoFreq : x->HiFreq;
}

void CCFStatic::mousePressEvent(QMouseEvent *event)
{
    if (hovered < 0) return; // nothing hovered since set-up or since the selection was cleared
    const QPoint p = event->pos();
    bool left, right;
    // The handle under the pointer is the one to drag, whatever was hovered
    // or selected before.
    // A value still being typed in this window went in before this press
    // (widgets/TypedTextRule): the dialog reloads the handle's controls from
    // the model on eqChanged.
    const int hit = HitTest(p, left, right);
    // Set before the miss is handled, so a press beside the handles clears flags left by an
    // earlier drag.
    engine->DragBWLeft = left;
    engine->DragBWRight = right;
    if (hit < 0) return;
    engine->ActiveHandle = hit;
    selected = hovered = hit;
    engine->SetDragOffset(p.x(), p.y(), hit);
    RefreshSelection();
    emit eqChanged(hit);
}

void CCFStatic::mouseReleaseEvent(QMouseEvent *)
{
    engine->ActiveHandle = -1;
}

void CCFStatic::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    const int h = engine->ActiveHandle;
    if (h >= 0 && (event->buttons() & Qt::LeftButton)) {
        bool changed = false;
        // The bandwidth flags come first because h is then an ordinary band index and would also
        // pass IsBand. For a filter, DragHLPF is given the frequency of the opposite filter: the
        // low-pass value when the high-pass is dragged, and the reverse.
        if (engine->DragBWLeft || engine->DragBWRight)
            changed = engine->DragBandBW(p.x(), p.y(), h);
        else if (h == engine->HPFIndex)
            changed = engine->DragHLPF(p.x(), p.y(), LiveFilterFreq(true), h);
        else if (engine->IsBand(h))
            changed = engine->DragBand(p.x(), p.y(), h);
        else if (h == engine->LPFIndex)
            changed = engine->DragHLPF(p.x(), p.y(), LiveFilterFreq(false), h);
        if (changed) {
            Refresh();
            emit eqChanged(h);
        }
        return;
    }
    if (h >= 0) return; // pressed with another button: no hover while it is held
    if (Hover(p)) RefreshSelection();
}

QString CCFStatic::RingText(int handle) const
{
    if (IsFilterHandle(handle)) return handle == engine->HPFIndex ? QStringLiteral("H") : QStringLiteral("L");
    return QString::number(handle + 1);
}

// Needed after a change of curve values. Smoothing is done here and not in paintEvent, so a mere
// change of selection can call RefreshSelection alone and keep the path.
void CCFStatic::Refresh()
{
    smoothPath = SmoothPolygonPath(engine->TotalLine, false, 0.5, 2);
    RefreshSelection();
}

// Places the rings and takes the label text for the selected handle.
void CCFStatic::RefreshSelection()
{
    if (!engine->IsHandle(selected)) selected = -1;
    labelText = selected >= 0 ? engine->HandleText(selected) : QString();
    if (selected < 0) {
        // A null geometry hides a ring, and Circlewidget stops its own timer when the next frame
        // finds it so.
        for (Circlewidget *ring : {bandRing, hpfRing, lpfRing}) ring->setGeometry(QRect());
        update();
        return;
    }
    if (HandleShown(selected)) {
        const QRectF box = engine->HandleRect[selected];
        // The ring reaches 12 pixels past the handle on each side: a box 16 wide at x 100 gives a
        // ring 40 wide at x 88. This size also decides how far Circlewidget's halo grows.
        ringRect = QRect(int(box.x() - 12), int(box.y() - 12), int(box.width() + 24), int(box.height() + 24));
        Circlewidget *ring = bandRing;
        if (IsFilterHandle(selected)) {
            const bool hp = selected == engine->HPFIndex;
            ring = hp ? hpfRing : lpfRing;
            (hp ? lpfRing : hpfRing)->setGeometry(QRect());
            bandRing->SetAnimating(false);
        } else {
            hpfRing->SetAnimating(false);
            lpfRing->SetAnimating(false);
        }
        ring->SetAnimating(true);
        ring->setGeometry(ringRect);
        ring->SetRingText(RingText(selected));
        ring->show();
    }
    update();
}

void CCFStatic::DrawGrid(QPainter &p)
{
    const int ph = engine->PlotHeight;
    p.setFont(font);
    p.setPen(QPen(QBrush(GridColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawRect(plotRect);
    for (int i = 1; i < GraphGridCount; ++i)
        p.drawLine(gridX[i], plotRect.top(), gridX[i], plotRect.bottom());
    int lineY[9];
    // Nine lines divide the height into eight steps of 3 dB. With a height of 200 the fourth line,
    // i = 3, lies 75 pixels below EQPlotTop and carries the label +3.
    for (int i = 0; i < 9; ++i) {
        lineY[i] = EQPlotTop + int(ph * 0.125 * i);
        p.drawLine(plotRect.left(), lineY[i], plotRect.right(), lineY[i]);
    }
    p.setPen(DBTextColor);
    for (int i = 0; i < 9; ++i) p.drawText(QPoint(15, lineY[i] + 5), dBText[i]);
    p.setPen(FreqTextColor);
    for (const FreqLabel &l : FreqLabels) {
        const int x = Freq_To_PosX(l.freq, engine->PlotWidth) + (l.freq == 20000 ? 34 : 39);
        p.drawText(QPoint(x, widgetHeight - 14), QString::fromLatin1(l.text));
    }
}

// An idle handle is a filled disc with its number or letter. The selected one gets only the dashed
// marker line here, because its ring widget draws the disc and the text.
void CCFStatic::DrawHandle(QPainter &p, int handle, bool idle)
{
    const QRectF box = engine->HandleRect[handle];
    if (idle) {
        p.setPen(IdleHandleColor);
        p.setBrush(IdleHandleColor);
        p.drawEllipse(box);
        p.setPen(IdleTextColor);
        p.drawText(box, Qt::AlignCenter, RingText(handle));
        return;
    }
    const QColor marker = handle == engine->LPFIndex && IsFilterHandle(handle) ? LPFMarkerColor : MarkerColor;
    // The clip is undone by restore, since the handles share this painter and the next one may
    // have to be drawn past the plot's edge.
    p.save();
    p.setClipRect(plotRect); // the handle may stand past the plot, its line does not
    p.setPen(QPen(QBrush(marker), 1, Qt::DashLine));
    const int x = int(box.x() + box.width() / 2);
    p.drawLine(x, EQPlotTop, x, plotRect.bottom());
    p.restore();
}

QRectF CCFStatic::LabelBox() const
{
    if (selected < 0) return QRectF();
    // The label's box, widened to its text where the text is wider, and moved
    // back into the plot where it would stand past an end: a label is read whole.
    QRectF box = engine->LabelRect[selected];
    const qreal text = QFontMetricsF(font, const_cast<CCFStatic *>(this)).horizontalAdvance(labelText) + 2;
    // Grows evenly to both sides, so the centre stays put: a box 40 wide with text needing 60
    // gains 10 on the left and 10 on the right.
    if (text > box.width()) box.adjust(-(text - box.width()) / 2, 0, (text - box.width()) / 2, 0);
    const QRectF plot(plotRect);
    if (box.width() > plot.width())
        box.moveCenter(QPointF(plot.center().x(), box.center().y()));
    else if (box.left() < plot.left())
        box.moveLeft(plot.left());
    else if (box.right() > plot.right() + 1)
        box.moveRight(plot.right() + 1);
    return box;
}

void CCFStatic::paintEvent(QPaintEvent *)
{
    if (!plotRect.isValid()) return; // not set up yet

    {
        // Each layer has its own painter in its own block, because Qt allows one active painter
        // per device and because clip, opacity and antialiasing must not carry over to the next
        // layer.
        QPainter grid(this);
        DrawGrid(grid);
    }
    {
        QPainter fill(this);
        fill.setClipRect(plotRect);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.setPen(CurveColor);
        fill.setBrush(QBrush(CurveColor, Qt::SolidPattern));
        fill.setOpacity(0.2);
        fill.drawPolygon(engine->CurveTotal, EQCurvePoints, Qt::OddEvenFill);
    }
    {
        QPainter p(this);
        p.setClipRect(plotRect);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QBrush(CurveColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawPath(smoothPath);
    }
    {
        // The handles at the ends of the plot stand half past it: drawn whole.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(font);
        if (!hideBandHandles) {
            for (int i = 0; i < engine->BandCount; ++i) DrawHandle(p, i, i != selected);
        }
        if (!hideFilterHandles && engine->BandCount > 0) {
            DrawHandle(p, engine->HPFIndex, engine->HPFIndex != selected);
            DrawHandle(p, engine->LPFIndex, engine->LPFIndex != selected);
        }
    }
    if (selected < 0) return;
    QPainter p(this);
    p.setFont(font);
    p.setPen(LabelColor);
    p.drawText(LabelBox(), Qt::AlignCenter, labelText);
    if (engine->IsBand(selected) && !hideBWHandles && !engine->GEQMode) {
        p.setPen(QPen(QBrush(BWHandleColor), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(engine->BWLeftRect[selected]);
        p.drawRect(engine->BWRightRect[selected]);
    }
}
