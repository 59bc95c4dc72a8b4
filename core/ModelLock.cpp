#include "core/ModelLock.h"

#include <QtGlobal>

std::recursive_mutex &ModelMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::mutex &QueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

int &ModelLockDepth()
{
    thread_local int depth = 0;
    return depth;
}

void AssertNoModelLock(const char *where)
{
    if (!ModelLockHeldHere()) return;
#ifdef TRV_LOCK_CHECKS
    qFatal("%s runs a nested event loop while this thread holds the model lock", where);
#else
    qWarning("%s runs a nested event loop while this thread holds the model lock", where);
#endif
}
