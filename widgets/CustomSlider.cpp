/*
 * Wraps QSlider so that focus follows clicks and the wheel needs focus. Values and ranges set
 * through this class are noted in its own members, then passed to the base, which does the
 * limiting.
 */
#include "widgets/CustomSlider.h"

#include <QMouseEvent>
#include <QWheelEvent>

CustomSlider::CustomSlider(QWidget *parent) : QSlider(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
}

void CustomSlider::setValue(int value)
{
    mValue = value;
    QSlider::setValue(value);
}

void CustomSlider::setRange(int min, int max)
{
    mMin = min;
    mMax = max;
    QSlider::setRange(min, max);
}

void CustomSlider::stepUp()
{
    // Stops at the end of the range: at 99 of 99, 100 > 99 gives 99 again.
    setValue(value() + 1 > maximum() ? maximum() : value() + 1);
}

void CustomSlider::stepDown()
{
    setValue(value() - 1 < minimum() ? minimum() : value() - 1);
}

void CustomSlider::setFocusPartner(QWidget *partner, bool enable)
{
    focusPartner = partner;
    partnerEnabled = enable;
}

void CustomSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (partnerEnabled && focusPartner)
            focusPartner->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
        // Sent before the base handles the press, so a listener still reads the value from before
        // this click.
        emit sliderClicked();
    }
    QSlider::mousePressEvent(event);
}

void CustomSlider::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore(); // the surrounding pane scrolls
        return;
    }
    QSlider::wheelEvent(event);
}
