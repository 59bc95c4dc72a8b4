#include "channels/DelayEdits.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"

#include <algorithm>

StripEditResult EditCHDelay(int ch, int steps)
{
    StripEditResult r;
    if (ch < 0 || ch >= OutCHCount) return r;
    steps = DelayRange.Clamp(steps);
    TuningEdit edit;
    if (!edit) return r;
    // A stored delay beyond the range is shown at its end; the linked outputs
    // move by the difference from what was shown.
    const int old = DelayRange.Clamp(CurGroup.Out[ch].Delay);
    if (steps == CurGroup.Out[ch].Delay) return r;
    edit.Out(ch).Delay = int16_t(steps);
    r.changed = true;
    // Linked outputs keep their distance to this one until a limit is reached.
    for (int j : LinkedChannels(CHKindOut, ch, LinkDelay)) {
        int16_t &d = edit.Out(j).Delay;
        d = int16_t(DelayRange.Clamp(d + (steps - old)));
        r.linked << j;
    }
    return r;
}
