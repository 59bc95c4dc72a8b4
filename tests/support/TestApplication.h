// The application of every window test: QTEST_MAIN makes one (Waits.h), a
// test with its own main() makes one itself. It counts the event handlers on
// the stack of each thread, QTest's own deliveries included (they call
// notify() directly), so the loop net (LoopNet.cpp) can tell a pump inside a
// handler from the test body's own waits, and which of them were delivered
// from the queue of posted events inside another.
#pragma once

#include <QApplication>

class TestApplication : public QApplication
{
public:
    TestApplication(int &argc, char **argv) : QApplication(argc, argv) { running = true; }
    ~TestApplication() override { running = false; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        ++handlerDepth;
        if (onHandler) onHandler(receiver, event);
        const bool done = QApplication::notify(receiver, event);
        --handlerDepth;
        return done;
    }

    // Called as each handler starts, in its thread, at its depth (the loop
    // net's watch on events delivered inside another handler).
    static inline void (*onHandler)(QObject *receiver, QEvent *event) = nullptr;
    // The handlers of this thread being run now.
    static inline thread_local int handlerDepth = 0;
    // A test runs: its application is this one, not the program's own.
    static inline bool running = false;
};
