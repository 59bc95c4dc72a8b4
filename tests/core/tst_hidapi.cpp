// The platform layer without hardware: the real transport driven through a
// pseudo-terminal that stands in for a hidraw node (a character device that
// can be made to stall, babble or vanish), its open results, and the hot-plug
// watcher's event parsing.
#include "platform/DeviceWatcher.h"
#include "platform/HidapiTransport.h"

#include <hidapi/hidapi.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A pty pair in raw mode: the transport opens the slave path, the test plays
// the device on the master side.
class FakeNode
{
public:
    FakeNode()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        path = QString::fromLocal8Bit(::ptsname(master));
        // Keep one slave descriptor so that raw mode sticks and the pair lives.
        keep = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t;
        if (keep < 0 || ::tcgetattr(keep, &t) != 0) return;
        ::cfmakeraw(&t);
        ::tcsetattr(keep, TCSANOW, &t);
    }
    ~FakeNode()
    {
        unplug();
        if (keep >= 0) ::close(keep);
    }
    bool ok() const { return master >= 0 && keep >= 0; }
    int pending() const // bytes the slave side has to read
    {
        int n = 0;
        return ::ioctl(keep, FIONREAD, &n) == 0 ? n : -1;
    }
    void unplug()
    {
        if (master >= 0) ::close(master);
        master = -1;
    }
    // What the transport wrote, up to size bytes. The pty hands a write on
    // in pieces, later on a busy machine: read until all is there (or 5 s).
    QByteArray take(int size)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < size && t.elapsed() < 5000) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char b[512];
            const ssize_t n = ::read(master, b, size_t(std::min(size - int(got.size()), int(sizeof b))));
            if (n <= 0) break;
            got.append(b, int(n));
        }
        return got;
    }
    void send(const QByteArray &b)
    {
        QCOMPARE(::write(master, b.constData(), size_t(b.size())), ssize_t(b.size()));
    }

    int master = -1;
    int keep = -1;
    QString path;
};

QByteArray Report(int seed)
{
    QByteArray r(HidReportSize, '\0');
    for (int i = 1; i < HidReportSize; ++i) r[i] = char(i + seed);
    return r;
}

const uint8_t *Bytes(const QByteArray &b)
{
    return reinterpret_cast<const uint8_t *>(b.constData());
}

// A wait the transport must cut short (unplug, cancel) is given this limit,
// and "soon" is well under it and under the writer's 5 s give-up: a loaded
// machine meets the bound, a wait sat out to its end misses it by seconds.
constexpr int LongMs = 30000;
constexpr int SoonMs = 2500;

} // namespace

class TestHidapi : public QObject
{
    Q_OBJECT
private slots:
    void deviceList();
    void openResults();
    void accessDenied();
    void reportsBothWays();
    void everyWaitIsBounded();
    void watcherParsing_data();
    void watcherParsing();
    void watcherRemembersWhatArrived();
};

// hidapi's list as the transport reports it, on a list made up here (there is
// normally no processor on a test machine).
void TestHidapi::deviceList()
{
    hid_device_info nodes[5] = {};
    char a[] = "/dev/hidraw3", b[] = "/dev/hidraw5";
    auto set = [](hid_device_info &d, char *path, uint16_t vid, uint16_t pid, uint16_t rel) {
        d.path = path;
        d.vendor_id = vid;
        d.product_id = pid;
        d.release_number = rel;
    };
    set(nodes[0], a, ProcessorVendorId, ProcessorProductId, 0x0200);
    set(nodes[1], a, ProcessorVendorId, ProcessorProductId, 0x0200); // second collection, same node
    set(nodes[2], nullptr, 1, 2, 3);                                 // no node: cannot be opened
    set(nodes[3], b, 0x1234, 0x5678, 0x0100);
    set(nodes[4], a, ProcessorVendorId, ProcessorProductId, 0x0200); // third collection
    for (int i = 0; i < 4; ++i) nodes[i].next = &nodes[i + 1];
    QStringList asked;
    const QList<HidDeviceInfo> list = HidapiTransport::FromHidapiList(nodes, [&](const QString &p) {
        asked << p;
        return p == QLatin1String(a) ? QStringLiteral("1-1.4") : QString();
    });
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].path, QString::fromLatin1(a));
    QCOMPARE(list[0].vendorId, ProcessorVendorId);
    QCOMPARE(list[0].productId, ProcessorProductId);
    QCOMPARE(list[0].release, uint16_t(0x0200));
    QCOMPARE(list[0].usbPort, QStringLiteral("1-1.4"));
    QCOMPARE(list[1].path, QString::fromLatin1(b));
    QCOMPARE(list[1].vendorId, uint16_t(0x1234));
    QCOMPARE(list[1].productId, uint16_t(0x5678));
    QCOMPARE(list[1].release, uint16_t(0x0100));
    QVERIFY(list[1].usbPort.isEmpty());
    QCOMPARE(asked, (QStringList{QString::fromLatin1(a), QString::fromLatin1(b)}));
    QVERIFY(HidapiTransport::FromHidapiList(nullptr, [](const QString &) { return QString(); }).isEmpty());
}

void TestHidapi::openResults()
{
    HidapiTransport t;
    QCOMPARE(t.open(QString()), HidOpenResult::NotFound);
    QCOMPARE(t.open(QStringLiteral("/dev/hidraw-does-not-exist")), HidOpenResult::NotFound);
    QVERIFY(!t.isOpen());

    // A plain file is no HID node: never opened, never written.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hidraw0"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    QCOMPARE(t.open(file), HidOpenResult::Failed);
    QCOMPARE(t.open(dir.path()), HidOpenResult::Failed);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
    uint8_t r[HidReportSize] = {};
    QCOMPARE(t.write(r, 20), HidIoResult::Error);
    QCOMPARE(t.read(r, 20), HidIoResult::Error);

    struct Case
    {
        int err;
        HidOpenResult result;
    };
    for (const Case c : {Case{ENOENT, HidOpenResult::NotFound}, Case{ENODEV, HidOpenResult::NotFound},
                         Case{EACCES, HidOpenResult::AccessDenied}, Case{EPERM, HidOpenResult::AccessDenied},
                         Case{EBUSY, HidOpenResult::Failed}, Case{EIO, HidOpenResult::Failed}})
        QCOMPARE(HidapiTransport::OpenErrorToResult(c.err), c.result);
}

void TestHidapi::accessDenied()
{
    FakeNode node;
    QVERIFY(node.ok());
    QVERIFY(::chmod(node.path.toLocal8Bit().constData(), 0600) == 0);
    if (::geteuid() != 0) {
        // Our own node with no rights at all.
        QVERIFY(::chmod(node.path.toLocal8Bit().constData(), 0) == 0);
        HidapiTransport t;
        QCOMPARE(t.open(node.path), HidOpenResult::AccessDenied);
        return;
    }
    // Root opens anything: try as an unprivileged user in a child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        HidapiTransport t;
        ::_exit(t.open(node.path) == HidOpenResult::AccessDenied ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestHidapi::reportsBothWays()
{
    FakeNode node;
    QVERIFY(node.ok());
    HidapiTransport t;
    QCOMPARE(t.open(node.path), HidOpenResult::Ok);
    QVERIFY(t.isOpen());
    HidapiTransport second;
    QCOMPARE(second.open(node.path), HidOpenResult::Failed); // held by the first

    // Out: the whole 65-byte report, id byte 0 first.
    QByteArray out = Report(1);
    out[0] = 0x7F; // whatever the caller left there, the id goes out as 0
    QCOMPARE(t.write(Bytes(out), 100), HidIoResult::Ok);
    QByteArray expect = out;
    expect[0] = 0;
    QCOMPARE(node.take(int(expect.size())), expect);

    // In: the 64 payload bytes land in report[1..64], report[0] = 0.
    const QByteArray in = Report(9).mid(1);
    node.send(in);
    uint8_t r[HidReportSize];
    std::memset(r, 0xCC, sizeof r);
    QCOMPARE(t.read(r, 1000), HidIoResult::Ok);
    QCOMPARE(r[0], uint8_t(0));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(r + 1), 64), in);

    // Purge drops what arrived and was not read.
    node.send(in);
    QTRY_COMPARE(node.pending(), 64); // the tty layer hands it over later
    t.purge();
    QCOMPARE(t.read(r, 30), HidIoResult::Timeout);

    // The device goes away: reads fail instead of waiting.
    node.unplug();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(t.read(r, LongMs), HidIoResult::Error);
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
    t.close();
    QVERIFY(!t.isOpen());
}

void TestHidapi::everyWaitIsBounded()
{
    FakeNode node;
    QVERIFY(node.ok());
    HidapiTransport t;
    QCOMPARE(t.open(node.path), HidOpenResult::Ok);
    uint8_t r[HidReportSize] = {};
    QElapsedTimer clock;

    clock.start();
    QCOMPARE(t.read(r, 50), HidIoResult::Timeout);
    QVERIFY2(clock.elapsed() >= 45 && clock.elapsed() < 50 + SoonMs,
             qPrintable(QString::number(clock.elapsed())));

    // A pending read ends soon after cancel from another thread; cancel sticks until open.
    clock.restart();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t.cancel();
    });
    QCOMPARE(t.read(r, LongMs), HidIoResult::Cancelled);
    canceller.join();
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(t.write(r, 20), HidIoResult::Cancelled);
    QCOMPARE(t.open(node.path), HidOpenResult::Ok);

    // A device that stops taking reports (nobody drains the master side):
    // writes end in Timeout within their limit, never hang.
    bool timedOut = false;
    qint64 worst = 0;
    for (int i = 0; i < 20000 && !timedOut; ++i) {
        clock.restart();
        const HidIoResult res = t.write(r, 20);
        worst = std::max(worst, clock.elapsed());
        QVERIFY(res == HidIoResult::Ok || res == HidIoResult::Timeout);
        timedOut = res == HidIoResult::Timeout;
    }
    QVERIFY(timedOut);
    QVERIFY2(worst < SoonMs, qPrintable(QString::number(worst)));
    clock.restart();
    QCOMPARE(t.write(r, 20), HidIoResult::Timeout); // the stuck report still goes first
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
    // A write waiting on the stuck one ends soon after cancel from another thread.
    clock.restart();
    std::thread writeCanceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t.cancel();
    });
    QCOMPARE(t.write(r, LongMs), HidIoResult::Cancelled);
    writeCanceller.join();
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
    // Closing with a report stuck in flight returns at once, not after the give-up.
    clock.restart();
    t.close();
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
}

void TestHidapi::watcherParsing_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QByteArray>("hidId");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("idsKnown");
    QTest::addColumn<bool>("isProcessor");
    const int add = DeviceWatcher::Event::Arrived, rem = DeviceWatcher::Event::Removed,
              none = DeviceWatcher::Event::None;
    QTest::newRow("processor arrives") << QByteArray("add") << QByteArray("/dev/hidraw3")
                                       << QByteArray("0003:00000483:00005750") << add << true << true;
    QTest::newRow("trailing newline") << QByteArray("add") << QByteArray("/dev/hidraw3")
                                      << QByteArray("0003:00000483:00005750\n") << add << true << true;
    QTest::newRow("a mouse") << QByteArray("add") << QByteArray("/dev/hidraw1")
                             << QByteArray("0003:0000046D:0000C077") << add << true << false;
    QTest::newRow("bluetooth, lower case") << QByteArray("add") << QByteArray("/dev/hidraw5")
                                           << QByteArray("0005:0000046d:0000b33d") << add << true << false;
    QTest::newRow("same vendor, other product")
        << QByteArray("add") << QByteArray("/dev/hidraw1") << QByteArray("0003:00000483:00005740") << add
        << true << false;
    QTest::newRow("removal without parent")
        << QByteArray("remove") << QByteArray("/dev/hidraw3") << QByteArray() << rem << false << false;
    QTest::newRow("garbled id") << QByteArray("add") << QByteArray("/dev/hidraw2")
                                << QByteArray("0003:zz:5750") << add << false << false;
    QTest::newRow("id out of range") << QByteArray("add") << QByteArray("/dev/hidraw2")
                                     << QByteArray("0003:00010483:00005750") << add << false << false;
    QTest::newRow("two fields") << QByteArray("add") << QByteArray("/dev/hidraw2")
                                << QByteArray("00000483:00005750") << add << false << false;
    QTest::newRow("change is ignored") << QByteArray("change") << QByteArray("/dev/hidraw3")
                                       << QByteArray("0003:00000483:00005750") << none << false << false;
    QTest::newRow("no node") << QByteArray("add") << QByteArray() << QByteArray("0003:00000483:00005750")
                             << none << false << false;
}

void TestHidapi::watcherParsing()
{
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, hidId);
    QFETCH(int, kind);
    QFETCH(bool, idsKnown);
    QFETCH(bool, isProcessor);
    const DeviceWatcher::Event e = DeviceWatcher::ParseEvent(action, node, hidId);
    QCOMPARE(int(e.kind), kind);
    if (kind == DeviceWatcher::Event::None) return;
    QCOMPARE(e.node, QString::fromLatin1(node));
    QCOMPARE(e.idsKnown, idsKnown);
    QCOMPARE(e.isProcessor, isProcessor);
}

void TestHidapi::watcherRemembersWhatArrived()
{
    DeviceWatcher w;
    QSignalSpy arrived(&w, &DeviceWatcher::deviceArrived);
    QSignalSpy removed(&w, &DeviceWatcher::deviceRemoved);
    auto ev = [](const char *action, const char *node, const char *id) {
        return DeviceWatcher::ParseEvent(action, node, id);
    };
    w.deliver(ev("add", "/dev/hidraw4", "0003:00000483:00005750"));
    w.deliver(ev("remove", "/dev/hidraw4", ""));
    w.deliver(ev("remove", "/dev/hidraw4", "")); // a second removal knows nothing more
    // The node number comes back for another device.
    w.deliver(ev("add", "/dev/hidraw4", "0003:0000046D:0000C077"));
    w.deliver(ev("remove", "/dev/hidraw4", ""));
    QCOMPARE(arrived.size(), 2);
    QCOMPARE(arrived[0], (QList<QVariant>{QStringLiteral("/dev/hidraw4"), true}));
    QCOMPARE(arrived[1], (QList<QVariant>{QStringLiteral("/dev/hidraw4"), false}));
    QCOMPARE(removed.size(), 3);
    QCOMPARE(removed[0], (QList<QVariant>{QStringLiteral("/dev/hidraw4"), true}));
    QCOMPARE(removed[1], (QList<QVariant>{QStringLiteral("/dev/hidraw4"), false}));
    QCOMPARE(removed[2], (QList<QVariant>{QStringLiteral("/dev/hidraw4"), false}));

    // The live monitor may be unavailable here; either way start and stop are safe.
    const bool running = w.start();
    QCOMPARE(w.isRunning(), running);
    QVERIFY(w.start() == running);
    w.stop();
    QVERIFY(!w.isRunning());
}

QTEST_GUILESS_MAIN(TestHidapi)
#include "tst_hidapi.moc"
