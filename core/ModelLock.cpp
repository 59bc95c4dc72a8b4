/*
 * Holds the two mutexes and each thread's count of model lock levels, on which the lock checks
 * rest.
 */
#include "core/ModelLock.h"

#include <QtGlobal>

std::recursive_mutex &ModelMutex()
{
    // Made on first use, so a static object elsewhere can lock it during its own construction.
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
    // One count per thread, so it can be read without the lock.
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

#ifdef TRV_LOCK_CHECKS
#ifndef __has_feature
// Compilers without this test get 0, so that the condition below still parses.
#define __has_feature(x) 0
#endif
#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define TRV_HAS_SANITIZER_STACK 1
#endif
#endif
void FailWriteCheck(const char *where, const char *what)
{
#if defined(TRV_HAS_SANITIZER_STACK) && (defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer))
    __sanitizer_print_stack_trace(); // which writer it was
#endif
    qFatal("%s %s", where, what);
}

void AssertModelLock(const char *where)
{
    if (ModelLockHeldHere()) return;
    FailWriteCheck(where, "writes the model without holding the model lock");
}
#endif
