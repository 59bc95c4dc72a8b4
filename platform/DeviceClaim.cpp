#include "platform/DeviceClaim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString ClaimFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

// Opens (creating) the lock file and tries the lock; -1 when it is held
// elsewhere or the file cannot be had. Sets busy when somebody holds it.
int TryLock(const QString &file, bool &busy)
{
    busy = false;
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

DeviceClaim::~DeviceClaim()
{
    release();
}

QString DeviceClaim::LockFileFor(const QString &path)
{
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return ClaimFolder() + QStringLiteral("/trv-m42-device-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

bool DeviceClaim::claim(const QString &path)
{
    if (fd_ >= 0 && path == path_) return true;
    release();
    if (path.isEmpty()) return false;
    bool busy = false;
    const int fd = TryLock(LockFileFor(path), busy);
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
    if (fd_ < 0) return;
    // The file stays: removing it could race with a copy that just opened it
    // and let two copies lock two different files of the same name.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool DeviceClaim::isClaimedByOther(const QString &path) const
{
    if (path.isEmpty()) return false;
    if (fd_ >= 0 && path == path_) return false;
    bool busy = false;
    const int fd = TryLock(LockFileFor(path), busy);
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    return busy;
}
