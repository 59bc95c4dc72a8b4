// Waits of the tests. The build puts this header, with Qt Test, before every
// test's own source, so its QTRY_* replace Qt's in the whole suite.
#pragma once

#include <QtTest>

// A wait of the suite is the test's own, wherever the test runs it (in its
// body, or in a handler of its own): the loop net of the window tests
// (LoopNet.cpp) is told as each begins and ends. A test that runs a loop or a
// wait of Qt's itself (a dialog's exec() under test, a QTest call that turns
// the loop) says so with one of these around it.
inline void (*TestWaitHook)(bool begins) = nullptr;
class TestOwnWait
{
public:
    TestOwnWait()
    {
        if (TestWaitHook) TestWaitHook(true);
    }
    ~TestOwnWait()
    {
        if (TestWaitHook) TestWaitHook(false);
    }
    TestOwnWait(const TestOwnWait &) = delete;
    TestOwnWait &operator=(const TestOwnWait &) = delete;
};

#ifdef QT_WIDGETS_LIB
#include "support/TestApplication.h"
// As Qt's own, with the application that counts the handlers on the stack.
#undef QTEST_MAIN_IMPL
#define QTEST_MAIN_IMPL(TestObject)                                                                          \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                  \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                       \
    TestApplication app(argc, argv);                                                                         \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                                 \
    QTEST_DISABLE_KEYPAD_NAVIGATION                                                                          \
    TestObject tc;                                                                                           \
    QTEST_SET_MAIN_SOURCE_PATH                                                                               \
    return QTest::qExec(&tc, argc, argv);
#endif

// Runs the event loop for ms and checks nothing itself. It serves checks that
// nothing more happens (no second message, no further write) and a settle
// before a picture. A check that something does happen waits for it with
// QTRY_* instead: a busy machine makes any fixed sleep too short.
inline void QuietFor(int ms)
{
    const TestOwnWait own;
    QTest::qWait(ms);
}

// The turns of a wait of ms, counted as Qt's QTRY_* count them (ms of event
// loop turns, so a busy machine stretches the wait rather than cuts it short):
// More() runs one turn and answers false once the time is used up.
class WaitTurns
{
public:
    explicit WaitTurns(int ms) : m_ms(ms), m_step(ms < 350 ? ms / 7 + 1 : 50) {}
    bool More()
    {
        if (m_waited >= m_ms) return false;
        const TestOwnWait own;
        QTest::qWait(m_step);
        m_waited += m_step;
        return true;
    }

private:
    int m_ms, m_step, m_waited = 0;
};

// What a wait of the suite allows when the test names no time: a link step on
// a loaded machine under ThreadSanitizer, with a second run of the suite beside.
inline constexpr int TestWaitMs = 30000;

// Qt's QTRY_* look at their condition again after the wait has ended (for the
// "timeout too short" hint, then in the final QVERIFY or QCOMPARE). A
// condition that comes and goes (nothing left to send, until the next level
// request) then fails a wait that had succeeded. These end on the look that
// saw the condition hold; the final check runs only when none did, to report.
// No lambda: a condition may name a structured binding.
#define TRV_WAIT_SEEN(seen, cond, timeout)                                                                   \
    bool seen = false;                                                                                       \
    for (WaitTurns trvTurns_(timeout); !(seen = bool(cond)) && trvTurns_.More();) {}
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                              \
    do {                                                                                                     \
        TRV_WAIT_SEEN(trvSeen_, expr, timeout)                                                               \
        if (!trvSeen_) QVERIFY(expr);                                                                        \
    } while (false)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestWaitMs)
#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                                          \
    do {                                                                                                     \
        TRV_WAIT_SEEN(trvSeen_, expr, timeout)                                                               \
        if (!trvSeen_) QVERIFY2(expr, messageExpression);                                                    \
    } while (false)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestWaitMs)
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                   \
    do {                                                                                                     \
        TRV_WAIT_SEEN(trvSeen_, (expr) == (expected), timeout)                                               \
        if (!trvSeen_) QCOMPARE(expr, expected);                                                             \
    } while (false)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestWaitMs)
