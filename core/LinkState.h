// State of the USB link shared by the main window and the link worker.
#pragma once

#include "core/SharedState.h"

#include <QString>

extern Flag8 USBOpenFlg;     // the device handle is open
extern Flag8 UpgradeModeFlg; // the worker runs in firmware upgrade mode
extern Flag32 UpgradeCurCmd; // upgrade command being sent (54 loader entry, 255 connect pattern, ...)
extern QString CurUSBPath;   // device path in use or last chosen; GUI thread only
// Which connection the link is: a new number for every processor linked (0:
// none yet). What is asked of one link belongs to its number and ends with it.
extern Flag32 LinkGeneration;
// The running link is still reading the processor: from its start until its
// read-out is in the model. Until then the model holds the previous link's
// copy (or the defaults), not this processor's. Written by LinkController only.
extern Flag8 LinkReadingFlg;

// What a removal notification of the open device means.
enum class RemovalAction
{
    DropLink,      // the processor is gone: drop the link
    LoaderRestart, // it restarts into its loader during an upgrade: only the handle is gone
    Ignore,        // during the connect pattern of an upgrade
};
// Looks at the upgrade command in progress only while an upgrade runs.
RemovalAction ClassifyRemoval();
