// Keeps a second running copy of the program off a processor this copy uses.
// A claim is an exclusive lock (open file description lock) on a small file
// in the user's runtime folder, named after a hash of the device path. The kernel drops the lock
// when the holder exits in any way, so a copy that crashed leaves no claim
// behind that could block the next start.
#pragma once

#include <QString>

class DeviceClaim
{
public:
    DeviceClaim() = default;
    ~DeviceClaim();
    DeviceClaim(const DeviceClaim &) = delete;
    DeviceClaim &operator=(const DeviceClaim &) = delete;

    // Takes the path for this object, giving up any path it held before.
    // False when another holder (another copy, or another claim object) has it.
    bool claim(const QString &path);
    void release();
    // True when somebody other than this object holds the path.
    bool isClaimedByOther(const QString &path) const;
    QString claimedPath() const { return path_; }

    // Where the claim of a path lives.
    static QString LockFileFor(const QString &path);

private:
    QString path_;
    int fd_ = -1;
};
