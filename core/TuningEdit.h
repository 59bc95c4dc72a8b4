// The one entry through which an edit writes the tuning: it holds the model
// lock and says whether the tuning may be edited now. A lock that came on
// while a question was open (or while the edit was on its way) refuses the
// write here, whatever path the edit took.
//   TuningEdit edit;
//   if (!edit) return;
#pragma once

#include "core/ModelLock.h"

class TuningEdit
{
public:
    TuningEdit();
    explicit operator bool() const { return allowed; }
    TuningEdit(const TuningEdit &) = delete;
    TuningEdit &operator=(const TuningEdit &) = delete;

private:
    ModelLocker lock;
    bool allowed;
};
