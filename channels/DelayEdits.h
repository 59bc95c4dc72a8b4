// The delay edit of one output, with the mirroring into its delay-linked
// outputs: they follow by the difference, limited to 0..1920 steps.
#pragma once

#include "channels/StripEdits.h"

// steps is limited to 0..1920; refused while the tuning is locked. linked
// holds every delay-linked output written, in ascending order.
StripEditResult EditCHDelay(int ch, int steps);
