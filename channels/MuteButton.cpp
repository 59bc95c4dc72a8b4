/*
 * Shows one of six pictures according to the muted, selected and hovered flags. The setters and
 * mouse events change a flag and request a repaint; paintEvent then asks pictureIndex which
 * picture to draw. setPixmaps also fixes the button's size, taken from the normal picture.
 */
#include "channels/MuteButton.h"
#include "widgets/PictureCache.h"

#include <QMouseEvent>
#include <QPainter>

MuteButton::MuteButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // A click must not take the keyboard focus from a delay box.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet("QPushButton{background:transparent;}");
    KeepPicturesDecoded();
}

void MuteButton::setPixmaps(const QString &normal, const QString &hover, const QString &selectedPic,
                            const QString &mutedPic, const QString &mutedHover, const QString &mutedSelected)
{
    // The order must match pictureIndex: three normal looks, then the same three muted.
    const QString paths[6] = {normal, hover, selectedPic, mutedPic, mutedHover, mutedSelected};
    for (int i = 0; i < 6; ++i) pictures[i] = QPixmap(paths[i]);
    // If the normal picture cannot be loaded its size is zero, and so is the button's.
    const QSize s = pictures[0].size().expandedTo(QSize(0, 0));
    resize(s);
    setMinimumSize(s);
    setMaximumSize(s);
    update();
}

void MuteButton::setMuted(bool m)
{
    if (m == muted) return;
    muted = m;
    update();
}

void MuteButton::setMarked(bool s)
{
    selected = s;
    update();
}

// Selection wins over hover. A muted button under the mouse gives 1 + 3 = 4; once selected it
// gives 2 + 3 = 5.
int MuteButton::pictureIndex() const
{
    const int state = selected ? 2 : hovered ? 1 : 0;
    return muted ? state + 3 : state;
}

void MuteButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit rightButtonClicked(mapToGlobal(event->localPos().toPoint()));
}

void MuteButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        doubleClickedFlag = true;
        emit doubleClicked();
    }
}

void MuteButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // A disabled button never starts to hover, but leaveEvent clears the flag in either case.
    if (!isEnabled()) return;
    hovered = true;
    update();
}

void MuteButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    hovered = false;
    update();
    emit mouseLeaved();
}

void MuteButton::paintEvent(QPaintEvent *event)
{
    ++paints;
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QPixmap &normal = pictures[0];
    // Without a normal picture only the window background is painted, whatever the state.
    if (normal.isNull()) {
        painter.setPen(Qt::transparent);
        painter.setBrush(palette().window());
        painter.drawRect(rect());
        return;
    }
    // All states are placed by the normal picture's size, so pictures of equal size do not jump
    // when the state changes.
    const int x = (width() - normal.width()) / 2;
    const int y = (height() - normal.height()) / 2;
    painter.drawPixmap(x, y, pictures[pictureIndex()]);
}
