#pragma once

#include <QMouseEvent>
#include <QWidget>

// Moves a frameless window while the left button, pressed in its top band,
// is held. The window's mouse handlers forward to it and fall back to their
// base class when it returns false.
class TitleDrag
{
public:
    explicit TitleDrag(int bandHeight) : band(bandHeight) {}

    bool press(const QWidget *window, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton || event->pos().y() > band) return false;
        active = true;
        offset = event->globalPos() - window->pos();
        event->accept();
        return true;
    }

    bool move(QWidget *window, QMouseEvent *event)
    {
        if (!active || event->buttons() == Qt::NoButton) return false;
        window->move(event->globalPos() - offset);
        event->accept();
        return true;
    }

    void release() { active = false; }

private:
    int band;
    bool active = false;
    QPoint offset;
};
