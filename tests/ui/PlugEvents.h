// A processor plugged in or out, told to the main window as its device
// watcher tells it, and the main window linked to it.
#pragma once

#include "core/LinkState.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "shell/Zentor.h"

#include <QSignalSpy>
#include <QtTest>

inline void Deliver(Zentor &w, const QString &path, bool arrived)
{
    DeviceWatcher::Event e;
    e.kind = arrived ? DeviceWatcher::Event::Arrived : DeviceWatcher::Event::Removed;
    e.node = path;
    e.idsKnown = true;
    e.isProcessor = true;
    w.deviceWatcher()->deliver(e);
}

// Nothing left to send since now.
inline bool Drained(Zentor &w)
{
    const int mark = w.linkController()->IdleMark();
    return QTest::qWaitFor([&] { return w.linkController()->TrackerDrained(mark); }, 30000);
}

// Linked, read out, and nothing left to send.
inline bool Link(Zentor &w)
{
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_LinkUSB_Func(true);
    if (!USBConnected.load()) return false;
    if (!QTest::qWaitFor([&] { return refreshed.count() >= 1; }, 30000)) return false;
    return Drained(w);
}
