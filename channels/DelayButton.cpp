/*
 * Shows a channel's delay from cached texts and turns a context menu request into a signal with a
 * global position. UpdateText reads the delay and the unit into the cache and paintEvent only
 * draws it, so UpdateText has to run after a change of delay, unit or mRoute. While the tuning is
 * locked, 0.000 ms is painted instead and the cache stays as it was.
 */
#include "channels/DelayButton.h"

#include "core/SharedState.h"
#include "core/Units.h"

#include <QApplication>
#include <QPainter>

DelayButton::DelayButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    UpdateText();
    // Qt emits this signal only while the context menu policy is Qt::CustomContextMenu.
    connect(this, &QWidget::customContextMenuRequested, this, &DelayButton::CustomRightButtonClicked);
}

void DelayButton::UpdateText()
{
    // A unit that matches none of the branches leaves the previous texts and width in place.
    const int unit = DelayUnit;
    const double v = GetCHDelay_ByUint(mRoute, unit);
    if (unit == DelayUnitMs) {
        valueText = QString::number(v, 'f', 3);
        unitText = "ms";
        unitWidth = 13;
    } else if (unit == DelayUnitCm) {
        valueText = QString::number(v, 'g', 6);
        unitText = "cm";
        unitWidth = 13;
    } else if (unit == DelayUnitInch) {
        valueText = QString::number(v, 'g', 6);
        unitText = "inch";
        unitWidth = 20;
    }
    update();
}

void DelayButton::CustomRightButtonClicked(QPoint mPos)
{
    emit rightButtonClicked(mapToGlobal(mPos));
}

void DelayButton::enterEvent(QEvent *event)
{
    // A disabled button does not take the hover border, while leaving clears it in either state.
    if (isEnabled()) hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void DelayButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void DelayButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.setPen(QColor(hovered ? "#3599ff" : "#485e6e"));
    p.setBrush(QColor("#1e252d"));
    p.drawRect(0, 0, w - 1, h - 1);
    QFont f = QApplication::font();
    f.setPixelSize(10);
    p.setFont(f);
    const bool locked = DataLockFlg;
    p.setPen(QColor(isEnabled() ? "#cdd6e1" : "#5c6c7b"));
    // The number is centred in the space left of the unit: a 60 pixel wide button showing cm gives
    // it 60 - 13 - 1 = 46 pixels.
    p.drawText(QRect(0, 0, w - unitWidth - 1, h), Qt::AlignCenter,
               locked ? QStringLiteral("0.000") : valueText);
    p.setPen(QColor("#5f707f"));
    if (locked)
        p.drawText(QRect(w - 16, 0, 13, h), Qt::AlignCenter, QStringLiteral("ms"));
    else
        p.drawText(QRect(w - unitWidth - 3, 0, unitWidth, h), Qt::AlignCenter, unitText);
}
