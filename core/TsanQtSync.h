#pragma once

// Under ThreadSanitizer only: Qt's event queue is guarded by a lock inside the
// uninstrumented libQt5Core, so a queued signal carries no happens-before edge
// and every cross-thread signal would look like a race. This marks each emit as
// a release and each event delivery as an acquire, which is what the queue
// guarantees. Elsewhere it does nothing.
void InstallTsanQtSync();
