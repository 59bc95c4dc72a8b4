/*
 * Carries HidTransport calls over a Unix socket, so that another process can use this process's
 * simulated processors. A BusTransport in the client turns a call into one request and waits for
 * its answer. On the serving side an accept thread starts one thread for each connection, which
 * runs the requests on its own transport from SimProcessor::makeTransport(). Open state therefore
 * belongs to the connection, while the processors behind it are shared. Teardown stops the
 * accepting first, then wakes and joins the serving threads, and closes the descriptors last.
 */
#include "SimBus.h"

#include "SimProcessor.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One call: op, argument, payload length, payload; the answer: result,
// payload length, payload.
enum Op : uint8_t
{
    OpEnumerate = 1,
    OpOpen,
    OpIsOpen,
    OpWrite,
    OpRead,
    OpPurge,
    OpClose,
};

// Sent as raw bytes in the machine's own byte order, which will do because both ends of a Unix
// socket are on one machine.
struct Head
{
    // The argument in a request, the result in an answer.
    int32_t code;
    uint32_t length;
};

// Longest slice of one read across the bus: a cancel waits no longer.
constexpr int ReadSliceMs = 20;

// A stream socket may take only part of the bytes, so this loops until all are gone. MSG_NOSIGNAL
// turns a vanished peer into a false return where SIGPIPE would end the process.
bool SendAll(int fd, const void *p, size_t n)
{
    const auto *b = static_cast<const char *>(p);
    while (n > 0) {
        const ssize_t w = ::send(fd, b, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        b += w;
        n -= size_t(w);
    }
    return true;
}

bool RecvAll(int fd, void *p, size_t n)
{
    auto *b = static_cast<char *>(p);
    while (n > 0) {
        const ssize_t r = ::recv(fd, b, n, 0);
        // 0 means the peer closed the connection; a message cut short there counts as failed.
        if (r <= 0) return false;
        b += r;
        n -= size_t(r);
    }
    return true;
}

bool SendMessage(int fd, int32_t code, const QByteArray &payload)
{
    const Head h{code, uint32_t(payload.size())};
    return SendAll(fd, &h, sizeof h) && SendAll(fd, payload.constData(), size_t(payload.size()));
}

bool RecvMessage(int fd, int32_t &code, QByteArray &payload)
{
    Head h;
    // The length is checked before the payload is sized: above 1 MiB (1048576 bytes) the message
    // fails without an allocation.
    if (!RecvAll(fd, &h, sizeof h) || h.length > (1u << 20)) return false;
    code = h.code;
    payload.resize(int(h.length));
    return RecvAll(fd, payload.data(), h.length);
}

QByteArray Describe(const QList<HidDeviceInfo> &list)
{
    QStringList lines;
    for (const HidDeviceInfo &d : list)
        lines << QStringList{d.path,
                             QString::number(d.vendorId),
                             QString::number(d.productId),
                             QString::number(d.release),
                             d.usbPort,
                             d.serial}
                     .join(QChar(0x1f));
    return lines.join(QChar('\n')).toUtf8();
}

QList<HidDeviceInfo> Parse(const QByteArray &text)
{
    QList<HidDeviceInfo> list;
    for (const QString &line : QString::fromUtf8(text).split(QChar('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QChar(0x1f));
        // split() keeps empty parts, so a device with an empty port or serial still yields six
        // fields.
        if (f.size() != 6) continue;
        HidDeviceInfo d;
        d.path = f[0];
        d.vendorId = uint16_t(f[1].toUInt());
        d.productId = uint16_t(f[2].toUInt());
        d.release = uint16_t(f[3].toUInt());
        d.usbPort = f[4];
        d.serial = f[5];
        list.append(d);
    }
    return list;
}

// The client's half. It owns the descriptor; -1 stands for a lost bus, on which each call fails at
// once.
class BusTransport : public HidTransport
{
public:
    explicit BusTransport(int fd) : fd_(fd) {}
    ~BusTransport() override
    {
        close();
        if (fd_ >= 0) ::close(fd_);
    }

    QList<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        QByteArray answer;
        // Both ids share one argument: vendor 0x1234 and product 0x5678 travel as 0x12345678, and
        // serve() takes them apart again.
        if (call(OpEnumerate, int32_t(vendorId) << 16 | productId, QByteArray(), &answer) < 0) return {};
        return Parse(answer);
    }
    HidOpenResult open(const QString &path) override
    {
        // A cancel stays in force for reads and writes until the next open() clears it here.
        cancelled_ = false;
        const int r = call(OpOpen, 0, path.toUtf8());
        return r < 0 ? HidOpenResult::NotFound : HidOpenResult(r);
    }
    bool isOpen() const override { return const_cast<BusTransport *>(this)->call(OpIsOpen, 0, {}) == 1; }
    HidIoResult write(const uint8_t *report, int timeoutMs) override
    {
        if (cancelled_) return HidIoResult::Cancelled;
        const int r =
            call(OpWrite, timeoutMs, QByteArray(reinterpret_cast<const char *>(report), HidReportSize));
        return r < 0 ? HidIoResult::Error : HidIoResult(r);
    }
    HidIoResult read(uint8_t *report, int timeoutMs) override
    {
        // In slices, so that a cancel from another thread ends the wait soon.
        int left = std::max(timeoutMs, 0);
        // A timeout of 50 ms becomes slices of 20, 20 and 10; a timeout of 0 still asks once. The
        // lock in call() is free between slices, so a write from another thread waits for one
        // slice at most.
        for (;;) {
            if (cancelled_) return HidIoResult::Cancelled;
            const int slice = std::min(left, ReadSliceMs);
            QByteArray answer;
            const int r = call(OpRead, slice, {}, &answer);
            if (r < 0) return HidIoResult::Error;
            // The server sends report bytes with every result, so the caller's buffer is touched
            // only when a report really came.
            if (HidIoResult(r) == HidIoResult::Ok && answer.size() == HidReportSize)
                std::memcpy(report, answer.constData(), HidReportSize);
            left -= slice;
            if (HidIoResult(r) != HidIoResult::Timeout || left <= 0) return HidIoResult(r);
        }
    }
    void purge() override { call(OpPurge, 0, {}); }
    // Sets the local flag without taking m_, so it gets through while another thread waits in
    // call(). Nothing is sent to the server.
    void cancel() override { cancelled_ = true; }
    void close() override { call(OpClose, 0, {}); }

private:
    // The result code, -1 when the bus is gone.
    int call(uint8_t op, int32_t arg, const QByteArray &payload, QByteArray *answer = nullptr)
    {
        // Held from the request to its answer: answers carry no op or number, so a second request
        // in between could take the wrong one.
        std::lock_guard<std::mutex> lock(m_);
        if (fd_ < 0) return -1;
        int32_t code = 0;
        QByteArray got;
        const bool ok = SendAll(fd_, &op, 1) && SendMessage(fd_, arg, payload) && RecvMessage(fd_, code, got);
        if (!ok) {
            ::close(fd_);
            // After a partial message the stream has no point to resume from, so the connection is
            // given up for good.
            fd_ = -1;
            return -1;
        }
        if (answer) *answer = got;
        return code;
    }

    std::mutex m_;
    int fd_ = -1;
    std::atomic<bool> cancelled_{false};
};

} // namespace

struct SimBus::Impl
{
    // Not owned. serve() reads these pointers for each new connection, so the processors must
    // outlive the bus.
    QList<SimProcessor *> devices;
    QString address;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread acceptThread;
    std::mutex m;
    std::vector<int> clients;
    std::vector<std::thread> serving;
    std::atomic<int> opens{0};

    void acceptLoop()
    {
        for (;;) {
            pollfd p[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) continue;
            // The stop is looked at before the listening socket, so a connection still waiting
            // then is not taken in.
            if (p[1].revents) return;
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(m);
            // The descriptor stays listed after its client has gone and is closed in the
            // destructor, so its number cannot be reused before the shutdown() there.
            clients.push_back(fd);
            serving.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd)
    {
        std::unique_ptr<HidTransport> t = SimProcessor::makeTransport(devices);
        for (;;) {
            uint8_t op = 0;
            int32_t arg = 0;
            QByteArray payload;
            if (!RecvAll(fd, &op, 1) || !RecvMessage(fd, arg, payload)) break;
            int32_t code = 0;
            QByteArray answer;
            switch (op) {
            case OpEnumerate:
                // The cast drops the sign extension: vendor 0x8888 comes out of the shift as
                // 0xFFFF8888 and is cut back to 0x8888.
                answer = Describe(t->enumerate(uint16_t(arg >> 16), uint16_t(arg & 0xFFFF)));
                break;
            case OpOpen:
                code = int32_t(t->open(QString::fromUtf8(payload)));
                if (HidOpenResult(code) == HidOpenResult::Ok) ++opens;
                break;
            case OpIsOpen:
                code = t->isOpen() ? 1 : 0;
                break;
            case OpWrite:
                // The transport reads HidReportSize bytes from the pointer, so a payload of
                // another size is refused first.
                code = payload.size() == HidReportSize
                           ? int32_t(t->write(reinterpret_cast<const uint8_t *>(payload.constData()), arg))
                           : int32_t(HidIoResult::Error);
                break;
            case OpRead: {
                uint8_t report[HidReportSize] = {};
                code = int32_t(t->read(report, arg));
                answer = QByteArray(reinterpret_cast<const char *>(report), HidReportSize);
                break;
            }
            case OpPurge:
                t->purge();
                break;
            case OpClose:
                t->close();
                break;
            default:
                code = -1;
            }
            if (!SendMessage(fd, code, answer)) break;
        }
        // A client that died without OpClose must not leave its handle counted as open.
        t->close();
    }
};

SimBus::SimBus(const QList<SimProcessor *> &devices) : d(std::make_unique<Impl>())
{
    static std::atomic<int> made{0};
    d->devices = devices;
    // Process id and counter keep the buses of one process, and of parallel test runs, apart.
    d->address = QDir::tempPath() + QStringLiteral("/trv-simbus-%1-%2").arg(::getpid()).arg(++made);
    ::unlink(QFile::encodeName(d->address).constData());
    d->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(d->address);
    // The structure was zeroed and the last byte is left out of the copy, so the path stays
    // terminated even when cut.
    std::strncpy(a.sun_path, name.constData(), sizeof a.sun_path - 1);
    // The socket listens before the constructor returns, so a client given the address can connect
    // at once; it queues until the accept thread takes it.
    if (d->listenFd < 0 || ::bind(d->listenFd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(d->listenFd, 8) != 0 || ::pipe2(d->stopPipe, O_CLOEXEC) != 0)
        qFatal("simulated bus: cannot serve %s", name.constData());
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
}

// The order matters: with the accept thread joined, clients and serving no longer grow. The
// shutdown then ends each blocked recv(), so that the joins below can finish.
SimBus::~SimBus()
{
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(d->stopPipe[1], &stop, 1);
    d->acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(d->m);
        for (int fd : d->clients) ::shutdown(fd, SHUT_RDWR); // ends each server's wait
    }
    for (std::thread &t : d->serving) t.join();
    for (int fd : d->clients) ::close(fd);
    for (int fd : {d->listenFd, d->stopPipe[0], d->stopPipe[1]}) ::close(fd);
    ::unlink(QFile::encodeName(d->address).constData());
}

QString SimBus::address() const
{
    return d->address;
}

int SimBus::opens() const
{
    return d->opens;
}

std::unique_ptr<HidTransport> SimBus::connect(const QString &address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, QFile::encodeName(address).constData(), sizeof a.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        // A failed connection gives a transport without a bus, not a null pointer, so callers see
        // failing calls.
        return std::make_unique<BusTransport>(-1);
    }
    return std::make_unique<BusTransport>(fd);
}
