/*
 * Setters and the enter, leave and enable events record state, and paintEvent alone turns it into
 * picture, caption and colour. Loading pictures also fixes the widget's size. The mouse handlers
 * let QPushButton act first and then emit their own signals, but a press moves the focus
 * beforehand. setSelected can emit mouseEntered without any mouse.
 */
#include "widgets/myPushButton.h"

#include "widgets/PictureCache.h"
#include "widgets/PixelFont.h"

#include <QMouseEvent>
#include <QPainter>

myPushButton::myPushButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    // QPushButton's own paint still runs before ours, so it is kept flat and transparent to show
    // nothing behind the picture.
    setStyleSheet("QPushButton{background:transparent;}");
    KeepPicturesDecoded();
}

void myPushButton::fixSizeTo(const QPixmap &pixmap)
{
    const QSize s = pixmap.size().expandedTo(QSize(0, 0));
    resize(s);
    // Equal minimum and maximum keep a layout from stretching the button; a null pixmap gives 0 x
    // 0.
    setMinimumSize(s);
    setMaximumSize(s);
}

void myPushButton::setPixmaps(const QString &normal, const QString &hover, const QString &selected,
                              const QString &selectedHover, const QString &disabled,
                              const QString &disabledSelected)
{
    pmNormal = QPixmap(normal);
    pmHover = QPixmap(hover);
    pmSelected = QPixmap(selected);
    pmSelectedHover = selectedHover.isEmpty() ? pmSelected : QPixmap(selectedHover);
    setDisabledPixmaps(disabled, disabledSelected);
    // setDisabledPixmaps has just sized the button to the disabled picture, so this call must come
    // after it for the normal size to win.
    fixSizeTo(pmNormal);
}

void myPushButton::setDisabledPixmaps(const QString &disabled, const QString &disabledSelected)
{
    pmDisabled = QPixmap(disabled);
    pmDisabledSelected = QPixmap(disabledSelected);
    // The plain disabled picture serves both states when no selected one loads.
    if (pmDisabledSelected.isNull() && !pmDisabled.isNull()) pmDisabledSelected = pmDisabled;
    fixSizeTo(pmDisabled);
    update();
}

void myPushButton::setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                                 const QColor &selectedHover)
{
    colNormal = normal;
    colHover = hover;
    colSelected = selected;
    colSelectedHover = selectedHover.isValid() ? selectedHover : hover;
    update();
}

void myPushButton::setTexts(const QString &t, const QString &selText)
{
    // The caption stays out of QPushButton's own text, which the base paint would draw as well.
    text = t;
    selectedText = selText.isEmpty() ? t : selText;
    update();
}

void myPushButton::setTextTopOffset(int offset)
{
    textTopOffset = offset;
}

void myPushButton::setTextLeft(int left)
{
    textLeft = left;
}

void myPushButton::setTextBottom(int bottom)
{
    textBottom = bottom;
}

void myPushButton::setFontPointSize(int size)
{
    fontPointSize = size;
}

QFont myPushButton::captionFont() const
{
    return PixelFont(font(), fontPointSize > 0 ? fontPointSize : 9);
}

void myPushButton::setNoEnterSignalWhenDisabled(bool on)
{
    noEnterWhenDisabled = on;
}

void myPushButton::setSelected(bool sel, bool notify)
{
    if (sel != selected) {
        selected = sel;
        update();
    }
    // Sent on request even when the selected state did not change.
    if (notify) emit mouseEntered();
}

void myPushButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // A disabled button takes no hover look, but still announces the mouse unless
    // noEnterWhenDisabled is set.
    if (isEnabled()) {
        hovered = true;
        update();
    }
    if (!(noEnterWhenDisabled && !isEnabled())) emit mouseEntered();
}

void myPushButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    hovered = false;
    update();
    emit mouseLeaved();
}

void myPushButton::mousePressEvent(QMouseEvent *event)
{
    // The button's focus policy refuses focus, so the partner gets it here, before QPushButton
    // emits pressed().
    if (event->button() == Qt::LeftButton && focusPartner) focusPartner->setFocus(Qt::OtherFocusReason);
    QPushButton::mousePressEvent(event);
}

void myPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit rightButtonClicked(mapToGlobal(event->pos()));
}

void myPushButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        doubleClickedFlag = true;
        emit doubleClicked();
    }
}

void myPushButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A button disabled under the mouse must not stay in its hover look.
        if (!isEnabled()) hovered = false;
        update();
    }
}

void myPushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The caption is centred in this rectangle, so doubling the top offset moves it down by the
    // offset itself: height 40 and offset 3 span 6 to 40, centre 23 instead of 20. Set before the
    // early returns, it keeps textRect() current after every paint.
    textRectangle =
        QRect(QPoint(textLeft, 2 * textTopOffset), QPoint(width(), textBottom == 0 ? height() : textBottom));
    if (pmNormal.isNull() && pmDisabled.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.fillRect(textRectangle, palette().window());
        return;
    }
    const QSize picSize = pmNormal.isNull() ? pmDisabled.size() : pmNormal.size();
    picX = (width() - picSize.width()) / 2;
    picY = (height() - picSize.height()) / 2;
    // A disabled picture is drawn without a caption. Where there is none, the drawing below goes
    // on, with the caption in colDisabled, or in colSelected when selected.
    if (!isEnabled() && !pmDisabled.isNull()) {
        painter.drawPixmap(picX, picY, selected ? pmDisabledSelected : pmDisabled);
        return;
    }
    painter.setFont(captionFont());
    const QPixmap *pm;
    const QString *caption;
    QColor colour;
    if (!hovered && !selected) {
        pm = &pmNormal;
        caption = &text;
        colour = isEnabled() ? colNormal : colDisabled;
    } else if (hovered && !selected) {
        pm = &pmHover;
        caption = &text;
        colour = colHover;
    } else if (!hovered) {
        pm = &pmSelected;
        caption = &selectedText;
        colour = colSelected;
    } else {
        pm = &pmSelectedHover;
        caption = &selectedText;
        colour = colSelectedHover;
    }
    painter.drawPixmap(picX, picY, *pm);
    if (!caption->isEmpty()) {
        painter.setPen(colour.isValid() ? colour : QColor(Qt::black));
        painter.drawText(textRectangle, Qt::AlignCenter, *caption);
    }
}
