#include "widgets/MenuButtonHover.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

void ShowWherePointerIs(QWidget *b)
{
    const bool over = b->isVisible() && b->rect().contains(b->mapFromGlobal(QCursor::pos()));
    if (b->testAttribute(Qt::WA_UnderMouse) == over) return;
    b->setAttribute(Qt::WA_UnderMouse, over);
    if (!over) {
        // Widgets that keep their own hover state (the picture buttons) let go of it too.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
    }
    b->update();
}

// Only the pointer's leave is owed: a widget the pointer is over keeps its look.
void LetGoWherePointerIsNot(QWidget *window)
{
    QList<QWidget *> lit;
    if (window->testAttribute(Qt::WA_UnderMouse)) lit << window;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->testAttribute(Qt::WA_UnderMouse)) lit << w;
    for (QWidget *w : lit)
        if (!w->isVisible() || !w->rect().contains(w->mapFromGlobal(QCursor::pos()))) ShowWherePointerIs(w);
}

class WindowWatch : public QObject
{
public:
    explicit WindowWatch(QAbstractButton *button) : QObject(button), button(button) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate)
            LetGoWherePointerIsNot(button->window());
        return false;
    }

private:
    QAbstractButton *button;
};

} // namespace

void FollowPointerAfterMenu(QAbstractButton *button, QMenu *menu)
{
    QPointer<QAbstractButton> b(button);
    QObject::connect(menu, &QMenu::aboutToHide, button, [b] {
        if (b) FollowPointerLater(b->window());
    });
    if (QWidget *w = button->window()) w->installEventFilter(new WindowWatch(button));
}

void FollowPointerLater(QWidget *window)
{
    if (!window) return;
    // After the close has been handled: the pointer's own events come first.
    const QPointer<QWidget> w(window);
    QTimer::singleShot(0, window, [w] {
        if (w) LetGoWherePointerIsNot(w);
    });
}
