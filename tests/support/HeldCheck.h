// The net under every link test (HeldCheck.cpp, linked into each one):
// whenever the link has gone idle, the simulated processor it runs to holds
// what the last-sent copy says and what the model holds, byte for byte. A
// whole-tuning change that marks more as sent than its batch carries, a
// batch that writes from the wrong record, an edit the tracker never sends:
// whatever link test passes through it fails, with the first record and
// field that differ.
#pragma once

#include <QString>

// Nothing is left to send: the queue is empty, no request is pending, the
// live tuning and the system block equal their last-sent copies. When it
// holds, the processor is compared as well and a difference fails the
// current test (once per test function and data row).
bool TrackerIdle();

// What TrackerIdle() finds in its way, for a wait's message; empty when idle.
QString TrackerPending();

// The first difference between the processor the link runs to and the
// last-sent copy; empty when they agree, when the link is not idle or when no
// processor is linked and read out.
QString HeldDifference();

// The current test function (and data row) leaves the processor holding
// something else than the program knows, on purpose: a processor changed
// behind the program's back, a write it refused. Why is printed once.
void ProcessorDiffersOnPurpose(const char *why);
