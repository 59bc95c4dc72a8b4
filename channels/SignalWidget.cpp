/*
 * Draws the lamp as an ellipse filling the widget, one pulse step every 160 ms.
 */
#include "channels/SignalWidget.h"

#include <QPainter>

SignalWidget::SignalWidget(QWidget *parent) : PulseWidget(160, QColor("#05ff01"), parent) {}

void SignalWidget::DrawShape(QPainter &p)
{
    p.drawEllipse(rect());
}
