/*
 * Turns udev events for hidraw nodes into deviceArrived and deviceRemoved signals. start() opens
 * the monitor, hooks its socket to the event loop and then records the nodes already present
 * without signalling them. When the socket becomes readable, onReadable() drains it, ParseEvent()
 * turns the strings of each event into an Event, and deliver() updates the known table and emits
 * the signal. That table carries what was learnt on arrival over to the removal, when the HID
 * parent may already be gone.
 */
#include "platform/DeviceWatcher.h"

#include "core/HidTransport.h"

#include <QSocketNotifier>
#include <libudev.h>

namespace {

QByteArray HidIdOf(udev_device *dev)
{
    // The parent is borrowed from dev, so it gets no unref here and must not be used after dev is
    // released.
    udev_device *hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
    if (!hid) return QByteArray();
    return QByteArray(udev_device_get_property_value(hid, "HID_ID"));
}

} // namespace

DeviceWatcher::DeviceWatcher(QObject *parent) : QObject(parent) {}

DeviceWatcher::~DeviceWatcher()
{
    stop();
}

bool DeviceWatcher::start()
{
    // A second start() must stop here: going on would overwrite u, mon and notifier without
    // releasing them.
    if (mon) return true;
    u = udev_new();
    if (!u) return false;
    mon = udev_monitor_new_from_netlink(u, "udev");
    if (!mon || udev_monitor_filter_add_match_subsystem_devtype(mon, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(mon) < 0) {
        // stop() copes with a half-built state and resets the pointers, so a later start() can try
        // again.
        stop();
        return false;
    }
    const int fd = udev_monitor_get_fd(mon);
    if (fd < 0) {
        stop();
        return false;
    }
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceWatcher::onReadable);
    // The scan runs after receiving is enabled: a node that appears in between is queued on the
    // socket and at worst recorded twice, not missed.
    scanPresent();
    return true;
}

void DeviceWatcher::stop()
{
    // The notifier watches a descriptor owned by the monitor, so it goes before the monitor is
    // released.
    delete notifier;
    notifier = nullptr;
    if (mon) udev_monitor_unref(mon);
    mon = nullptr;
    if (u) udev_unref(u);
    u = nullptr;
}

bool DeviceWatcher::isRunning() const
{
    return mon != nullptr;
}

bool DeviceWatcher::ParseHidId(const QByteArray &hidId, uint16_t &vendorId, uint16_t &productId)
{
    // "0003:00000483:00005750" splits into three hex fields and gives vendor 0x0483 and product
    // 0x5750. On failure the output arguments stay untouched.
    const QList<QByteArray> parts = hidId.trimmed().split(':');
    if (parts.size() != 3) return false;
    bool okBus = false, okVendor = false, okProduct = false;
    parts[0].toUInt(&okBus, 16);
    const uint v = parts[1].toUInt(&okVendor, 16);
    const uint p = parts[2].toUInt(&okProduct, 16);
    // The fields are wider than 16 bits, so a larger value is refused here rather than cut short
    // by the casts below.
    if (!okBus || !okVendor || !okProduct || v > 0xFFFF || p > 0xFFFF) return false;
    vendorId = uint16_t(v);
    productId = uint16_t(p);
    return true;
}

DeviceWatcher::Event DeviceWatcher::ParseEvent(const QByteArray &action, const QByteArray &devNode,
                                               const QByteArray &hidId)
{
    Event e;
    if (devNode.isEmpty()) return e;
    if (action == "add")
        e.kind = Event::Arrived;
    else if (action == "remove")
        e.kind = Event::Removed;
    else
        return e;
    e.node = QString::fromLocal8Bit(devNode);
    uint16_t vendor = 0, product = 0;
    if (ParseHidId(hidId, vendor, product)) {
        e.idsKnown = true;
        e.isProcessor = vendor == ProcessorVendorId && product == ProcessorProductId;
    }
    return e;
}

void DeviceWatcher::deliver(Event event)
{
    switch (event.kind) {
    case Event::Arrived:
        // An arrival without readable ids erases the old entry, or a reused node name would
        // inherit the previous device's answer.
        if (event.idsKnown)
            known.insert(event.node, event.isProcessor);
        else
            known.remove(event.node);
        emit deviceArrived(event.node, event.isProcessor);
        break;
    case Event::Removed:
        if (!event.idsKnown) {
            // Node numbers are reused: what it was is only good for this removal.
            event.isProcessor = known.value(event.node, false);
        }
        known.remove(event.node);
        emit deviceRemoved(event.node, event.isProcessor);
        break;
    case Event::None:
        break;
    }
}

void DeviceWatcher::onReadable()
{
    if (!mon) return;
    // Drain everything that is queued; the socket is non-blocking.
    while (udev_device *dev = udev_monitor_receive_device(mon)) {
        const char *action = udev_device_get_action(dev);
        const char *node = udev_device_get_devnode(dev);
        const Event e = ParseEvent(QByteArray(action), QByteArray(node), HidIdOf(dev));
        // The event holds its own copies of the strings, which belong to dev, so dev can be
        // released before any slot runs.
        udev_device_unref(dev);
        deliver(e);
    }
}

void DeviceWatcher::scanPresent()
{
    udev_enumerate *en = udev_enumerate_new(u);
    if (!en) return;
    udev_enumerate_add_match_subsystem(en, "hidraw");
    udev_enumerate_scan_devices(en);
    udev_list_entry *entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en))
    {
        udev_device *dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
        if (!dev) continue;
        const char *node = udev_device_get_devnode(dev);
        const Event e = ParseEvent("add", QByteArray(node), HidIdOf(dev));
        // Only the table is filled; whoever needs the devices present at start has to enumerate
        // them.
        if (e.kind == Event::Arrived && e.idsKnown) known.insert(e.node, e.isProcessor);
        udev_device_unref(dev);
    }
    udev_enumerate_unref(en);
}
