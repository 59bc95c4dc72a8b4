// The simulated processors of one test process, reached from other processes:
// a second running copy of the program gets its own transports over the same
// processors, so it sees them come and go, opens them and talks to them as it
// would to real ones. The bus serves a Unix socket while it lives.
//
//     SimProcessor sim;
//     SimBus bus({&sim});
//     // in the other process, given bus.address():
//     SetHidTransportFactory([address] { return SimBus::connect(address); });
#pragma once

#include "core/HidTransport.h"

#include <QList>
#include <QString>
#include <memory>

class SimProcessor;

class SimBus
{
public:
    explicit SimBus(const QList<SimProcessor *> &devices);
    ~SimBus();
    SimBus(const SimBus &) = delete;
    SimBus &operator=(const SimBus &) = delete;

    QString address() const;
    // Opens that succeeded through the bus so far.
    int opens() const;

    // A transport over the bus at address (in any process); its calls fail
    // (Error, NotFound, nothing present) once the bus is gone.
    static std::unique_ptr<HidTransport> connect(const QString &address);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
