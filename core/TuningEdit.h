// The one entry through which an edit writes the tuning: it holds the model
// lock and says whether the tuning may be edited now. A lock that came on
// while a question was open (or while the edit was on its way) refuses the
// write here, whatever path the edit took.
//   TuningEdit edit;
//   if (!edit) return;
#pragma once

#include "core/ModelLock.h"
#include "core/SharedState.h"

// Which tuning is on the screen: a new number each time a whole tuning comes
// in (a read-out, a file load). A question asked about one tuning is not
// answered onto the next.
extern Flag32 TuningGeneration;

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
