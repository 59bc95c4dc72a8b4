// Writable records of the live tuning and the last-sent copy, for tests that
// set up the model or plant a state. The program writes them only through a
// TuningEdit, the worker's stores and the frame builder.
#pragma once

#include "core/DataStruct.h"

struct TestTuning
{
    static Group_Data &Cur() { return LiveTuning::group; }
    static SYS_Data &Sys() { return LiveTuning::system; }
    static Group_Data &Sent() { return SentCopy::group; }
    static SYS_Data &SentSys() { return SentCopy::system; }
};

inline Group_Data &TestCurGroup()
{
    return TestTuning::Cur();
}

inline SYS_Data &TestSysData()
{
    return TestTuning::Sys();
}

inline Group_Data &TestSentGroup()
{
    return TestTuning::Sent();
}

inline SYS_Data &TestSentSysData()
{
    return TestTuning::SentSys();
}
