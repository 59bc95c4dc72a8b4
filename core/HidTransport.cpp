/*
 * Keeps one process-wide factory behind a mutex; creation copies it under the lock and calls it
 * after release, so a factory may take its time or install another.
 */
#include "core/HidTransport.h"

#include <mutex>

namespace {

std::mutex &FactoryMutex()
{
    static std::mutex m;
    return m;
}

HidTransportFactory &Factory()
{
    static HidTransportFactory f;
    return f;
}

} // namespace

void SetHidTransportFactory(HidTransportFactory factory)
{
    std::lock_guard<std::mutex> lk(FactoryMutex());
    Factory() = std::move(factory);
}

std::unique_ptr<HidTransport> CreateHidTransport()
{
    HidTransportFactory f;
    {
        std::lock_guard<std::mutex> lk(FactoryMutex());
        f = Factory();
    }
    return f ? f() : nullptr;
}
