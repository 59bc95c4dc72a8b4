/*
 * Checks the tuning state that InitDefaultData leaves in the shared globals: the system block, the
 * group snapshots, the channel records and the mixer rows. Qt Test runs init before each test
 * function and each data row, so the checks start from freshly built defaults. The last test
 * instead dirties that state and calls InitDefaultData a second time, to show that nothing of the
 * old tuning survives.
 */
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "support/TestTuning.h"

#include <QtTest>
#include <cstring>

class TestDefaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void systemBlockBytes();
    void snapshotsAgreeAndShadowsStayEmpty();
    void namesAndSelection();
    void plainInputsKeepTableDefaults();
    void roleCrossovers_data();
    void roleCrossovers();
    void roleMixerRows_data();
    void roleMixerRows();
    void reinitClearsLinksAndEdits();
};

void TestDefaults::init()
{
    InitDefaultData();
}

void TestDefaults::systemBlockBytes()
{
    // Bytes 0..71 as the processor receives them, little-endian.
    const uint8_t expected[72] = {
        4,  255, 1,    1,    1, 1, 1,  0, // sources
        27, 0,   0,    0,    0, 0, 1,  0, // volume 27, templates custom, atten 0, sound on
        0,  16,  16,   0,    0, 0, 0,  0, // 0 high-level, 16 AUX, 16 outputs
        0,  0,   0,    0,    0, 0, 0,  0, // all pairs AUX
        1,  7,   2,    8,    3, 9, 13, 16, 25, 26, 14, 17, 19, 20, 22, 23, // InRole
        1,  7,   2,    8,    3, 9, 13, 16, 25, 26, 14, 17, 19, 20, 22, 23, // OutRole
        0,  36,  0xE8, 0x03, 0, 0, 0,  0, // generator off, volume 36, 1000 Hz, no outputs
    };
    // Reading the struct as raw bytes pins field order and width as well as values: 0xE8, 0x03 is
    // 0xE8 + 3 * 256 = 1000.
    const auto *bytes = reinterpret_cast<const uint8_t *>(&SysData);
    for (int i = 0; i < 72; ++i) QVERIFY2(bytes[i] == expected[i], qPrintable(QString("byte %1").arg(i)));
    for (int i = 72; i < int(sizeof(SYS_Data)); ++i) QCOMPARE(int(bytes[i]), 0);
    QCOMPARE(std::memcmp(&SysData, &SysDataDefault, sizeof SysData), 0);
}

void TestDefaults::snapshotsAgreeAndShadowsStayEmpty()
{
    // Byte comparison covers the whole record, so a field set in CurGroup after the copies were
    // taken would show up here.
    QCOMPARE(std::memcmp(&CurGroup, &SentGroup, sizeof CurGroup), 0);
    QCOMPARE(std::memcmp(&CurGroup, &DefGroup, sizeof CurGroup), 0);
    QCOMPARE(std::memcmp(&CurGroup, &BandMemGroup, sizeof CurGroup), 0);
    QCOMPARE(std::memcmp(&CurGroup, &SwitchMemGroup, sizeof CurGroup), 0);
    QVERIFY(!IsGroupLocked(CurGroup));

    // Unlike SentGroup, which matches CurGroup, SentSysData stays zero after the defaults are
    // loaded and so differs from SysData.
    static const SYS_Data zeroSys{};
    QCOMPARE(std::memcmp(&SentSysData, &zeroSys, sizeof zeroSys), 0);
    // Preset channel records stay zero until a processor or a file fills them.
    static const InCH_Data zeroIn{};
    static const OutCH_Data zeroOut{};
    for (const auto &preset : UserGroup) {
        QCOMPARE(std::memcmp(&preset.In[5], &zeroIn, sizeof zeroIn), 0);
        QCOMPARE(std::memcmp(&preset.Out[15], &zeroOut, sizeof zeroOut), 0);
    }
}

void TestDefaults::namesAndSelection()
{
    // Fifteen spaces plus the terminating zero fill all 16 bytes, so a preset name must be blank
    // and still end in zero. The current group's name is all zeros instead.
    const char blanks[16] = "               ";
    for (const auto &preset : UserGroup) QCOMPARE(std::memcmp(preset.Head.Name, blanks, 16), 0);
    const char zeros[16] = {};
    QCOMPARE(std::memcmp(CurGroup.Head.Name, zeros, 16), 0);
    QCOMPARE(SelInCH, -1);
    QCOMPARE(SelOutCH, 0);
}

void TestDefaults::plainInputsKeepTableDefaults()
{
    // Inputs 0 and 1 start from their own record, whose gain is 400 rather than 600; inputs 2 and
    // 19 take the general one.
    QCOMPARE(std::memcmp(&CurGroup.In[0], &InCHDefault01, sizeof(InCH_Data)), 0);
    QCOMPARE(std::memcmp(&CurGroup.In[1], &InCHDefault01, sizeof(InCH_Data)), 0);
    QCOMPARE(std::memcmp(&CurGroup.In[2], &InCHDefault, sizeof(InCH_Data)), 0);
    QCOMPARE(std::memcmp(&CurGroup.In[19], &InCHDefault, sizeof(InCH_Data)), 0);

    QCOMPARE(int(InCHDefault01.Gain), 400);
    QCOMPARE(int(InCHDefault.Gain), 600);
    const int inFreq[10] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int b = 0; b < 10; ++b) {
        QCOMPARE(int(InCHDefault.EQ[b].Freq), inFreq[b]);
        QCOMPARE(int(InCHDefault.EQ[b].Gain), 600);
        QCOMPARE(int(InCHDefault.EQ[b].BW), 133);
    }
    QCOMPARE(int(OutCHDefault.EQ[0].Freq), 20);
    QCOMPARE(int(OutCHDefault.EQ[17].Freq), 1000);
    QCOMPARE(int(OutCHDefault.EQ[30].Freq), 20000);
    QCOMPARE(int(OutCHDefault.HLPF.HiFreq), 5000);
    QCOMPARE(int(OutCHDefault.HLPF.HiOct), 1);
    // The explicit length of 8 keeps the trailing zero in the comparison: seven spaces, then the
    // terminator.
    for (const uint8_t *slot : {InCHDefault.TextSlot, InCHDefault01.TextSlot, OutCHDefault.TextSlot})
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(slot), 8), QByteArray("       \0", 8));
    QCOMPARE(int(InCHDefault.SoundOn), 1);
    QCOMPARE(int(OutCHDefault.SoundOn), 1);
}

// Neighbouring bands share their edges: subs run 21 to 50, the woofer 50 to 250, mids 250 to 5000
// and tweeters from 5000 up. Input 2 has no such role and keeps the full 20 to 20000 range.
void TestDefaults::roleCrossovers_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QList<int>>("hlpf"); // hi, type, oct, lo, type, oct
    QTest::newRow("in 3 front-left tweeter") << false << 3 << QList<int>{5000, 0, 1, 20000, 0, 0};
    QTest::newRow("in 5 front-left mid") << false << 5 << QList<int>{250, 0, 1, 5000, 0, 1};
    QTest::newRow("in 8 front-right woofer") << false << 8 << QList<int>{50, 0, 2, 250, 0, 1};
    QTest::newRow("in 15 front-centre tweeter") << false << 15 << QList<int>{5000, 0, 1, 20000, 0, 1};
    QTest::newRow("in 16 front centre") << false << 16 << QList<int>{200, 0, 7, 5000, 0, 1};
    QTest::newRow("in 18 right sub") << false << 18 << QList<int>{21, 0, 7, 50, 0, 7};
    QTest::newRow("in 2 untouched") << false << 2 << QList<int>{20, 0, 0, 20000, 0, 0};
    QTest::newRow("out 0 tweeter") << true << 0 << QList<int>{5000, 0, 1, 20000, 0, 0};
    QTest::newRow("out 9 rear-right mid") << true << 9 << QList<int>{250, 0, 1, 5000, 0, 1};
    QTest::newRow("out 14 left sub") << true << 14 << QList<int>{21, 0, 7, 50, 0, 7};
}

void TestDefaults::roleCrossovers()
{
    QFETCH(bool, output);
    QFETCH(int, ch);
    QFETCH(QList<int>, hlpf);
    const HLPF_Data &f = output ? CurGroup.Out[ch].HLPF : CurGroup.In[ch].HLPF;
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{f.HiFreq, f.HiType, f.HiOct, f.LoFreq, f.LoType, f.LoOct}), hlpf);
}

// Left outputs take even rows and right outputs odd ones, while the centre and the sub take all of
// rows 0 to 5. For example, output 0 has 0, 2, 4 and its own 8, and output 1 has 1, 3, 5 and 9.
void TestDefaults::roleMixerRows_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("out 0 FL tweeter") << 0 << QList<int>{0, 2, 4, 8};
    QTest::newRow("out 1 FR tweeter") << 1 << QList<int>{1, 3, 5, 9};
    QTest::newRow("out 6 RL tweeter") << 6 << QList<int>{0, 2, 4, 14};
    QTest::newRow("out 12 FC tweeter") << 12 << QList<int>{0, 1, 2, 3, 4, 5, 20};
    QTest::newRow("out 14 L sub takes both subs") << 14 << QList<int>{0, 1, 2, 3, 4, 5, 22, 23};
}

void TestDefaults::roleMixerRows()
{
    QFETCH(int, ch);
    QFETCH(QList<int>, rows);
    QList<int> set;
    // Rows are scanned in ascending order, so the expected lists must be ascending too. A level
    // other than 0 or 100 fails at once instead of counting as a set row.
    for (int r = 0; r < MixRowCount; ++r) {
        const int level = CurGroup.Out[ch].MixLevel[r];
        QVERIFY(level == 0 || level == 100);
        if (level) set << r;
    }
    QCOMPARE(set, rows);
}

void TestDefaults::reinitClearsLinksAndEdits()
{
    // The input link is stored both here and in the channel record, so both are dirtied and both
    // must return to 0.
    InLinkGroup[4] = 3;
    TestCurGroup().In[4].LinkGroup = 3;
    OutLinkSet[2] = 1;
    TestCurGroup().Out[7].EQ[3].Gain = 700;
    LampData[51] = 9;
    TestSysData().MasterVolume = 2;
    // Derived from the tuning before: the defaults bring it into line as any whole tuning does.
    SwitchMemGroup.Out[2].HLPF.HiFreq = 900;
    DataLockFlg = 1;
    // Overwrites the copy with a value the check below can tell apart from text reloaded out of
    // the tuning.
    for (int32_t &c : LockPwdCopy) c = 'z';
    CurSourceID = 1;
    // Taken before the reload, because the counter only has to grow; the size of the step is left
    // open.
    const int generation = TuningGeneration.load();
    InitDefaultData();
    QCOMPARE(std::memcmp(&SwitchMemGroup, &CurGroup, sizeof CurGroup), 0);
    QVERIFY(!DataLockFlg);
    // Password characters start at byte 1 of the last output's text slot, since byte 0 is the lock
    // marker. The int8_t cast matches sign-extended storage: a byte of 200 would be expected as
    // -56.
    for (int i = 0; i < LockPwdLength; ++i)
        QCOMPARE(LockPwdCopy[i], int(int8_t(CurGroup.Out[OutCHCount - 1].TextSlot[1 + i])));
    QCOMPARE(CurSourceID, int(SysData.MainSource));
    QVERIFY(TuningGeneration.load() > generation);
    QCOMPARE(InLinkGroup[4], 0);
    QCOMPARE(int(CurGroup.In[4].LinkGroup), 0);
    QCOMPARE(int(OutLinkSet[2]), 0);
    // Band 3 of output 7 was raised to 700 above, so 600 shows that the equaliser was rebuilt.
    QCOMPARE(int(CurGroup.Out[7].EQ[3].Gain), 600);
    QCOMPARE(LampData[51], 0);
    QCOMPARE(int(SysData.MasterVolume), 27);
}

QTEST_GUILESS_MAIN(TestDefaults)
#include "tst_defaults.moc"
