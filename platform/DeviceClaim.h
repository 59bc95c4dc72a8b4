// Keeps a second running copy of the program off a processor this copy uses.
// A claim is an exclusive lock (open file description lock) on a small file
// in the user's runtime folder, named after a hash of what it claims: the
// processor (KeyOf), never the device node, which changes when the processor
// restarts into its loader and goes to the next device plugged in. The kernel drops the lock
// when the holder exits in any way, so a copy that crashed leaves no claim
// behind that could block the next start.
#pragma once

#include "core/HidTransport.h"

#include <QString>

class DeviceClaim
{
public:
    DeviceClaim() = default;
    ~DeviceClaim();
    DeviceClaim(const DeviceClaim &) = delete;
    DeviceClaim &operator=(const DeviceClaim &) = delete;

    // Takes the key for this object, giving up any key it held before.
    // False when another holder (another copy, or another claim object) has it.
    bool claim(const QString &key);
    void release();
    // True when somebody other than this object holds the key.
    bool isClaimedByOther(const QString &key) const;
    QString claimedPath() const { return path_; }

    // What names one processor across a re-enumeration: its USB serial, or
    // its USB port where it has none (the node only when it has neither).
    static QString KeyOf(const QString &serial, const QString &usbPort, const QString &node = QString());
    static QString KeyOf(const HidDeviceInfo &device)
    {
        return KeyOf(device.serial, device.usbPort, device.path);
    }
    // The key of the USB port alone: held beside the processor's own during a
    // firmware upgrade, whose loader may come back without its serial.
    static QString PortKeyOf(const QString &usbPort);

    // Where the claim of a key lives.
    static QString LockFileFor(const QString &key);

private:
    QString path_;
    int fd_ = -1;
};
