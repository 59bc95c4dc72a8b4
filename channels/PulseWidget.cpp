/*
 * Runs the pulse: each timer tick moves the level one step and asks for a repaint, and paintEvent
 * sets the opacity before the subclass fills its shape.
 */
#include "channels/PulseWidget.h"

#include <QPainter>

PulseWidget::PulseWidget(int stepMs, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_stepMs(stepMs), m_colour(colour), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &PulseWidget::nextAnimationFrame);
}

void PulseWidget::setAnimation(bool on)
{
    if (on)
        m_timer->start(m_stepMs);
    else
        m_timer->stop();
}

void PulseWidget::nextAnimationFrame()
{
    m_pulse.Next();
    update();
}

void PulseWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_colour);
    // Level 10 is opacity 1.0 and level 2 is 0.2, so the shape never vanishes.
    p.setOpacity(m_pulse.level * 0.1);
    DrawShape(p);
}
