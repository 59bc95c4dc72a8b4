// Change tracker: the order in which edits go out, how the request flags are
// served and which blocks rename the tuning.
#include "core/BufDataProce.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/TestTuning.h"

#include <QtTest>
#include <cstring>
#include <map>

namespace {

// Gives a byte's offset within Group_Data, so a row can aim at one byte of a channel record
// without naming a field. The index that the rows expect to be sent is that byte divided by 8:
// In(5, 24) goes out as "in 5 3" and In(19, 111) as "in 19 13".
int In(int ch, int byte)
{
    return int(offsetof(Group_Data, In) + sizeof(InCH_Data) * ch) + byte;
}
int Out(int ch, int byte)
{
    return int(offsetof(Group_Data, Out) + sizeof(OutCH_Data) * ch) + byte;
}
// System bytes are given as negative offsets: -1 - byte.
int Sys(int byte)
{
    // The extra -1 keeps system byte 0 apart from tuning offset 0: Sys(0) is -1 and Sys(70) is
    // -71, so the sign alone tells which block is meant.
    return -1 - byte;
}

// Undoes the encoding of Sys(): -71 becomes byte 70 of the system block, while offsets from 0 up
// index the tuning. The range is not checked, so an offset must lie inside its struct.
uint8_t &ModelByte(int offset)
{
    if (offset < 0) return reinterpret_cast<uint8_t *>(&TestSysData())[-1 - offset];
    return reinterpret_cast<uint8_t *>(&TestCurGroup())[offset];
}

// Req_DelPreset is not in the map because it holds a preset number rather than on or off;
// ResetModel() and requests() handle it separately. The map is const, but the flags it points to
// can be written.
const std::map<QString, Flag8 *> &Flags()
{
    static const std::map<QString, Flag8 *> flags{
        {"Batch", &Req_Batch},       {"DownSingle", &Req_DownSingle}, {"DownAll", &Req_DownAll},
        {"InConfig", &Req_InConfig}, {"OutConfig", &Req_OutConfig},   {"DownMCU", &Req_DownMCUPreset},
        {"UpMCU", &Req_UpMCUPreset}, {"GetAll", &Req_GetAllPreset},   {"FactoryReset", &Req_FactoryReset},
        {"SendName", &Req_SendName},
    };
    return flags;
}

// Records every tracker signal as a short text, in emission order.
class Recorder
{
public:
    // The lambdas capture this and the connections have no context object, so Qt does not drop
    // them when the recorder is destroyed. The tracker must not emit after that.
    explicit Recorder(BufDataProce &t)
    {
        QObject::connect(&t, &BufDataProce::sendSYSData,
                         [this](int v) { events << QString("sys %1").arg(v); });
        QObject::connect(&t, &BufDataProce::sendMusicData,
                         [this](int c, int i) { events << QString("in %1 %2").arg(c).arg(i); });
        QObject::connect(&t, &BufDataProce::sendOutputData,
                         [this](int c, int i) { events << QString("out %1 %2").arg(c).arg(i); });
        QObject::connect(&t, &BufDataProce::delPGGroup,
                         [this](int p) { events << QString("del %1").arg(p); });
        QObject::connect(&t, &BufDataProce::sendPresetFile, [this] { events << "presetFile"; });
        QObject::connect(&t, &BufDataProce::getAllUserProgrom, [this] { events << "getAll"; });
        QObject::connect(&t, &BufDataProce::setConfigFlg,
                         [this](int k) { events << QString("config %1").arg(k); });
        QObject::connect(&t, &BufDataProce::setDownMCUPreset, [this] { events << "downPreset"; });
        QObject::connect(&t, &BufDataProce::setUpMCUPreset, [this] { events << "upPreset"; });
    }
    QStringList events;
};

void ResetModel()
{
    ModelLocker lock;
    std::memset(&TestCurGroup(), 0, sizeof TestCurGroup());
    std::memset(&TestSysData(), 0, sizeof TestSysData());
    // The odd factors make neighbouring bytes differ, so a byte copied from the wrong neighbour
    // would show up as a difference.
    for (int i = 0; i < int(sizeof CurGroup); ++i)
        reinterpret_cast<uint8_t *>(&TestCurGroup())[i] = uint8_t(i * 13);
    for (int i = 0; i < int(sizeof TestSysData()); ++i)
        reinterpret_cast<uint8_t *>(&TestSysData())[i] = uint8_t(i * 7);
    // The shadows are copied after the pattern is written. Copied earlier, they would differ from
    // the model and every test would start with items to send.
    TestSentGroup() = TestCurGroup();
    TestSentSysData() = SysData;
    for (auto &f : Flags()) *f.second = 0;
    Req_DelPreset = 0;
    Req_PresetNum = 0;
}

// Looks at the inputs, the outputs and the first 72 system bytes. The tuning's head is left out,
// and so are the system bytes from 72 up, where one row of order_data() leaves a lasting
// difference.
bool ShadowsEqual()
{
    return std::memcmp(&CurGroup.In, &SentGroup.In, sizeof CurGroup.In) == 0 &&
           std::memcmp(&CurGroup.Out, &SentGroup.Out, sizeof CurGroup.Out) == 0 &&
           std::memcmp(&SysData, &SentSysData, 72) == 0;
}

} // namespace

class TestTracker : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as before each plain test, so differences
    // left by one row cannot reach the next.
    void init() { ResetModel(); }

    void order_data();
    void order();
    void blockThirteenOneByteAtATime();
    void effEdited_data();
    void effEdited();
    void requests_data();
    void requests();
    void batchGateHoldsDifferences();
};

// All edits of a row are in place before the first call, so the order in which a row lists them
// has no effect on what is sent. Many rows list them against the send order to show that the
// tracker goes by its own ranking.
void TestTracker::order_data()
{
    QTest::addColumn<QList<int>>("edits");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("idle link reads levels") << QList<int>{} << QStringList{};
    QTest::newRow("input gain before output band")
        << QList<int>{Out(2, 0), In(5, 82)} << QStringList{"in 5 10", "out 2 0"};
    // The bands of all inputs come before block 10 of any input: byte 24 of input 5 lies in band 3
    // and beats byte 82 of input 2, which lies in block 10.
    QTest::newRow("input band before a lower input's gain")
        << QList<int>{In(2, 82), In(5, 24)} << QStringList{"in 5 3", "in 2 10"};
    QTest::newRow("band reserved byte counts") << QList<int>{In(0, 7)} << QStringList{"in 0 0"};
    QTest::newRow("input 19 is sent like the others")
        << QList<int>{In(19, 111), In(19, 79)} << QStringList{"in 19 9", "in 19 13"};
    QTest::newRow("system items first, in type order")
        << QList<int>{In(0, 0), Sys(70), Sys(0), Sys(9)} << QStringList{"sys 2", "sys 5", "sys 10", "in 0 0"};
    QTest::newRow("several bytes of item 6 in one packet")
        << QList<int>{Sys(16), Sys(30), Sys(63)} << QStringList{"sys 6"};
    QTest::newRow("system bytes 72.. never go out") << QList<int>{Sys(72), Sys(100)} << QStringList{};
    QTest::newRow("output bands before output blocks")
        << QList<int>{Out(0, 250), Out(15, 247)} << QStringList{"out 15 30", "out 0 31"};
    QTest::newRow("output blocks in their order")
        << QList<int>{Out(1, 288), Out(1, 264), Out(1, 256), Out(1, 250)}
        << QStringList{"out 1 31", "out 1 32", "out 1 33", "out 1 36"};
    // The mix levels start at byte 264 with eight rows to a block. Row 1 is byte 265, and 265 / 8
    // gives block 33; row 9 is byte 273, in block 34.
    QTest::newRow("mix rows 1 and 9")
        << QList<int>{Out(3, 273), Out(3, 265)} << QStringList{"out 3 33", "out 3 34"};
    QTest::newRow("mix row 8 before row 1")
        << QList<int>{Out(3, 265), Out(3, 272)} << QStringList{"out 3 34", "out 3 33"};
    QTest::newRow("input blocks in their order") << QList<int>{In(7, 104), In(7, 96), In(7, 88), In(7, 80)}
                                                 << QStringList{"in 7 10", "in 7 11", "in 7 12", "in 7 13"};
}

void TestTracker::order()
{
    QFETCH(QList<int>, edits);
    QFETCH(QStringList, sent);
    BufDataProce tracker;
    Recorder rec(tracker);
    // XOR with a nonzero value changes the byte whatever it held, so an edit can never turn out to
    // be no difference.
    for (int offset : edits) ModelByte(offset) ^= 0x5A;
    // One item per call: each call emits exactly one signal.
    for (int i = 0; i <= sent.size(); ++i) {
        // The loop runs once more than there are items. With two items, the third call finds
        // nothing left to send and emits the "sys 3" expected at the end.
        const int before = rec.events.size();
        tracker.NextChange();
        QVERIFY2(rec.events.size() == before + 1, qPrintable(rec.events.join(", ")));
    }
    QCOMPARE(rec.events, sent + QStringList{"sys 3"});
    QVERIFY(ShadowsEqual());
}

// Bytes 2 and 6 of the text slot share block 13 yet need two packets, unlike system item 6, which
// carries several changed bytes at once. The shadow may take over only the byte that went out; if
// it took the whole block, the second byte would never be sent.
void TestTracker::blockThirteenOneByteAtATime()
{
    BufDataProce tracker;
    Recorder rec(tracker);
    TestCurGroup().In[4].TextSlot[2] ^= 1;
    TestCurGroup().In[4].TextSlot[6] ^= 1;
    tracker.NextChange();
    QCOMPARE(rec.events, QStringList{"in 4 13"});
    QCOMPARE(SentGroup.In[4].TextSlot[2], CurGroup.In[4].TextSlot[2]);
    QVERIFY(SentGroup.In[4].TextSlot[6] != CurGroup.In[4].TextSlot[6]); // the first packet carries one byte
    tracker.NextChange();
    QCOMPARE(rec.events, (QStringList{"in 4 13", "in 4 13"}));
    QVERIFY(ShadowsEqual());
}

// Bands, crossovers, block 12 and mix levels count as edits; mute, gain, delay, text slots and
// system items do not. Several offsets sit on block edges: 271 is the last byte of block 33 and
// 272 the first of block 34.
void TestTracker::effEdited_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("edited");
    QTest::newRow("input band") << In(3, 9) << "in 3 1" << true;
    QTest::newRow("input mute/gain block") << In(3, 80) << "in 3 10" << false;
    QTest::newRow("input crossover") << In(3, 90) << "in 3 11" << true;
    QTest::newRow("input block 12") << In(3, 103) << "in 3 12" << true;
    QTest::newRow("input text slot") << In(0, 104) << "in 0 13" << false;
    QTest::newRow("output band") << Out(9, 100) << "out 9 12" << true;
    QTest::newRow("output delay block") << Out(9, 252) << "out 9 31" << false;
    QTest::newRow("output crossover") << Out(9, 263) << "out 9 32" << true;
    QTest::newRow("mix rows 0-7") << Out(9, 271) << "out 9 33" << true;
    QTest::newRow("mix rows 8-15") << Out(9, 272) << "out 9 34" << true;
    QTest::newRow("mix rows 16-23") << Out(9, 287) << "out 9 35" << true;
    QTest::newRow("output text slot") << Out(15, 290) << "out 15 36" << false;
    QTest::newRow("system item") << Sys(8) << "sys 5" << false;
}

void TestTracker::effEdited()
{
    QFETCH(int, offset);
    QFETCH(QString, sent);
    QFETCH(bool, edited);
    BufDataProce tracker;
    Recorder rec(tracker);
    ModelByte(offset) ^= 0x81;
    // Nothing tells the tracker about the write above; it finds the changed byte by comparison, so
    // the edit mark is read after this call.
    tracker.NextChange();
    QCOMPARE(rec.events, QStringList{sent});
    QCOMPARE(tracker.TakeEdited(), edited);
}

// A row names the flags raised before a single call, the preset to delete (0 for none), the
// signals of that call and the flags still up afterwards. A raised flag that is missing from the
// last list must have been cleared.
void TestTracker::requests_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<int>("delPreset");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QStringList>("stillSet");

    QTest::newRow("gate alone reads levels")
        << QStringList{"Batch"} << 0 << QStringList{"sys 3"} << QStringList{"Batch"};
    // The download ends the call and lowers Batch, but DownSingle itself stays up and InConfig has
    // to wait.
    QTest::newRow("single download") << QStringList{"Batch", "DownSingle", "InConfig"} << 0
                                     << QStringList{"presetFile"} << QStringList{"DownSingle", "InConfig"};
    QTest::newRow("all download") << QStringList{"Batch", "DownAll"} << 0 << QStringList{"presetFile"}
                                  << QStringList{"DownAll"};
    QTest::newRow("input config ends the call") << QStringList{"Batch", "InConfig", "OutConfig"} << 0
                                                << QStringList{"config 3"} << QStringList{"OutConfig"};
    // Unlike InConfig, OutConfig lets the call go on to the recall. The call then closes with "sys
    // 3" and not with the pending "in 0 0", although Batch ends up cleared.
    QTest::newRow("output config and recall in one call")
        << QStringList{"Batch", "OutConfig", "UpMCU"} << 0 << QStringList{"config 4", "upPreset", "sys 3"}
        << QStringList{};
    QTest::newRow("store and recall") << QStringList{"Batch", "DownMCU", "UpMCU"} << 0
                                      << QStringList{"downPreset", "upPreset", "sys 3"} << QStringList{};
    QTest::newRow("batch flags need the gate") << QStringList{"DownSingle", "UpMCU"} << 0
                                               << QStringList{"in 0 0"} << QStringList{"DownSingle", "UpMCU"};
    // Only one of these requests is served per call. The rows from here on drop the winner in
    // turn, which gives the ranking: read all, factory reset, delete, send name, then differences.
    QTest::newRow("read all presets first")
        << QStringList{"GetAll", "FactoryReset", "SendName"} << 2 << QStringList{"getAll"}
        << QStringList{"FactoryReset", "SendName"};
    QTest::newRow("factory reset") << QStringList{"FactoryReset", "SendName"} << 2 << QStringList{"sys 96"}
                                   << QStringList{"SendName"};
    QTest::newRow("delete preset") << QStringList{"SendName"} << 4 << QStringList{"del 4"}
                                   << QStringList{"SendName"};
    QTest::newRow("send name before differences")
        << QStringList{"SendName"} << 0 << QStringList{"sys 0"} << QStringList{};
}

void TestTracker::requests()
{
    QFETCH(QStringList, set);
    QFETCH(int, delPreset);
    QFETCH(QStringList, emitted);
    QFETCH(QStringList, stillSet);
    TestCurGroup().In[0].EQ[0].Gain ^= 1; // a pending difference that requests go before
    for (const QString &name : set) *Flags().at(name) = 1;
    Req_DelPreset = delPreset;
    BufDataProce tracker;
    Recorder rec(tracker);
    tracker.NextChange();
    QCOMPARE(rec.events, emitted);
    QStringList remaining;
    for (auto &f : Flags())
        if (*f.second) remaining << f.first;
    stillSet.sort();
    remaining.sort();
    QCOMPARE(remaining, stillSet);
    // A served deletion puts the number back to 0, and one that lost to another request keeps it:
    // the factory reset row must still find preset 2 waiting.
    const bool delServed = emitted.contains(QString("del %1").arg(delPreset));
    QCOMPARE(int(Req_DelPreset), delServed ? 0 : delPreset);
}

void TestTracker::batchGateHoldsDifferences()
{
    BufDataProce tracker;
    Recorder rec(tracker);
    Req_Batch = 1;
    TestCurGroup().Out[4].Gain ^= 3;
    for (int i = 0; i < 3; ++i) tracker.NextChange();
    QCOMPARE(rec.events, (QStringList{"sys 3", "sys 3", "sys 3"}));
    QVERIFY(!ShadowsEqual());
    // The first of the two calls emits both "config 4" and "sys 3" and lowers the gate; only the
    // second sends the held gain. Two calls therefore add three events.
    Req_OutConfig = 1;
    tracker.NextChange();
    tracker.NextChange(); // gate open again: the difference follows
    QCOMPARE(rec.events.mid(3), (QStringList{"config 4", "sys 3", "out 4 31"}));
}

QTEST_GUILESS_MAIN(TestTracker)
#include "tst_tracker.moc"
