/*
 * Draws a strip's small EQ or crossover graph on a button. SetCurve picks the channel and the
 * curve and has EQFilter compute the points; each later paint compares the channel's record and
 * the widget's size with those last noted and computes again only on a difference. The points fit
 * lastWidth and lastHeight, which ComputeCurve stores together with plotRect.
 */
#include "channels/EQButton.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQFilter.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstring>

EQButton::EQButton(QWidget *parent) : QPushButton(parent), filter(new EQFilter)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    connect(this, &QWidget::customContextMenuRequested, this, &EQButton::CustomRightButtonClicked);
}

EQButton::~EQButton()
{
    delete filter;
}

void EQButton::SetCurve(int type, int route, int curve)
{
    mType = type;
    mRoute = route;
    mCurve = curve;
    // Loaded at once: a strip the layout hides is never painted.
    ComputeCurve();
}

void EQButton::CustomRightButtonClicked(QPoint mPos)
{
    emit rightButtonClicked(mapToGlobal(mPos));
}

void EQButton::ComputeCurve()
{
    lastWidth = width();
    lastHeight = height();
    plotRect = QRect(0, 0, lastWidth, lastHeight);
    filter->UpdateCurve(plotRect, mRoute, mType);
}

// Record is sized for the output record, so the input record has to fit in it for the copy in
// ChannelChanged.
static_assert(sizeof(InCH_Data) <= sizeof(OutCH_Data));

// Copies the record under the model lock and compares it after the lock is released. The buffer
// starts zeroed, so the bytes behind a shorter input record compare equal, and a route out of
// range compares as all zeros.
bool EQButton::ChannelChanged()
{
    Record now{};
    {
        ModelLocker lock;
        if (mType == CHKindIn && mRoute >= 0 && mRoute < InCHCount)
            std::memcpy(now.data(), &CurGroup.In[mRoute], sizeof(InCH_Data));
        else if (mType == CHKindOut && mRoute >= 0 && mRoute < OutCHCount)
            std::memcpy(now.data(), &CurGroup.Out[mRoute], sizeof(OutCH_Data));
    }
    if (now == computedFrom) return false;
    computedFrom = now;
    return true;
}

void EQButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // A repaint without an edit or a new size draws the curve it has.
    if (ChannelChanged() || width() != lastWidth || height() != lastHeight) ComputeCurve();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.5);
    const int w = lastWidth;
    const int h = lastHeight;
    if (DataLockFlg) {
        // A locked tuning shows no curve.
        p.setPen(QColor("#3599ff"));
        p.drawLine(1, h / 2, w - 1, h / 2);
        return;
    }
    const QColor c = isEnabled() ? normalColour : disabledColour;
    p.setPen(c);
    p.setBrush(c);
    // Any mCurve other than 1 draws the EQ response.
    const QPointF *curve = mCurve == 1 ? filter->CurveXover : filter->CurveEQ;
    p.drawPolygon(curve, EQCurvePoints, Qt::OddEvenFill);
}
