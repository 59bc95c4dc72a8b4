// The one wait that is not for a condition.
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
