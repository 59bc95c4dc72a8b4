#include "core/TuningEdit.h"

#include "core/SharedState.h"

TuningEdit::TuningEdit() : allowed(DataLockFlg.load() == 0) {}
