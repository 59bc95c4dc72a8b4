#include "core/ModelLock.h"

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
