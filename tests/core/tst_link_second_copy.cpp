// A firmware upgrade beside a second running copy of the program. The second
// copy is this test binary itself, started with TRV_SECOND_COPY naming a
// simulated bus: a link controller of its own over the test's processors,
// which links whatever arrives while it has no link, as the main window does
// on a plug-in. It prints "opened <node>" for every processor it opens and
// runs until its stdin closes.
#include "UpgradeHarness.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "link/LinkController.h"
#include "platform/DeviceClaim.h"
#include "support/SimBus.h"
#include "support/SimProcessor.h"

#include <QProcess>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

int RunSecondCopy(int argc, char **argv, const QString &bus)
{
    QCoreApplication app(argc, argv);
    InitDefaultData();
    SetHidTransportFactory([bus] { return SimBus::connect(bus); });
    LinkController link;
    const auto say = [](const QString &line) {
        std::fputs(qPrintable(line + '\n'), stdout);
        std::fflush(stdout);
    };
    const auto startLink = [&] {
        say(QStringLiteral("opened ") + CurUSBPath);
        DataCommunication *w = link.StartLink(false);
        link.Bind(w, &DataCommunication::USB_Closed, &app, [&] { link.EndLink(); });
        w->StartHandshake();
        link.StartWorker();
    };
    // Start-up's connect, then the window's rule for an arrival.
    if (link.ConnectUSBDevice()) startLink();
    const auto arrived = [&](const QString &node) {
        if (USBConnected.load() || UpgradeBusyFlg.load()) return;
        if (link.OpenUSBPath(node)) startLink();
    };
    // The hot-plug watcher: the nodes on the bus, looked at often.
    std::unique_ptr<HidTransport> watch = SimBus::connect(bus);
    QSet<QString> present;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QSet<QString> now;
        for (const HidDeviceInfo &d : watch->enumerate(0, 0)) now.insert(d.path);
        for (const QString &gone : present - now)
            if (link.RemovalOf(gone) == RemovalAction::DropLink) link.EndLink();
        const QSet<QString> added = now - present;
        present = now;
        for (const QString &node : added) arrived(node);
    });
    poll.start(5);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[64];
        if (::read(0, buf, sizeof buf) <= 0) app.quit();
    });
    say(QStringLiteral("ready"));
    app.exec();
    link.Shutdown();
    return 0;
}

class SecondCopy
{
public:
    explicit SecondCopy(const QString &bus)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRV_SECOND_COPY"), bus);
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(QCoreApplication::applicationFilePath(), QStringList());
    }
    ~SecondCopy()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    bool ready()
    {
        if (!proc.waitForStarted(10000)) return false;
        while (!output.contains("ready\n")) {
            if (!proc.waitForReadyRead(20000)) return false;
            output += proc.readAllStandardOutput();
        }
        return true;
    }
    // Ends it; what it printed.
    QByteArray end()
    {
        proc.closeWriteChannel();
        proc.waitForFinished(10000);
        return output + proc.readAllStandardOutput();
    }

private:
    QProcess proc;
    QByteArray output;
};

// The production limits but a loader restart of 1 s instead of 5 s; the
// simulated processor is back after 0.3 s.
const TimeLimits Limits = [] {
    TimeLimits t = ProductionLimits;
    t.LoaderRestartMs = 1000;
    return t;
}();

// How an upgrade link ends, counted as the main window binds it: completed,
// lost, or a re-open this copy could not claim. Starts the worker.
struct UpgradeEnds
{
    UpgradeEnds(LinkController &link, DataCommunication *w)
    {
        link.Bind(w, &DataCommunication::closeUpDateHex, &ctx, [this] { ++done; });
        link.Bind(w, &DataCommunication::USB_Closed, &ctx, [this] { ++lost; });
        link.Bind(
            w, &DataCommunication::ReOpenUSB, &ctx,
            [this, &link] { reopenRefused += link.ReOpenForUpgrade() ? 0 : 1; }, Qt::QueuedConnection);
        link.StartWorker();
    }
    QObject ctx;
    int done = 0, lost = 0, reopenRefused = 0;
};

} // namespace

class TestLinkSecondCopy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void upgradeBesideASecondCopy_data();
    void upgradeBesideASecondCopy();
    void reOpenNotClaimedFailsTheUpgrade();
};

void TestLinkSecondCopy::init()
{
    InitDefaultData();
    CurUSBPath.clear();
    UpgradeDevList.clear();
    UpgradeDevIndex = 0;
}

void TestLinkSecondCopy::upgradeBesideASecondCopy_data()
{
    QTest::addColumn<bool>("newNode"); // the loader comes back on another node
    QTest::addColumn<bool>("secondCopy");
    for (bool newNode : {false, true})
        for (bool second : {true, false})
            QTest::newRow(qPrintable(QString("loader on %1 node, %2")
                                         .arg(newNode ? "a new" : "the same")
                                         .arg(second ? "a second copy idle" : "no second copy")))
                << newNode << second;
}

void TestLinkSecondCopy::upgradeBesideASecondCopy()
{
    QFETCH(bool, newNode);
    QFETCH(bool, secondCopy);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    SimProcessor sim(QStringLiteral("/dev/hidraw-copy-%1").arg(pid), QStringLiteral("3-1"));
    sim.setReportTimeUs(0);
    if (newNode) sim.setRestartPath(QStringLiteral("/dev/hidraw-copy-%1-loader").arg(pid));
    SimBus bus({&sim});
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    const QByteArray image = Pattern(4 + 48 * 20 + 17, 7);
    LoadMcu(image);

    LinkController link;
    link.SetTimeLimits(Limits);
    link.BeginUpgrade();
    QVERIFY(link.OpenForUpgrade());
    // The other copy runs while this one holds the processor.
    std::unique_ptr<SecondCopy> other;
    if (secondCopy) {
        other = std::make_unique<SecondCopy>(bus.address());
        QVERIFY(other->ready());
    }
    DataCommunication *w = link.StartLink(true);
    UpgradeEnds ends(link, w);
    int &done = ends.done, &lost = ends.lost, &reopenRefused = ends.reopenRefused;
    QTRY_VERIFY_WITH_TIMEOUT(done + lost + reopenRefused > 0, 30000);
    QCOMPARE(reopenRefused, 0);
    QCOMPARE(lost, 0);
    QCOMPARE(done, 1);
    QVERIFY(sim.firmwareComplete());
    QCOMPARE(sim.mcuImage(), image + QByteArray(48 - 17, '\xFF'));
    QCOMPARE(sim.loaderEntries(), 1);
    if (newNode) QCOMPARE(CurUSBPath, sim.path());
    // Ended before this copy lets the processor go: it may link it after that.
    if (other) {
        const QByteArray said = other->end();
        QVERIFY2(!said.contains("opened"), said.constData());
        QCOMPARE(bus.opens(), 0);
    }
    link.EndLink();
    link.Shutdown();
    QCOMPARE(sim.openHandles(), 0);
    SetHidTransportFactory(nullptr);
}

void TestLinkSecondCopy::reOpenNotClaimedFailsTheUpgrade()
{
    // The loader comes back under a serial of its own, which another copy
    // holds: the worker hears of a failed re-open and sends it nothing.
    SimProcessor sim(QStringLiteral("/dev/hidraw-simA"), QStringLiteral("3-2"));
    sim.setReportTimeUs(0);
    const QString loaderSerial = sim.serial() + QStringLiteral("-LOADER");
    sim.setFrameObserver([&](const SimFrame &f) {
        if (f.cls == 9 && f.type == FwEnterLoader) sim.setSerial(loaderSerial);
    });
    DeviceClaim other;
    QVERIFY(other.claim(DeviceClaim::KeyOf(loaderSerial, sim.usbPort())));
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    LoadMcu(Pattern(4 + 48 * 4, 3));
    LinkController link;
    link.SetTimeLimits(Limits);
    link.BeginUpgrade();
    QVERIFY(link.OpenForUpgrade());
    DataCommunication *w = link.StartLink(true);
    UpgradeEnds ends(link, w);
    int &done = ends.done, &lost = ends.lost, &reopenRefused = ends.reopenRefused;
    QTRY_VERIFY_WITH_TIMEOUT(lost + done > 0, 30000);
    QCOMPARE(reopenRefused, 1);
    QCOMPARE(done, 0);
    for (const SimFrame &f : sim.frames())
        QVERIFY2(f.type != FwStart && f.type != FwMcuChunk, "sent after the re-open");
    QCOMPARE(sim.mode(), SimProcessor::Mode::Loader);
    sim.setFrameObserver(nullptr);
    link.EndLink();
    QCOMPARE(sim.openHandles(), 0);
    SetHidTransportFactory(nullptr);
}

int main(int argc, char **argv)
{
    const QString bus = qEnvironmentVariable("TRV_SECOND_COPY");
    if (!bus.isEmpty()) return RunSecondCopy(argc, argv, bus);
    QCoreApplication app(argc, argv);
    TestLinkSecondCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_link_second_copy.moc"
