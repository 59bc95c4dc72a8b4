// Waits of the tests that QTRY_* does not serve.
#pragma once

#include <QtTest>

// Runs the event loop for ms and checks nothing itself. It serves checks that
// nothing more happens (no second message, no further write) and a settle
// before a picture. A check that something does happen waits for it with
// QTRY_* instead: a busy machine makes any fixed sleep too short.
inline void QuietFor(int ms)
{
    QTest::qWait(ms);
}

// Waits up to ms for cond and answers whether one look saw it hold. For a
// condition that comes and goes (nothing left to send, until the next level
// request): QTRY_* looks again after its wait has ended, and that second
// look may catch the next request and fail a wait that had succeeded.
template <typename Cond> bool SeenWithin(int ms, Cond cond)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        if (cond()) return true;
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
}
