/*
 * Draws one rectangle over the whole widget, with the pen and brush that the painter already
 * carries.
 */
#include "channels/ChannelAnimationFrame.h"

#include <QPainter>

ChannelAnimationFrame::ChannelAnimationFrame(QWidget *parent) : PulseWidget(120, QColor("#053154"), parent) {}

void ChannelAnimationFrame::DrawShape(QPainter &p)
{
    p.drawRect(rect());
}
