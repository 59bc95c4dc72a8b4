// Firmware transfer without the thread: chunking of both images, the command
// sequences, the loader frames byte for byte, which report counts as the
// loader's reply, choosing the processor again and what a removal means.
#include "core/BufDataProce.h"
#include "core/DataCommunication.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/UpgradeData.h"
#include "support/SimProcessor.h"

#include <QtTest>

// Checks the upgrade code by calling it directly and reading what it leaves in the global upgrade
// state and the shared send queue. Small builders make recognisable images, 64-byte payloads and
// loader replies, and UpgradeQueue() turns queued packets back into command types and data that a
// test can compare. The sequence tests call QueueDSPImage() and QueueMCUImage() step by step and
// look at the state numbers in between. State and queue are globals, so init() has to clear them
// before each row, or packets of one test would turn up in the next one's queue.
Q_DECLARE_METATYPE(RemovalAction)

namespace {

QByteArray Pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    // The step of 7 shares no factor with 256, so the bytes repeat only after 256 places and a
    // chunk cut at a slightly wrong offset does not compare equal. With seed 3 the image starts 3,
    // 10, 17.
    for (int i = 0; i < size; ++i) b[i] = char(i * 7 + seed);
    return b;
}

struct Cmd
{
    int type;
    QByteArray data;
};

// The queue as (command type, data) in order; every packet a one-report frame.
QList<Cmd> UpgradeQueue()
{
    QueueLocker lock;
    QList<Cmd> out;
    for (int i = 0; i < SendPackList.size(); ++i) {
        const QByteArray &f = SendPackList[i];
        const int type = SendCmdList.value(i, -1);
        // A connect packet is taken whole, without the frame checks and the unwrapping below.
        if (type == FwConnect) {
            out.append({type, f});
            continue;
        }
        // The type byte sits at index 8, behind the four start bytes and a1 01 00 09. A mismatch
        // ends the program, because the bare return inside QCOMPARE does not fit a function that
        // returns a list.
        if (f.size() > 64 || uint8_t(f[8]) != type)
            qFatal("packet %d is not a loader command of its type", i);
        // Fourteen bytes precede the data, the last two being its length, and a checksum and 0xAA
        // follow it, so 16 bytes of each frame are not data. The 17-byte end command yields one
        // byte.
        out.append({type, f.mid(14, f.size() - 16)});
    }
    return out;
}

QList<int> Types(const QList<Cmd> &cmds)
{
    QList<int> t;
    for (const Cmd &c : cmds) t << c.type;
    return t;
}

QByteArray Payload(const QByteArray &frame, int at = 0)
{
    QByteArray p(64, '\0');
    // Replacing in place keeps the payload at 64 bytes while the frame fits behind at; a longer
    // one would make it grow, which the cut below undoes.
    p.replace(at, frame.size(), frame);
    return p.left(64);
}

QByteArray Reply(uint8_t status, uint8_t type)
{
    QByteArray f = QByteArray::fromHex("7c7c7cee");
    f.append(char(status)).append(char(1)).append(char(0)).append(char(9)).append(char(type));
    f.append(3, '\0').append(2, '\0');
    uint8_t sum = 0;
    // The checksum is the XOR of everything from index 4 on, without the four start bytes. For
    // status 0x51 and type 54 (0x36) it is 51 ^ 01 ^ 09 ^ 36 = 6f in hex.
    for (int i = 4; i < f.size(); ++i) sum ^= uint8_t(f[i]);
    return f.append(char(sum)).append(char(0xAA));
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Reset_UpgradeState();
        ClearSendQueue();
    }

    void dspImageChunks();
    void mcuChunks_data();
    void mcuChunks();
    void dspSequence();
    void dspThenController();
    void loaderFrames();
    void loaderReply_data();
    void loaderReply();
    void sameProcessor_data();
    void sameProcessor();
    void removal_data();
    void removal();
    void reopenOnlyWhileAwaited();
};

void TestUpgrade::dspImageChunks()
{
    const QByteArray image = Pattern(DspImageSize, 3);
    QByteArray rest = image;
    int32_t addr = 0;
    int full = 0;
    int lastFullAddr = -1;
    QByteArray joined;
    for (;;) {
        const int32_t at = addr;
        bool last = false;
        // TakeDspChunk() shortens rest and moves addr on, so the address to expect in the chunk is
        // saved before the call.
        const QByteArray chunk = TakeDspChunk(rest, addr, last);
        QCOMPARE(chunk.size(), 48);
        const auto *c = reinterpret_cast<const uint8_t *>(chunk.constData());
        // The address is little-endian. Its top byte is made unsigned before the shift, so that a
        // value of 0x80 or more does not run into the sign bit.
        QCOMPARE(int32_t(c[0] | c[1] << 8 | c[2] << 16 | uint32_t(c[3]) << 24), at);
        if (last) {
            // The 5957 full chunks of 44 bytes cover 262108 bytes and leave 35. With the 4 address
            // bytes that makes 39, and 9 zeros fill the chunk to 48.
            QCOMPARE(at, 262108);
            QCOMPARE(chunk.mid(4, 35), image.right(35)); // the address stays, the data follow it
            QCOMPARE(chunk.mid(39), QByteArray(9, '\0'));
            QCOMPARE(addr, at);
            break;
        }
        ++full;
        lastFullAddr = at;
        joined += chunk.mid(4);
    }
    QCOMPARE(full, 5957);
    QCOMPARE(lastFullAddr, 262064);
    QCOMPARE(joined, image.left(5957 * 44));
    QVERIFY(rest.isEmpty());
}

void TestUpgrade::mcuChunks_data()
{
    QTest::addColumn<int>("payload"); // image bytes after the 4 start bytes
    QTest::addColumn<int>("fullChunks");
    QTest::addColumn<int>("padding"); // 0xFF bytes in the last chunk
    QTest::newRow("remainder of 4") << 100 << 2 << 44;
    // Without a remainder the last chunk is itself full but is not counted in fullChunks: 96 bytes
    // are one chunk before the last, and no padding.
    QTest::newRow("multiple of 48") << 96 << 1 << 0;
    QTest::newRow("one chunk exactly") << 48 << 0 << 0;
    QTest::newRow("one byte") << 1 << 0 << 47;
}

void TestUpgrade::mcuChunks()
{
    QFETCH(int, payload);
    QFETCH(int, fullChunks);
    QFETCH(int, padding);
    MCUImage = Pattern(4 + payload, 9);
    // Queueing uses MCUImage up, so the bytes to compare with are kept here.
    const QByteArray image = MCUImage;
    MCUCheckByte = 0x5C;
    DataCommunication w(nullptr);
    // The cap ends the loop when the state never gets to 4; the comparison after it then fails
    // instead of the test hanging.
    for (int call = 0; call < 100 && MCUUpgradeState != 4; ++call) w.QueueMCUImage();
    QCOMPARE(MCUUpgradeState, 4);
    QVERIFY(MCUImage.isEmpty());

    const QList<Cmd> q = UpgradeQueue();
    QList<int> want{54, 55};
    // The bound is inclusive because the last chunk, padded or not, is a 56 as well.
    for (int i = 0; i <= fullChunks; ++i) want << 56;
    want << 57;
    QCOMPARE(Types(q), want);
    QCOMPARE(q[0].data, QByteArray(16, '\0'));
    QCOMPARE(q[1].data, image.left(4));
    QByteArray joined;
    for (int i = 2; i < q.size() - 1; ++i) {
        QCOMPARE(q[i].data.size(), 48);
        joined += q[i].data;
    }
    QCOMPARE(joined, image.mid(4) + QByteArray(padding, '\xFF'));
    QCOMPARE(q.last().data, QByteArray(1, '\x5C'));
}

void TestUpgrade::dspSequence()
{
    DSPImage = Pattern(100, 1);
    DataCommunication w(nullptr);
    for (int call = 0; call < 10 && DSPUpgradeState != 4; ++call) w.QueueDSPImage();
    const QList<Cmd> q = UpgradeQueue();
    // The 100 bytes split into 44, 44 and 12, which gives three 59 commands at addresses 0, 44
    // (2c) and 88 (58).
    QCOMPARE(Types(q), (QList<int>{54, 58, 59, 59, 59, 57}));
    QCOMPARE(q[1].data, QByteArray(16, '\0'));
    QCOMPARE(q[3].data.left(4), QByteArray::fromHex("2c000000"));
    QCOMPARE(q[4].data.left(4), QByteArray::fromHex("58000000"));
    QCOMPARE(q[4].data.mid(4), Pattern(100, 1).right(12) + QByteArray(32, '\0'));
    // The last chunk does not move the address on, so it stays at 88 instead of reaching 100.
    QCOMPARE(UpgradeAddr, 88);
}

void TestUpgrade::dspThenController()
{
    // With a controller image loaded too, its own sequence follows the DSP
    // chunks instead of the DSP end command.
    DSPImage = Pattern(10, 1);
    MCUImage = Pattern(4 + 10, 2);
    DataCommunication w(nullptr);
    w.QueueDSPImage();
    w.QueueDSPImage();
    QCOMPARE(DSPUpgradeState, 3);
    w.QueueMCUImage();
    QCOMPARE(Types(UpgradeQueue()), (QList<int>{54, 58, 59, 54, 55, 56, 57}));
}

void TestUpgrade::loaderFrames()
{
    MCUImage = Pattern(4 + 48, 0);
    DSPImage = Pattern(50, 0);
    MCUCheckByte = 0x5C;
    DataCommunication w(nullptr);
    w.QueueDSPImage(); // 54, 58
    DSPImage.clear();
    w.QueueMCUImage(); // 54, 55, 56, 57
    QByteArrayList frames;
    {
        QueueLocker lock;
        frames = SendPackList;
    }
    // The length 1000 is 16 in little-endian order. The XOR from a1 to the end of the data is a1 ^
    // 01 ^ 09 ^ 36 ^ 10 = 8f.
    QCOMPARE(frames[0], QByteArray::fromHex(
                            "7c7c7cee a1 01 00 09 36 00 0000 1000 00000000000000000000000000000000 8f aa"));
    QCOMPARE(frames[1], QByteArray::fromHex(
                            "7c7c7cee a1 01 00 09 3a 00 0000 1000 00000000000000000000000000000000 83 aa"));
    QCOMPARE(frames.last(), QByteArray::fromHex("7c7c7cee a1 01 00 09 39 00 0000 0100 5c cd aa"));
}

void TestUpgrade::loaderReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("cmd");
    QTest::addColumn<bool>("taken");
    QTest::newRow("ack at byte 0") << Payload(Reply(0x51, 54)) << 54 << true;
    QTest::newRow("data reply of the command") << Payload(Reply(0x53, 59)) << 59 << true;
    // Shifted by one byte the ack is still whole and correct, so its position alone must be enough
    // to refuse it.
    QTest::newRow("ack further in the report") << Payload(Reply(0x51, 54), 1) << 54 << false;
    QTest::newRow("ack of another command") << Payload(Reply(0x51, 55)) << 54 << false;
    QByteArray bad = Reply(0x51, 56);
    // The checksum is the last byte but one; a single flipped bit spoils what is otherwise the
    // right ack.
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x40);
    QTest::newRow("bad checksum") << Payload(bad) << 56 << false;
    QByteArray badAck = Reply(0x51, 54);
    badAck[badAck.size() - 1] = char(0x55);
    QTest::newRow("broken ack at byte 0, good one after it")
        << Payload(badAck + Reply(0x51, 54)) << 54 << false;
    QTest::newRow("connect pattern echo")
        << QByteArray::fromHex(QByteArray("4311").repeated(32)) << 54 << false;
}

void TestUpgrade::loaderReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, cmd);
    QFETCH(bool, taken);
    ReplyCollector c;
    QCOMPARE(TakeUpgradeReply(reinterpret_cast<const uint8_t *>(payload.constData()), cmd, c), taken);
}

void TestUpgrade::sameProcessor_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("allowOnlyOne");
    // Index into paths, or -1 when no device may be taken.
    QTest::addColumn<int>("chosen");
    const QStringList two{"/dev/hidraw5", "/dev/hidraw2"};
    QTest::newRow("same port, new node") << two << QStringList{"1-1", "1-2"} << "1-2"
                                         << "/dev/hidraw1" << true << 1;
    // The path matches the second device, but that one sits on port 1-3. A known port that is not
    // found outweighs an equal path.
    QTest::newRow("port gone, another present") << two << QStringList{"1-1", "1-3"} << "1-2"
                                                << "/dev/hidraw2" << true << -1;
    QTest::newRow("only one present") << QStringList{"/dev/hidraw7"} << QStringList{"1-4"} << "1-2"
                                      << "" << true << 0;
    QTest::newRow("no port known, same path") << two << QStringList{"", ""} << ""
                                              << "/dev/hidraw2" << true << 1;
    // A lone device on another port is accepted only with allowOnlyOne; the same list without it
    // gives -1.
    QTest::newRow("only one present, but several were at the start")
        << QStringList{"/dev/hidraw7"} << QStringList{"1-4"} << "1-2"
        << "" << false << -1;
    QTest::newRow("same port, several at the start") << two << QStringList{"1-1", "1-2"} << "1-2"
                                                     << "" << false << 1;
    QTest::newRow("none present") << QStringList{} << QStringList{} << "1-2"
                                  << "/dev/hidraw2" << true << -1;
}

void TestUpgrade::sameProcessor()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, ports);
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(bool, allowOnlyOne);
    QFETCH(int, chosen);
    QList<HidDeviceInfo> present;
    for (int i = 0; i < paths.size(); ++i) {
        HidDeviceInfo d;
        d.path = paths[i];
        d.usbPort = ports[i];
        present << d;
    }
    QCOMPARE(ChooseSameProcessor(present, port, path, allowOnlyOne), chosen);
}

void TestUpgrade::removal_data()
{
    QTest::addColumn<int>("upgrade");
    QTest::addColumn<int>("cmd");
    QTest::addColumn<RemovalAction>("action");
    // Outside upgrade mode the command left in UpgradeCurCmd must not matter, so both stale rows
    // drop the link.
    QTest::newRow("normal link, stale loader command") << 0 << 54 << RemovalAction::DropLink;
    QTest::newRow("normal link, stale connect") << 0 << 255 << RemovalAction::DropLink;
    QTest::newRow("loader entry") << 1 << 54 << RemovalAction::LoaderRestart;
    QTest::newRow("connect pattern") << 1 << 255 << RemovalAction::Ignore;
    QTest::newRow("during the chunks") << 1 << 59 << RemovalAction::DropLink;
}

void TestUpgrade::removal()
{
    QFETCH(int, upgrade);
    QFETCH(int, cmd);
    QFETCH(RemovalAction, action);
    UpgradeModeFlg = uint8_t(upgrade);
    UpgradeCurCmd = cmd;
    QCOMPARE(ClassifyRemoval(), action);
    UpgradeModeFlg = 0;
    UpgradeCurCmd = 0;
}

void TestUpgrade::reopenOnlyWhileAwaited()
{
    SimProcessor sim;
    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    // The test opened the device on the transport itself, so it also sets the flag that says so.
    USBOpenFlg = 1;
    DataCommunication w(std::move(device));
    for (int mode : {0, 1}) {
        // The loop runs with upgrade mode off and then on: an open device must be refused a
        // reopening in both.
        w.SetUpgradeMode(mode != 0);
        QVERIFY(!w.ReOpenDevice(sim.usbPort(), sim.path()));
        QCOMPARE(sim.openHandles(), 1); // the open device was left alone
        QCOMPARE(int(USBOpenFlg), 1);
    }
    UpgradeModeFlg = 0;
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
