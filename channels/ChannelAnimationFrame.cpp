#include "channels/ChannelAnimationFrame.h"

#include <QPainter>

ChannelAnimationFrame::ChannelAnimationFrame(QWidget *parent) : QWidget(parent), pulseTimer(new QTimer(this))
{
    connect(pulseTimer, &QTimer::timeout, this, &ChannelAnimationFrame::nextAnimationFrame);
}

void ChannelAnimationFrame::setAnimation(bool mFlag)
{
    if (mFlag)
        pulseTimer->start(120);
    else
        pulseTimer->stop();
}

void ChannelAnimationFrame::nextAnimationFrame()
{
    pulse.Next();
    update();
}

void ChannelAnimationFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.setOpacity(pulse.level * 0.1);
    p.drawRect(rect());
}
