// What takes or changes what the processor holds (a preset store, recall or
// delete, the save of all presets, a file load that goes down, the factory
// reset, the lock) waits for the link's read-out: until it is in, the model
// is the previous link's, and a preset stored from it would carry that
// tuning into this processor.
#pragma once

class QWidget;

// True, with the overlay's "数据加载中" told to the installer, while the
// running link is still reading the processor: the caller does nothing.
bool RefusedWhileReading(QWidget *owner);
