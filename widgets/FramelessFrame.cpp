#include "widgets/FramelessFrame.h"

#include "widgets/TypedTextRule.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// The dialogs' maximise tips; a window with its own wording names its context.
static const char *const MaxTipTexts[] = {QT_TRANSLATE_NOOP("FramelessFrame", "最大化"),
                                          QT_TRANSLATE_NOOP("FramelessFrame", "还原")};

namespace {

QRect PrimaryAvailable()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 720);
}

Qt::Edges EdgesOf(FramelessFrame::Region r)
{
    switch (r) {
    case FramelessFrame::TopEdge:
        return Qt::TopEdge;
    case FramelessFrame::BottomEdge:
        return Qt::BottomEdge;
    case FramelessFrame::LeftEdge:
        return Qt::LeftEdge;
    case FramelessFrame::RightEdge:
        return Qt::RightEdge;
    case FramelessFrame::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case FramelessFrame::NoEdge:
        break;
    }
    return {};
}

} // namespace

FramelessFrame::FramelessFrame(QWidget *window, const Options &options)
    : QObject(window), win(window), opt(options), normalGeom(window->geometry())
{
    TypedTextRule::Install();
    if (opt.resizable) win->setMouseTracking(true);
    win->installEventFilter(this);
}

void FramelessFrame::SetWindowFlags(QWidget *window)
{
    TypedTextRule::Install();
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

bool FramelessFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == win->windowHandle()) {
        // The window's own enter event carries the pointer's position in the
        // window as the server gives it (the widgets get it mapped by Qt's belief).
        if (event->type() == QEvent::Enter) {
            const auto *e = static_cast<QEnterEvent *>(event);
            syncPosition(e->localPos().toPoint(), e->screenPos().toPoint());
        }
        return false;
    }
    if (watched != win) return false;
    if (systemMoving) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            endSystemMove();
            break;
        default:
            break;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        syncPosition(static_cast<QMouseEvent *>(event)->pos(),
                     static_cast<QMouseEvent *>(event)->globalPos());
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        release();
        return false;
    case QEvent::MouseButtonDblClick:
        return doubleClick(static_cast<QMouseEvent *>(event));
    case QEvent::LanguageChange:
        if (onLanguageChange) onLanguageChange();
        return false;
    case QEvent::Show:
        if (!maximised) normalGeom = win->geometry();
        if (QWindow *handle = win->windowHandle()) handle->installEventFilter(this);
        return false;
    default:
        return false;
    }
}

void FramelessFrame::syncPosition(const QPoint &local, const QPoint &global)
{
    // A window manager that places or moves a frameless window without telling
    // the client leaves Qt believing it stands elsewhere (often at 0,0): drags
    // jump and pop-ups open far from their box. The pointer's screen position
    // comes from the server; where the window really is follows from it.
    if (moving || resizing || systemMoving || maximised || !win->isWindow()) return;
    const QPoint off = (global - local) - win->mapToGlobal(QPoint(0, 0));
    if (!off.isNull()) win->move(win->pos() + off);
}

bool FramelessFrame::edgeTest(const QPoint &g)
{
    const QPoint tl = win->mapToGlobal(QPoint(0, 0));
    const QPoint br = win->mapToGlobal(QPoint(win->width() - 1, win->height() - 1));
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (g.x() >= br.x() - 6 && g.x() <= br.x() && g.y() >= br.y() - 6 && g.y() <= br.y()) {
        edgeRegion = BottomRight;
        shape = Qt::SizeFDiagCursor;
    } else if (g.x() >= tl.x() && g.x() <= tl.x() + 2) {
        edgeRegion = LeftEdge;
        shape = Qt::SizeHorCursor;
    } else if (g.x() >= br.x() - 2 && g.x() <= br.x()) {
        edgeRegion = RightEdge;
        shape = Qt::SizeHorCursor;
    } else if (g.y() >= tl.y() && g.y() <= tl.y() + 2) {
        edgeRegion = TopEdge;
        shape = Qt::SizeVerCursor;
    } else if (g.y() >= br.y() - 2 && g.y() <= br.y()) {
        edgeRegion = BottomEdge;
        shape = Qt::SizeVerCursor;
    } else {
        edgeRegion = NoEdge;
    }
    win->setCursor(shape);
    return edgeRegion != NoEdge;
}

bool FramelessFrame::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return false;
    const QPoint local = event->pos();
    const QPoint g = event->globalPos();
    bool taken = false;
    const int right = win->width() - 1 - opt.titleSideInset;
    if (local.x() >= opt.titleSideInset && local.x() <= right && local.y() >= opt.titleTop &&
        local.y() <= opt.titleBottom) {
        maximiseCount = 0;
        moving = true;
        pressPos = win->pos();
        pressPoint = g;
        // The same share of the restored width as of the whole screen, however wide.
        const QRect avail = PrimaryAvailable();
        const int screenW = std::max(1, avail.width());
        const int x = std::clamp(g.x() - avail.left(), 0, screenW);
        restoreOffset = int(double(win->minimumWidth()) * (double(x) / double(screenW)));
        taken = true;
    }
    if (opt.resizable && !maximised && edgeTest(g)) {
        moving = false; // an edge press resizes; it never also moves
        taken = true;
        // The window manager resizes when it can: it knows where the window
        // stands and keeps the minimum size.
        QWindow *handle = win->windowHandle();
        resizing = !(handle && handle->startSystemResize(EdgesOf(edgeRegion)));
        if (!resizing) win->setCursor(Qt::ArrowCursor);
    }
    // The window's own handler still sees the press (focus, closing pop-ups).
    Q_UNUSED(taken);
    return false;
}

bool FramelessFrame::move(QMouseEvent *event)
{
    const QPoint g = event->globalPos();
    if (opt.resizable && !maximised) {
        if (resizing && edgeRegion != NoEdge && (event->buttons() & Qt::LeftButton)) {
            const QPoint tl = win->mapToGlobal(QPoint(0, 0));
            const QPoint br = win->mapToGlobal(QPoint(win->width() - 1, win->height() - 1));
            QRect r(tl, br);
            switch (edgeRegion) {
            case TopEdge:
                if (br.y() - g.y() > win->minimumHeight()) r.setTop(g.y());
                break;
            case LeftEdge:
                if (br.x() - g.x() > win->minimumWidth()) r.setLeft(g.x());
                break;
            case BottomEdge:
                r.setBottom(g.y() - 1);
                break;
            case RightEdge:
                r.setRight(g.x() - 1);
                break;
            case BottomRight:
                r.setRight(g.x() - 1);
                r.setBottom(g.y() - 1);
                break;
            case NoEdge:
                break;
            }
            win->setGeometry(r);
            return true;
        }
        if (!resizing && event->buttons() == Qt::NoButton) edgeTest(g);
    }
    if (!moving || !(event->buttons() & Qt::LeftButton)) return false;
    if (maximiseCount == 0) {
        // Not maximised, the window manager moves the window when it can: moved
        // by hand, a frameless window's position can stay unknown to Qt on a
        // real desktop (first drag jumping, pop-ups opening far from their box).
        if (!maximised && win->windowHandle() && win->windowHandle()->startSystemMove()) {
            moving = false;
            systemMoving = true;
            return true;
        }
        if (maximised) {
            // Restore by dragging: the minimum size under the cursor, at the same relative x.
            win->resize(win->minimumSize());
            win->move(pressPoint.x() - restoreOffset, pressPoint.y() - 2);
            maximised = false;
            pressPos = win->pos();
            if (maxButton) maxButton->setSelected(false, true);
        } else {
            win->move(pressPos + (g - pressPoint));
        }
        if (opt.resizable && g.y() <= PrimaryAvailable().top() + 3) {
            toggleMaximised();
            ++maximiseCount;
        }
    }
    return true;
}

void FramelessFrame::endSystemMove()
{
    systemMoving = false;
    // Dragged to the top of the screen, as the window's own drag would maximise it.
    if (opt.resizable && !maximised && QCursor::pos().y() <= PrimaryAvailable().top() + 3) toggleMaximised();
}

void FramelessFrame::release()
{
    moving = false;
    resizing = false;
    if (edgeRegion != NoEdge) win->setCursor(Qt::ArrowCursor);
}

bool FramelessFrame::doubleClick(QMouseEvent *event)
{
    if (!opt.resizable) return false;
    const int y = event->pos().y();
    if (y < opt.doubleClickTop || y > opt.doubleClickBottom) return false;
    toggleMaximised();
    return true;
}

void FramelessFrame::toggleMaximised()
{
    if (maximised) {
        win->setGeometry(normalGeom);
        if (maxButton) maxButton->setToolTip(QCoreApplication::translate(opt.tipContext, MaxTipTexts[0]));
    } else {
        normalGeom = win->geometry();
        win->setGeometry(PrimaryAvailable());
        if (maxButton) maxButton->setToolTip(QCoreApplication::translate(opt.tipContext, MaxTipTexts[1]));
    }
    maximised = !maximised;
    if (maxButton) maxButton->setSelected(maximised, true);
}

void FramelessFrame::PlaceOver(QWidget *window, const QWidget *anchor)
{
    if (!window || !anchor) return;
    const QWidget *main = anchor->window();
    const QRect over = main->frameGeometry();
    const QScreen *s = QGuiApplication::screenAt(over.center());
    if (!s) s = main->screen();
    const QRect room = s ? s->availableGeometry() : PrimaryAvailable();
    QRect r(QPoint(), window->frameGeometry().size());
    r.moveCenter(over.center());
    // Inside the room, its top-left corner first when it is larger.
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
    window->move(r.topLeft());
}
