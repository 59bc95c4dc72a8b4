// Default channel records, the default system block and the start-up fill
// of the tuning model.
#pragma once

#include "core/DataStruct.h"

extern const InCH_Data InCHDefault;   // inputs 2..19
extern const InCH_Data InCHDefault01; // inputs 0 and 1 (optical, coaxial): -20 dB
extern const OutCH_Data OutCHDefault; // outputs 0..15; crossover and mixer are recomputed from the role
extern const SYS_Data SysDataDefault;

// Fills the whole model with the default tuning. Called first thing at start,
// before the application object exists.
void InitDefaultData();
