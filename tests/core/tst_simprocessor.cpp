// The simulated processor at byte level: the other tests trust its answers,
// so its framing, its state and its faults are checked here from outside.
#include "support/SimProcessor.h"

#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Result of Receive. The defaults describe a reply that never became a whole frame, so a test can
// tell "nothing usable came" (status -1) from "a whole frame came but its check failed" (status
// set, ok false).
struct Parsed
{
    // True when both the checksum and the end byte match; the status isn't judged here.
    bool ok = false;
    int status = -1, group = -1, cls = -1, type = -1, item = -1;
    QByteArray data;
    // Counts the reports read, including those of a reply that could not be parsed.
    int reports = 0;
};

// Request frame as the program builds it: sync, command, device 1, group,
// class, type, item, 0, 0, length LE, data, XOR of 4..13+n, 0xAA.
QByteArray Frame(int cmd, int group, int cls, int type, int item, const QByteArray &data)
{
    // The data sits between 14 bytes of header and 2 closing bytes, checksum and end mark. Zero
    // filling also sets bytes 10 and 11, which are not written below.
    QByteArray f(data.size() + 16, '\0');
    const char head[] = {'\x7C', '\x7C', '\x7C', '\xEE'};
    std::memcpy(f.data(), head, 4);
    f[4] = char(cmd);
    f[5] = 1;
    f[6] = char(group);
    f[7] = char(cls);
    f[8] = char(type);
    f[9] = char(item);
    // Low byte first: 296 bytes of data give 0x28 here and 0x01 in the next byte.
    f[12] = char(data.size() & 0xFF);
    f[13] = char(data.size() >> 8);
    std::memcpy(f.data() + 14, data.constData(), size_t(data.size()));
    uint8_t x = 0;
    // Leaves out the four sync bytes and runs through the last data byte, so it has to come after
    // all the other fields are in place.
    for (int i = 4; i < 14 + data.size(); ++i) x ^= uint8_t(f[i]);
    f[14 + data.size()] = char(x);
    f[15 + data.size()] = char(0xAA);
    return f;
}

// A read carries eight zero bytes of data, which makes the frame 24 bytes long, so it fits into
// one report.
QByteArray ReadReq(int group, int cls, int type, int item)
{
    return Frame(0xA2, group, cls, type, item, QByteArray(8, '\0'));
}

// Cuts the frame into 64-byte payloads. Byte 0 of each report stays zero and the payload starts at
// byte 1; the last report is padded with zeros. Gives false at the first write that isn't Ok,
// leaving the frame partly sent.
bool Send(HidTransport &t, const QByteArray &frame)
{
    for (int k = 0; k < frame.size(); k += 64) {
        // Declared inside the loop so that it is zeroed for each report; otherwise the tail of a
        // short last piece would hold bytes of the one before.
        uint8_t r[HidReportSize] = {};
        std::memcpy(r + 1, frame.constData() + k, size_t(std::min(64, int(frame.size()) - k)));
        if (t.write(r, 100) != HidIoResult::Ok) return false;
    }
    return true;
}

// Reads one reply frame; the processor starts each at the first payload byte.
Parsed Receive(HidTransport &t, int timeoutMs = 200)
{
    Parsed p;
    QByteArray got;
    uint8_t r[HidReportSize];
    // The timeout applies to each read, not to the whole reply. When it runs out, the loop ends
    // and the result keeps its defaults apart from the report count.
    while (t.read(r, timeoutMs) == HidIoResult::Ok) {
        ++p.reports;
        got.append(reinterpret_cast<const char *>(r + 1), 64);
        // The length field ends at byte 13, so nothing can be judged with fewer than 14 bytes.
        if (got.size() < 14) continue;
        if (!got.startsWith("\x7C\x7C\x7C\xEE")) return p;
        const int n = uint8_t(got[12]) | uint8_t(got[13]) << 8;
        // The frame takes n + 16 bytes: with n = 296 that is 312, complete after the fifth report
        // (320 bytes). The padding behind it is ignored.
        if (got.size() < n + 16) continue;
        uint8_t x = 0;
        for (int i = 4; i < 14 + n; ++i) x ^= uint8_t(got[i]);
        // The fields below are filled even if this comes out false, which lets the fault tests
        // look at the status and data of a damaged frame.
        p.ok = x == uint8_t(got[14 + n]) && uint8_t(got[15 + n]) == 0xAA;
        p.status = uint8_t(got[4]);
        p.group = uint8_t(got[6]);
        p.cls = uint8_t(got[7]);
        p.type = uint8_t(got[8]);
        p.item = uint8_t(got[9]);
        p.data = got.mid(14, n);
        return p;
    }
    return p;
}

// Test bytes that differ from their neighbours, so shifted data shows up. The values wrap at 256
// and repeat only after 256 bytes; the seed tells blocks apart. Pattern(4, 0) is 0, 7, 14, 21.
QByteArray Pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(i * 7 + seed);
    return b;
}

} // namespace

// Lets the fault type be a column of the data table, where values are stored by meta type.
Q_DECLARE_METATYPE(SimReplyFault)

class TestSimProcessor : public QObject
{
    Q_OBJECT
private slots:
    void identificationAndTiming();
    void channelWriteThenReadBack();
    void systemItemsAndNames();
    void musicFollowsTheSource();
    void notTaken();
    void replyFaults_data();
    void replyFaults();
    void badRequestIsCounted();
    void unplugAndReplug();
    void cancelAndStall();
    void loaderRestartAndImages();
};

// Finds the processor by its ids, opens it and measures one read exchange with a slow wire, to
// prove that the simulated report time is really spent in both directions.
void TestSimProcessor::identificationAndTiming()
{
    SimProcessor sim;
    auto t = sim.makeTransport();
    const QList<HidDeviceInfo> devs = t->enumerate(ProcessorVendorId, ProcessorProductId);
    QCOMPARE(devs.size(), 1);
    QCOMPARE(devs[0].path, sim.path());
    QCOMPARE(devs[0].release, ProcessorRelease);
    QCOMPARE(t->enumerate(0x1234, 0).size(), 0);
    QCOMPARE(t->open(QStringLiteral("/dev/none")), HidOpenResult::NotFound);
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    sim.setReportTimeUs(20000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    const Parsed p = Receive(*t);
    const auto received = std::chrono::steady_clock::now();
    // Request and reply take one report each, 2 x 20 ms = 40 ms; the bound leaves 2 ms of slack.
    QVERIFY(clock.elapsed() >= 38);
    // The reply needs its own report time on the wire, after the request's last report.
    QVERIFY(received - sim.frames().value(0).time >= std::chrono::milliseconds(20));
    QVERIFY(p.ok);
    QCOMPARE(p.status, 0x53);
    QCOMPARE(p.cls, 9);
    QCOMPARE(p.type, 4);
    QCOMPARE(p.data.size(), 16);
    // The identification has 11 characters; the remaining 5 of the 16 bytes are zeros.
    QCOMPARE(p.data.left(11), QByteArray(SimDefaultIdentification));
    QCOMPARE(p.data.mid(11), QByteArray(5, '\0'));
    QCOMPARE(sim.frames().size(), 1);
    QCOMPARE(sim.frames()[0].command, uint8_t(0xA2));
}

// Writes a whole output record, overwrites one item of it and reads the record back, comparing
// both the reply and the simulator's stored copy. The same is done for an input without the item
// step, followed by requests that point outside the tables.
void TestSimProcessor::channelWriteThenReadBack()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    // Whole output 7 of preset 2: 312 bytes in five reports, acknowledged with no data.
    const QByteArray rec = Pattern(int(sizeof(OutCH_Data)), 3);
    const QByteArray whole = Frame(0xA1, 2, 4, 7, 0, rec);
    QCOMPARE(whole.size(), 312);
    QVERIFY(Send(*t, whole));
    // 312 bytes are four full payloads of 64 and one of 56.
    QCOMPARE(sim.reportsWritten(), 5);
    Parsed ack = Receive(*t);
    QVERIFY(ack.ok);
    QCOMPARE(ack.status, 0x51);
    QCOMPARE(ack.data.size(), 0);
    QCOMPARE((QList<int>{ack.group, ack.cls, ack.type}), (QList<int>{2, 4, 7}));

    // Item 31 (bytes 248..255) of the same record.
    const QByteArray item = Pattern(8, 100);
    QVERIFY(Send(*t, Frame(0xA1, 2, 4, 7, 31, item)));
    QCOMPARE(Receive(*t).status, 0x51);

    // Item 119 asks for the whole output record, whereas the whole write used item 0; inputs use 0
    // for both.
    QVERIFY(Send(*t, ReadReq(2, 4, 7, 119)));
    const Parsed back = Receive(*t);
    QVERIFY(back.ok);
    QCOMPARE(back.status, 0x53);
    QCOMPARE(back.reports, 5);
    QByteArray expect = rec;
    expect.replace(248, 8, item);
    QCOMPARE(back.data, expect);
    const Group_Data g = sim.group(2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g.Out[7]), sizeof(OutCH_Data)), expect);
    QCOMPARE(sim.group(0).Out[7].Gain, int16_t(600)); // the live tuning is untouched: the default

    // Inputs: whole write of input 19 in group 0, then read with item 0.
    const QByteArray in = Pattern(int(sizeof(InCH_Data)), 9);
    QVERIFY(Send(*t, Frame(0xA1, 0, 3, 19, 0, in)));
    QCOMPARE(Receive(*t).status, 0x51);
    QVERIFY(Send(*t, ReadReq(0, 3, 19, 0)));
    QCOMPARE(Receive(*t).data, in);

    // Out of range: output 16, group 7, an item past the record.
    for (const QByteArray &bad : {Frame(0xA1, 0, 4, 16, 31, item), Frame(0xA1, 7, 4, 0, 31, item),
                                  Frame(0xA1, 0, 3, 0, 14, item), ReadReq(0, 4, 16, 119)}) {
        QVERIFY(Send(*t, bad));
        // Each refusal is read before the next request goes out, so an answer can't be mistaken
        // for that of a later request.
        QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    }
    // Requests outside the tables are well-formed frames: they get StatusError but don't raise the
    // count of bad ones.
    QCOMPARE(sim.badFrames(), 0);
}

// Writes the parts of the system block one by one and reads them back as a whole, then does the
// same for a preset name, sets the levels and ends with a factory reset that must undo the system
// writes.
void TestSimProcessor::systemItemsAndNames()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    struct Case
    {
        // The write's type, its number of bytes, and where those bytes land in the 80-byte system
        // block.
        int type, length, from;
    };
    // The four parts join without gaps: 0 to 7, 8 to 15, 16 to 63 and 64 to 71. The type doubles
    // as the seed, so a part stored in another's place is found.
    for (const Case c : {Case{2, 8, 0}, Case{5, 8, 8}, Case{6, 48, 16}, Case{10, 8, 64}}) {
        QVERIFY(Send(*t, Frame(0xA1, 0, 9, c.type, 0, Pattern(c.length, c.type))));
        QCOMPARE(Receive(*t).status, 0x51);
    }
    QVERIFY(Send(*t, ReadReq(0, 9, 7, 0)));
    const Parsed sys = Receive(*t);
    QCOMPARE(sys.data.size(), 80);
    QCOMPARE(sys.data.mid(0, 8), Pattern(8, 2));
    QCOMPARE(sys.data.mid(8, 8), Pattern(8, 5));
    QCOMPARE(sys.data.mid(16, 48), Pattern(48, 6));
    QCOMPARE(sys.data.mid(64, 8), Pattern(8, 10));
    // None of the writes reaches the last eight bytes, so they must still be zero.
    QCOMPARE(sys.data.mid(72, 8), QByteArray(8, '\0'));

    // A preset's name is written with group g and read back from it.
    const QByteArray name = QByteArray("Club") + QByteArray(12, '\0');
    QVERIFY(Send(*t, Frame(0xA1, 4, 9, 0, 0, name)));
    QCOMPARE(Receive(*t).status, 0x51);
    QVERIFY(Send(*t, ReadReq(4, 9, 0, 0)));
    QCOMPARE(Receive(*t).data, name);
    // Building a QByteArray from the char pointer stops at the first zero, so the padding drops
    // out of the comparison.
    QCOMPARE(QByteArray(sim.group(4).Head.Name), QByteArray("Club"));

    // Levels and factory reset.
    sim.setLevels(Pattern(52, 1));
    QVERIFY(Send(*t, ReadReq(0, 9, 3, 0)));
    QCOMPARE(Receive(*t).data, Pattern(52, 1));
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 96, 0, QByteArray(8, '\0'))));
    QCOMPARE(Receive(*t).status, 0x51);
    QCOMPARE(sim.factoryResets(), 1);
    // The factory state: the default tuning and system block.
    Group_Data live;
    SYS_Data factory;
    SimFactoryState(live, factory);
    const SYS_Data now = sim.system();
    QCOMPARE(now.MasterVolume, int16_t(27));
    // Compares the raw 80 bytes, so a field left over from the writes above fails here even if the
    // volume is right.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&now), 80),
             QByteArray(reinterpret_cast<const char *>(&factory), 80));
    QCOMPARE(sim.group(0).Out[3].Gain, int16_t(600));
}

// With music on, the level replies move, light the playing source's inputs
// only and name it in entry 51, following a switch the program writes.
void TestSimProcessor::musicFollowsTheSource()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    SYS_Data sys = sim.system();
    sys.MainSource = 0;
    sys.HiLevelCHNum = 4;
    sys.AUXCHNum = 2;
    // Clears the pair flags first, so that the two set next are the only high-level pairs whatever
    // the default was.
    std::fill(std::begin(sys.InPairHiLevel), std::end(sys.InPairHiLevel), 0);
    sys.InPairHiLevel[0] = sys.InPairHiLevel[1] = 1; // inputs 3..6 high level, 7 and 8 AUX
    sim.setSystem(sys);
    sim.setLevels(Pattern(52, 1));
    sim.setMusic(true);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    const auto levels = [&] {
        // QVERIFY can't be used in a lambda that returns a value, since it leaves by a plain
        // return. A failed send gives an empty array instead, which the size check below catches.
        if (!Send(*t, ReadReq(0, 9, 3, 0))) return QByteArray();
        return Receive(*t).data;
    };
    // Which of the inputs' entries (31..50) light a lamp.
    const auto lit = [](const QByteArray &l) {
        QList<int> on;
        for (int i = 31; i <= 50; ++i)
            if (uint8_t(l[i]) > 70) on.append(i);
        return on;
    };
    struct Case
    {
        int source;
        QList<int> lit;
    };
    // Sources 0 and 1 light the same two entries. Source 3 lights four, 35 to 38, matching the
    // four high-level channels set above, and source 4 the two AUX entries after them.
    for (const Case &c : {Case{0, {31, 32}}, Case{1, {31, 32}}, Case{2, {33, 34}}, Case{3, {35, 36, 37, 38}},
                          Case{4, {39, 40}}}) {
        // Type 2 replaces the first eight bytes of the system block. They are copied from sys so
        // that only byte 0, the source, changes.
        QByteArray head = QByteArray(reinterpret_cast<const char *>(&sys), 8);
        head[0] = char(c.source);
        QVERIFY(Send(*t, Frame(0xA1, 0, 9, 2, 0, head)));
        QCOMPARE(Receive(*t).status, 0x51);
        const QByteArray first = levels(), second = levels();
        // Checked before the lines that index up to entry 51.
        QCOMPARE(first.size(), 52);
        QCOMPARE(int(first[51]), c.source);
        QCOMPARE(lit(first), c.lit);
        QCOMPARE(lit(second), c.lit);
        // Two replies in a row must differ in the 31 bands, while the set of lit inputs stays the
        // same in both.
        QVERIFY2(first.left(31) != second.left(31), "the analyzer bands stand still");
        for (int b = 0; b < 31; ++b) QVERIFY(uint8_t(first[b]) > 40 && uint8_t(first[b]) < 140);
    }
    // Music off: the set bytes again.
    sim.setMusic(false);
    QCOMPARE(levels(), Pattern(52, 1));
}

// A request can first be answered with status 0x52 and get its real reply later, or not at all.
// Both forms are set for a single request, and the request isn't sent again in between.
void TestSimProcessor::notTaken()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    // The first number is how many requests are affected, the second the delay of the real reply
    // in ms; -1 means that it never comes.
    sim.setNotTaken(1, 30);
    QElapsedTimer clock; // started before the request, so the 30 ms cannot have begun earlier
    clock.start();
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    const Parsed first = Receive(*t);
    QCOMPARE(first.status, 0x52);
    // The early answer carries the type of the request, so it can be matched to it.
    QCOMPARE(first.type, 4);
    const Parsed real = Receive(*t);
    QVERIFY2(clock.elapsed() >= 30, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(real.status, 0x53);
    // Two answers, yet one request frame: the second came without a repeat.
    QCOMPARE(sim.frames().size(), 1);

    // Only the next request: the one after is answered at once.
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    QCOMPARE(Receive(*t).status, 0x53);

    // Not taken and never answered.
    sim.setNotTaken(1, -1);
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    QCOMPARE(Receive(*t).status, 0x52);
    uint8_t r[HidReportSize];
    QCOMPARE(t->read(r, 50), HidIoResult::Timeout);
}

// One row per fault, with what Receive must make of it. Where status is -1 no whole frame was
// parsed, and the data size is not compared.
void TestSimProcessor::replyFaults_data()
{
    QTest::addColumn<SimReplyFault>("fault");
    QTest::addColumn<bool>("anyReport"); // some report arrives
    QTest::addColumn<bool>("frameOk");   // it parses as a good frame
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("dataSize");
    QTest::newRow("none") << SimReplyFault::None << true << true << 0x53 << 296;
    QTest::newRow("silence") << SimReplyFault::Silence << false << false << -1 << 0;
    QTest::newRow("garbage") << SimReplyFault::Garbage << true << false << -1 << 0;
    QTest::newRow("truncated") << SimReplyFault::Truncated << true << false << -1 << 0;
    // The length field agrees with the data sent here, as in the two rows below: the frame itself
    // is good and only its size is wrong for the 296 bytes asked for.
    QTest::newRow("short data") << SimReplyFault::ShortData << true << true << 0x53 << 148;
    QTest::newRow("long data") << SimReplyFault::LongData << true << true << 0x53 << 360;
    QTest::newRow("huge length") << SimReplyFault::HugeLength << true << true << 0x53 << 1000;
    // The whole frame arrives and its fields are readable, so status and size are as normal and
    // only ok is false.
    QTest::newRow("bad checksum") << SimReplyFault::BadChecksum << true << false << 0x53 << 296;
    QTest::newRow("bad end") << SimReplyFault::BadEnd << true << false << 0x53 << 296;
    QTest::newRow("wrong status") << SimReplyFault::WrongStatus << true << true << 0x45 << 296;
}

void TestSimProcessor::replyFaults()
{
    QFETCH(SimReplyFault, fault);
    QFETCH(bool, anyReport);
    QFETCH(bool, frameOk);
    QFETCH(int, status);
    QFETCH(int, dataSize);
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    sim.setReplyFault(fault, 1);
    QVERIFY(Send(*t, ReadReq(0, 4, 15, 119)));
    // A shorter limit than the default, because the silent and truncated rows have to wait it out.
    const Parsed p = Receive(*t, 50);
    QCOMPARE(p.reports > 0, anyReport);
    QCOMPARE(p.ok, frameOk);
    QCOMPARE(p.status, status);
    if (status >= 0) QCOMPARE(p.data.size(), dataSize);
    uint8_t r[HidReportSize];
    // Receive may stop before a faulty reply has ended. The leftover reports are drained here, or
    // the next Receive would start in the middle of the old reply.
    while (t->read(r, 10) == HidIoResult::Ok) {}

    // The fault was for one reply only.
    QVERIFY(Send(*t, ReadReq(0, 4, 15, 119)));
    const Parsed next = Receive(*t);
    QVERIFY(next.ok);
    QCOMPARE(next.data.size(), 296);
}

// Sends four kinds of input that are not proper requests and follows the counter: a wrong checksum
// makes it 1, a read with nonzero data 2, a report without sync 3, and the connect pattern leaves
// it at 3.
void TestSimProcessor::badRequestIsCounted()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    QByteArray f = ReadReq(0, 9, 4, 0);
    // With eight bytes of data the checksum is byte 22; flipping one bit spoils it and leaves the
    // end mark alone.
    f[14 + 8] = char(f[14 + 8] ^ 1); // checksum
    QVERIFY(Send(*t, f));
    QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    QCOMPARE(sim.badFrames(), 1);
    // The rejected frame is still recorded, marked as not valid.
    QVERIFY(!sim.frames().last().valid);
    QVERIFY(Send(*t, Frame(0xA2, 0, 9, 4, 0, QByteArray(8, '\1')))); // a read must carry zeros
    QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    QCOMPARE(sim.badFrames(), 2);
    // A report that does not start a frame, and a connect pattern (not a frame).
    uint8_t junk[HidReportSize] = {0, 1, 2, 3};
    QCOMPARE(t->write(junk, 100), HidIoResult::Ok);
    QCOMPARE(sim.badFrames(), 3);
    uint8_t connect[HidReportSize] = {};
    for (int i = 0; i < 32; ++i) {
        // 32 pairs fill payload bytes 1 to 64, so the whole report consists of the pattern.
        connect[1 + 2 * i] = 0x43;
        connect[2 + 2 * i] = 0x11;
    }
    QCOMPARE(t->write(connect, 100), HidIoResult::Ok);
    QCOMPARE(sim.badFrames(), 3);
    QCOMPARE(sim.connectPatternReports(), 1);
}

// Follows one transport through the loss of the device and its return under another node, then
// puts two processors on one bus. An open handle doesn't survive the unplugging; it takes a new
// open to go on.
void TestSimProcessor::unplugAndReplug()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    QList<QPair<QString, bool>> seen;
    sim.setPresenceObserver([&](const QString &path, bool arrived) { seen.append({path, arrived}); });
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    // Sent without reading the reply, so that one is pending when the device goes.
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    sim.unplug();
    uint8_t r[HidReportSize] = {};
    QCOMPARE(t->read(r, 50), HidIoResult::Error); // the pending reply is lost
    QCOMPARE(t->write(r, 50), HidIoResult::Error);
    // Zero ids filter nothing, so an empty list means that no device is present at all.
    QCOMPARE(t->enumerate(0, 0).size(), 0);
    QCOMPARE(t->open(QStringLiteral("/dev/hidraw-sim0")), HidOpenResult::NotFound);

    sim.plugIn(QStringLiteral("/dev/hidraw-sim9"));
    // value(0) gives an empty entry if the list is empty, so the test fails cleanly instead of
    // indexing past the end.
    QCOMPARE(t->enumerate(0, 0).value(0).path, QStringLiteral("/dev/hidraw-sim9"));
    QCOMPARE(t->enumerate(0, 0).value(0).usbPort, QStringLiteral("1-1"));
    QCOMPARE(t->open(QStringLiteral("/dev/hidraw-sim9")), HidOpenResult::Ok);
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    QCOMPARE(Receive(*t).status, 0x53);
    QCOMPARE(seen, (QList<QPair<QString, bool>>{{QStringLiteral("/dev/hidraw-sim0"), false},
                                                {QStringLiteral("/dev/hidraw-sim9"), true}}));

    // Two processors on one bus; a node without rights.
    SimProcessor other(QStringLiteral("/dev/hidraw-sim5"), QStringLiteral("1-2"));
    other.setAccessDenied(true);
    auto both = SimProcessor::makeTransport({&sim, &other});
    QCOMPARE(both->enumerate(ProcessorVendorId, ProcessorProductId).size(), 2);
    QCOMPARE(both->open(other.path()), HidOpenResult::AccessDenied);
    // A refused open must not leave a handle counted. The one on sim belongs to t, from its open
    // after the replug.
    QCOMPARE(other.openHandles(), 0);
    QCOMPARE(sim.openHandles(), 1);
    t->close();
    QCOMPARE(sim.openHandles(), 0);
}

// Covers a read cut short from another thread, a write that can't get through, and a device that
// sends reports nobody asked for.
void TestSimProcessor::cancelAndStall()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    // A limit the cancel must cut short, and a bound well under it that a
    // busy machine meets.
    constexpr int LongMs = 30000, SoonMs = 3000;
    QElapsedTimer clock;
    clock.start();
    // The read blocks this thread, so the cancel has to come from a second one; the 30 ms let the
    // read begin first.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t->cancel();
    });
    uint8_t r[HidReportSize] = {};
    QCOMPARE(t->read(r, LongMs), HidIoResult::Cancelled);
    canceller.join();
    QVERIFY2(clock.elapsed() < SoonMs, qPrintable(QString::number(clock.elapsed())));
    // A cancel isn't used up by the read it ended: the transport refuses further work until it is
    // opened again.
    QCOMPARE(t->write(r, 100), HidIoResult::Cancelled); // until the next open
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    sim.setWriteStall(true);
    clock.restart();
    // A stalled write must use its full 40 ms and then give up; the upper bound only rules out a
    // hang.
    QCOMPARE(t->write(r, 40), HidIoResult::Timeout);
    QVERIFY2(clock.elapsed() >= 40 && clock.elapsed() < 40 + SoonMs,
             qPrintable(QString::number(clock.elapsed())));
    sim.setWriteStall(false);
    sim.setBabble(true);
    QCOMPARE(t->read(r, 100), HidIoResult::Ok);
    // The unasked report holds no sync sequence, so it can't be taken for the start of a reply.
    QVERIFY(!QByteArray(reinterpret_cast<const char *>(r + 1), 64).contains("\x7C\x7C\x7C\xEE"));
}

// Walks through a firmware update: into the loader by type 54, commands out of order, DSP flash by
// 58 and 59, controller image by 55, 56 and 57, then the restart to normal. Each restart kills the
// open handle, so the transport is opened again after both.
void TestSimProcessor::loaderRestartAndImages()
{
    // Gone and back are told by the observer: a busy test thread could miss
    // the 300 ms of absence if it looked for itself.
    std::atomic<int> gone{0}, back{0};
    SimProcessor sim;
    sim.setPresenceObserver([&](const QString &, bool arrived) { ++(arrived ? back : gone); });
    sim.setReportTimeUs(0);
    sim.setRestartMs(300);
    sim.setRestartPath(QStringLiteral("/dev/hidraw-sim1"));
    auto t = sim.makeTransport();
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);

    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 54, 0, QByteArray(16, '\0'))));
    // The acknowledgement is read before the device disappears; a reply still pending at that
    // point would be lost.
    const Parsed ack = Receive(*t);
    QCOMPARE(ack.status, 0x51);
    QCOMPARE(ack.type, 54);
    QTRY_COMPARE_WITH_TIMEOUT(gone.load(), 1, 30000);
    uint8_t r[HidReportSize] = {};
    QCOMPARE(t->read(r, 10), HidIoResult::Error); // the handle from before stays dead
    QTRY_COMPARE_WITH_TIMEOUT(back.load(), 1, 30000);
    QVERIFY(sim.isPresent());
    QCOMPARE(sim.mode(), SimProcessor::Mode::Loader);
    QCOMPARE(sim.loaderEntries(), 1);
    // Found again by its USB port, under its new node.
    const HidDeviceInfo again = t->enumerate(ProcessorVendorId, ProcessorProductId).value(0);
    QCOMPARE(again.usbPort, sim.usbPort());
    QCOMPARE(t->open(again.path), HidOpenResult::Ok);

    // The loader answers only firmware commands, each acknowledged with its type.
    QVERIFY(Send(*t, ReadReq(0, 9, 4, 0)));
    QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    // ... and only in order: no chunk before its start or erase.
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 59, 0, QByteArray(48, '\0'))));
    QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 56, 0, QByteArray(48, '\0'))));
    QCOMPARE(Receive(*t).status, int(SimProcessor::StatusError));
    // The erase opens the way for type 59 chunks, which were refused a moment ago.
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 58, 0, QByteArray(16, '\0'))));
    QCOMPARE(Receive(*t).type, 58);
    QCOMPARE(sim.erases(), 1);
    QByteArray chunk = Pattern(48, 1);
    // The first four bytes of a chunk are its address, low byte first: 0x2C + 0x01 * 256 = 300.
    // The other 44 are the data.
    chunk[0] = char(0x2C); // address 300 = 0x12C
    chunk[1] = 0x01;
    chunk[2] = chunk[3] = 0;
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 59, 0, chunk)));
    QCOMPARE(Receive(*t).type, 59);
    QCOMPARE(sim.dspFlash().mid(300, 44), chunk.mid(4));
    // The byte just before the chunk still has its erased value, so the write did not begin too
    // early.
    QCOMPARE(uint8_t(sim.dspFlash()[299]), uint8_t(0xFF));

    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 55, 0, Pattern(4, 0))));
    QCOMPARE(Receive(*t).type, 55);
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 56, 0, Pattern(48, 4))));
    QCOMPARE(Receive(*t).type, 56);
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 57, 0, QByteArray(1, '\x5A'))));
    QCOMPARE(Receive(*t).type, 57);
    // The start command already brings the first 4 bytes of the image and the chunk adds 48, 52 in
    // all. The order of the sum matters.
    QCOMPARE(sim.mcuImage(), Pattern(4, 0) + Pattern(48, 4));
    QCOMPARE(sim.mcuCheckByte(), 0x5A);
    QVERIFY(sim.firmwareComplete());
    // And back to normal after its restart.
    QTRY_COMPARE_WITH_TIMEOUT(back.load(), 2, 30000);
    QCOMPARE(sim.mode(), SimProcessor::Mode::Normal);
    QVERIFY(sim.isPresent());

    // Silence after a chosen command.
    QCOMPARE(t->open(sim.path()), HidOpenResult::Ok);
    sim.setSilentForType(54);
    QVERIFY(Send(*t, Frame(0xA1, 0, 9, 54, 0, QByteArray(16, '\0'))));
    QCOMPARE(t->read(r, 100), HidIoResult::Timeout);
    // The silenced command has no effect either: the processor stays in normal mode instead of
    // going into the loader.
    QCOMPARE(sim.mode(), SimProcessor::Mode::Normal);
}

QTEST_GUILESS_MAIN(TestSimProcessor)
#include "tst_simprocessor.moc"
