// State of the shell that the main window, the loading overlay and the value
// labels share. GUI thread only, but kept as the same atomics as the link
// flags so that a glance from the worker is well defined.
#pragma once

#include "core/SharedState.h"

extern Flag8 LoadingFlg;     // the loading overlay shows a transfer; no running light meanwhile
extern Flag8 GuideInStepFlg; // the guide's input step has just run; the overlay then opens the output step
