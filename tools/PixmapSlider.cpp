/*
 * Draws a slider from groove, fill and handle pictures and turns mouse presses and drags into a
 * value within a range. Two inverse mappings, valueToPos and posToValue, link the value to the
 * handle's centre in pixels along the groove; painting, hit testing and mouse handling share them.
 * A press moves the value by one step at most, while a drag sets it from the pointer. Value
 * changes pass through setValue, which clamps, optionally notifies and repaints. The groove
 * pictures must be set before positions mean anything, since they fix the size and the
 * orientation.
 */
#include "tools/PixmapSlider.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

// The program's image buttons keep the pixmap cache at its minimum
// (myPushButton); the slider holds its pictures itself and needs no cache.
PixmapSlider::PixmapSlider(QWidget *parent) : QWidget(parent), area(0, 0, width(), height())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void PixmapSlider::setValue(int value, bool notify)
{
    // With notify set, the signal goes out even when clamping leaves the value as it was, so a
    // receiver can get the same number twice.
    mValue = std::max(std::min(value, mMax), mMin);
    if (notify) emit valueChanged(mValue);
    update();
}

void PixmapSlider::setRange(int min, int max)
{
    // The current value is not clamped here; that happens at the next setValue.
    mMin = min;
    mMax = max;
}

void PixmapSlider::setMargins(int left, int top, int right, int bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
}

void PixmapSlider::setGroovePixmaps(const QString &path, const QString &filledPath)
{
    groove = QPixmap(path);
    filled = QPixmap(filledPath);
    area = QRect(0, 0, groove.width(), groove.height());
    setFixedSize(groove.size());
    // A square groove counts as vertical; a picture that failed to load leaves the slider
    // horizontal with an empty area.
    vertical = groove.height() >= groove.width() && !groove.isNull();
    update();
}

void PixmapSlider::setHandlePixmaps(const QString &path, const QString &activePath)
{
    handle = QPixmap(path);
    activeHandle = activePath.isEmpty() ? handle : QPixmap(activePath);
    handleW = handle.width();
    handleH = handle.height();
    update();
}

void PixmapSlider::stepUp()
{
    setValue(mValue + mStep, true);
}

void PixmapSlider::stepDown()
{
    setValue(mValue - mStep, true);
}

void PixmapSlider::setFocusWidget(QWidget *widget, bool use)
{
    focusWidget = widget;
    useFocusWidget = use;
}

void PixmapSlider::setLocked(bool lock)
{
    locked = lock;
    setCursor(lock ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

int PixmapSlider::travel() const
{
    return vertical ? area.height() - mTop - mBottom - handleH : area.width() - mLeft - mRight - handleW;
}

int PixmapSlider::valueToPos(int v) const
{
    const int start = vertical ? mTop + handleH / 2 : mLeft + handleW / 2;
    if (mMax == mMin) return start;
    // Vertical: the maximum sits at the top.
    const int u = vertical ? mMin + mMax - v : v;
    // Horizontal example: range 0 to 100, start 10, travel 200: value 25 gives 10 + 200 * 25 / 100
    // = 60. The equal-range return above keeps this from dividing by zero.
    return start + int(double(travel()) * (u - mMin) / double(mMax - mMin));
}

int PixmapSlider::posToValue(int p) const
{
    const int start = vertical ? mTop + handleH / 2 : mLeft + handleW / 2;
    const int t = travel();
    if (t <= 0) return mMin;
    // The fraction is cut off: range 0 to 10, travel 100 and 19 pixels past the start give 1, or 9
    // once mirrored for a vertical slider.
    const int u = int(mMin + double(p - start) / t * (mMax - mMin));
    return vertical ? mMin + mMax - u : u;
}

QRect PixmapSlider::handleRect() const
{
    const int c = valueToPos(mValue);
    if (vertical) return QRect(mLeft, c - handleH / 2, handleW, handleH);
    return QRect(c - handleW / 2, mTop, handleW, handleH);
}

int PixmapSlider::clampTarget(int t) const
{
    const int half = handleAlong() / 2;
    const int lo = (vertical ? mTop : mLeft) + half;
    const int hi = (vertical ? area.height() - mBottom : area.width() - mRight) - half;
    return std::min(std::max(t, lo), hi);
}

void PixmapSlider::stepToward(int x, int y)
{
    const int target = clampTarget((vertical ? y : x) - grabOffset);
    // A press on the handle ends here: its grab offset puts the target back on the current centre.
    if (target == valueToPos(mValue)) return;
    const bool up = mValue <= posToValue(target); // posToValue undoes the vertical mirror
    setValue(up ? mValue + mStep : mValue - mStep, true);
}

void PixmapSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !locked) {
        pressed = true;
        const QPoint p = event->localPos().toPoint();
        dragging = handleRect().contains(p);
        grabOffset = along(p) - valueToPos(mValue);
        // Beyond half a handle from the centre the press is on the groove, so the pointer itself
        // becomes the target. With the centre at 60 and half 10, a press at 65 keeps offset 5; one
        // at 90 gets 0.
        if (std::abs(grabOffset) > handleAlong() / 2) grabOffset = 0;
        stepToward(p.x(), p.y());
        active = true;
        if (useFocusWidget && focusWidget) {
            if (!focusWidget->hasFocus()) focusWidget->setFocus(Qt::MouseFocusReason);
        } else {
            setFocus(Qt::MouseFocusReason);
        }
        emit sliderClicked();
        update();
    }
    QWidget::mousePressEvent(event);
}

void PixmapSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking delivers moves without a button too; this flag lets through those that follow
    // a press on the handle.
    if (dragging) {
        const QPoint p = event->localPos().toPoint();
        const int target = clampTarget(along(p) - grabOffset);
        if (target != valueToPos(mValue)) setValue(posToValue(target), true);
    }
    QWidget::mouseMoveEvent(event);
}

void PixmapSlider::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void PixmapSlider::focusOutEvent(QFocusEvent *event)
{
    active = false;
    update();
    QWidget::focusOutEvent(event);
}

void PixmapSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!groove.isNull()) painter.drawPixmap(area, groove);
    const int c = valueToPos(mValue);
    if (!filled.isNull()) {
        // Source and target are the same rectangle, so the fill is revealed up to the handle's
        // centre, not stretched. The handle is drawn last and covers the edge.
        const QRect part = vertical ? QRect(0, 0, area.width(), c) : QRect(0, 0, c, area.height());
        painter.drawPixmap(part, filled, part);
    }
    const QPixmap &h = active ? activeHandle : handle;
    if (!h.isNull()) painter.drawPixmap(handleRect(), h);
}
