#include "channels/SignalWidget.h"

#include <QPainter>

SignalWidget::SignalWidget(QWidget *parent) : QWidget(parent), pulseTimer(new QTimer(this))
{
    connect(pulseTimer, &QTimer::timeout, this, &SignalWidget::nextAnimationFrame);
}

void SignalWidget::setAnimation(bool mFlag)
{
    if (mFlag)
        pulseTimer->start(160);
    else
        pulseTimer->stop();
}

void SignalWidget::nextAnimationFrame()
{
    pulse.Next();
    update();
}

void SignalWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#05ff01"));
    p.setOpacity(pulse.level * 0.1);
    p.drawEllipse(rect());
}
