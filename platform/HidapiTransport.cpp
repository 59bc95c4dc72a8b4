/*
 * Lists HID devices through hidapi and exchanges fixed-size reports with one hidraw node under
 * time limits. open() locks the node, clears an earlier cancel and starts a Writer thread on a
 * duplicate descriptor. write() hands that thread one report at a time and waits for its
 * completion count, while read() polls the node together with an eventfd. cancel() wakes both
 * kinds of wait, from another thread if need be. close() ends the writer first and then drops the
 * node; a writer caught inside a system call is left to finish alone.
 */
#include "platform/HidapiTransport.h"

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool HidInit()
{
    // The static runs hid_init() once, even with several threads calling, and a failure is
    // remembered as well.
    static const bool ok = hid_init() == 0;
    return ok;
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at zero because poll() takes a negative timeout as no limit. Fractions are cut: 1.9
    // ms left gives 1.
    return left > 0 ? int(left) : 0;
}

} // namespace

HidapiTransport::HidapiTransport()
{
    // Non-blocking, so that the drain loop in open() ends once the counter is empty. If creation
    // fails, cancelFd stays negative and read() falls back to short poll slices.
    cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

HidapiTransport::~HidapiTransport()
{
    close();
    if (cancelFd >= 0) ::close(cancelFd);
}

QList<HidDeviceInfo> HidapiTransport::enumerate(uint16_t vendorId, uint16_t productId)
{
    QList<HidDeviceInfo> list;
    if (!HidInit()) return list;
    hid_device_info *devs = hid_enumerate(vendorId, productId);
    // The list copies what it needs into Qt strings, so hidapi's list can be freed straight after.
    list = FromHidapiList(devs, &HidapiTransport::UsbPortOf);
    hid_free_enumeration(devs);
    return list;
}

QList<HidDeviceInfo> HidapiTransport::FromHidapiList(const hid_device_info *devs,
                                                     const std::function<QString(const QString &)> &portOf)
{
    QList<HidDeviceInfo> list;
    for (const hid_device_info *d = devs; d; d = d->next) {
        if (!d->path) continue;
        HidDeviceInfo info;
        info.path = QString::fromLocal8Bit(d->path);
        // hidapi lists a node once per top-level collection; we open nodes.
        if (std::any_of(list.cbegin(), list.cend(),
                        [&](const HidDeviceInfo &o) { return o.path == info.path; }))
            continue;
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.release = d->release_number;
        info.usbPort = portOf(info.path);
        if (d->serial_number) info.serial = QString::fromWCharArray(d->serial_number);
        list.append(info);
    }
    return list;
}

void UseHidapiTransport()
{
    SetHidTransportFactory([] { return std::make_unique<HidapiTransport>(); });
}

QString HidapiTransport::UsbPortOf(const QString &devNode)
{
    // The last path component is the kernel name: "/dev/hidraw3" is looked up as "hidraw3".
    const QByteArray sysname = QFileInfo(devNode).fileName().toLocal8Bit();
    if (sysname.isEmpty()) return QString();
    udev *u = udev_new();
    if (!u) return QString();
    QString port;
    if (udev_device *dev = udev_device_new_from_subsystem_sysname(u, "hidraw", sysname.constData())) {
        // The parent is borrowed from dev and freed with it.
        if (udev_device *usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device"))
            port = QString::fromLocal8Bit(udev_device_get_sysname(usb));
        udev_device_unref(dev);
    }
    udev_unref(u);
    return port;
}

HidOpenResult HidapiTransport::OpenErrorToResult(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return HidOpenResult::NotFound;
    case EACCES:
    case EPERM:
        return HidOpenResult::AccessDenied;
    default:
        return HidOpenResult::Failed;
    }
}

// State shared by the transport and its writer thread. The mutex guards the flags, counters and
// buffer; fd belongs to the thread once it has started.
struct HidapiTransport::Writer
{
    std::mutex m;
    std::condition_variable cv;
    int fd = -1; // own duplicate, closed by the writer thread when it ends
    bool stop = false;
    bool pending = false; // a report waits for the writer
    bool busy = false;    // the writer is inside write(2)
    bool failed = false;  // the device refused a report; sticky until close
    // Ticket counters: a write takes ++posted as its number and is finished when done reaches it.
    // If report 1 times out, the next write waits until the writer is idle, takes number 2 and
    // waits for done to reach 2.
    uint64_t posted = 0;
    uint64_t done = 0;
    uint8_t buf[HidReportSize] = {};

    void loop()
    {
        std::unique_lock<std::mutex> lk(m);
        for (;;) {
            cv.wait(lk, [&] { return stop || pending; });
            if (stop) break;
            uint8_t out[HidReportSize];
            // Works on a private copy, because the lock is released during the device write.
            std::memcpy(out, buf, sizeof out);
            pending = false;
            busy = true;
            lk.unlock();
            bool ok = false;
            size_t sent = 0;
            // Limits the retries only; a single write() blocked in the kernel is not cut short by
            // it.
            const auto giveUp = Clock::now() + std::chrono::seconds(5);
            for (;;) {
                // hidraw takes a report whole; a node that takes less gets the rest next.
                const ssize_t n = ::write(fd, out + sent, sizeof out - sent);
                if (n > 0) sent += size_t(n);
                if (sent == sizeof out) {
                    ok = true;
                    break;
                }
                if ((n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN))) && Clock::now() < giveUp) {
                    // Leaving by break destroys relk and so frees the mutex, which lk.lock() below
                    // needs.
                    std::unique_lock<std::mutex> relk(m);
                    if (stop) break;
                    relk.unlock();
                    ::usleep(500);
                    continue;
                }
                break;
            }
            lk.lock();
            busy = false;
            // The failure is recorded under the same lock as the count, so a waiter that sees its
            // number done also sees the outcome. Refused reports count as done too, or their
            // caller would wait until its deadline.
            if (!ok) failed = true;
            ++done;
            cv.notify_all();
        }
        ::close(fd);
        fd = -1;
    }
};

HidOpenResult HidapiTransport::open(const QString &path)
{
    close();
    if (path.isEmpty()) return HidOpenResult::NotFound;
    const QByteArray node = path.toLocal8Bit();
    const int f = ::open(node.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) return OpenErrorToResult(errno);
    struct stat st;
    // Only a character device is a HID node; a stray file must never be written to.
    // The lock keeps a second process (another copy, another tool) off the node.
    if (::fstat(f, &st) != 0 || !S_ISCHR(st.st_mode) || ::flock(f, LOCK_EX | LOCK_NB) != 0) {
        ::close(f);
        return HidOpenResult::Failed;
    }
    // The duplicate shares the open file and therefore its flock. While a detached writer still
    // holds it, the node stays locked and even a new open() from this process gets Failed.
    const int wf = ::fcntl(f, F_DUPFD_CLOEXEC, 0);
    if (wf < 0) {
        ::close(f);
        return HidOpenResult::Failed;
    }
    fd = f;
    // The flag is cleared before the eventfd is drained: a cancel() landing in between may lose
    // its event, but the flag stays set and read() checks that first.
    cancelled = false;
    if (cancelFd >= 0) {
        uint64_t v;
        while (::read(cancelFd, &v, sizeof v) > 0) {}
    }
    auto ws = std::make_shared<Writer>();
    ws->fd = wf;
    // The thread holds its own reference to the Writer, which keeps it alive after stopWriter()
    // detaches the thread and drops w.
    writer = std::thread([ws] { ws->loop(); });
    std::lock_guard<std::mutex> lk(writerMutex);
    w = std::move(ws);
    return HidOpenResult::Ok;
}

bool HidapiTransport::isOpen() const
{
    return fd >= 0;
}

HidIoResult HidapiTransport::write(const uint8_t *report, int timeoutMs)
{
    if (fd < 0 || !w) return HidIoResult::Error;
    // The one deadline covers both waits below, the one for an earlier report and the one for this
    // report. A negative timeout counts as zero.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    std::unique_lock<std::mutex> lk(w->m);
    // One report in flight at a time: an earlier one that timed out goes first.
    w->cv.wait_until(lk, deadline, [&] { return cancelled || w->failed || (!w->pending && !w->busy); });
    if (cancelled) return HidIoResult::Cancelled;
    if (w->failed) return HidIoResult::Error;
    if (w->pending || w->busy) return HidIoResult::Timeout;
    std::memcpy(w->buf, report, HidReportSize);
    // Byte 0 is the report id, and zero marks an unnumbered report; whatever the caller put there
    // is overwritten.
    w->buf[0] = 0;
    w->pending = true;
    const uint64_t mine = ++w->posted;
    w->cv.notify_all();
    w->cv.wait_until(lk, deadline, [&] { return cancelled || w->done >= mine; });
    // Completion is checked before cancellation, so a report that got through just as cancel()
    // came still returns Ok. A failure seen here is this report's own, since failed was clear when
    // it was posted.
    if (w->done >= mine) return w->failed ? HidIoResult::Error : HidIoResult::Ok;
    return cancelled ? HidIoResult::Cancelled : HidIoResult::Timeout;
}

HidIoResult HidapiTransport::read(uint8_t *report, int timeoutMs)
{
    if (fd < 0) return HidIoResult::Error;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (cancelled) return HidIoResult::Cancelled;
        pollfd p[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        // Without an eventfd only the node is polled, in slices of at most 20 ms, so the cancelled
        // flag is noticed between slices. With a timeout of 100 ms that makes about five rounds.
        const int r = ::poll(p, cancelFd >= 0 ? 2 : 1,
                             cancelFd >= 0 ? RemainingMs(deadline) : std::min(RemainingMs(deadline), 20));
        if (r < 0) {
            if (errno == EINTR) continue;
            return HidIoResult::Error;
        }
        // Cancellation wins even when a report is ready as well.
        if (cancelled || (cancelFd >= 0 && (p[1].revents & POLLIN))) return HidIoResult::Cancelled;
        if (p[0].revents & POLLIN) {
            uint8_t buf[HidReportSize];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                // Unnumbered reports arrive without their id byte.
                std::memset(report, 0, HidReportSize);
                // The payload starts at report[1] and report[0] stays zero, the layout write()
                // uses. A short report leaves zeros at the end, and a longer one is cut to fit.
                std::memcpy(report + 1, buf, size_t(std::min<ssize_t>(n, HidReportSize - 1)));
                return HidIoResult::Ok;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return HidIoResult::Error;
        }
        // Tested after POLLIN, so input still queued is handed out before a hang-up is reported.
        if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return HidIoResult::Error;
        if (RemainingMs(deadline) == 0) return HidIoResult::Timeout;
    }
}

void HidapiTransport::purge()
{
    // Throws away queued input. The node was opened non-blocking, so read() fails when the queue
    // is empty and ends the loop.
    if (fd < 0) return;
    uint8_t buf[HidReportSize];
    // Bounded: a babbling device must not keep us here.
    for (int i = 0; i < 4096 && ::read(fd, buf, sizeof buf) > 0; ++i) {}
}

void HidapiTransport::cancel()
{
    // Set before either wake-up, so a woken reader or writer finds the flag already true.
    cancelled = true;
    if (cancelFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(cancelFd, &one, sizeof one);
    }
    std::shared_ptr<Writer> st;
    {
        std::lock_guard<std::mutex> lk(writerMutex);
        // The copy keeps the Writer alive if close() resets w in the meantime.
        st = w;
    }
    if (st) {
        // A write() that has just tested its condition holds this mutex until it sleeps. Taking it
        // before notifying means the wake-up cannot fall into that gap and be lost.
        std::lock_guard<std::mutex> lk(st->m);
        st->cv.notify_all();
    }
}

void HidapiTransport::stopWriter()
{
    if (!w) return;
    bool stuck;
    {
        std::lock_guard<std::mutex> lk(w->m);
        w->stop = true;
        // A report the writer has not picked up yet is dropped, not sent.
        w->pending = false;
        // Read under the lock: if busy is false, the thread is waiting or about to, sees stop and
        // exits, so join() is short.
        stuck = w->busy;
        w->cv.notify_all();
    }
    // A write stuck in the kernel ends by the kernel's own limit; do not wait for it.
    if (stuck)
        writer.detach();
    else
        writer.join();
    std::lock_guard<std::mutex> lk(writerMutex);
    w.reset();
}

void HidapiTransport::close()
{
    // The writer goes first. Calling close() again does nothing, and cancelFd is kept for the next
    // open().
    stopWriter();
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}
