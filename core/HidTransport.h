// The one seam between the link worker and the USB device. The real backend
// (platform/, library trv_platform) wraps hidapi; the tests plug in a
// simulated processor. Every call that waits
// has a bound, and cancel() may be called from any thread to end a wait early.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

constexpr int HidReportSize = 65; // byte 0 is the report id (always 0), 1..64 payload
constexpr uint16_t ProcessorVendorId = 0x0483;
constexpr uint16_t ProcessorProductId = 0x5750;
constexpr uint16_t ProcessorRelease = 0x0200;

struct HidDeviceInfo
{
    QString path; // device node, e.g. /dev/hidraw3
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;
    QString usbPort; // bus-port path of the USB device, stable across re-enumeration
    QString serial;  // the USB device's serial number; empty when it has none
};

enum class HidOpenResult
{
    Ok,
    NotFound,
    AccessDenied, // no rights on the node: the udev rule is missing
    Failed,
};

enum class HidIoResult
{
    Ok,
    Timeout,
    Error, // device gone or I/O failed
    Cancelled,
};

class HidTransport
{
public:
    virtual ~HidTransport() = default;

    // Devices with the given ids (0 = any) that are present now.
    virtual QList<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) = 0;
    virtual HidOpenResult open(const QString &path) = 0;
    virtual bool isOpen() const = 0;
    // One whole report of HidReportSize bytes.
    virtual HidIoResult write(const uint8_t *report, int timeoutMs) = 0;
    // Fills report[0] = 0 and report[1..64] with the next input report.
    virtual HidIoResult read(uint8_t *report, int timeoutMs) = 0;
    // Drops input reports that arrived but were not read.
    virtual void purge() = 0;
    // Ends a pending read or write with Cancelled; safe from any thread.
    // Sticky: every later read and write answers Cancelled until open().
    virtual void cancel() = 0;
    virtual void close() = 0;
};

// Where the program gets its transport. The core knows no backend: the
// program installs the hidapi one (platform/HidapiTransport.h,
// UseHidapiTransport), tests install their own. Null while none is installed.
using HidTransportFactory = std::function<std::unique_ptr<HidTransport>()>;
void SetHidTransportFactory(HidTransportFactory factory);
std::unique_ptr<HidTransport> CreateHidTransport();
