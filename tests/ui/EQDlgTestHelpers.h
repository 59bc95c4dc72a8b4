// Helpers of the EQ and crossover dialog tests: mouse events with explicit
// buttons, handle drags on the response graph, and answering the questions.
#pragma once

#include "UiTestHelpers.h"
#include "eq/CCFStatic.h"

#include <QMouseEvent>
#include <QtTest>

inline void SendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
                      Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Hover, press on the centre of a handle and hold it; returns the press point.
inline QPoint GrabHandle(CCFStatic *graph, int handle)
{
    const QPoint c = graph->Engine().HandleRect[handle].toRect().center();
    SendMouse(graph, QEvent::MouseMove, c, Qt::NoButton);
    SendMouse(graph, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    return c;
}

// One drag step of the held handle so that its centre lands on (x, y) in plot pixels.
inline void DragHandleTo(CCFStatic *graph, int plotX, int plotY)
{
    const EQFilter &e = graph->Engine();
    const QPoint p(plotX + EQPlotLeft + e.DragDX, plotY + EQPlotTop + e.DragDY);
    SendMouse(graph, QEvent::MouseMove, p, Qt::LeftButton);
}

inline void ReleaseHandle(CCFStatic *graph)
{
    SendMouse(graph, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton, Qt::LeftButton);
}

// The next question is answered Yes / OK (Return) or No / Cancel (Escape).
inline void AnswerNext(bool yes)
{
    OnNextModal([yes](QWidget *box) { QTest::keyClick(box, yes ? Qt::Key_Return : Qt::Key_Escape); });
}

inline void ShowAndWait(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}
