// What the EQ and crossover dialogs share: the frame they draw around
// themselves, the frameless mechanism with their values, and the model
// helpers that find a channel's bands and crossover by kind.
#pragma once

#include "core/ChannelOps.h"
#include "core/DataStruct.h"

class QDialog;
class QWidget;
class FramelessFrame;
class myPushButton;

// Title zone of a press (local y 3..TB) and bottom margin of the painted panel.
constexpr int XoverTitleBottom = 49;
constexpr int EQTitleBottom = 24;
constexpr int XoverPanelBottom = 7;
constexpr int EQPanelBottom = 9;

// Rounded rim, dark ground and the panel under the title row (from y 30 to
// height - panelBottom). Called first in the dialogs' paintEvent.
void PaintDialogFrame(QWidget *dialog, int panelBottom);

// Translucent frameless window with the title zone 3..titleBottom (x from 3 to
// width - 4, so the right edge stays a resize zone), edge resizing and
// maximising; maxButton shows the maximised state.
FramelessFrame *InstallDialogFrame(QDialog *dialog, int titleBottom, myPushButton *maxButton);

// Bands of a channel of kind CHKindIn / CHKindOut (BandsOf and HLPFOf are in core/ChannelOps.h).
int BandCountOf(int kind);

// Edits are refused while the tuning is locked.
bool EditsLocked();
