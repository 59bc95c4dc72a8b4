/*
 * Draws one level bar with a peak line above it. setValue can only raise the two heights; two
 * timers, one for each, lower them by one unit per tick and stop at 0. Each change of height asks
 * for a repaint, which scales the heights to the widget.
 */
#include "tools/RTA_ProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int LevelBaseMs = 20;
constexpr int PeakBaseMs = 100;

} // namespace

RTA_ProgressBar::RTA_ProgressBar(QWidget *parent) : QWidget(parent), peakTimer(this), levelTimer(this)
{
    // Despite the names, RTA_Buffer lowers the peak and RTALine_Buffer the bar.
    connect(&peakTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTA_Buffer);
    connect(&levelTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTALine_Buffer);
    // The bar paints every pixel it owns; nothing behind it needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void RTA_ProgressBar::setValue(int v)
{
    mValue = std::max(std::min(v, mMax), mMin);
    bool changed = false;
    // A lower value leaves the height alone, and the fall goes on to 0, not to mValue. Starting a
    // running timer again gives the new height a full period.
    if (mLevel < mValue) {
        mLevel = mValue;
        if (mValue > 0) levelTimer.start(mDecay + LevelBaseMs);
        changed = true;
    }
    if (mPeak < mValue) {
        mPeak = mValue;
        if (mValue > 0) peakTimer.start(2 * mDecay + PeakBaseMs);
        changed = true;
    }
    // Only a bar whose picture changed repaints.
    if (changed) update();
}

void RTA_ProgressBar::setRange(int min, int max)
{
    mMin = min;
    mMax = max;
}

void RTA_ProgressBar::setSpeedType(int type)
{
    // Periods for bar and peak are 20 and 100 ms for type 0, 120 and 300 for 1, 420 and 900 for 2.
    mDecay = type == 1 ? 100 : type == 2 ? 400 : 0;
    levelTimer.stop();
    peakTimer.stop();
    // Restarted here so a bar already falling takes the new rate.
    if (mLevel > 0) levelTimer.start(mDecay + LevelBaseMs);
    if (mPeak > 0) peakTimer.start(2 * mDecay + PeakBaseMs);
}

void RTA_ProgressBar::RTALine_Buffer()
{
    if (mLevel > 0) --mLevel;
    if (mLevel <= 0) levelTimer.stop();
    update();
}

void RTA_ProgressBar::RTA_Buffer()
{
    if (mPeak > 0) --mPeak;
    if (mPeak <= 0) peakTimer.stop();
    update();
}

void RTA_ProgressBar::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    // A height of 120 with maximum 60 gives 2 pixels a unit, so level 30 fills the lower 60.
    const double scale = mMax > 0 ? double(h) / mMax : 0.0;
    const int b = int(scale * mLevel);
    const int p = int(scale * mPeak);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (b > 0) {
        // The gradient spans the whole bar: a low bar is green only.
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor("#f80000"));
        g.setColorAt(0.5, QColor("#f6ff07"));
        g.setColorAt(1, QColor("#01ff00"));
        painter.fillRect(QRect(0, h - b, w, b), g);
    }
    if (p > b) painter.fillRect(QRect(0, h - p, w, 2), QColor("#fff"));
}
