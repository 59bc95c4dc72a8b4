/*
 * Drives a FramelessFrame on a plain QWidget with hand-made mouse events and checks the window
 * geometry and the frame's state afterwards. Each test builds its own Window, so no position or
 * maximised state carries over. Drag() plays a whole press, move and release through Send(), while
 * the tests that look at the state in mid-drag call Send() step by step. The events are delivered
 * synchronously, so the results can be compared right after the call.
 */
#include "UiTestHelpers.h"
#include "widgets/FramelessFrame.h"
#include "widgets/myPushButton.h"

#include <QScreen>
#include <QtTest>

namespace {

// Mouse events carry explicit buttons, as a real drag does.
void Send(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
          Qt::MouseButton button = Qt::NoButton)
{
    // The screen position is worked out from where the window stands now, so one local point means
    // another screen point once the window has moved. With the window at (200, 200), local (130,
    // 50) is (330, 250); after a move to (230, 240) it is (360, 290).
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The release reuses the local point after the window may have moved, so its screen position can
// differ from that of the move. The expected geometries hold only if the release itself moves or
// resizes nothing.
void Drag(QWidget *w, QPoint from, QPoint to)
{
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, to, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
}

// A shown window of 400 x 300 at (200, 200) with its frame attached. The numbers in the data
// tables are worked out from this geometry, so changing it means changing them.
struct Window
{
    explicit Window(bool resizable)
    {
        FramelessFrame::Options o;
        o.titleTop = 3;
        o.titleBottom = 24;
        o.titleSideInset = 3;
        o.resizable = resizable;
        w.setMinimumSize(300, 200);
        w.setGeometry(200, 200, 400, 300);
        frame = new FramelessFrame(&w, o);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QWidget w;
    FramelessFrame *frame;
};

} // namespace

class TestFramelessFrame : public QObject
{
    Q_OBJECT
private slots:
    void titleBandMoves_data();
    void titleBandMoves();
    void edgesResize_data();
    void edgesResize();
    void smallWindowNeverResizesOrMaximises();
    void doubleClickAndButtonToggleMaximised();
    void dragToTopMaximisesOnceAndDragRestores();
    void languageHook();
};

// With a side inset of 3 and a width of 400, the band takes x from 3 to 396, and its lower bound y
// 24 still counts. The rows press on both sides of these limits.
void TestFramelessFrame::titleBandMoves_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");
    QTest::newRow("inside the band") << QPoint(100, 10) << true;
    QTest::newRow("band's lower bound") << QPoint(100, 24) << true;
    QTest::newRow("below the band") << QPoint(100, 25) << false;
    QTest::newRow("left of the band") << QPoint(2, 10) << false;
    QTest::newRow("band's right end") << QPoint(396, 10) << true;
    QTest::newRow("right edge stays outside") << QPoint(397, 10) << false;
}

void TestFramelessFrame::titleBandMoves()
{
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    Window win(false);
    const QPoint before = win.w.pos();
    Drag(&win.w, press, press + QPoint(30, 40));
    // A press outside the band must leave the window exactly where it was, not just move it less.
    QCOMPARE(win.w.pos(), moves ? before + QPoint(30, 40) : before);
    QVERIFY(!win.frame->isMoving());
}

void TestFramelessFrame::edgesResize_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("region");
    // Window at (200, 200), 400 x 300, minimum 300 x 200; a dragged right or bottom edge ends one
    // pixel short of the cursor.
    QTest::newRow("right edge") << QPoint(399, 150) << QPoint(20, 0) << QRect(200, 200, 419, 300)
                                << int(FramelessFrame::RightEdge);
    QTest::newRow("bottom edge") << QPoint(150, 299) << QPoint(0, -30) << QRect(200, 200, 400, 269)
                                 << int(FramelessFrame::BottomEdge);
    QTest::newRow("left edge") << QPoint(1, 150) << QPoint(50, 0) << QRect(251, 200, 349, 300)
                               << int(FramelessFrame::LeftEdge);
    // The cursor goes from x 201 to 351, which would leave a width of 249, under the minimum of
    // 300. The expected width stays 400: the step is refused as a whole, not cut down to 300.
    QTest::newRow("left edge stops at the minimum")
        << QPoint(1, 150) << QPoint(150, 0) << QRect(200, 200, 400, 300) << int(FramelessFrame::LeftEdge);
    QTest::newRow("top edge") << QPoint(150, 1) << QPoint(0, 40) << QRect(200, 241, 400, 259)
                              << int(FramelessFrame::TopEdge);
    // The edges go to the cursor and do not keep the grip's distance: the cursor ends at x 606, so
    // the width is 606 - 200 = 406, not 410.
    QTest::newRow("bottom-right corner") << QPoint(396, 296) << QPoint(10, 10) << QRect(200, 200, 406, 306)
                                         << int(FramelessFrame::BottomRight);
}

void TestFramelessFrame::edgesResize()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QFETCH(int, region);
    Window win(true);
    Drag(&win.w, press, press + delta);
    // Read after the release, so the frame has to keep the region of the finished drag. The cast
    // matches the int column of the table.
    QCOMPARE(int(win.frame->region()), region);
    QCOMPARE(win.w.geometry(), expected);
    QVERIFY(!win.frame->isResizing());
}

void TestFramelessFrame::smallWindowNeverResizesOrMaximises()
{
    Window win(false);
    const QRect before = win.w.geometry();
    // The same press on the right edge starts a resize when the resizable option is set.
    Drag(&win.w, QPoint(399, 150), QPoint(420, 150));
    Send(&win.w, QEvent::MouseButtonDblClick, QPoint(100, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(win.w.geometry(), before);
    QVERIFY(!win.frame->isMaximised());
}

void TestFramelessFrame::doubleClickAndButtonToggleMaximised()
{
    Window win(true);
    // Declared after win, so it is destroyed first and takes itself out of the window's children.
    // In the other order the window would delete a button that lives on the stack.
    myPushButton max(&win.w);
    win.frame->setMaxButton(&max);
    const QRect before = win.w.geometry();
    QVERIFY(max.toolTip().isEmpty());
    // The double-click band reaches below the move band (y 30 moves nothing but toggles).
    Send(&win.w, QEvent::MouseButtonDblClick, QPoint(100, 30), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(win.frame->isMaximised());
    QVERIFY(max.isSelected());
    QCOMPARE(win.w.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    // The tool tip names what the next click does: restore while maximised, maximise otherwise. It
    // stays empty until the first toggle.
    QCOMPARE(max.toolTip(), QString("还原"));
    // A maximised window shows no resize zones.
    Drag(&win.w, QPoint(win.w.width() - 1, 150), QPoint(win.w.width() - 40, 150));
    QCOMPARE(win.w.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    win.frame->toggleMaximised();
    QCOMPARE(win.w.geometry(), before);
    QVERIFY(!max.isSelected());
    QCOMPARE(max.toolTip(), QString("最大化"));
    // y 50 lies below the double-click band as well, so the window stays as it is.
    Send(&win.w, QEvent::MouseButtonDblClick, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!win.frame->isMaximised());
}

void TestFramelessFrame::dragToTopMaximisesOnceAndDragRestores()
{
    Window win(true);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint grip(100, 10);
    Send(&win.w, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // Picks the local point whose screen y is 2 below the top of the screen. With the top at 0 the
    // grip is at screen y 210, so the local y is 10 + 2 - 210 = -198.
    const QPoint toTop = grip + QPoint(0, screen.top() + 2 - win.w.mapToGlobal(grip).y());
    Send(&win.w, QEvent::MouseMove, toTop, Qt::LeftButton);
    QVERIFY(win.frame->isMaximised());
    // The rest of that drag moves nothing.
    Send(&win.w, QEvent::MouseMove, toTop + QPoint(50, 80), Qt::LeftButton);
    QCOMPARE(win.w.geometry(), screen);
    // Ends the drag that maximised the window; the next press then starts a new one, which may
    // restore it.
    Send(&win.w, QEvent::MouseButtonRelease, toTop, Qt::NoButton, Qt::LeftButton);

    // Dragging the maximised window by its title restores it to its minimum size under the cursor.
    const QPoint g(screen.left() + screen.width() / 2, screen.top() + 10);
    const QPoint local = win.w.mapFromGlobal(g);
    Send(&win.w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    Send(&win.w, QEvent::MouseMove, local + QPoint(5, 100), Qt::LeftButton);
    QVERIFY(!win.frame->isMaximised());
    QCOMPARE(win.w.size(), QSize(300, 200));
    // The place comes from the press point g, not from the move 100 lower: half of the width 300
    // to its left and 2 above it. Unlike toggleMaximised(), this does not bring back the earlier
    // geometry.
    QCOMPARE(win.w.pos(), QPoint(g.x() - 150, g.y() - 2));
    Send(&win.w, QEvent::MouseButtonRelease, local, Qt::NoButton, Qt::LeftButton);
}

void TestFramelessFrame::languageHook()
{
    Window win(false);
    int calls = 0;
    win.frame->onLanguageChange = [&] { ++calls; };
    QEvent e(QEvent::LanguageChange);
    // The event goes to the window, not to the frame, so this also checks that the frame watches
    // its window. The hook must run exactly once.
    QApplication::sendEvent(&win.w, &e);
    QCOMPARE(calls, 1);
}

QTEST_MAIN(TestFramelessFrame)
#include "tst_framelessframe.moc"
