#include "widgets/MenuButtonHover.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

void ShowWherePointerIs(QAbstractButton *b)
{
    const bool over = b->isVisible() && b->rect().contains(b->mapFromGlobal(QCursor::pos()));
    if (b->testAttribute(Qt::WA_UnderMouse) == over) return;
    b->setAttribute(Qt::WA_UnderMouse, over);
    b->update();
}

class WindowWatch : public QObject
{
public:
    explicit WindowWatch(QAbstractButton *button) : QObject(button), button(button) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate)
            ShowWherePointerIs(button);
        return false;
    }

private:
    QAbstractButton *button;
};

} // namespace

void FollowPointerAfterMenu(QAbstractButton *button, QMenu *menu)
{
    QPointer<QAbstractButton> b(button);
    // After the close has been handled: the pointer's own events come first.
    QObject::connect(menu, &QMenu::aboutToHide, button, [b] {
        QTimer::singleShot(0, b.data(), [b] {
            if (b) ShowWherePointerIs(b);
        });
    });
    if (QWidget *w = button->window()) w->installEventFilter(new WindowWatch(button));
}
