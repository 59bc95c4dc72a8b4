// The real USB backend. hidapi (hidraw) lists the devices; the hidraw node is
// then driven directly so that every wait has a bound: reads poll the node
// together with a cancel event, and writes run on a small writer thread
// because the kernel's interrupt-out write ignores O_NONBLOCK and may block
// for seconds on a hung device.
#pragma once

#include "core/HidTransport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct hid_device_info;

// Makes the hidapi backend what CreateHidTransport() gives.
void UseHidapiTransport();

class HidapiTransport : public HidTransport
{
public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport &) = delete;
    HidapiTransport &operator=(const HidapiTransport &) = delete;

    QList<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    // NotFound when the node is missing, AccessDenied when it exists but we
    // have no rights on it, Failed when it is no character device or another
    // process holds it.
    HidOpenResult open(const QString &path) override;
    bool isOpen() const override;
    // Timeout leaves the report in flight; the next write waits for it first.
    HidIoResult write(const uint8_t *report, int timeoutMs) override;
    HidIoResult read(uint8_t *report, int timeoutMs) override;
    void purge() override;
    // Sticky: once cancelled, reads and writes answer Cancelled at once until
    // the next open().
    void cancel() override;
    void close() override;

    // The bus-port name of the USB device behind a hidraw node ("1-1.4"),
    // empty when it has none (e.g. Bluetooth) or the node is unknown.
    static QString UsbPortOf(const QString &devNode);
    // hidapi's device list as the transport reports it: one entry per node
    // (hidapi lists a node once per top-level collection), entries without a
    // path left out; portOf names each node's USB port.
    static QList<HidDeviceInfo> FromHidapiList(const hid_device_info *devs,
                                               const std::function<QString(const QString &)> &portOf);
    // Maps an errno of open() to the result the caller sees.
    static HidOpenResult OpenErrorToResult(int err);

private:
    struct Writer;
    void stopWriter();

    int fd = -1;
    int cancelFd = -1; // eventfd, readable once cancelled
    std::atomic<bool> cancelled{false};
    // Shared with the writer thread, which may outlive a close() while the
    // kernel still holds a write of a hung device.
    // Replaced only by open()/close(); cancel() may copy it from any thread.
    std::shared_ptr<Writer> w;
    std::mutex writerMutex;
    std::thread writer;
};
