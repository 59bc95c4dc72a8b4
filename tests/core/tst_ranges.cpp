// The range table and its validators: each field's ends, the crossover order,
// the empty record (a preset's only), the channel counts, replies as the
// worker gets them, and the model as a whole.
#include "core/BufDataProce.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"

#include <QtTest>
#include <cstring>
#include <functional>

// Drives the range checks and the repairs over the same edited records, so that what a check
// refuses a repair has to bring back into range. The group and system tables carry each edit as a
// std::function in a data column, which is why these function types are declared to Qt's meta-type
// system. Each row applies its edit to a copy of a default record, compares the verdict and
// sometimes the message, then repairs the copy and checks it again. Later tests edit the shared
// live tuning, presets, system block and link tables under ModelLocker and check the model in one
// call. They rely on init() to put that shared state back.
Q_DECLARE_METATYPE(std::function<void(Group_Data &)>)
Q_DECLARE_METATYPE(std::function<void(SYS_Data &)>)

using GroupEdit = std::function<void(Group_Data &)>;
using SysBlockEdit = std::function<void(SYS_Data &)>;

class TestRanges : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row
    // inherits another's edits. modelAndLinkTables() also calls it by hand between its steps.
    void init()
    {
        // The presets start as all-zero records, which the preset checks accept as empty.
        std::memset(UserGroup, 0, sizeof UserGroup);
        InitDefaultData();
    }

    void defaultsAndEmptyRecordsPass();
    void groupFields_data();
    void groupFields();
    void systemFields_data();
    void systemFields();
    void repairs();
    void replies();
    void modelAndLinkTables();
    void linkedClampsStayInRange();
    void sourceRules_data();
    void sourceRules();
};

// The defaults have to pass first: the later rows start from DefGroup and SysData and change a
// field or two, so a refusal can then be put down to the edit.
void TestRanges::defaultsAndEmptyRecordsPass()
{
    QString where;
    QVERIFY2(GroupInRange(DefGroup, 0, &where), qPrintable(where));
    QVERIFY2(SystemInRange(SysData, &where), qPrintable(where));
    // The presets' records are zero until read: an empty record is no fault.
    QVERIFY2(ModelInRange(&where), qPrintable(where));
    // Fifty generated groups are checked as group 0, the live tuning, where the allowance for
    // empty records does not apply.
    Group_Data g;
    for (int seed = 0; seed < 50; ++seed) {
        validmodel::FillValidGroup(g, seed);
        QVERIFY2(GroupInRange(g, 0, &where), qPrintable(where));
    }
}

void TestRanges::groupFields_data()
{
    QTest::addColumn<GroupEdit>("edit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("presetOk"); // the same records as a preset's
    // Uses one verdict for both the live tuning and the presets. The all-zero rows are added
    // without it because their two verdicts differ. A row with no message leaves its text
    // unchecked.
    auto row = [](const char *name, GroupEdit e, bool ok, const char *where = "") {
        QTest::newRow(name) << e << ok << QString::fromUtf8(where) << ok;
    };
    row(
        "band gain 480 and 720", [](Group_Data &g) { g.Out[0].EQ[0].Gain = 480, g.In[3].EQ[9].Gain = 720; },
        true);
    row(
        "band gain 2000", [](Group_Data &g) { g.Out[0].EQ[4].Gain = 2000; }, false,
        "output 0: band gain 4 = 2000");
    // 479 is one step under the lower end; 480 passed in the first row.
    row(
        "band gain 479", [](Group_Data &g) { g.In[2].EQ[0].Gain = 479; }, false,
        "input 2: band gain 0 = 479");
    row(
        "band frequency 19", [](Group_Data &g) { g.Out[1].EQ[2].Freq = 19; }, false);
    row(
        "band frequency 20001", [](Group_Data &g) { g.In[19].EQ[2].Freq = 20001; }, false);
    // 295 and 296 sit on either side of the upper end of the width.
    row(
        "band width 295", [](Group_Data &g) { g.Out[1].EQ[2].BW = 295; }, true);
    row(
        "band width 296", [](Group_Data &g) { g.Out[1].EQ[2].BW = 296; }, false);
    row(
        "band width -1", [](Group_Data &g) { g.Out[1].EQ[2].BW = -1; }, false);
    row(
        "channel gain 660", [](Group_Data &g) { g.Out[0].Gain = 660; }, true);
    row(
        "channel gain 5000", [](Group_Data &g) { g.Out[0].Gain = 5000; }, false, "output 0: gain = 5000");
    row(
        "channel gain -1", [](Group_Data &g) { g.In[0].Gain = -1; }, false);
    row(
        "delay 1920", [](Group_Data &g) { g.Out[15].Delay = 1920; }, true);
    row(
        "delay 32767", [](Group_Data &g) { g.Out[0].Delay = 32767; }, false, "output 0: delay = 32767");
    row(
        "delay -1", [](Group_Data &g) { g.Out[0].Delay = -1; }, false);
    // Each frequency is acceptable by itself; only their order is refused, and the message gives
    // both values.
    row(
        "high-pass over low-pass",
        [](Group_Data &g) { g.Out[0].HLPF.HiFreq = 20000, g.Out[0].HLPF.LoFreq = 20; }, false,
        "output 0: high-pass 20000 above low-pass 20");
    // Equal frequencies pass, so the order rule refuses only a high-pass strictly above its
    // low-pass.
    row(
        "high-pass at low-pass", [](Group_Data &g) { g.In[5].HLPF.HiFreq = g.In[5].HLPF.LoFreq = 800; },
        true);
    row(
        "crossover type 3", [](Group_Data &g) { g.In[5].HLPF.LoType = 3; }, false);
    row(
        "crossover slope 8 (no slope, filter off)", [](Group_Data &g) { g.Out[5].HLPF.HiOct = 8; }, true);
    row(
        "crossover slope 9", [](Group_Data &g) { g.Out[5].HLPF.LoOct = 9; }, false);
    row(
        "low-pass 20001", [](Group_Data &g) { g.Out[5].HLPF.LoFreq = 20001; }, false);
    row(
        "mixer 100", [](Group_Data &g) { g.Out[3].MixLevel[23] = 100; }, true);
    row(
        "mixer 101", [](Group_Data &g) { g.Out[3].MixLevel[23] = 101; }, false,
        "output 3: mixer level 23 = 101");
    // Rows 6 and 7 carry no source.
    row(
        "mixer row 6 at 50", [](Group_Data &g) { g.Out[3].MixLevel[6] = 50; }, false,
        "output 3: mixer level 6 = 50");
    // Even the smallest non-zero level is refused here, while row 23 may go up to 100.
    row(
        "mixer row 7 at 1", [](Group_Data &g) { g.Out[0].MixLevel[7] = 1; }, false);
    row(
        "sound on 2", [](Group_Data &g) { g.Out[3].SoundOn = 2; }, false);
    row(
        "phase 2", [](Group_Data &g) { g.In[3].Phase = 2; }, false);
    row(
        "EQ mode 2", [](Group_Data &g) { g.In[3].EQMode = 2; }, false);
    row(
        "link group 8", [](Group_Data &g) { g.In[3].LinkGroup = 8; }, true);
    row(
        "link group 9", [](Group_Data &g) { g.Out[7].LinkGroup = 9; }, false);
    // Fills fields that carry no range with 0xFF. The row also requires the repairs to leave these
    // bytes alone, since groupFields() compares the whole group afterwards.
    row(
        "reserved, names and text slots are free",
        [](Group_Data &g) {
            std::memset(g.Head.Name, 0xFF, sizeof g.Head.Name);
            std::memset(g.In[0].TextSlot, 0xFF, 8);
            std::memset(g.In[0].Reserved96, 0xFF, 8);
            std::memset(g.Out[15].TextSlot, 0xFF, 8);
            g.Out[2].EQ[3].Reserved6 = g.Out[2].EQ[3].Reserved7 = 0xFF;
        },
        true);
    // An all-zero record is a preset never filled; in the live tuning it
    // would be a muted channel at -60 dB with its bands at 0 Hz.
    QTest::newRow("an all-zero output")
        << GroupEdit([](Group_Data &g) { std::memset(&g.Out[4], 0, sizeof g.Out[4]); }) << false
        << "output 4: band frequency 0 = 0" << true;
    // A zero band gain is below 480 too, but the message names the frequency, so that is the fault
    // reported first for an empty record.
    QTest::newRow("an all-zero input")
        << GroupEdit([](Group_Data &g) { std::memset(&g.In[5], 0, sizeof g.In[5]); }) << false
        << "input 5: band frequency 0 = 0" << true;
    // A single non-zero byte ends the allowance for empty records. SoundOn = 1 is a legal value,
    // yet the record is now refused in a preset as well, for its zero bands.
    row(
        "one byte beside an empty record",
        [](Group_Data &g) { std::memset(&g.In[4], 0, sizeof g.In[4]), g.In[4].SoundOn = 1; }, false);
}

// Runs each edit through the check as live tuning, as each preset and as a group past the presets,
// then through the repairs.
void TestRanges::groupFields()
{
    QFETCH(GroupEdit, edit);
    QFETCH(bool, ok);
    QFETCH(QString, where);
    QFETCH(bool, presetOk);
    // Works on a copy, so DefGroup stays intact for the next row.
    Group_Data g = DefGroup;
    edit(g);
    QString found;
    QCOMPARE(GroupInRange(g, 0, &found), ok);
    if (!where.isEmpty()) QCOMPARE(found, where);
    // Group numbers 1 to PresetCount mean presets; 0 means the live tuning.
    for (int preset = 1; preset <= PresetCount; ++preset) QCOMPARE(GroupInRange(g, preset), presetOk);
    QVERIFY(!GroupInRange(g, PresetCount + 1) || ok); // no group beyond the presets has empty records
    // The same records as the processor's answer are never refused: put into
    // range as the group they land in (the live tuning, preset 3), they pass,
    // and records in range stay as they came.
    for (int group : {0, 3}) {
        Group_Data r = g;
        bool repaired = false;
        // The repair call stands left of the ||, so it runs for each channel. With the operands
        // swapped, the first repaired channel would short-circuit the rest and leave them out of
        // range. Inputs 0 and 1 have a default record of their own.
        for (int ch = 0; ch < InCHCount; ++ch)
            repaired = RepairInput(r.In[ch], group, ch < 2 ? InCHDefault01 : InCHDefault) || repaired;
        for (int ch = 0; ch < OutCHCount; ++ch)
            repaired = RepairOutput(r.Out[ch], group, OutCHDefault) || repaired;
        // For the all-zero output, group 0 expects a repair (ok is false), while group 3 expects
        // none (presetOk is true) and an unchanged record.
        const bool was = group == 0 ? ok : presetOk;
        QCOMPARE(repaired, !was);
        QVERIFY2(GroupInRange(r, group, &found), qPrintable(found));
        if (was) QCOMPARE(std::memcmp(&r, &g, sizeof r), 0);
    }
}

// A repair takes the nearest value in range and leaves every other field as it came.
void TestRanges::repairs()
{
    // Several faults go into one record, so the single repair call has to deal with them together.
    OutCH_Data out = DefGroup.Out[2];
    out.EQ[4].Gain = 2000;
    out.Delay = -1;
    out.MixLevel[6] = 50;
    out.MixLevel[9] = 101;
    out.HLPF.HiFreq = 5000;
    out.HLPF.LoFreq = 300;
    // A legal value unlike its neighbours' faults; it must come through the repair unchanged.
    out.Gain = 321;
    QVERIFY(RepairOutput(out, 0, OutCHDefault));
    // 2000 comes down to the upper end, 720, and the delay of -1 comes up to the lower end, 0.
    QCOMPARE(out.EQ[4].Gain, int16_t(720));
    QCOMPARE(out.Delay, int16_t(0));
    // Row 6 accepts only 0, so its 50 drops to 0, whereas the 101 in row 9 drops to 100.
    QCOMPARE(int(out.MixLevel[6]), 0);
    QCOMPARE(int(out.MixLevel[9]), 100);
    QCOMPARE(out.HLPF.HiFreq, int16_t(300)); // down to its low-pass
    QCOMPARE(out.Gain, int16_t(321));
    // A live record never filled becomes the channel's default; a preset's stays empty.
    InCH_Data in{};
    QVERIFY(RepairInput(in, 0, InCHDefault));
    QCOMPARE(std::memcmp(&in, &InCHDefault, sizeof in), 0);
    InCH_Data empty{};
    // Group 4 is a preset, so the same zero record counts as in range and the repair reports no
    // change.
    QVERIFY(!RepairInput(empty, 4, InCHDefault));
    QCOMPARE(empty.EQ[0].Freq, int16_t(0));
}

void TestRanges::systemFields_data()
{
    QTest::addColumn<SysBlockEdit>("edit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("repaired"); // as the processor's answer
    // For these rows a refused block is also one that RepairSystem() reports as changed. The
    // source enable rows are added directly because they are refused without being reported as
    // repaired.
    auto row = [](const char *name, SysBlockEdit e, bool ok) { QTest::newRow(name) << e << ok << !ok; };
    row(
        "main source 4", [](SYS_Data &s) { s.MainSource = 4; }, true);
    row(
        "main source 5", [](SYS_Data &s) { s.MainSource = 5; }, false);
    // 255 stands for no mix source and is legal although it lies far beyond the source numbers,
    // which end at 4.
    row(
        "mix source none", [](SYS_Data &s) { s.MixSource = 255; }, true);
    row(
        "mix source 5", [](SYS_Data &s) { s.MixSource = 5; }, false);
    // Non-zero means available: a file holds 0 or 1, the processor's answer is read so.
    QTest::newRow("source enable 2") << SysBlockEdit([](SYS_Data &s) { s.SourceEnable[3] = 2; }) << false
                                     << false;
    QTest::newRow("source enable 0xFF")
        << SysBlockEdit([](SYS_Data &s) { s.SourceEnable[0] = 0xFF; }) << false << false;
    row(
        "master volume 35", [](SYS_Data &s) { s.MasterVolume = 35; }, true);
    row(
        "master volume 36", [](SYS_Data &s) { s.MasterVolume = 36; }, false);
    row(
        "templates 22, 4, 22", [](SYS_Data &s) { s.HiLevelType = 22, s.AUXType = 4, s.OutModeType = 22; },
        true);
    row(
        "high-level template 23", [](SYS_Data &s) { s.HiLevelType = 23; }, false);
    row(
        "AUX template 5", [](SYS_Data &s) { s.AUXType = 5; }, false);
    row(
        "output template 23", [](SYS_Data &s) { s.OutModeType = 23; }, false);
    row(
        "attenuation 120", [](SYS_Data &s) { s.MainSourceAtten = 120; }, true);
    // 13 lies between the accepted 0 and 120 and is still refused: the attenuation is one of a
    // fixed set of values, not a span.
    row(
        "attenuation 13", [](SYS_Data &s) { s.MainSourceAtten = 13; }, false);
    row(
        "master sound 2", [](SYS_Data &s) { s.MasterSoundOn = 2; }, false);
    row(
        "17 high-level inputs", [](SYS_Data &s) { s.HiLevelCHNum = 17, s.AUXCHNum = 0; }, false);
    // 18 is even, so only the limit of sixteen can refuse it; 17 would break the pairing rule as
    // well.
    row(
        "18 high-level inputs", [](SYS_Data &s) { s.HiLevelCHNum = 18, s.AUXCHNum = 0; }, false);
    row(
        "17 AUX inputs", [](SYS_Data &s) { s.HiLevelCHNum = 0, s.AUXCHNum = 17; }, false);
    // High-level inputs come in pairs; both kinds share the sixteen inputs.
    row(
        "16 high-level, no AUX", [](SYS_Data &s) { s.HiLevelCHNum = 16, s.AUXCHNum = 0; }, true);
    row(
        "6 high-level and 10 AUX", [](SYS_Data &s) { s.HiLevelCHNum = 6, s.AUXCHNum = 10; }, true);
    row(
        "3 high-level inputs", [](SYS_Data &s) { s.HiLevelCHNum = 3, s.AUXCHNum = 0; }, false);
    // Both counts are legal separately, but 6 + 11 = 17 exceeds the sixteen shared inputs.
    row(
        "6 high-level and 11 AUX", [](SYS_Data &s) { s.HiLevelCHNum = 6, s.AUXCHNum = 11; }, false);
    row(
        "16 high-level and 16 AUX", [](SYS_Data &s) { s.HiLevelCHNum = 16, s.AUXCHNum = 16; }, false);
    // The system block has no allowance for an empty record, unlike a preset's channels.
    row(
        "all zero", [](SYS_Data &s) { std::memset(&s, 0, sizeof s); }, false);
    row(
        "no outputs", [](SYS_Data &s) { s.OutCHNum = 0; }, false);
    row(
        "17 outputs", [](SYS_Data &s) { s.OutCHNum = 17; }, false);
    // Outputs count from 0, so 15 is the last one and 16 is already outside.
    row(
        "analyzer on output 16", [](SYS_Data &s) { s.RTAChannel = 16; }, false);
    row(
        "role 31", [](SYS_Data &s) { s.InRole[15] = 31, s.OutRole[0] = 31; }, true);
    row(
        "input role 32", [](SYS_Data &s) { s.InRole[15] = 32; }, false);
    row(
        "output role 32", [](SYS_Data &s) { s.OutRole[15] = 32; }, false);
    row(
        "generator type 5", [](SYS_Data &s) { s.GenType = 5; }, false);
    row(
        "generator volume 61", [](SYS_Data &s) { s.GenVolume = 61; }, false);
    row(
        "generator frequency 19", [](SYS_Data &s) { s.GenFreq = 19; }, false);
    // These fields take any value tried here, and systemFields() also checks that a repair leaves
    // them byte for byte as they were.
    row(
        "free bytes",
        [](SYS_Data &s) {
            s.ShutdownDelay = 255, s.GenCHMask = 0xFFFF, s.InPairHiLevel[7] = 9, s.Reserved70[9] = 0xFF;
            std::memset(s.Reserved80, 0xFF, sizeof s.Reserved80);
        },
        true);
}

// Checks the verdict on an edited copy of the system block, then repairs a second copy and checks
// that one.
void TestRanges::systemFields()
{
    QFETCH(SysBlockEdit, edit);
    QFETCH(bool, ok);
    SYS_Data s = SysData;
    edit(s);
    QString where;
    QCOMPARE(SystemInRange(s, &where), ok);
    // The prefix tells a system fault from a channel fault in the message.
    if (!ok) QVERIFY(where.startsWith("system: "));
    QFETCH(bool, repaired);
    SYS_Data r = s;
    QCOMPARE(RepairSystem(r), repaired);
    // This holds for the source enable rows too, although the repair returned false for them.
    QVERIFY2(SystemInRange(r, &where), qPrintable(where));
    if (ok) QCOMPARE(std::memcmp(&r, &s, sizeof r), 0);
    // Source enables are brought to 0 or 1 by the repair: 2 and 0xFF both become 1, and 0 stays 0.
    for (int i = 0; i < 5; ++i) QCOMPARE(int(r.SourceEnable[i]), s.SourceEnable[i] ? 1 : 0);
}

// A reply shorter than what it stores is not taken; the level reply's
// playing source is shown only when it names a source.
void TestRanges::replies()
{
    // A channel reply has to cover the whole record it would be stored into.
    QCOMPARE(ReplyBytesNeeded(ClassInput, 3), int(sizeof(InCH_Data)));
    QCOMPARE(ReplyBytesNeeded(ClassOutput, 15), int(sizeof(OutCH_Data)));
    QCOMPARE(ReplyBytesNeeded(ClassSystem, SysBlock), 80);
    // Channels that do not exist are the store's to drop; names and the
    // identification carry no ranges.
    QCOMPARE(ReplyBytesNeeded(ClassOutput, OutCHCount), 0);
    // A need of 0 bytes means that no minimum length is set for these replies.
    for (int type : {int(SysName), int(SysIdent), int(SysItem18), int(SysLevels)})
        QCOMPARE(ReplyBytesNeeded(ClassSystem, type), 0);
    uint8_t levels[LampDataCount] = {};
    std::memset(levels, 0xC8, sizeof levels); // levels are free
    // Tries each value a byte can hold. Only 0 to 4 name a source, so 255, legal as a mix source,
    // is refused here. The counter is an int because a uint8_t could not reach 256 to end the
    // loop.
    for (int source = 0; source < 256; ++source) {
        levels[LevelSourceByte] = uint8_t(source);
        QCOMPARE(LevelSourceValid(levels, LampDataCount), source <= 4);
    }
    // A reply too short to name the source says nothing of it.
    levels[LevelSourceByte] = 2;
    // With this length the source byte lies just past the end of the reply. The buffer does hold a
    // valid 2 there, so only the length can cause the refusal.
    QVERIFY(!LevelSourceValid(levels, LevelSourceByte));
}

// Plants one fault at a time in the shared model and checks that ModelInRange() finds it and, in
// most steps, where it says the fault is.
void TestRanges::modelAndLinkTables()
{
    QString where;
    {
        // Each edit has its own scope, so the lock is released before the model is checked or
        // reset.
        ModelLocker lock;
        // Fills one output of a preset whose other records stay zero. The model still passes, so
        // emptiness is judged per record and not per preset.
        UserGroup[2].Out[1] = DefGroup.Out[1];
    }
    QVERIFY(ModelInRange());
    {
        ModelLocker lock;
        UserGroup[2].Out[1].Delay = 1921;
    }
    QVERIFY(!ModelInRange(&where));
    // The message numbers presets from 1, so UserGroup[2] is reported as preset 3.
    QCOMPARE(where, QString("preset 3: output 1: delay = 1921"));
    // Qt does not call init() between the steps of one test. Without this the previous fault would
    // remain and could be the one the next check reports.
    init();
    {
        ModelLocker lock;
        TestCurGroup().In[0].EQ[0].Gain = 721;
    }
    QVERIFY(!ModelInRange(&where));
    QVERIFY(where.startsWith("live tuning: input 0"));
    init();
    {
        ModelLocker lock;
        // The same zero record that passes in a preset is a fault in the live tuning.
        std::memset(&TestCurGroup().Out[2], 0, sizeof TestCurGroup().Out[2]);
    }
    QVERIFY(!ModelInRange(&where));
    QVERIFY(where.startsWith("live tuning: output 2"));
    init();
    {
        ModelLocker lock;
        // The link table is checked separately from the LinkGroup field of the channels; 9 is one
        // past the highest group, 8.
        OutLinkGroup[4] = 9;
    }
    QVERIFY(!ModelInRange(&where));
    QCOMPARE(where, QString("output 4 link table = 9"));
    init();
    {
        ModelLocker lock;
        InLinkSet[2] = 2;
    }
    QVERIFY(!ModelInRange());
    init();
    {
        ModelLocker lock;
        TestSysData().GenVolume = 200;
    }
    QVERIFY(!ModelInRange());
    init();
    {
        ModelLocker lock;
        TestSysData().OutCHNum = 6;
        // With six outputs in use the valid numbers are 0 to 5, so output 6 is one too far.
        TestSysData().RTAChannel = 6; // each field in its range, the pair not
    }
    QVERIFY(!ModelInRange(&where));
    QCOMPARE(where, QString("system: analyzer on output 6 of 6 in use"));
    {
        ModelLocker lock;
        // The first call moves the analyzer to output 0 and returns true for the change. The
        // second finds nothing left to change and returns false.
        QVERIFY(KeepSystemRules(TestSysData()));
        QCOMPARE(int(SysData.RTAChannel), 0);
        QVERIFY(!KeepSystemRules(TestSysData()));
    }
    QVERIFY(ModelInRange());
}

// The writers' clamps take their ends from the table: a linked paste at the
// ends keeps every follower within it.
void TestRanges::linkedClampsStayInRange()
{
    {
        ModelLocker lock;
        // Outputs 0 and 1 join link group 1 both in the table and in their own records, so the two
        // places agree.
        OutLinkGroup[0] = OutLinkGroup[1] = 1;
        TestCurGroup().Out[0].LinkGroup = TestCurGroup().Out[1].LinkGroup = 1;
        for (int i = 0; i < LinkSetCount; ++i) OutLinkSet[i] = 1;
        // Output 1 starts close under its upper ends, such as a delay of 1900 against 1920 and a
        // band gain of 715 against 720, which leaves little room for what the paste brings.
        TestCurGroup().Out[1].Gain = 650;
        TestCurGroup().Out[1].Delay = 1900;
        TestCurGroup().Out[1].EQ[0].Gain = 715;
        TestCurGroup().Out[1].HLPF.LoFreq = 19990;
        // Output 3 is the source of the paste: a copy of output 0 with four fields raised to the
        // ends read from the range table.
        TestCurGroup().Out[3] = TestCurGroup().Out[0];
        TestCurGroup().Out[3].Gain = CHGainRange.hi;
        TestCurGroup().Out[3].Delay = int16_t(DelayRange.hi);
        TestCurGroup().Out[3].EQ[0].Gain = int16_t(BandGainRange.hi);
        TestCurGroup().Out[3].HLPF.LoFreq = int16_t(XoverFreqRange.hi);
    }
    // The copy must come first, as the paste into output 0 takes what was copied from output 3.
    // Output 1 is not named in either call; it changes only through its link.
    QVERIFY(Copy_CHData(CHKindOut, 3));
    QVERIFY(Paste_CHData(CHKindOut, 0));
    QString where;
    QVERIFY2(ModelInRange(&where), qPrintable(where));
    // The follower has to land exactly on the upper ends, not merely stay below them.
    QCOMPARE(int(CurGroup.Out[1].Gain), CHGainRange.hi);
    QCOMPARE(int(CurGroup.Out[1].Delay), DelayRange.hi);
    QCOMPARE(int(CurGroup.Out[1].EQ[0].Gain), BandGainRange.hi);
}

// The first three columns are the values before the rules are applied, the last two those expected
// after.
void TestRanges::sourceRules_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("mix");
    QTest::addColumn<int>("atten");
    QTest::addColumn<int>("mixAfter");
    QTest::addColumn<int>("attenAfter");
    QTest::newRow("optical with coaxial") << 0 << 1 << 12 << 255 << 12;
    QTest::newRow("coaxial with optical") << 1 << 0 << 0 << 255 << 0;
    // Coaxial keeps its mix source here: only the pairing with optical, in either order, clears it
    // to 255.
    QTest::newRow("coaxial with Bluetooth") << 1 << 2 << 36 << 2 << 36;
    QTest::newRow("optical alone") << 0 << 255 << 120 << 255 << 120;
    // An attenuation outside the set goes to 0, not to the nearest legal value: 50 becomes 0
    // although 36 is closer.
    QTest::newRow("attenuation none of the five") << 2 << 3 << 50 << 3 << 0;
}

// The rules every writer and every path in keeps; the check after each test
// refuses the pair.
void TestRanges::sourceRules()
{
    QFETCH(int, main);
    QFETCH(int, mix);
    QFETCH(int, atten);
    QFETCH(int, mixAfter);
    QFETCH(int, attenAfter);
    // The rules are tried on a local copy first, leaving the shared block untouched.
    SYS_Data s = SysData;
    s.MainSource = uint8_t(main);
    s.MixSource = uint8_t(mix);
    s.MainSourceAtten = uint8_t(atten);
    // The return value has to be true exactly when one of the two fields changed.
    QCOMPARE(KeepSourceRules(s), mixAfter != mix || attenAfter != atten);
    QCOMPARE(int(s.MixSource), mixAfter);
    QCOMPARE(int(s.MainSourceAtten), attenAfter);
    // Held to the end of the function, so the edit, the check and the reset happen under one lock.
    ModelLocker lock;
    // The pair goes into the live block without KeepSourceRules(), and the row's attenuation is
    // left out, so only the pair can make the model fail.
    TestSysData().MainSource = uint8_t(main);
    TestSysData().MixSource = uint8_t(mix);
    QString where;
    QCOMPARE(ModelInRange(&where), !OpticalWithCoaxial(main, mix));
    // A failed QCOMPARE returns before this line; init() then resets the state ahead of the next
    // row.
    TestSysData() = SysDataDefault;
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRanges)
#include "tst_ranges.moc"
