// The loop net of the window tests (LoopNet.cpp, linked into every window
// test): events dispatched deeper than the open AskLoops account for fail the
// test that caused it. That is an event loop inside an event handler that
// AskLoop did not open (a QMenu or QDialog exec() of Qt's own, a
// QSignalSpy::wait), or events pumped inside a handler with no loop of its own
// (processEvents() in a wait, a modal QProgressDialog), or queued calls
// delivered inside a handler by its sendPostedEvents(), which no loop shows. The test body's own
// loops and the suite's waits (Waits.h) are the test's, wherever it runs them.
#pragma once

#include <QStringList>
#include <functional>

// Runs f with the net collecting what it finds instead of failing the test.
QStringList LoopOffencesOf(const std::function<void()> &f);
