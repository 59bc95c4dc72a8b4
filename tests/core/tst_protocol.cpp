// Packet protocol: frames byte for byte, cutting into reports, the reply
// collector, the reply status table and the packet sequences the worker
// queues for its whole-device operations.
#include "core/BufDataProce.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <cstring>

// Checks the packet protocol at three levels: the builder's bytes, the collector that finds
// replies in a report stream, and the packets the worker queues or stores for each operation.
// Workers are constructed with nullptr and called directly, so the shared send queue and the
// shared tuning records are where results show up. Expected queues are written as lists of decoded
// packets with W and R, and Queue() checks each frame's shape while decoding it. Replies are built
// by ReplyFrame, cut by Payloads and fed in by Deliver. All of this state is global, so ResetModel
// has to run before each case.
Q_DECLARE_METATYPE(ReplyEffect)

namespace {

// Blanks are skipped by fromHex, so expected frames can be spaced out by field.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A reply frame as the processor would send it (independent of the builder).
QByteArray ReplyFrame(uint8_t status, uint8_t group, uint8_t cls, uint8_t type, uint8_t item,
                      const QByteArray &data, int lengthField = -1)
{
    // A negative lengthField means the true data size. An explicit one lets the header lie about
    // the length, as the collector row does with 1000 claimed over 40 bytes of data.
    const int n = lengthField < 0 ? data.size() : lengthField;
    QByteArray f = Hex("7c7c7cee");
    f.append(char(status)).append(char(1)).append(char(group)).append(char(cls));
    f.append(char(type)).append(char(item)).append(2, '\0');
    // The length is little-endian at offsets 12 and 13, so 296 (0x0128) goes out as 28 01, and the
    // data starts at offset 14.
    f.append(char(n & 0xFF)).append(char(n >> 8));
    f.append(data);
    uint8_t sum = 0;
    // The checksum is the XOR of everything from offset 4 up to the last data byte. The four sync
    // bytes stay out of it, and so do the checksum and the end byte.
    for (int i = 4; i < f.size(); ++i) sum ^= uint8_t(f[i]);
    f.append(char(sum)).append(char(0xAA));
    return f;
}

// Cuts a byte stream into 64-byte payloads, zero-padding the last.
QList<QByteArray> Payloads(const QByteArray &stream)
{
    QList<QByteArray> out;
    for (int i = 0; i < stream.size(); i += 64) {
        QByteArray p = stream.mid(i, 64);
        // Padding appends nothing when the piece is already 64 bytes long. A 128-byte frame
        // therefore gives exactly two payloads and no empty third one, and an empty stream gives
        // none.
        p.append(64 - p.size(), '\0');
        out.append(p);
    }
    return out;
}

// One queued frame reduced to its header fields, its data length and the sequence number kept
// beside it. The data bytes are not part of it, so a test that cares about them compares
// QueuedData separately.
struct Pkt
{
    int cmd, group, cls, type, item, len, seq;
    bool operator==(const Pkt &o) const
    {
        return cmd == o.cmd && group == o.group && cls == o.cls && type == o.type && item == o.item &&
               len == o.len && seq == o.seq;
    }
};

// QtTest picks up this overload by argument lookup to print a mismatch. It frees the text with
// delete[], which is why it comes from qstrdup.
char *toString(const Pkt &p)
{
    return qstrdup(QStringLiteral("{%1 g%2 c%3 t%4 i%5 n%6 #%7}")
                       .arg(p.cmd, 0, 16)
                       .arg(p.group)
                       .arg(p.cls)
                       .arg(p.type)
                       .arg(p.item)
                       .arg(p.len)
                       .arg(p.seq)
                       .toLatin1()
                       .constData());
}

// The arguments follow the order of QueueWritePacket (class, type, item, group), not the order in
// the frame, where the group comes before the class. Swapping two of them still compiles, since
// all are plain ints.
Pkt W(int cls, int type, int item, int group, int len, int seq)
{
    return {0xA1, group, cls, type, item, len, seq};
}
Pkt R(int cls, int type, int item, int group, int seq)
{
    // A read request carries 8 data bytes whatever it asks for, so the length is fixed here; the
    // size of the record only shows in the reply.
    return {0xA2, group, cls, type, item, 8, seq};
}

// The queue decoded; every frame must be well formed.
QList<Pkt> Queue()
{
    QueueLocker lock;
    QList<Pkt> out;
    for (int i = 0; i < SendPackList.size(); ++i) {
        const QByteArray &f = SendPackList[i];
        const auto *p = reinterpret_cast<const uint8_t *>(f.constData());
        // Total size is 14 header bytes, n data bytes, the checksum and the end byte, hence n +
        // 16. The checks below tie the length field to the real size of the frame.
        const int n = p[12] | (p[13] << 8);
        uint8_t sum = 0;
        for (int k = 4; k < 14 + n; ++k) sum ^= p[k];
        if (f.size() != n + 16 || f.left(4) != Hex("7c7c7cee") || p[5] != 1 || p[14 + n] != sum ||
            p[15 + n] != 0xAA)
            qFatal("malformed frame %d in the queue", i);
        // Sequence numbers live in a list parallel to the frames. If that list is shorter, the
        // packet gets -1, which no expected list contains, so the two lists drifting apart shows
        // up as a mismatch.
        out.append({p[4], p[6], p[7], p[8], p[9], n, SendSeqList.value(i, -1)});
    }
    return out;
}

QByteArray QueuedData(int index)
{
    QueueLocker lock;
    const QByteArray &f = SendPackList.at(index);
    // Drops the 14 header bytes and the 2 trailing ones, leaving the data alone.
    return f.mid(14, f.size() - 16);
}

// Puts the live tuning, the last-sent copies, the presets, the system blocks, the request flags
// and the send queue at zero. LampData and DeviceVersion are not touched, so a test that depends
// on their earlier content must set it itself.
void ResetModel()
{
    ModelLocker lock;
    std::memset(&TestCurGroup(), 0, sizeof TestCurGroup());
    std::memset(&TestSentGroup(), 0, sizeof TestSentGroup());
    std::memset(UserGroup, 0, sizeof UserGroup);
    std::memset(&TestSysData(), 0, sizeof TestSysData());
    std::memset(&TestSentSysData(), 0, sizeof TestSentSysData());
    // A flag left at 1 by one case would change what the next one queues: PresetTransferFlg alone
    // alters the numbering, the muting and the progress maximum.
    for (auto *f :
         {&Req_Batch, &Req_DownSingle, &Req_DownAll, &Req_InConfig, &Req_OutConfig, &Req_DownMCUPreset,
          &Req_UpMCUPreset, &Req_GetAllPreset, &Req_FactoryReset, &Req_SendName, &PresetTransferFlg})
        *f = 0;
    Req_PresetNum = 0;
    Req_DelPreset = 0;
    ClearSendQueue();
}

// Hands a reply frame to the worker report by report; the result of the last.
bool Deliver(DataCommunication &w, const QByteArray &frame)
{
    bool taken = false;
    for (const QByteArray &p : Payloads(frame)) {
        // HandleReport takes the report with its leading number byte, which is 0 here, so each
        // 64-byte payload is handed over as 65 bytes.
        const QByteArray report = QByteArray(1, '\0') + p;
        // Only the last report's result survives. A 296-byte record needs five reports, and the
        // first four cannot complete a reply, so their results say nothing about it.
        taken = w.HandleReport(reinterpret_cast<const uint8_t *>(report.constData()));
    }
    return taken;
}

// Covers the live and last-sent records, all presets and the levels in one array, so that a single
// comparison shows whether a refused reply wrote into any of them.
QByteArray ModelSnapshot()
{
    ModelLocker lock;
    QByteArray all;
    all += QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    all += QByteArray(reinterpret_cast<const char *>(&SentGroup), sizeof SentGroup);
    all += QByteArray(reinterpret_cast<const char *>(UserGroup), sizeof UserGroup);
    all += QByteArray(reinterpret_cast<const char *>(&SysData), sizeof SysData);
    all += QByteArray(reinterpret_cast<const char *>(&SentSysData), sizeof SentSysData);
    all += QByteArray(reinterpret_cast<const char *>(LampData), sizeof LampData);
    return all;
}

QByteArray RecordBytes(const void *p, int size)
{
    return QByteArray(static_cast<const char *>(p), size);
}

} // namespace

// Each case names the packets or bytes it expects in full rather than a count, so adding, dropping
// or reordering one packet in a worker sequence means changing the matching list here as well.
class TestProtocol : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every data row as well as before every plain test, so rows cannot
    // see each other's queue or records.
    void init() { ResetModel(); }

    void handshakeFrameAndReport();
    void bandWriteFrame();
    void wholeRecordsCutIntoReports();
    void systemItemData();
    void framesOfNothing_data();
    void framesOfNothing();
    void writesMarkWhatTheyCarry_data();
    void writesMarkWhatTheyCarry();

    void collector_data();
    void collector();
    void collectorNeverOverruns();

    void replyStatus_data();
    void replyStatus();

    void replyHandling_data();
    void replyHandling();
    void identification_data();
    void identification();
    void repliesStayInsideTheRecords_data();
    void repliesStayInsideTheRecords();
    void replyPlacement();
    void readOutSequence();
    void presetReadSequence();
    void downloadSequences();
    void channelTypeSequences();
    void presetStoreSequences();
    void presetRecallSequences();
    void singleItemSlots();
};

void TestProtocol::handshakeFrameAndReport()
{
    FrameHeader h;
    h.command = CmdRead;
    h.cls = ClassSystem;
    h.type = SysIdent;
    const QByteArray frame = BufDataProce::BuildFrame(h);
    // The 8 data bytes are zero and only the header feeds the checksum: a2 ^ 01 ^ 09 ^ 04 ^ 08 =
    // a6.
    QCOMPARE(frame, Hex("7c7c7cee a2 01 00 09 04 00 0000 0800 0000000000000000 a6 aa"));

    BufDataProce cutter;
    cutter.SetPacket(frame, frame.size());
    QVERIFY(cutter.NextReport());
    QByteArray report(reinterpret_cast<const char *>(cutter.TxReport()), HidReportSize);
    // The frame is 8 + 16 = 24 bytes, so the single report is the leading zero, the frame and 40
    // bytes of zero padding.
    QCOMPARE(report, QByteArray(1, '\0') + frame + QByteArray(64 - 24, '\0'));
    QVERIFY(!cutter.NextReport());
}

void TestProtocol::bandWriteFrame()
{
    // Item writes of the live tuning carry the shadow, not the live record.
    TestSentGroup().Out[2].EQ[5] = EQ_Band{1000, 650, 133, 0, 0};
    // Live and last-sent values differ in each nonzero field, so the frame below shows which of
    // the two was carried: e803, 8a02 and 8500 are 1000, 650 and 133 from the last-sent copy.
    TestCurGroup().Out[2].EQ[5] = EQ_Band{2000, 600, 10, 0, 0};
    QVERIFY(DataCommunication(nullptr).QueueWritePacket(ClassOutput, 2, 5, 0, false, 0));
    QCOMPARE(Queue(), QList<Pkt>{W(4, 2, 5, 0, 8, 0)});
    QueueLocker lock;
    QCOMPARE(SendPackList.first(), Hex("7c7c7cee a1 01 00 04 02 05 0000 0800 e803 8a02 8500 00 00 4d aa"));
}

void TestProtocol::wholeRecordsCutIntoReports()
{
    // Rising bytes for the input and falling ones for the output make every position
    // distinguishable within a stretch of 256, so a shifted or repeated piece would not compare
    // equal.
    for (int i = 0; i < int(sizeof(InCH_Data)); ++i)
        reinterpret_cast<uint8_t *>(&TestCurGroup().In[7])[i] = uint8_t(i + 1);
    for (int i = 0; i < int(sizeof(OutCH_Data)); ++i)
        reinterpret_cast<uint8_t *>(&UserGroup[2].Out[15])[i] = uint8_t(255 - i);
    DataCommunication w(nullptr);
    QVERIFY(w.QueueWritePacket(ClassInput, 7, 0, 0, true, 1));
    QVERIFY(w.QueueWritePacket(ClassOutput, 15, 0, 3, true, 2));
    // Group 0 takes the whole record from the live tuning, while group 3 takes it from
    // UserGroup[2]: preset numbers start at 1 and the array at 0.
    QCOMPARE(Queue(), (QList<Pkt>{W(3, 7, 0, 0, 112, 1), W(4, 15, 0, 3, 296, 2)}));
    QCOMPARE(QueuedData(0), RecordBytes(&CurGroup.In[7], sizeof(InCH_Data)));
    QCOMPARE(QueuedData(1), RecordBytes(&UserGroup[2].Out[15], sizeof(OutCH_Data)));

    struct Case
    {
        int index, reports, lastBytes;
    };
    // The input frame is 112 + 16 = 128 bytes, two full reports. The output frame is 296 + 16 =
    // 312 bytes, four full reports and 56 bytes in a fifth, whose last 8 bytes must be zero.
    for (const Case c : {Case{0, 2, 64}, Case{1, 5, 56}}) {
        QByteArray frame;
        {
            QueueLocker lock;
            frame = SendPackList.at(c.index);
        }
        BufDataProce cutter;
        cutter.SetPacket(frame, frame.size());
        QByteArray joined;
        int reports = 0;
        QByteArray last;
        while (cutter.NextReport()) {
            QCOMPARE(cutter.TxReport()[0], uint8_t(0));
            last = QByteArray(reinterpret_cast<const char *>(cutter.TxReport()) + 1, 64);
            joined += last;
            ++reports;
        }
        QCOMPARE(reports, c.reports);
        QCOMPARE(joined.left(frame.size()), frame);
        QCOMPARE(last.mid(c.lastBytes), QByteArray(64 - c.lastBytes, '\0'));
    }
}

void TestProtocol::systemItemData()
{
    auto *sys = reinterpret_cast<uint8_t *>(&TestSentSysData());
    // Each byte holds its own offset, so the comparisons below prove where in the block an item
    // starts: 0 for item 2, 8 for item 5, 16 for item 6 and 64 for item 10.
    for (int i = 0; i < int(sizeof(SYS_Data)); ++i) sys[i] = uint8_t(i);
    // Fills all 16 bytes without a terminator. The name packet must then end in a zero, which
    // costs the last letter: P is replaced and A to O remain.
    std::memcpy(UserGroup[4].Head.Name, "ABCDEFGHIJKLMNOP", 16);
    DataCommunication w(nullptr);
    for (int type : {2, 5, 6, 10, 96}) w.SendSYSID(type);
    w.DelPGGroupID(5);
    // The factory reset is followed by a read-out of the whole processor.
    QList<Pkt> want{W(9, 2, 0, 0, 8, 0),  W(9, 5, 0, 0, 8, 0), W(9, 6, 0, 0, 48, 0), W(9, 10, 0, 0, 8, 0),
                    W(9, 96, 0, 0, 8, 0), R(9, 7, 0, 0, 1),    R(9, 18, 0, 0, 2)};
    // The read-out numbers its packets from 1 to 45, whereas the single items before it and the
    // name after it all carry 0.
    int seq = 2;
    for (int g = 0; g < 7; ++g) want << R(9, 0, 0, g, ++seq);
    for (int ch = 0; ch < 20; ++ch) want << R(3, ch, 119, 0, ++seq);
    for (int ch = 0; ch < 16; ++ch) want << R(4, ch, 119, 0, ++seq);
    want << W(9, 0, 0, 5, 16, 0);
    QCOMPARE(Queue(), want);
    QCOMPARE(QueuedData(0), RecordBytes(sys, 8));
    QCOMPARE(QueuedData(1), RecordBytes(sys + 8, 8));
    QCOMPARE(QueuedData(2), RecordBytes(sys + 16, 48));
    QCOMPARE(QueuedData(3), RecordBytes(sys + 64, 8)); // 8 bytes although the generator block is longer
    QCOMPARE(QueuedData(4), QByteArray(8, '\0'));
    QCOMPARE(QueuedData(want.size() - 1), QByteArray("ABCDEFGHIJKLMNO") + QByteArray(1, '\0'));
}

void TestProtocol::writesMarkWhatTheyCarry_data()
{
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("from"); // bytes of the last-sent copy (shadows in a row) that take the live ones
    QTest::addColumn<int>("size");
    // An item is 8 bytes and its number is its place in the record, so item 34 starts at 34 * 8 =
    // 272. System items lie behind the whole Group_Data, because the test joins the two last-sent
    // copies in that order.
    const int in7 = int(offsetof(Group_Data, In) + 7 * sizeof(InCH_Data));
    const int out5 = int(offsetof(Group_Data, Out) + 5 * sizeof(OutCH_Data));
    const int sys = int(sizeof(Group_Data));
    QTest::newRow("whole input") << 3 << 7 << 0 << 0 << true << false << in7 << 112;
    // Size 0 means that nothing may change in the last-sent copies. A preset is written from
    // UserGroup, which has no such copy, so sending one must not disturb what is recorded for the
    // live tuning.
    QTest::newRow("whole output of a preset") << 4 << 5 << 0 << 2 << true << false << 0 << 0;
    QTest::newRow("batch's mix item") << 4 << 5 << 34 << 0 << false << true << out5 + 272 << 8;
    QTest::newRow("tracker's item") << 4 << 5 << 34 << 0 << false << false << 0 << 0;
    QTest::newRow("batch's layout item") << 9 << 6 << 0 << 0 << false << true << sys + 16 << 48;
    QTest::newRow("batch's generator item") << 9 << 10 << 0 << 0 << false << true << sys + 64 << 8;
    QTest::newRow("tracker's volume item") << 9 << 5 << 0 << 0 << false << false << 0 << 0;
    QTest::newRow("name") << 9 << 0 << 0 << 0 << false << true << 0 << 0;
}

// A write takes into the last-sent copy exactly the live bytes it carries,
// and carries what the copy then holds; nothing else of the copy changes.
void TestProtocol::writesMarkWhatTheyCarry()
{
    QFETCH(int, cls);
    QFETCH(int, type);
    QFETCH(int, item);
    QFETCH(int, group);
    QFETCH(bool, whole);
    QFETCH(bool, live);
    QFETCH(int, from);
    QFETCH(int, size);
    const auto shadows = [] {
        ModelLocker lock;
        return RecordBytes(&SentGroup, sizeof SentGroup) + RecordBytes(&SentSysData, sizeof SentSysData);
    };
    {
        ModelLocker lock;
        // Every source gets its own fill byte, so a byte found in the wrong place tells where it
        // came from: 0x11 live tuning, 0x22 live system block, 0x33 and 0x44 their last-sent
        // copies, 0x55 presets.
        std::memset(&TestCurGroup(), 0x11, sizeof TestCurGroup());
        std::memset(&TestSysData(), 0x22, sizeof TestSysData());
        std::memset(&TestSentGroup(), 0x33, sizeof TestSentGroup());
        std::memset(&TestSentSysData(), 0x44, sizeof TestSentSysData());
        for (Group_Data &g : UserGroup) std::memset(&g, 0x55, sizeof g);
    }
    const QByteArray before = shadows();
    QVERIFY(DataCommunication(nullptr).QueueWritePacket(cls, type, item, group, whole, 0, live));
    const QByteArray after = shadows();
    QByteArray want = before;
    // The offset decides which live fill is expected. Anything below sizeof(Group_Data) came from
    // the tuning, and anything above it from the system block.
    if (size > 0) want.replace(from, size, QByteArray(size, from < int(sizeof(Group_Data)) ? 0x11 : 0x22));
    QCOMPARE(after.toHex(), want.toHex());
    // The packet must hold the same bytes the copy now holds. If they differed, later edits would
    // be compared against something the processor was never sent.
    if (size > 0) QCOMPARE(QueuedData(0), after.mid(from, size));
}

void TestProtocol::framesOfNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("length");
    // Most rows are one past the last valid value: inputs run 0 to 19, outputs 0 to 15, groups 0
    // to 6. A 112-byte input has items 0 to 13 and a 296-byte output items 0 to 36.
    QTest::newRow("input 20") << 0xA1 << 0 << 3 << 20 << 0 << 112;
    QTest::newRow("output 16 item") << 0xA1 << 0 << 4 << 16 << 3 << 8;
    QTest::newRow("input item 14") << 0xA1 << 0 << 3 << 0 << 14 << 8;
    QTest::newRow("output item 37") << 0xA1 << 0 << 4 << 0 << 37 << 8;
    QTest::newRow("whole write of group 7") << 0xA1 << 7 << 4 << 0 << 0 << 296;
    QTest::newRow("name of group 7") << 0xA1 << 7 << 9 << 0 << 0 << 16;
    QTest::newRow("read of group 9") << 0xA2 << 9 << 3 << 0 << 119 << 8;
    QTest::newRow("longer than a packet") << 0xA1 << 0 << 9 << 59 << 0 << 401;
}

void TestProtocol::framesOfNothing()
{
    QFETCH(int, command);
    QFETCH(int, group);
    QFETCH(int, cls);
    QFETCH(int, type);
    QFETCH(int, item);
    QFETCH(int, length);
    FrameHeader h{uint8_t(command), uint8_t(group), uint8_t(cls),
                  uint8_t(type),    uint8_t(item),  uint16_t(length)};
    // Refusal is an empty array, not a shortened or corrected frame, so a caller can tell it from
    // every real frame, which has at least 16 bytes.
    QVERIFY(BufDataProce::BuildFrame(h).isEmpty());
}

void TestProtocol::collector_data()
{
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<int>("acceptedAt"); // index of the payload that completes a reply, -1 none
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");

    const QByteArray levels = Hex("0102030405");
    const QByteArray good = ReplyFrame(0x53, 0, 9, 3, 0, levels);

    QTest::newRow("one report") << Payloads(good) << 0 << 0x53 << 3 << levels;
    QTest::newRow("noise before the sync")
        << Payloads(Hex("00ee7c7cee11") + good) << 0 << 0x53 << 3 << levels;
    {
        // 62 filler bytes push the first two sync bytes to the very end of the report, and the
        // rest of the frame opens the next one. The collector has to keep its sync progress
        // between Feed calls, so the reply completes at index 1.
        QByteArray first(62, '\x55');
        first += Hex("7c7c");
        QTest::newRow("sync split across reports")
            << (QList<QByteArray>{first} + Payloads(good.mid(2))) << 1 << 0x53 << 3 << levels;
    }
    // A search that tried every position would find the last three 7C followed by EE. The
    // collector does not step back after a fourth 7C, and this row holds it to that.
    QTest::newRow("five 7C then EE is no sync")
        << Payloads(Hex("7c7c") + good) << -1 << 0 << 0 << QByteArray();
    {
        QByteArray bad = good;
        bad[bad.size() - 1] = char(0xAB); // checksum right, end byte wrong
        QTest::newRow("bad end byte") << Payloads(bad) << -1 << 0 << 0 << QByteArray();
        // Both frames are 21 bytes and fit one payload. A rejected frame does not cost the rest of
        // the report, so the good one behind it is still found at index 0; after an accepted frame
        // the remainder is dropped instead.
        QTest::newRow("good frame after a bad one") << Payloads(bad + good) << 0 << 0x53 << 3 << levels;
    }
    {
        QByteArray bad = good;
        bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x01);
        QTest::newRow("bad checksum") << Payloads(bad) << -1 << 0 << 0 << QByteArray();
    }
    QTest::newRow("zero-length acknowledgement")
        << Payloads(ReplyFrame(0x51, 0, 4, 2, 31, QByteArray())) << 0 << 0x51 << 2 << QByteArray();
    {
        QByteArray record(296, '\0');
        for (int i = 0; i < record.size(); ++i) record[i] = char(i * 7);
        QTest::newRow("whole output over five reports")
            << Payloads(ReplyFrame(0x53, 0, 4, 15, 119, record)) << 4 << 0x53 << 15 << record;
    }
    {
        // 387 data bytes make a frame of 403, which is six full reports and 19 bytes in a seventh,
        // hence index 6. One data byte more is refused.
        const QByteArray most(387, '\x33');
        QTest::newRow("length 387 fits exactly")
            << Payloads(ReplyFrame(0x53, 0, 9, 7, 0, most)) << 6 << 0x53 << 7 << most;
        const QByteArray tooLong(388, '\x33');
        QTest::newRow("length 388 is dropped")
            << Payloads(ReplyFrame(0x53, 0, 9, 7, 0, tooLong)) << -1 << 0 << 0 << QByteArray();
        QTest::newRow("length field 1000, garbage after")
            << Payloads(ReplyFrame(0x53, 0, 9, 7, 0, QByteArray(40, '\x7c'), 1000)) << -1 << 0 << 0
            << QByteArray();
    }
    {
        // Bytes after a good reply's end byte in the same report are dropped.
        const QByteArray second = ReplyFrame(0x51, 0, 9, 2, 0, QByteArray());
        QTest::newRow("second frame in the same report")
            << Payloads(good + second) << 0 << 0x53 << 3 << levels;
    }
}

void TestProtocol::collector()
{
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(int, acceptedAt);
    QFETCH(int, status);
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    ReplyCollector c;
    int at = -1;
    // Stops at the first accepted payload, so the index also proves that the reply was not
    // reported before its last byte had come in.
    for (int i = 0; i < payloads.size() && at < 0; ++i)
        if (c.Feed(reinterpret_cast<const uint8_t *>(payloads[i].constData()), payloads[i].size())) at = i;
    QCOMPARE(at, acceptedAt);
    if (at < 0) return;
    QVERIFY(c.HasReply());
    QCOMPARE(int(c.Status()), status);
    QCOMPARE(int(c.Type()), type);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(c.Data()), c.Length()), data);
    // Consumed: the next report starts a fresh search.
    const QByteArray zeros(64, '\0');
    QVERIFY(!c.Feed(reinterpret_cast<const uint8_t *>(zeros.constData())));
    QVERIFY(!c.HasReply());
}

void TestProtocol::collectorNeverOverruns()
{
    // A sync followed by endless 0xFF: the length reads 0xFFFF and is refused
    // long before the buffer ends; the search goes on without a reply.
    ReplyCollector c;
    QByteArray p = Hex("7c7c7cee");
    p.append(60, '\xff');
    QVERIFY(!c.Feed(reinterpret_cast<const uint8_t *>(p.constData())));
    const QByteArray ff(64, '\xff');
    for (int i = 0; i < 20; ++i) QVERIFY(!c.Feed(reinterpret_cast<const uint8_t *>(ff.constData())));
    const QByteArray good = ReplyFrame(0x51, 0, 9, 2, 0, QByteArray());
    // The refused length must leave the collector searching again, not stuck waiting for 65535
    // bytes, so an ordinary acknowledgement right afterwards is still accepted.
    QVERIFY(c.Feed(reinterpret_cast<const uint8_t *>(Payloads(good).first().constData())));
}

void TestProtocol::replyStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("cls");
    QTest::addColumn<ReplyEffect>("effect");
    QTest::newRow("data, input") << 0x53 << 3 << ReplyEffect::StoreAndPop;
    QTest::newRow("data, output") << 0x53 << 4 << ReplyEffect::StoreAndPop;
    QTest::newRow("data, system") << 0x53 << 9 << ReplyEffect::StoreAndPop;
    // The class matters only for data replies: those of input, output and system have a record to
    // go to, and data of another class is consumed without releasing the waiting request.
    QTest::newRow("data, other class") << 0x53 << 5 << ReplyEffect::Consume;
    QTest::newRow("acknowledgement") << 0x51 << 4 << ReplyEffect::Pop;
    QTest::newRow("not taken") << 0x52 << 3 << ReplyEffect::KeepWaiting;
    QTest::newRow("unknown status") << 0x45 << 3 << ReplyEffect::Resend;
    QTest::newRow("zero status") << 0x00 << 9 << ReplyEffect::Resend;
}

void TestProtocol::replyStatus()
{
    QFETCH(int, status);
    QFETCH(int, cls);
    QFETCH(ReplyEffect, effect);
    QCOMPARE(ClassifyReply(uint8_t(status), uint8_t(cls)), effect);
}

void TestProtocol::replyHandling_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answersHead"); // the head asks what the reply answers (else output 1, item 31)
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("queueAfter");
    QByteArray levels(52, '\x07');
    levels[51] = 2; // the source playing: Bluetooth
    QTest::newRow("data reply") << ReplyFrame(0x53, 0, 9, 3, 0, levels) << true << true << 1;
    QTest::newRow("data of another class") << ReplyFrame(0x53, 0, 7, 3, 0, levels) << true << true << 2;
    // The request queued for these rows asks for item 0 while the reply names item 31, and it
    // still counts as the answer. Matching goes by group, class and type; the item is not
    // compared.
    QTest::newRow("acknowledgement") << ReplyFrame(0x51, 0, 4, 1, 31, QByteArray()) << true << true << 1;
    QTest::newRow("not taken") << ReplyFrame(0x52, 0, 4, 1, 31, QByteArray()) << true << false << 2;
    QTest::newRow("unknown status") << ReplyFrame(0x45, 0, 4, 1, 31, QByteArray()) << true << true << 2;
    // Late answers of other requests: dropped, the head still waits for its own.
    QTest::newRow("data of another request") << ReplyFrame(0x53, 0, 9, 3, 0, levels) << false << false << 2;
    QTest::newRow("another channel's acknowledgement")
        << ReplyFrame(0x51, 0, 4, 2, 31, QByteArray()) << false << false << 2;
    QTest::newRow("another group's acknowledgement")
        << ReplyFrame(0x51, 3, 4, 1, 31, QByteArray()) << false << false << 2;
    QTest::newRow("another class's acknowledgement")
        << ReplyFrame(0x51, 0, 3, 1, 31, QByteArray()) << false << false << 2;
    QTest::newRow("another request refused")
        << ReplyFrame(0x45, 0, 9, 7, 0, QByteArray()) << false << false << 2;
}

void TestProtocol::replyHandling()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, answersHead);
    QFETCH(bool, taken);
    QFETCH(int, queueAfter);
    DataCommunication w(nullptr);
    QSignalSpy progress(&w, &DataCommunication::submitPersent);
    // Frame offsets 6, 7, 8: group, class, type.
    if (answersHead)
        w.QueueReadPacket(uint8_t(reply[7]), uint8_t(reply[8]), 0, uint8_t(reply[6]), 7);
    else
        w.QueueWritePacket(ClassOutput, 1, 31, 0, false, 7);
    // A second packet behind the head makes the two outcomes visible: the queue drops to 1 with
    // item 32 left when the reply releases the head, and stays at 2 when it does not.
    w.QueueWritePacket(ClassOutput, 1, 32, 0, false, 8);
    QCOMPARE(Deliver(w, reply), taken);
    QCOMPARE(SendQueueSize(), queueAfter);
    // The counter separates a late answer to something else from a refusal of the head: both can
    // leave the queue at 2 and return false, but only the former is counted.
    QCOMPARE(w.UnmatchedReplies(), answersHead ? 0 : 1);
    // The head's number, whatever the status; nothing for another's answer.
    QCOMPARE(progress.count(), answersHead ? 1 : 0);
    if (answersHead) QCOMPARE(progress.first().first().toInt(), 7);
    if (queueAfter == 1) QCOMPARE(Queue().first().item, 32);
}

void TestProtocol::identification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("match");
    QTest::addColumn<QString>("kept");
    const QByteArray expected = DeviceIDExpect.toLatin1();
    // Acceptance rests on the first nine characters, while up to eleven are kept. Characters ten
    // and eleven may therefore differ, as in the next row, and eight characters are too few to
    // match.
    QTest::newRow("expected") << expected << true << DeviceIDExpect;
    QTest::newRow("nine characters compared")
        << expected.left(9) + "Z9" << true << QString(expected.left(9) + "Z9");
    QTest::newRow("kept to 11 characters") << expected + "XYZ" << true << DeviceIDExpect;
    // The length 3 is needed because a literal that begins with a zero byte would otherwise be
    // read as empty.
    QTest::newRow("ends at the first zero")
        << expected.left(9) + QByteArray("\0AB", 3) << true << QString(expected.left(9));
    QTest::newRow("other device") << QByteArray("ABC-OTHER-1") << false << QString();
    QTest::newRow("too short") << expected.left(8) << false << QString();
    QTest::newRow("empty") << QByteArray() << false << QString();
}

void TestProtocol::identification()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, match);
    QFETCH(QString, kept);
    DataCommunication w(nullptr);
    QSignalSpy closed(&w, &DataCommunication::USB_Closed);
    QSignalSpy bar(&w, &DataCommunication::showProcessBar);
    QVERIFY(w.StartHandshake());
    QCOMPARE(Queue(), QList<Pkt>{R(9, 4, 0, 0, 0)});
    QVERIFY(Deliver(w, ReplyFrame(0x53, 0, 9, 4, 0, text)));
    {
        ModelLocker lock;
        // After a rejected identification the kept text must be empty. ResetModel does not clear
        // it, so rows run after a matching one also see whether the old text was removed.
        QCOMPARE(DeviceVersion, kept);
    }
    QCOMPARE(closed.count(), match ? 0 : 1);
    QCOMPARE(bar.count(), match ? 1 : 0);
    // Answering the handshake releases it and queues the read-out: 2 system reads, 7 names, 20
    // inputs and 16 outputs make 45. On a mismatch nothing is left to send.
    QCOMPARE(SendQueueSize(), match ? 45 : 0); // the read-out, the handshake gone
    if (match) QCOMPARE(Queue().first(), R(9, 7, 0, 0, 1));
}

void TestProtocol::repliesStayInsideTheRecords_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("input 20") << ReplyFrame(0x53, 0, 3, 20, 119, QByteArray(112, '\x11'));
    QTest::newRow("input 255 of group 3") << ReplyFrame(0x53, 3, 3, 255, 119, QByteArray(112, '\x11'));
    QTest::newRow("output 16") << ReplyFrame(0x53, 0, 4, 16, 119, QByteArray(296, '\x11'));
    QTest::newRow("output of group 7") << ReplyFrame(0x53, 7, 4, 0, 119, QByteArray(296, '\x11'));
    QTest::newRow("input of group 200") << ReplyFrame(0x53, 200, 3, 0, 0, QByteArray(112, '\x11'));
    QTest::newRow("name of group 7") << ReplyFrame(0x53, 7, 9, 0, 0, QByteArray(16, 'x'));
}

void TestProtocol::repliesStayInsideTheRecords()
{
    QFETCH(QByteArray, reply);
    DataCommunication w(nullptr);
    QSignalSpy over(&w, &DataCommunication::reDataOver);
    // Asked as it is answered where such a request can be framed: the records
    // keep it out, else nothing asked does.
    w.QueueReadPacket(uint8_t(reply[7]), uint8_t(reply[8]), 119, uint8_t(reply[6]), 0);
    const QByteArray before = ModelSnapshot();
    Deliver(w, reply);
    QCOMPARE(ModelSnapshot(), before);
    // The end-of-read-out signal follows output 15 of the live tuning. A reply for a channel that
    // does not exist must not set it off, or the rest of the program would take the records as
    // complete.
    QCOMPARE(over.count(), 0);
}

void TestProtocol::replyPlacement()
{
    DataCommunication w(nullptr);
    QSignalSpy over(&w, &DataCommunication::reDataOver);
    QSignalSpy all(&w, &DataCommunication::readOutAllData);
    QSignalSpy lamps(&w, &DataCommunication::reLampDataOver);
    std::memset(&TestSysData(), 0x66, sizeof TestSysData());
    // A failed QVERIFY inside a lambda leaves only the lambda, so the test would go on to the
    // comparisons after the call and may report further failures that follow from the first.
    const auto deliver = [&](const QByteArray &frame) {
        ClearSendQueue(); // a refused reply leaves its request at the head
        w.QueueReadPacket(uint8_t(frame[7]), uint8_t(frame[8]), 0, uint8_t(frame[6]), 0); // what it answers
        QVERIFY(Deliver(w, frame));
    };

    // Records as a processor holds them (every field in range), by seed.
    const auto record = [](bool in, int seed) {
        // The group is shared by all calls and refilled each time, which is harmless because a
        // copy of the record is returned. The record comes from channel 4 wherever the reply is
        // later addressed, so only the frame header decides its destination.
        static Group_Data g;
        validmodel::FillValidGroup(g, seed);
        return in ? QByteArray(reinterpret_cast<const char *>(&g.In[4]), 112)
                  : QByteArray(reinterpret_cast<const char *>(&g.Out[4]), 296);
    };
    // More data than the record holds: the record only, its neighbour untouched.
    QByteArray big = record(true, 0x21) + QByteArray(188, '\x21');
    deliver(ReplyFrame(0x53, 0, 3, 4, 119, big));
    // The reply brings 300 bytes for a 112-byte record. Both the live record and the last-sent
    // copy take the first 112, so the tracker finds no difference to send back.
    QCOMPARE(RecordBytes(&CurGroup.In[4], 112), big.left(112));
    QCOMPARE(RecordBytes(&SentGroup.In[4], 112), big.left(112));
    QCOMPARE(RecordBytes(&CurGroup.In[5], 112), QByteArray(112, '\0'));

    // Whole read of a preset: the preset slot; item 0 of a preset: the live tuning.
    deliver(ReplyFrame(0x53, 2, 4, 15, 119, record(false, 0x31)));
    QCOMPARE(RecordBytes(&UserGroup[1].Out[15], 296), record(false, 0x31));
    QCOMPARE(RecordBytes(&CurGroup.Out[15], 296), QByteArray(296, '\0'));
    // Output 15 ends a sequence only in two cases: for the live tuning, and as a whole read of
    // preset 6, the last of the presets. Here it belongs to preset 2, so neither signal may come.
    QCOMPARE(over.count() + all.count(), 0);
    deliver(ReplyFrame(0x53, 6, 4, 15, 119, record(false, 0x32)));
    QCOMPARE(all.count(), 1);
    deliver(ReplyFrame(0x53, 2, 4, 15, 0, record(false, 0x33)));
    QCOMPARE(RecordBytes(&CurGroup.Out[15], 296), record(false, 0x33));
    QCOMPARE(RecordBytes(&SentGroup.Out[15], 296), record(false, 0x33));
    QCOMPARE(over.count(), 1);

    // A short reply is not stored: the read stays at the head of the queue
    // and goes out again.
    deliver(ReplyFrame(0x53, 0, 3, 6, 119, QByteArray(8, '\x44')));
    QCOMPARE(RecordBytes(&CurGroup.In[6], 112), QByteArray(112, '\0'));
    // One with a value out of range is taken: the live record put into range,
    // the copy as the processor holds it, so that the repair goes back.
    QByteArray loud = record(false, 0x35);
    // 5000 is 0x1388, stored low byte first. It is brought down to 660 in the live record only,
    // and the difference from the last-sent copy is what makes the corrected value go out again.
    loud[int(offsetof(OutCH_Data, Gain))] = char(0x88); // gain 5000
    loud[int(offsetof(OutCH_Data, Gain)) + 1] = char(0x13);
    ClearSendQueue();
    QSignalSpy repaired(&w, &DataCommunication::dataRepaired);
    deliver(ReplyFrame(0x53, 0, 4, 7, 119, loud));
    QCOMPARE(CurGroup.Out[7].Gain, int16_t(660));
    QCOMPARE(RecordBytes(&SentGroup.Out[7], 296), loud);
    QCOMPARE(SendQueueSize(), 0);
    QCOMPARE(repaired.count(), 1);
    // The second argument is a bit mask of channels, and bit 7 stands for output 7.
    QCOMPARE(repaired.first().at(1).toUInt(), 1u << 7);

    // Levels: 52 at most; the last names the source playing, and one that
    // names none leaves the source shown before.
    QByteArray levels(100, '\0');
    // Byte 51 becomes 52, which names no source, so the 2 set below has to survive while the
    // levels around it are taken. The second delivery puts a 4 there, and that one is stored.
    for (int i = 0; i < levels.size(); ++i) levels[i] = char(i + 1);
    ClearSendQueue();
    LampData[51] = 2;
    deliver(ReplyFrame(0x53, 0, 9, 3, 0, levels));
    QCOMPARE(LampData[0], 1);
    QCOMPARE(LampData[51], 2);
    QCOMPARE(lamps.count(), 1);
    QCOMPARE(SendQueueSize(), 0);
    levels[51] = 4;
    deliver(ReplyFrame(0x53, 0, 9, 3, 0, levels));
    QCOMPARE(LampData[0], 1);
    QCOMPARE(LampData[51], 4);
    QCOMPARE(lamps.count(), 2);

    // System block: bytes 0..79 from the processor, the rest stays the program's.
    SYS_Data block;
    validmodel::FillValidSystem(block, 0x55);
    const QByteArray blockBytes = QByteArray(reinterpret_cast<const char *>(&block), 80);
    deliver(ReplyFrame(0x53, 0, 9, 7, 0, blockBytes + QByteArray(120, '\x55')));
    QCOMPARE(RecordBytes(&SysData, 80), blockBytes);
    // The reply is 200 bytes long, and its 0x55 filler must not get past byte 79. The 0x66 put
    // there at the start of the test is still in place.
    QCOMPARE(RecordBytes(&SysData.Reserved80, 48), QByteArray(48, '\x66'));
    // The last-sent block was all zero before, so its final 48 bytes can equal the live ones only
    // if the whole block is copied over, not just the 80 bytes received.
    QCOMPARE(RecordBytes(&SentSysData, 128), RecordBytes(&SysData, 128));

    // Names keep 13 characters; a short name leaves no tail of the old one.
    std::memset(UserGroup[3].Head.Reserved, 0x77, 8);
    deliver(ReplyFrame(0x53, 4, 9, 0, 0, QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    // 13 characters are kept and the other 3 bytes of the 16-byte field are zeroed, so the name
    // always ends. The reserved bytes are checked to show that the write stays inside the name.
    QCOMPARE(QByteArray(UserGroup[3].Head.Name, 16), QByteArray("ABCDEFGHIJKLM") + QByteArray(3, '\0'));
    QCOMPARE(UserGroup[3].Head.Reserved[0], uint8_t(0x77));
    deliver(ReplyFrame(0x53, 4, 9, 0, 0, QByteArray("Hi")));
    QCOMPARE(QByteArray(UserGroup[3].Head.Name, 16), QByteArray("Hi") + QByteArray(14, '\0'));
}

void TestProtocol::readOutSequence()
{
    DataCommunication w(nullptr);
    QVERIFY(w.QueueReadOut());
    QList<Pkt> want{R(9, 7, 0, 0, 1), R(9, 18, 0, 0, 2)};
    for (int g = 0; g < 7; ++g) want << R(9, 0, 0, g, 3 + g);
    for (int ch = 0; ch < 20; ++ch) want << R(3, ch, 119, 0, 10 + ch);
    for (int ch = 0; ch < 16; ++ch) want << R(4, ch, 119, 0, 30 + ch);
    QCOMPARE(Queue(), want);
    QCOMPARE(w.GetProcessMax(), 45);
    PresetTransferFlg = 1;
    // With a transfer pending, a download follows the read-out and is counted in advance: 36 whole
    // records and the closing volume item are 37, so the bar runs to 82 instead of ending at 45.
    QCOMPARE(w.GetProcessMax(), 45 + 37);
}

void TestProtocol::presetReadSequence()
{
    DataCommunication w(nullptr);
    QSignalSpy down(&w, &DataCommunication::sendDownPresetFile);
    w.GetAllUserProgroms();
    QList<Pkt> want;
    int seq = 0;
    for (int g = 1; g <= 6; ++g) {
        for (int ch = 0; ch < 20; ++ch) want << R(3, ch, 119, g, ++seq);
        for (int ch = 0; ch < 16; ++ch) want << R(4, ch, 119, g, ++seq);
    }
    QCOMPARE(Queue(), want);
    // Six presets of 20 inputs and 16 outputs give 216. Names are not read again here, as the
    // ordinary read-out already asks for them.
    QCOMPARE(w.GetProcessMax(), 216);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().toBool(), false);
}

namespace {
// A whole tuning: the last output (the lock's password and its marker)
// before input 0 (the marker that locks), then the rest in order.
void AppendWhole(QList<Pkt> &want, int group, int &seq)
{
    // Takes seq by reference and raises it before use, so the caller passes the number of the last
    // packet so far. One call adds 36 packets.
    want << W(4, 15, 0, group, 296, ++seq);
    for (int ch = 0; ch < 20; ++ch) want << W(3, ch, 0, group, 112, ++seq);
    for (int ch = 0; ch < 15; ++ch) want << W(4, ch, 0, group, 296, ++seq);
}
} // namespace

void TestProtocol::downloadSequences()
{
    DataCommunication w(nullptr);
    QSignalSpy down(&w, &DataCommunication::sendDownPresetFile);

    // Both flags: the single download first, then everything.
    TestSysData().MasterSoundOn = 1;
    Req_DownSingle = 1;
    Req_DownAll = 1;
    w.DownPresetFile();
    QList<Pkt> want;
    int seq = 0;
    // One mute and one unmute enclose both downloads, rather than a pair for each. The total is 1
    // + 36 + 4 + 36 + 6 * 37 + 1 = 300 packets, and that is also the progress maximum.
    want << W(9, 5, 0, 0, 8, ++seq);
    AppendWhole(want, 0, seq);
    for (int t : {2, 5, 6, 10}) want << W(9, t, 0, 0, t == 6 ? 48 : 8, ++seq);
    AppendWhole(want, 0, seq);
    for (int g = 1; g <= 6; ++g) {
        want << W(9, 0, 0, g, 16, ++seq);
        AppendWhole(want, g, seq);
    }
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);
    // Byte 6 of the volume item is the master sound switch. It goes out as 0 first although the
    // setting is 1, and the last packet restores the real setting.
    QCOMPARE(QueuedData(0).at(6), '\0'); // muted while the tuning arrives
    QCOMPARE(QueuedData(want.size() - 1).at(6), '\1');
    QCOMPARE(int(Req_DownSingle), 0);
    QCOMPARE(int(Req_DownAll), 0);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().toBool(), true);
    QCOMPARE(w.GetProcessMax(), seq);

    // After a preset recall the numbering goes on, no mute, no signal.
    ClearSendQueue();
    // Serves only to leave the packet counter at 216; its packets are thrown away again. The
    // download must then start at 217 and end at 216 + 37 = 253.
    w.GetAllUserProgroms(); // counter at 216
    ClearSendQueue();
    PresetTransferFlg = 1;
    Req_DownSingle = 1;
    w.DownPresetFile();
    want.clear();
    seq = 216;
    AppendWhole(want, 0, seq);
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);
    // The flag applies to one download only. Left set, it would make the next independent download
    // go without its mute and with a continued count.
    QCOMPARE(int(PresetTransferFlg), 0);
    QCOMPARE(down.count(), 2); // only GetAllUserProgroms' signal came on top
}

void TestProtocol::channelTypeSequences()
{
    DataCommunication w(nullptr);
    QSignalSpy bar(&w, &DataCommunication::showProcessBar);
    // Class 3 sends all input records whole and, for each output, just items 33 to 35. Between the
    // volume items that is 2 + 20 + 48 packets, 72 in all.
    w.SetCHType_Config(3);
    QList<Pkt> want;
    int seq = 0;
    want << W(9, 5, 0, 0, 8, 1);
    want << W(9, 2, 0, 0, 8, 2);
    want << W(9, 6, 0, 0, 48, 3);
    seq = 3;
    for (int ch = 0; ch < 20; ++ch) want << W(3, ch, 0, 0, 112, ++seq);
    for (int ch = 0; ch < 16; ++ch)
        for (int item = 33; item <= 35; ++item) want << W(4, ch, item, 0, 8, ++seq);
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);

    ClearSendQueue();
    // For class 4 the outputs go whole, so their items need no packets of their own and no input
    // is sent. The numbering begins at 1 again.
    w.SetCHType_Config(4);
    want.clear();
    seq = 0;
    want << W(9, 5, 0, 0, 8, 1);
    want << W(9, 2, 0, 0, 8, 2);
    want << W(9, 6, 0, 0, 48, 3);
    seq = 3;
    for (int ch = 0; ch < 16; ++ch) want << W(4, ch, 0, 0, 296, ++seq);
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);
    QCOMPARE(bar.count(), 2);
}

void TestProtocol::presetStoreSequences()
{
    // The marker fill makes the preset's first input differ from the zeroed live one, so the data
    // check below proves that the record was taken from the preset.
    std::memset(&UserGroup[2].In[0], 0x5A, sizeof(InCH_Data));
    DataCommunication w(nullptr);
    QSignalSpy name(&w, &DataCommunication::updateEffName);
    QSignalSpy bar(&w, &DataCommunication::showProcessBar);

    Req_PresetNum = 3;
    w.DownMCUPreset();
    QList<Pkt> want;
    int seq = 0;
    want << W(9, 0, 0, 3, 16, 1);
    // The name is written to the preset and to group 0 as well, since the stored preset is also
    // what the processor is currently playing under that name. This form sends no mute.
    want << W(9, 0, 0, 0, 16, 2);
    seq = 2;
    AppendWhole(want, 3, seq);
    QCOMPARE(Queue(), want);
    QCOMPARE(QueuedData(2), RecordBytes(&UserGroup[2].Out[15], sizeof(OutCH_Data)));
    QCOMPARE(QueuedData(3), RecordBytes(&UserGroup[2].In[0], sizeof(InCH_Data)));
    QCOMPARE(name.count(), 1);

    ClearSendQueue();
    // Without the default argument the live name is left alone and the transfer is enclosed by a
    // mute and an unmute, which makes 39 packets instead of 38.
    w.DownMCUPreset(false);
    want.clear();
    seq = 0;
    want << W(9, 5, 0, 0, 8, 1);
    want << W(9, 0, 0, 3, 16, 2);
    seq = 2;
    AppendWhole(want, 3, seq);
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);

    // Preset 0 writes the live tuning and does not rename it.
    ClearSendQueue();
    Req_PresetNum = 0;
    w.DownMCUPreset();
    want.clear();
    seq = 0;
    want << W(9, 5, 0, 0, 8, ++seq);
    AppendWhole(want, 0, seq);
    want << W(9, 5, 0, 0, 8, ++seq);
    QCOMPARE(Queue(), want);
    QCOMPARE(name.count(), 2);
    QCOMPARE(bar.count(), 3);

    // A preset number that does not exist queues nothing.
    ClearSendQueue();
    Req_PresetNum = 7;
    w.DownMCUPreset();
    w.UpMCUPreset();
    QCOMPARE(SendQueueSize(), 0);
}

void TestProtocol::presetRecallSequences()
{
    DataCommunication w(nullptr);
    Req_PresetNum = 2;
    w.UpMCUPreset();
    // Muted, then the preset read without recalling it; the recall, its name
    // and the unmute follow once it holds a tuning, counted from the start.
    QList<Pkt> want;
    int seq = 0;
    want << W(9, 5, 0, 0, 8, ++seq);
    for (int ch = 0; ch < 20; ++ch) want << R(3, ch, 119, 2, ++seq);
    for (int ch = 0; ch < 16; ++ch) want << R(4, ch, 119, 2, ++seq);
    QCOMPARE(Queue(), want);
    // The maximum counts packets not queued yet: the mute, 36 reads to check the preset, 36 reads
    // that recall it, its name and the unmute are 75, although only 37 stand in the queue now.
    QCOMPARE(w.GetProcessMax(), 1 + 36 + 36 + 1 + 1);

    // A transfer from the preset dialogs stays muted for the download after it.
    ClearSendQueue();
    PresetTransferFlg = 1;
    w.UpMCUPreset();
    QCOMPARE(Queue(), want);
    // The single unmute at the end is replaced by the download's 36 records and its own unmute,
    // giving 111. The queued part is the same as before and counts from 1 again.
    QCOMPARE(w.GetProcessMax(), 1 + 36 + 36 + 1 + 37);
}

void TestProtocol::singleItemSlots()
{
    DataCommunication w(nullptr);
    QSignalSpy name(&w, &DataCommunication::updateEffName);
    std::memcpy(TestCurGroup().Head.Name, "Rock\0\0\0\0\0\0\0\0\0\0\0", 16);

    w.SendMusicDataID(4, 10); // a gain: the tuning keeps its name
    QCOMPARE(name.count(), 0);
    QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("Rock"));

    // The worker renames the tuning only when the tracker has noted an edit, and sending an item
    // takes that note away. The next item alone would therefore not rename it again.
    w.Tracker()->MarkEdited(); // a band went out
    w.SendOutDataID(2, 5);
    QCOMPARE(name.count(), 1);
    QCOMPARE(QByteArray(CurGroup.Head.Name), CustomName.toLatin1());
    QCOMPARE(int(Req_SendName), 1);
    QVERIFY(!w.Tracker()->TakeEdited());

    w.SendSYSID(3);
    w.DelPGGroupID(0); // no preset: nothing
    w.DelPGGroupID(7);
    // Item 3 of the system class is a read of the levels, so this slot queues a request where the
    // other two queue writes. Presets 0 and 7 lie outside 1 to 6 and leave no trace in the list.
    QCOMPARE(Queue(), (QList<Pkt>{W(3, 4, 10, 0, 8, 0), W(4, 2, 5, 0, 8, 0), R(9, 3, 0, 0, 0)}));
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
