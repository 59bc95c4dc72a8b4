// The link to the processor, apart from any window: finds the processors
// present, claims one against other running copies, opens it, watches for
// hot-plug, runs the worker thread with the time limits it is given, and
// re-opens the processor that restarts into its loader during an upgrade.
// It shows nothing: the main window connects the worker's signals and tells
// the user what happened.
//
// Each link has a generation (LinkGeneration). What is asked of a link (the
// request flags, a pending save of all presets, a transfer, every queued
// packet) belongs to it and ends with it: EndLink() says what did not happen.
//
// Use:
//     link.StartWatcher();                     // hot-plug reaches deviceArrived / deviceRemoved
//     if (link.ConnectUSBDevice()) {           // found, claimed and opened
//         DataCommunication *w = link.StartLink(false);
//         link.Bind(w, &DataCommunication::reDataOver, window, ...);   // each signal, once
//         link.StartWorker();
//     } else if (link.AccessDenied()) ...
//     LinkController::LinkEnd end = link.EndLink();   // on a loss or removal
#pragma once

#include "core/DataCommunication.h"
#include "core/LinkState.h"
#include "core/TimeLimits.h"
#include "platform/DeviceClaim.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class DeviceWatcher;
class HidTransport;

class LinkController : public QObject
{
    Q_OBJECT
public:
    explicit LinkController(QObject *parent = nullptr);
    ~LinkController() override; // Shutdown()

    // The limits every worker made from now on runs with; tests give scaled ones.
    void SetTimeLimits(const TimeLimits &limits) { m_limits = limits; }
    const TimeLimits &Limits() const { return m_limits; }

    // Hot-plug: false when no udev monitor could be had (connect on request only).
    bool StartWatcher();
    DeviceWatcher *Watcher() const { return m_watcher; }

    // Discovery and the claim.
    bool FindUSBDevices();
    bool ProcessorIdsMatch(const QString &path);
    // Free when no other copy holds the processor at the path (as the last
    // enumeration knows it), nor its port for an upgrade.
    bool IsUSBPathFree(const QString &path) const;
    QString ClaimKeyOf(const QString &path) const;
    void WriteUSBPath_Regedit();
    void RemoveUSBPath_Regedit();
    void ResetUSB_Regedit();
    QStringList FoundUSBList() const { return m_found; }
    QString UsbPortOf(const QString &path) const { return m_ports.value(path); }

    // Opening: CurUSBPath is the device tried and, on success, the one held.
    bool OpenUSBDevice();
    bool SelectUSBDevice();
    bool ConnectUSBDevice();
    // Opens a path that hot-plug reported, when it is a free processor.
    bool OpenUSBPath(const QString &path);
    // The last open failed for lack of access rights.
    bool AccessDenied() const { return m_accessDenied; }
    bool HasOpenDevice() const { return bool(m_device); }

    // The worker: made from the open device (which it then owns), deleted
    // when its thread ends. Null without an open device. A worker still
    // running is stopped and joined first: there is never more than one.
    DataCommunication *CreateWorker(bool upgrade = false);
    // A new link on the open device: a new generation, no request of an
    // earlier link, the link flags set, the worker made (not started).
    DataCommunication *StartLink(bool upgrade);
    // The link of this generation is still the running one.
    bool IsCurrent(int generation) const;
    // Connects a signal of a link's worker to f, run in ctx's thread only
    // while that worker's link is the running one: a queued signal may arrive
    // after its link ended. Every worker signal the program acts on, the
    // upgrade's as well, is connected here, once.
    template <typename Signal, typename F>
    QMetaObject::Connection Bind(DataCommunication *w, Signal signal, QObject *ctx, F f,
                                 Qt::ConnectionType type = Qt::AutoConnection)
    {
        const int generation = w->Generation();
        return connect(
            w, signal, ctx,
            [this, generation, f](auto &&...args) {
                if (IsCurrent(generation)) f(std::forward<decltype(args)>(args)...);
            },
            type);
    }
    // Its read-out is in the model (reDataOver): it is no longer reading.
    void ReadOutApplied(int generation);
    // What ended with a link.
    struct LinkEnd
    {
        bool wasUp = false;          // a link or an upgrade was running
        bool upgrade = false;        // it was a firmware transfer
        bool requestLost = false;    // something the installer asked of it was not done
        bool allPresetsLost = false; // among it, reading the presets for a file
        bool dataUnreadable = false; // the processor's answers were short every time
        bool loaderWaiting = false;  // the processor is in its loader, waiting for its firmware
    };
    // Ends the link: the worker stopped and joined, the device closed, the
    // claim released, every request and queued packet of it dropped.
    LinkEnd EndLink();
    // Drops the request flags and the queue (under the model lock).
    static void DropRequests();
    // A removal notification: what it means for the link.
    RemovalAction RemovalOf(const QString &node);
    // Everything edited before the call has been sent and answered, or no
    // link runs to send it: TrackerDrained(IdleMark()) polled until true.
    int IdleMark() const;
    bool TrackerDrained(int mark) const;
    void StartWorker();
    DataCommunication *Worker() const { return m_worker; }
    // A firmware transfer's link is up.
    bool UpgradeRunning() const { return m_worker && m_worker->UpgradeMode() && USBConnected; }
    // Asks the worker to stop and waits for its thread.
    void StopWorker();
    // Closes a device the worker never took, clears the link flags and gives up the claim.
    void CloseDevice();
    // Stops and destroys the worker, then closes: no thread outlives this call.
    void Shutdown();

    // Upgrade: remembers the processors present (the one to upgrade is
    // chosen among them) and whether it was the only one. From here until
    // the transfer ends or the set-up is given up, arrivals are not linked.
    void BeginUpgrade();
    void CancelUpgrade();
    // Opens the chosen processor for the upgrade; false when it cannot be had.
    bool OpenForUpgrade();
    // While the worker waits after ReOpenUSB: opens the processor that came
    // back in its loader on the same port, held by this copy's claim. False
    // when none did or another copy holds it.
    bool ReOpenForUpgrade();

signals:
    void deviceArrived(const QString &node, bool isProcessor);
    void deviceRemoved(const QString &node, bool isProcessor);

private:
    HidTransport *Enumerator();
    bool HeldByOther(const QString &key) const;
    void ReleaseClaims();

    TimeLimits m_limits = ProductionLimits;
    DeviceWatcher *m_watcher = nullptr;
    QPointer<DataCommunication> m_worker;
    std::unique_ptr<HidTransport> m_device; // open device until the worker takes it
    std::unique_ptr<HidTransport> m_enumerator;
    QHash<QString, QString> m_ports; // path -> USB port of the last enumeration
    DeviceClaim m_claim;             // the processor of the link
    DeviceClaim m_portClaim;         // its USB port
    QStringList m_found;
    bool m_accessDenied = false;
    QString m_upgradePort;                    // USB port of the processor being upgraded
    bool m_upgradeOnlyOne = false;            // exactly one processor was present when the upgrade began
    QHash<QString, QString> m_serials;        // path -> USB serial number of the last enumeration
    QHash<QString, QString> m_upgradeSerials; // the same when the processor to upgrade was chosen
    QString m_mutedProcessor;                 // serial of the processor a lost link left muted by a transfer
    QString m_linkProcessor;                  // serial of the processor of the running (or last) link
};
