// A processor plugged in or out, told to the main window as its device
// watcher tells it.
#pragma once

#include "platform/DeviceWatcher.h"
#include "shell/Zentor.h"

inline void Deliver(Zentor &w, const QString &path, bool arrived)
{
    DeviceWatcher::Event e;
    e.kind = arrived ? DeviceWatcher::Event::Arrived : DeviceWatcher::Event::Removed;
    e.node = path;
    e.idsKnown = true;
    e.isProcessor = true;
    w.deviceWatcher()->deliver(e);
}
