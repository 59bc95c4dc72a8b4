// The link worker through its real thread against the simulated processor:
// connect and read-out, edits reaching the processor, the preset read, link
// loss of every kind, not-taken replies and stopping.
#include "QueuedSpy.h"
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

Q_DECLARE_METATYPE(std::function<void(SimProcessor &)>)
Q_DECLARE_METATYPE(TimeLimits)

namespace {

using Fault = std::function<void(SimProcessor &)>;

// A processor whose tuning differs from the program's defaults everywhere,
// within the ranges a processor holds.
void LoadProcessor(SimProcessor &sim)
{
    static Group_Data g;
    for (int n = 0; n <= PresetCount; ++n) {
        validmodel::FillValidGroup(g, 17 * n + 3);
        std::memset(g.Head.Name, 0, sizeof g.Head.Name);
        std::memcpy(g.Head.Name, QStringLiteral("Preset%1").arg(n).toLatin1().constData(), 7);
        sim.setGroup(n, g);
    }
    SYS_Data s;
    validmodel::FillValidSystem(s, 5);
    sim.setSystem(s);
    QByteArray levels(LampDataCount, '\0');
    for (int i = 0; i < levels.size(); ++i) levels[i] = char(i + 1);
    levels[LevelSourceByte] = 3; // the source playing: high level
    sim.setLevels(levels);
    // Only the first 9 characters have to match.
    sim.setIdentification((DeviceIDExpect.left(9) + "V2").toLatin1());
}

bool ChannelsEqual(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.In, &b.In, sizeof a.In) == 0 && std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0;
}

bool LiveMatches(const SimProcessor &sim)
{
    const Group_Data dev = sim.group(0);
    ModelLocker lock;
    return ChannelsEqual(dev, CurGroup);
}

int CountFrames(const SimProcessor &sim, int command, int cls, int type, int item)
{
    int n = 0;
    for (const SimFrame &f : sim.frames())
        if (f.command == command && f.cls == cls && f.type == type && f.item == item) ++n;
    return n;
}

// Plays the main window: opens the device, wires and starts the worker,
// stops it and closes the device.
class Link
{
public:
    explicit Link(SimProcessor &sim, const TimeLimits &limits = ProductionLimits)
    {
        auto device = sim.makeTransport();
        QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
        USBOpenFlg = 1;
        USBConnected = 1;
        worker = new DataCommunication(std::move(device));
        worker->SetTimeLimits(limits);
        closed = std::make_unique<QueuedSpy>(worker, &DataCommunication::USB_Closed);
        dataOver = std::make_unique<QueuedSpy>(worker, &DataCommunication::reDataOver);
        progress = std::make_unique<QueuedSpy>(worker, &DataCommunication::submitPersent);
        lamps = std::make_unique<QueuedSpy>(worker, &DataCommunication::reLampDataOver);
        bar = std::make_unique<QueuedSpy>(worker, &DataCommunication::showProcessBar);
    }
    ~Link() { Stop(); }

    void Start(bool handshakeFirst = true)
    {
        if (handshakeFirst) worker->StartHandshake();
        worker->start(QThread::TimeCriticalPriority);
    }
    bool ReadOut()
    {
        Start();
        return dataOver->wait(60000) || dataOver->count() > 0;
    }
    bool Stop()
    {
        if (!worker) return true;
        const bool closedNow = worker->StopAndClose();
        USBConnected = 0; // the link flags, as the link controller keeps them
        USBOpenFlg = 0;
        delete worker;
        worker = nullptr;
        return closedNow;
    }

    DataCommunication *worker = nullptr;
    std::unique_ptr<QueuedSpy> closed, dataOver, progress, lamps, bar;
};

// A device whose read ignores cancel() and lasts until the test lets it end:
// closing it while the worker is inside the read would be a use of a closed
// handle.
struct StubbornState
{
    std::atomic<bool> open{true};
    std::atomic<bool> inRead{false};
    std::atomic<bool> release{false};
    std::atomic<bool> closedDuringIo{false};
};

class StubbornTransport : public HidTransport
{
public:
    explicit StubbornTransport(std::shared_ptr<StubbornState> s) : m_s(std::move(s)) {}
    QList<HidDeviceInfo> enumerate(uint16_t, uint16_t) override { return {}; }
    HidOpenResult open(const QString &) override { return HidOpenResult::Ok; }
    bool isOpen() const override { return m_s->open; }
    HidIoResult write(const uint8_t *, int) override { return HidIoResult::Ok; }
    HidIoResult read(uint8_t *, int) override
    {
        m_s->inRead = true;
        while (!m_s->release) QThread::msleep(5);
        m_s->inRead = false;
        return HidIoResult::Timeout;
    }
    void purge() override {}
    void cancel() override {}
    void close() override
    {
        if (m_s->inRead) m_s->closedDuringIo = true;
        m_s->open = false;
    }

private:
    std::shared_ptr<StubbornState> m_s;
};

} // namespace

class TestLinkWorker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectReadsOutWithoutWriting();
    void editsReachTheProcessor();
    void editsNeedNoTurnOfTheGuiThread();
    void readAllPresets();
    void wrongIdentification();
    void replyOfTheLinkBeforeIsNoHandshake();
    void stopLeavesNoHalfFrame();
    void linkLoss_data();
    void linkLoss();
    void notTakenIsWaitedOut();
    void stopEndsAPendingWait();
    void closeWaitsForTheThread();
};

void TestLinkWorker::init()
{
    InitDefaultData();
    ClearSendQueue();
    ModelLocker lock;
    DeviceVersion.clear();
    Req_GetAllPreset = 0;
    Req_SendName = 0;
    PresetTransferFlg = 0;
}

void TestLinkWorker::cleanup()
{
    USBConnected = 0;
    USBOpenFlg = 0;
}

void TestLinkWorker::connectReadsOutWithoutWriting()
{
    SimProcessor sim;
    LoadProcessor(sim);
    const Group_Data before = sim.group(0);
    Link link(sim);

    // A running worker sends nothing before the handshake is asked for.
    link.Start(false);
    QuietFor(50);
    QVERIFY(sim.frames().isEmpty());
    link.worker->StartHandshake();
    QVERIFY(link.dataOver->wait(30000));
    QCOMPARE(link.dataOver->count(), 1);
    QCOMPARE(link.bar->count(), 1);
    QCOMPARE(link.progress->last().first().toInt(), 45);
    QCOMPARE(link.worker->GetProcessMax(), 45);

    const QList<SimFrame> frames = sim.frames();
    QVERIFY(frames.size() >= 46);
    QCOMPARE(int(frames[0].cls), 9);
    QCOMPARE(int(frames[0].type), 4);
    for (int i = 0; i < 46; ++i) QCOMPARE(int(frames[i].command), int(CmdRead));

    {
        ModelLocker lock;
        QVERIFY(ChannelsEqual(CurGroup, before));
        QVERIFY(ChannelsEqual(SentGroup, before));
        const SYS_Data sys = sim.system();
        QCOMPARE(std::memcmp(&SysData, &sys, 80), 0);
        QCOMPARE(std::memcmp(&SentSysData, &SysData, sizeof SysData), 0);
        QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("Preset0"));
        QCOMPARE(QByteArray(UserGroup[5].Head.Name), QByteArray("Preset6"));
        QCOMPARE(DeviceVersion, DeviceIDExpect.left(9) + "V2");
    }

    // The idle link then polls levels and writes nothing.
    QTRY_VERIFY_WITH_TIMEOUT(link.lamps->count() >= 5, 30000);
    for (const SimFrame &f : sim.frames()) QCOMPARE(int(f.command), int(CmdRead));
    {
        ModelLocker lock;
        QCOMPARE(LampData[0], 1);
        QCOMPARE(LampData[51], 3);
    }
    QVERIFY(ChannelsEqual(sim.group(0), before));
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkWorker::editsReachTheProcessor()
{
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim);
    QVERIFY(link.ReadOut());
    sim.clearFrames();
    {
        ModelLocker lock;
        TestCurGroup().Out[3].EQ[7].Gain = 700; // renames the tuning
        TestCurGroup().Out[3].MixLevel[9] = 42;
        TestCurGroup().In[5].Gain = 321;
        TestCurGroup().In[5].TextSlot[0] = LockedMark;
    }
    // Each renaming edit is followed by the name, the second one too.
    auto writes = [&sim] {
        QStringList w;
        for (const SimFrame &f : sim.frames())
            if (f.command == CmdWrite) w << QString("%1 %2 %3").arg(f.cls).arg(f.type).arg(f.item);
        return w;
    };
    const QStringList expected{"3 5 10", "3 5 13", "4 3 7", "9 0 0", "4 3 34", "9 0 0"};
    QTRY_COMPARE_WITH_TIMEOUT(writes(), expected, 30000);
    QuietFor(50);
    QCOMPARE(writes(), expected); // and nothing more
    QVERIFY(LiveMatches(sim));
    QCOMPARE(QByteArray(sim.group(0).Head.Name), CustomName.toLatin1());
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkWorker::editsNeedNoTurnOfTheGuiThread()
{
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim);
    QVERIFY(link.ReadOut());
    sim.clearFrames();
    {
        ModelLocker lock;
        TestCurGroup().Out[6].Gain = 77;
        TestCurGroup().In[2].EQ[1].Gain = 650; // renames the tuning
    }
    // This thread runs no event loop from here on: framing and the rename
    // must happen in the worker all the same.
    auto sent = [&] {
        return CountFrames(sim, CmdWrite, 3, 2, 1) == 1 && CountFrames(sim, CmdWrite, 4, 6, 31) == 1 &&
               CountFrames(sim, CmdWrite, 9, 0, 0) == 1;
    };
    QElapsedTimer t;
    t.start();
    while (!sent() && t.elapsed() < 30000) QThread::msleep(2);
    QVERIFY2(sent(), qPrintable(QString::number(sim.frames().size())));
    QVERIFY(LiveMatches(sim));
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkWorker::readAllPresets()
{
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim);
    QueuedSpy all(link.worker, &DataCommunication::readOutAllData);
    QueuedSpy down(link.worker, &DataCommunication::sendDownPresetFile);
    QVERIFY(link.ReadOut());
    {
        ModelLocker lock;
        std::memset(UserGroup, 0, sizeof UserGroup);
        Req_GetAllPreset = 1;
    }
    QVERIFY(all.wait(60000));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().toBool(), false);
    QCOMPARE(link.progress->last().first().toInt(), 216);
    ModelLocker lock;
    for (int g = 1; g <= PresetCount; ++g)
        QVERIFY2(ChannelsEqual(UserGroup[g - 1], sim.group(g)), qPrintable(QString::number(g)));
    QVERIFY(ChannelsEqual(CurGroup, sim.group(0))); // the live tuning is untouched
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkWorker::wrongIdentification()
{
    SimProcessor sim;
    LoadProcessor(sim);
    sim.setIdentification("ABC-OTHER-1");
    const Group_Data defaults = CurGroup;
    Link link(sim);
    link.Start();
    QVERIFY(link.closed->wait(30000));
    QuietFor(200);
    QCOMPARE(link.closed->count(), 1);
    QCOMPARE(sim.frames().size(), 1); // the handshake, nothing else
    QCOMPARE(SendQueueSize(), 0);
    ModelLocker lock;
    QVERIFY(DeviceVersion.isEmpty());
    QVERIFY(ChannelsEqual(CurGroup, defaults));
}

// A link stopped while a reply was on its way leaves that reply in the
// processor; the next link must not take it for the identification.
void TestLinkWorker::replyOfTheLinkBeforeIsNoHandshake()
{
    std::atomic<int> delayed{0};
    SimProcessor sim;
    LoadProcessor(sim);
    {
        Link first(sim);
        QVERIFY(first.ReadOut());
        QTRY_VERIFY(first.lamps->count() > 0);
        // Long enough that the stop comes before the reply, however busy the machine.
        sim.setReplyDelayMs(1000);
        sim.setFrameObserver([&](const SimFrame &) { ++delayed; });
        QTRY_VERIFY(delayed > 0); // a level request is out, its reply still to come
        QVERIFY(first.Stop());
        sim.setFrameObserver(nullptr);
    }
    sim.setReplyDelayMs(0);
    Link second(sim);
    QVERIFY(second.ReadOut());
    QCOMPARE(second.closed->count(), 0);
    ModelLocker lock;
    QCOMPARE(DeviceVersion, DeviceIDExpect.left(9) + "V2");
}

// A link stopped between two reports of a frame: the processor would take the
// next link's first command for the rest of that frame and answer nothing.
void TestLinkWorker::stopLeavesNoHalfFrame()
{
    SimProcessor sim;
    LoadProcessor(sim);
    {
        Link first(sim);
        QVERIFY(first.ReadOut());
        std::atomic<bool> held{false};
        DataCommunication *worker = first.worker;
        sim.setReportObserver([&](bool midFrame) {
            if (!midFrame || held.exchange(true)) return;
            // The stop is asked for right here; a stop that cuts the frame
            // does so in far less than the pause after it.
            QDeadlineTimer deadline(30000);
            while (!worker->isInterruptionRequested() && !deadline.hasExpired()) QThread::msleep(1);
            QThread::msleep(50);
        });
        {
            ModelLocker lock;
            Req_DownSingle = 1; // whole records: frames of several reports
            Req_Batch = 1;
        }
        QTRY_VERIFY_WITH_TIMEOUT(held, 30000);
        QVERIFY(first.Stop());
        sim.setReportObserver(nullptr);
    }
    QCOMPARE(sim.badFrames(), 0);
    Link second(sim);
    second.Start();
    QTRY_VERIFY_WITH_TIMEOUT(second.dataOver->count() + second.closed->count() > 0, 30000);
    QCOMPARE(second.closed->count(), 0);
    QCOMPARE(second.dataOver->count(), 1);
}

// Each loss must come at the limit that ends it. That limit is short and
// every other one long, so a loss that waits for the wrong limit misses the
// bound by seconds, while a loaded machine meets it (tst_timelimits checks
// the production table).
constexpr int ShortMs = 300;
constexpr int LongMs = 20000;
constexpr int MarginMs = 4000; // thread wake-up and the queued signal, on a busy machine

TimeLimits LossLimits(int readMs, int stepMs, int writeMs)
{
    TimeLimits t = ProductionLimits;
    t.ReadMs = readMs;
    t.StepMs = stepMs;
    t.WriteMs = writeMs;
    return t;
}

void TestLinkWorker::linkLoss_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<TimeLimits>("limits");
    QTest::addColumn<int>("notBeforeMs"); // the limit that ends it, when it starts after the fault
    QTest::addColumn<int>("withinMs");
    const TimeLimits shortRead = LossLimits(ShortMs, LongMs, LongMs);
    QTest::newRow("unplugged") << Fault([](SimProcessor &s) { s.unplug(); })
                               << LossLimits(LongMs, LongMs, LongMs) << 0 << MarginMs;
    QTest::newRow("silent") << Fault([](SimProcessor &s) { s.setReplyFault(SimReplyFault::Silence); })
                            << shortRead << ShortMs << ShortMs + MarginMs;
    QTest::newRow("garbage") << Fault([](SimProcessor &s) { s.setReplyFault(SimReplyFault::Garbage); })
                             << shortRead << ShortMs << ShortMs + MarginMs;
    QTest::newRow("truncated reply") << Fault([](SimProcessor &s) {
        s.setReplyFault(SimReplyFault::Truncated);
    }) << shortRead << ShortMs << ShortMs + MarginMs;
    // The step's clock may have started just before the fault: no lower bound.
    QTest::newRow("endless random reports, no reply") << Fault([](SimProcessor &s) {
        s.setReplyFault(SimReplyFault::Silence);
        s.setBabble(true);
    }) << LossLimits(LongMs, 1000, LongMs) << 0 << 1000 + MarginMs;
    QTest::newRow("hung write") << Fault([](SimProcessor &s) { s.setWriteStall(true); })
                                << LossLimits(LongMs, LongMs, ShortMs) << ShortMs << ShortMs + MarginMs;
    QTest::newRow("not taken, never answered") << Fault([](SimProcessor &s) { s.setNotTaken(1000, -1); })
                                               << shortRead << ShortMs << ShortMs + MarginMs;
}

void TestLinkWorker::linkLoss()
{
    QFETCH(Fault, fault);
    QFETCH(TimeLimits, limits);
    QFETCH(int, notBeforeMs);
    QFETCH(int, withinMs);
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim, limits);
    QVERIFY(link.ReadOut());
    QElapsedTimer t;
    t.start();
    fault(sim);
    QVERIFY(link.closed->wait(LongMs));
    QVERIFY2(t.elapsed() >= notBeforeMs && t.elapsed() <= withinMs, qPrintable(QString::number(t.elapsed())));
    QuietFor(100);
    QCOMPARE(link.closed->count(), 1);
    QVERIFY(link.Stop()); // joined and closed within its bound
    QCOMPARE(sim.openHandles(), 0);
}

void TestLinkWorker::notTakenIsWaitedOut()
{
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim);
    QVERIFY(link.ReadOut());
    QTRY_VERIFY(link.lamps->count() > 0);
    // Enough for the write to meet one, whatever level reads are ahead of it.
    sim.setNotTaken(3, 300);
    {
        ModelLocker lock;
        TestCurGroup().Out[0].Gain = 55;
    }
    QTRY_VERIFY_WITH_TIMEOUT(LiveMatches(sim), 30000);
    QuietFor(100);
    QCOMPARE(CountFrames(sim, CmdWrite, 4, 0, 31), 1); // no resend
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkWorker::stopEndsAPendingWait()
{
    // Limits far longer than the bound: a stop that sat the read out would miss it by seconds.
    std::atomic<int> seen{0};
    SimProcessor sim;
    LoadProcessor(sim);
    Link link(sim, ProductionLimits.Scaled(10));
    QVERIFY(link.ReadOut());
    // Silence from the request after the next one on: once that is out, the
    // worker sits in its read.
    sim.setFrameObserver([&](const SimFrame &) {
        if (++seen == 1) sim.setReplyFault(SimReplyFault::Silence);
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen >= 2, 30000);
    QElapsedTimer t;
    t.start();
    QVERIFY(link.Stop());
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(link.closed->count(), 0); // a requested stop is no link loss
    QCOMPARE(sim.openHandles(), 0);
    QCOMPARE(int(USBOpenFlg), 0);
    sim.setFrameObserver(nullptr);
}

void TestLinkWorker::closeWaitsForTheThread()
{
    auto state = std::make_shared<StubbornState>();
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::make_unique<StubbornTransport>(state));
    worker->StartHandshake();
    worker->start();
    QTRY_VERIFY(state->inRead);
    QVERIFY(!worker->StopAndClose(200)); // the thread is still inside the read
    QVERIFY(state->open);
    // The read ends a while after the delete has begun: a delete that closed
    // before joining would close inside it.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state->release = true;
    });
    delete worker; // joins, then closes
    release.join();
    QVERIFY(!state->open);
    QVERIFY(!state->closedDuringIo);
}

QTEST_GUILESS_MAIN(TestLinkWorker)
#include "tst_link_worker.moc"
