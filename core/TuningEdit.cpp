#include "core/TuningEdit.h"

#include "core/SharedState.h"

Flag32 TuningGeneration{0};

TuningEdit::TuningEdit() : allowed(DataLockFlg.load() == 0) {}
