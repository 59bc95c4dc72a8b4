/*
 * Draws a label that can also act as a button and mark the current source. The id drives both: it
 * picks the signal a click sends, and paintEvent compares it with the shared CurSourceID.
 * setCHType must run before setPhasePixmap, which takes its picture folder from that type.
 */
#include "widgets/NumLabel.h"

#include "core/GlobalStrings.h"
#include "widgets/PixelFont.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

NumLabel::NumLabel(QWidget *parent) : QLabel(parent), labelFont(QApplication::font()) {}

void NumLabel::setTextColor(const QString &colour)
{
    curColour = colour;
    // A style sheet set again repolishes the label all the same: refreshes set
    // the colour a label already shows many times over.
    const QString sheet = "color:" + colour;
    if (styleSheet() != sheet) setStyleSheet(sheet);
}

void NumLabel::setFontPointSize(int32_t size)
{
    if (size <= 0) return; // QFont rejects it with a warning
    labelFont.setPixelSize(PixelsForPoints(size));
    setFont(labelFont);
}

void NumLabel::setClickable(bool on)
{
    clickable = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NumLabel::setCHType(int32_t type)
{
    chType = type;
}

void NumLabel::setPhasePixmap(bool normal, int32_t position)
{
    setFixedSize(192, 156);
    QString folder;
    if (chType == 3)
        folder = ThemeInputPath;
    else if (chType == 4)
        folder = ThemeOutputPath;
    else
        return;
    QString name;
    switch (position) {
    case 1:
        name = normal ? "Top_Phase_Normal" : "Top_Phase_Sel";
        break;
    case 2:
        name = normal ? "Botton_Phase_Normal" : "Botton_Phase_Sel";
        break;
    default:
        name = normal ? "Phase_Normal" : "Phase_Sel";
        break;
    }
    setPixmap(QPixmap(folder + name));
}

void NumLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && clickable) {
        // An id of -1 means none was given. With an id, even a single click arrives as
        // doubleClicked(id).
        if (id == -1)
            emit clicked();
        else
            emit doubleClicked(id);
    }
}

void NumLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit doubleClicked(id);
}

void NumLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // Compared only while painting, so the flag appears or goes at the label's next repaint.
    if (id != CurSourceID) return;
    const int w = width();
    const int h = height();
    QPoint corner;
    switch (id) {
    case 0:
        corner = QPoint(w - 12, h - 11);
        break;
    case 2:
        corner = QPoint(w - 10, h - 18);
        break;
    case 3:
    case 4:
        corner = QPoint(w - 12, h - 24);
        break;
    default:
        // In a 60 by 60 label this gives (48, 44): the 12-pixel flag touches the right edge and
        // ends 4 pixels above the bottom.
        corner = QPoint(w - 12, h - 16);
        break;
    }
    QPainter painter(this);
    painter.drawPixmap(QRect(corner, QSize(12, 12)), QPixmap(ThemeInputPath + "InputSource_flg"));
}
