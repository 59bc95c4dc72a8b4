/*
 * Animates a halo around a fixed disc: a timer calls nextAnimationFrame, which steps the radius
 * and alpha that paintEvent draws, until SetAnimating or a null geometry stops it.
 */
#include "eq/Circlewidget.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int FrameMs = 60;
constexpr int MinRadius = 5;
constexpr int FullAlpha = 7;
} // namespace

Circlewidget::Circlewidget(QWidget *parent) : QWidget(parent), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &Circlewidget::nextAnimationFrame);
}

void Circlewidget::SetAnimating(bool on)
{
    if (on) {
        // A running timer is left alone, since start would begin the interval again and frequent
        // calls could hold the next frame back.
        if (!timer->isActive()) timer->start(FrameMs);
    } else {
        timer->stop();
    }
}

bool Circlewidget::IsAnimating() const
{
    return timer->isActive();
}

void Circlewidget::SetRingText(const QString &t)
{
    if (text == t) return;
    text = t;
    update();
}

void Circlewidget::SetRingColor(const QColor &color)
{
    ringColor = color;
    update();
}

void Circlewidget::nextAnimationFrame()
{
    // The halo grows to the widget's edge, fading over its outer half, then restarts.
    const int half = width() / 2;
    int t;
    if (radius < half) {
        // At a width of 40, half is 20: alpha stays 7 while radius goes from 5 to 13, then drops
        // by 1 a frame to 0 as radius reaches 20. The restart resets alpha only when half is above
        // 11.
        t = radius + 7;
        ++radius;
    } else {
        radius = MinRadius;
        t = 11;
    }
    if (t < half)
        alpha = FullAlpha;
    else
        --alpha;
    update();
    if (geometry() == QRect()) timer->stop(); // hidden by a null geometry
}

void Circlewidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2, height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ringColor);
    p.setOpacity(alpha * 0.1);
    p.drawEllipse(QPoint(0, 0), radius, radius);

    p.setOpacity(1.0);
    p.setPen(ringColor);
    p.drawEllipse(QRect(QPoint(-8, -8), QPoint(7, 7)));
    if (!text.isEmpty()) {
        p.setPen(textColor);
        p.drawText(QRect(-8, -8, 16, 16), Qt::AlignCenter, text);
    }
}
