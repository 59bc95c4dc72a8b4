// The two locks shared by the GUI thread and the link worker.
//
// The model lock guards the records both threads touch (CurGroup, SentGroup,
// UserGroup, SysData, SentSysData, LampData, DeviceVersion, the request flags,
// the tracker's edit mark). It is recursive because framing code called under it reads
// back into the model. The queue lock guards the worker's send lists; it is
// always taken after the model lock, never before, and never held across I/O.
// Neither may be held across a nested event loop or a blocking signal.
//
// Plain std mutexes so that ThreadSanitizer sees every acquire and release.
#pragma once

#include <mutex>

std::recursive_mutex &ModelMutex();
std::mutex &QueueMutex();

// How deep the calling thread holds the model lock (0: not at all).
int &ModelLockDepth();

// Runs as the outermost lock of a thread is about to be released, the lock
// still held: what changed is told to the GUI thread (core/ModelChanges).
void ModelLockReleasing();

class ModelLocker
{
public:
    ModelLocker()
    {
        ModelMutex().lock();
        ++ModelLockDepth();
    }
    ~ModelLocker()
    {
        if (ModelLockDepth() == 1) ModelLockReleasing();
        --ModelLockDepth();
        ModelMutex().unlock();
    }
    ModelLocker(const ModelLocker &) = delete;
    ModelLocker &operator=(const ModelLocker &) = delete;
};

class QueueLocker
{
public:
    QueueLocker() { QueueMutex().lock(); }
    ~QueueLocker() { QueueMutex().unlock(); }
    QueueLocker(const QueueLocker &) = delete;
    QueueLocker &operator=(const QueueLocker &) = delete;
};

inline bool ModelLockHeldHere()
{
    return ModelLockDepth() > 0;
}

// Called before anything that runs a nested event loop (a message box, a
// dialog's exec(), a warning): holding the model lock there stops the link.
// With TRV_LOCK_CHECKS (every build but Release) a violation aborts with the
// place named; otherwise it is logged.
void AssertNoModelLock(const char *where);

// Called by the model's write helpers: the writer must hold the model lock,
// else the worker may read half a change. With TRV_LOCK_CHECKS a violation
// aborts with the place named; otherwise nothing is checked.
#ifdef TRV_LOCK_CHECKS
void AssertModelLock(const char *where);
// A write check failed: prints the writer's stack where the sanitizers can,
// then aborts with "<where> <what>".
[[noreturn]] void FailWriteCheck(const char *where, const char *what);
#else
inline void AssertModelLock(const char *) {}
#endif
