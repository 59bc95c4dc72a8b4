#include "platform/DeviceClaim.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ClaimPrefix()
{
    // The runtime folder is the user's own. The shared temporary folder is a
    // last resort: names there carry the user id, so that another user's file
    // of the same name cannot keep us off.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty()) return dir + QStringLiteral("/trv-m42-device-");
    return QDir::tempPath() + QStringLiteral("/trv-m42-%1-device-").arg(::getuid());
}

// Open file description locks: like flock() one per open file, so two claim
// objects of one process keep each other off, and unlike flock() they can be
// tested without being taken (a look must never make a claim fail).
struct flock WholeFile(short type)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    return l;
}

int OpenLockFile(const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    // Never follow a link planted in place of the file, never block on a fifo.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr int LockHeld = -1;
constexpr int LockUnstorable = -2;

// Opens (creating) the lock file and takes the lock; LockHeld when another
// holds it, LockUnstorable when the file cannot be had.
int TryLock(const QString &file)
{
    const int fd = OpenLockFile(file);
    if (fd < 0) return LockUnstorable;
    struct flock l = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        ::close(fd);
        return LockHeld;
    }
    return fd;
}

} // namespace

DeviceClaim::~DeviceClaim()
{
    release();
}

QString DeviceClaim::KeyOf(const QString &serial, const QString &usbPort, const QString &node)
{
    if (!serial.isEmpty()) return QStringLiteral("serial:") + serial;
    if (!usbPort.isEmpty()) return PortKeyOf(usbPort);
    return node.isEmpty() ? QString() : QStringLiteral("node:") + node;
}

QString DeviceClaim::PortKeyOf(const QString &usbPort)
{
    return usbPort.isEmpty() ? QString() : QStringLiteral("port:") + usbPort;
}

QString DeviceClaim::LockFileFor(const QString &path)
{
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return ClaimPrefix() + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool DeviceClaim::claim(const QString &path)
{
    if (fd_ >= 0 && path == path_) return true;
    release();
    if (path.isEmpty()) return false;
    const int fd = TryLock(LockFileFor(path));
    if (fd == LockUnstorable) {
        // A claim that cannot be stored (a read-only runtime folder) answers
        // free: it must never keep this copy off the processor.
        qWarning("device claim for %s cannot be stored; opened unclaimed", qPrintable(path));
        path_ = path;
        return true;
    }
    if (fd < 0) return false;
    // Who holds it, for a person looking at the folder.
    const QByteArray note = path.toUtf8() + ' ' + QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, note.constData(), size_t(note.size()));
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void DeviceClaim::release()
{
    if (fd_ < 0) {
        path_.clear();
        return;
    }
    // The file stays: removing it could race with a copy that just opened it
    // and let two copies lock two different files of the same name.
    ::close(fd_); // drops the lock
    fd_ = -1;
    path_.clear();
}

bool DeviceClaim::isClaimedByOther(const QString &path) const
{
    if (path.isEmpty()) return false;
    if (fd_ >= 0 && path == path_) return false;
    const int fd = OpenLockFile(LockFileFor(path));
    if (fd < 0) return false;
    struct flock l = WholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
