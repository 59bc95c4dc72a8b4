/*
 * Paints a ring whose lit arc follows the value's share of the maximum, with a caption in the
 * middle. The setters only store and call update(), so the arc is worked out when the event loop
 * paints. Reaching the maximum also starts a one-shot timer that ends in ResetPersent().
 */
#include "widgets/QCustomProgressbar.h"

#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "widgets/PixelFont.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

QCustomProgressbar::QCustomProgressbar(QWidget *parent) : QWidget(parent) {}

void QCustomProgressbar::setValue(int v)
{
    mValue = v;
    if (v == mMaximum) {
        // Fall back to 0 shortly after completion, ready for the next transfer.
        QTimer::singleShot(DataLockFlg ? 300 : 50, this, &QCustomProgressbar::ResetPersent);
    }
    update();
}

void QCustomProgressbar::setMaximum(int m)
{
    mMaximum = m;
    update();
}

void QCustomProgressbar::ResetPersent()
{
    mValue = 0;
    update();
}

int QCustomProgressbar::angle() const
{
    if (mMaximum <= 0) return 0;
    // Widened first, as a value above about 5.9 million times 360 overflows an int; 50 of 200
    // gives 90.
    const long long a = static_cast<long long>(mValue) * 360 / mMaximum;
    return static_cast<int>(std::clamp<long long>(a, 0, 360));
}

void QCustomProgressbar::paintEvent(QPaintEvent *)
{
    mAngle = angle();
    const int a = std::min(width(), height());
    const QRect outer(0, 0, a, a);
    const QRect inner(20, 20, a - 40, a - 40);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPixmap back(ThemePath + "Processbar/progress_back.png");
    painter.drawPixmap(outer, back, QRect(0, 0, a, a));
    const QPixmap front(ThemePath + "Processbar/progress_front.png");
    painter.setBrush(QBrush(front));
    // Qt counts sixteenths of a degree anticlockwise from three o'clock, so the pie starts at its
    // far edge and ends at twelve.
    painter.drawPie(outer, (90 - mAngle) * 16, mAngle * 16);

    painter.setFont(PixelFont(QFont("Microsoft YaHei"), 11));
    painter.setPen(QColor("#DDDDDD"));
    painter.drawText(inner, Qt::AlignCenter, tr("数据处理中"));
}
