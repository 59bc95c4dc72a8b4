// A frameless window learns where it really stands from the pointer: a window
// manager that places or moves it without telling Qt leaves Qt's idea of the
// position wrong (drags jumped, pop-ups opened far from their box). Offscreen
// there is no system move: the window's own drag is the fallback.
#include "widgets/FramelessFrame.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>

class TestFramelessPosition : public QObject
{
    Q_OBJECT
private slots:
    void pointerTellsWhereTheWindowIs_data();
    void pointerTellsWhereTheWindowIs();
    void fallbackDragOffscreen();
};

void TestFramelessPosition::pointerTellsWhereTheWindowIs_data()
{
    QTest::addColumn<bool>("press"); // a press in the window, else the pointer entering it
    QTest::newRow("enter") << false;
    QTest::newRow("press") << true;
}

void TestFramelessPosition::pointerTellsWhereTheWindowIs()
{
    QFETCH(bool, press);
    QWidget w;
    FramelessFrame::SetWindowFlags(&w);
    FramelessFrame::Options o;
    new FramelessFrame(&w, o);
    w.setGeometry(100, 100, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.mapToGlobal(QPoint()), QPoint(100, 100));
    // The server says: the pointer at (60, 150) of the window is at (410, 274)
    // on the screen, so the window stands at (350, 124).
    const QPointF local(60, 150), screen(410, 274);
    if (press) {
        QMouseEvent e(QEvent::MouseButtonPress, local, local, screen, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, local, local, screen, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &r);
    } else {
        QEnterEvent e(local, local, screen);
        QApplication::sendEvent(w.windowHandle(), &e);
    }
    QCOMPARE(w.mapToGlobal(QPoint()), QPoint(350, 124));
    // Consistent positions change nothing.
    QEnterEvent again(local, local, QPointF(410, 274));
    QApplication::sendEvent(w.windowHandle(), &again);
    QCOMPARE(w.pos(), QPoint(350, 124));
}

void TestFramelessPosition::fallbackDragOffscreen()
{
    QWidget w;
    FramelessFrame::SetWindowFlags(&w);
    FramelessFrame::Options o;
    auto *frame = new FramelessFrame(&w, o);
    w.setGeometry(100, 100, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.windowHandle()->startSystemMove()); // offscreen has none
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    // With the button held (QTest's move for widgets carries no button state).
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 30), w.mapToGlobal(QPoint(80, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QVERIFY(frame->isMoving() && !frame->isSystemMoving());
    QCOMPARE(w.pos(), QPoint(130, 120));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(80, 30));
    QVERIFY(!frame->isMoving());
}

QTEST_MAIN(TestFramelessPosition)
#include "tst_frameless_position.moc"
