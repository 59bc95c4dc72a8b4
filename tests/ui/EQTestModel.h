/*
 * Puts the global model into a known flat state for a test, loading the defaults first because the
 * channel loops then overwrite only gains and filters.
 */
#pragma once

#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "support/TestTuning.h"

#include <algorithm>
#include <iterator>

// Every channel flat with its default bands, both filters off, nothing linked.
inline void FlatModel()
{
    InitDefaultData();
    for (int ch = 0; ch < InCHCount; ++ch) {
        TestCurGroup().In[ch].HLPF = {20, 1, 1, 20000, 1, 1};
        for (EQ_Band &b : TestCurGroup().In[ch].EQ) b.Gain = 600;
    }
    for (int ch = 0; ch < OutCHCount; ++ch) {
        TestCurGroup().Out[ch].HLPF = {20, 1, 1, 20000, 1, 1};
        for (EQ_Band &b : TestCurGroup().Out[ch].EQ) b.Gain = 600;
    }
    // Copied only after both loops, so these two tunings match the flattened one; copied earlier
    // they would keep the gains and filters from before.
    DefGroup = CurGroup;
    SwitchMemGroup = CurGroup;
    std::fill(std::begin(InLinkGroup), std::end(InLinkGroup), 0);
    std::fill(std::begin(OutLinkGroup), std::end(OutLinkGroup), 0);
    std::fill(std::begin(InLinkSet), std::end(InLinkSet), 0);
    std::fill(std::begin(OutLinkSet), std::end(OutLinkSet), 0);
}
