// Hot-plug notifications for HID nodes: a libudev monitor of the hidraw
// subsystem, read through a QSocketNotifier in the owner's thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class DeviceWatcher : public QObject
{
    Q_OBJECT
public:
    struct Event
    {
        enum Kind
        {
            None,
            Arrived,
            Removed,
        };
        Kind kind = None;
        QString node;          // e.g. /dev/hidraw3
        bool idsKnown = false; // vendor and product were readable
        bool isProcessor = false;
    };

    explicit DeviceWatcher(QObject *parent = nullptr);
    ~DeviceWatcher() override;

    // False when no udev monitor can be had (no udev in a container, say);
    // the program then still connects on request, only without hot-plug.
    bool start();
    void stop();
    bool isRunning() const;

    // The parent HID device's HID_ID property ("0003:00000483:00005750").
    static bool ParseHidId(const QByteArray &hidId, uint16_t &vendorId, uint16_t &productId);
    // One udev event as the watcher reports it; hidId may be empty (a removal
    // no longer has its parent).
    static Event ParseEvent(const QByteArray &action, const QByteArray &devNode, const QByteArray &hidId);

    // Reports an event as if udev had sent it; ids learnt on arrival answer
    // for the node's removal. Used by the monitor and by tests.
    void deliver(Event event);

signals:
    void deviceArrived(const QString &node, bool isProcessor);
    void deviceRemoved(const QString &node, bool isProcessor);

private:
    void onReadable();
    void scanPresent();

    udev *u = nullptr;
    udev_monitor *mon = nullptr;
    QSocketNotifier *notifier = nullptr;
    QHash<QString, bool> known; // node -> is the processor
};
