#include "channels/EQButton.h"

#include "core/SharedState.h"
#include "eq/EQFilter.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>
#include <QStylePainter>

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

void EQButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    ComputeCurve();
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
    const QPointF *curve = mCurve == 1 ? filter->CurveXover : filter->CurveEQ;
    p.drawPolygon(curve, EQCurvePoints, Qt::OddEvenFill);
}
