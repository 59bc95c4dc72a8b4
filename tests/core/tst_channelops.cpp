/*
 * Tests the rules that turn template codes and channel roles into input and output layouts,
 * crossovers, mixer rows and pairs, and the rules for link groups and copy and paste. Tests write
 * the shared tuning through TestSysData() and TestCurGroup(), call the operation, then read the
 * result back from SysData and CurGroup. The data is global, so steps inside a test build on each
 * other, while init() restores the defaults in between. Table-driven tests take their rows from
 * the function of the same name ending in _data.
 */
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "support/TestTuning.h"

#include <QtTest>
#include <cstring>

namespace {

// Turns a byte array into a list, so one QCOMPARE covers the whole layout. The caller must keep n
// within the array; the pair marks are read with 8.
QList<int> Roles(const uint8_t *roles, int n = 16)
{
    QList<int> l;
    for (int i = 0; i < n; ++i) l << roles[i];
    return l;
}

// Lists the rows with any level above zero, so a leftover 55 shows up just as a proper 100 does.
// The level itself has to be checked separately.
QList<int> MixRows(int ch)
{
    QList<int> rows;
    for (int r = 0; r < MixRowCount; ++r) {
        if (CurGroup.Out[ch].MixLevel[r]) rows << r;
    }
    return rows;
}

// The order here, high-pass frequency, type and slope and then the same for low-pass, must match
// the hlpf column in roleCrossovers_data.
QList<int> Filter(const HLPF_Data &f)
{
    return {f.HiFreq, f.HiType, f.HiOct, f.LoFreq, f.LoType, f.LoOct};
}

// Inputs beyond the end of the list get role 0, so a short list leaves no default roles behind
// that could add mixer rows.
void SetInRoles(const QList<int> &roles)
{
    for (int i = 0; i < 16; ++i) TestSysData().InRole[i] = uint8_t(i < roles.size() ? roles[i] : 0);
}

} // namespace

class TestChannelOps : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void inputTemplates_data();
    void inputTemplates();
    void outputTemplates_data();
    void outputTemplates();
    void roleCrossovers_data();
    void roleCrossovers();
    void roleMixerRows_data();
    void roleMixerRows();
    void rolePairs_data();
    void rolePairs();
    void inputPairRules();
    void channelLists();
    void clearLinks();
    void linkedChannels_data();
    void linkedChannels();
    void pasteFollowsLinks();
    void pasteKeepsLinkGroupAndLock();
    void pasteOutputDelayAndClamps();
    void pasteAndCopyRejectBadChannels();
    void eqFlatTests();
};

// QtTest calls this before each data row too, not just once per test function, so a row never sees
// the roles or gains written by the row before it.
void TestChannelOps::init()
{
    InitDefaultData();
}

// The pairs column has one mark for two inputs, so the number of marks set is half the high-level
// count: 6 channels give three marks, 14 give seven.
void TestChannelOps::inputTemplates_data()
{
    QTest::addColumn<int>("hiEnable");
    QTest::addColumn<int>("hiType");
    QTest::addColumn<int>("hiNum"); // before, for custom
    QTest::addColumn<int>("auxType");
    QTest::addColumn<int>("auxNum"); // before, for custom
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QList<int>>("result"); // hiType, hiNum, auxType, auxNum
    QTest::addColumn<QList<int>>("pairs");

    const QList<int> keep = TemplateRoles[16];
    // Template 3 names five roles, but as an input layout it takes 6 channels, which fills whole
    // pairs. AUX template 1 then puts roles 6 and 12 at InRole[6] and InRole[7].
    QTest::newRow("template 3 then AUX 1")
        << 1 << 3 << 0 << 1 << 0 << QList<int>{6, 12, 15, 18, 24, 0, 6, 12, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{3, 6, 1, 2} << QList<int>{1, 1, 1, 0, 0, 0, 0, 0};
    // All 16 places are taken, so the AUX count drops from 4 to 0 while the AUX code stays 2.
    QTest::newRow("16 high-level channels leave no AUX")
        << 1 << 16 << 0 << 2 << 4 << keep << QList<int>{16, 16, 2, 0} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
    // With the source off, the stored code 5 and count 6 are both reset to 0, and the four AUX
    // roles start at InRole[0], which is input channel 3.
    QTest::newRow("no high-level inputs: AUX from input 3")
        << 0 << 5 << 6 << 2 << 0 << QList<int>{6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 2, 4} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    // Code 0 means custom: the counts 4 and 6 are kept, but all roles are cleared for the user to
    // choose.
    QTest::newRow("custom high-level and AUX")
        << 1 << 0 << 4 << 0 << 6 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{0, 4, 0, 6} << QList<int>{1, 1, 0, 0, 0, 0, 0, 0};
    // Codes and counts from files or the processor must not run past InRole[15].
    QTest::newRow("AUX template limited to the room left")
        << 1 << 11 << 0 << 4 << 0 << QList<int>{1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 22, 23, 20, 0, 6, 12}
        << QList<int>{11, 14, 4, 2} << QList<int>{1, 1, 1, 1, 1, 1, 1, 0};
    // Ten high-level channels leave 16 - 10 = 6 places, so the count of 200 is cut to 6.
    QTest::newRow("custom AUX count limited")
        << 1 << 0 << 10 << 0 << 200 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{0, 10, 0, 6} << QList<int>{1, 1, 1, 1, 1, 0, 0, 0};
    // The stored code is also changed from 23 to 0, so later readers see a valid one; the count of
    // 2 is kept.
    QTest::newRow("high-level code above 22 is custom")
        << 1 << 23 << 2 << 0 << 2 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{0, 2, 0, 2} << QList<int>{1, 0, 0, 0, 0, 0, 0, 0};
    // Only the AUX side falls back to custom. High-level template 1 still writes roles 6 and 12,
    // and the AUX count of 2 stays.
    QTest::newRow("AUX code above 4 is custom")
        << 1 << 1 << 0 << 200 << 2 << QList<int>{6, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{1, 2, 0, 2} << QList<int>{1, 0, 0, 0, 0, 0, 0, 0};
    // The count is cut from 40 to 16 first, which leaves no room for AUX template 3; its code
    // stays, with a count of 0.
    QTest::newRow("custom high-level count above 16")
        << 1 << 0 << 40 << 3 << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QList<int>{0, 16, 3, 0} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
}

void TestChannelOps::inputTemplates()
{
    QFETCH(int, hiEnable);
    QFETCH(int, hiType);
    QFETCH(int, hiNum);
    QFETCH(int, auxType);
    QFETCH(int, auxNum);
    QFETCH(QList<int>, roles);
    QFETCH(QList<int>, result);
    QFETCH(QList<int>, pairs);
    TestSysData().SourceEnable[3] = uint8_t(hiEnable);
    TestSysData().HiLevelType = uint8_t(hiType);
    TestSysData().HiLevelCHNum = uint8_t(hiNum);
    TestSysData().AUXType = uint8_t(auxType);
    TestSysData().AUXCHNum = uint8_t(auxNum);
    // Start with no marks, so each mark found afterwards was set by the calls under test.
    for (auto &p : TestSysData().InPairHiLevel) p = 0;
    const SYS_Data before = SysData;
    // High-level must be applied before AUX, because the AUX channels start where the high-level
    // ones end and get only the places that are left.
    Apply_HiLevelType();
    Apply_AUXType();
    QCOMPARE(Roles(SysData.InRole), roles);
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{SysData.HiLevelType, SysData.HiLevelCHNum, SysData.AUXType, SysData.AUXCHNum}),
             result);
    QCOMPARE(Roles(SysData.InPairHiLevel, 8), pairs);
    // InRole has 16 entries shared by both sources, so a larger sum would mean channels without a
    // role entry.
    QVERIFY(SysData.HiLevelCHNum + SysData.AUXCHNum <= 16);
    // Nothing outside the input layout changes.
    QCOMPARE(std::memcmp(&SysData.OutRole, &before.OutRole, sizeof before.OutRole), 0);
    QCOMPARE(SysData.OutCHNum, before.OutCHNum);
}

void TestChannelOps::outputTemplates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<int>("analyzer"); // the analyzer's output after, from output 8
    // Here template 3 counts 5 outputs, not 6 as for inputs. Output 8 is then no longer in use, so
    // the analyzer moves to output 0.
    QTest::newRow("template 3") << 3 << 16 << 5
                                << QList<int>{6, 12, 15, 18, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("template 22") << 22 << 2 << 16 << TemplateRoles[22] << 8;
    // Role 0 goes to all 16 outputs, yet 9 stay in use. Output 8 is the last of them, so the
    // analyzer may stay there.
    QTest::newRow("custom keeps the count") << 0 << 9 << 9 << QList<int>(QVector<int>(16, 0).toList()) << 8;
    // Only the first 4 outputs keep their default roles; the others are cleared, and the analyzer
    // on output 8 falls back to 0.
    QTest::newRow("unknown code keeps roles in use")
        << 40 << 4 << 4 << QList<int>{1, 7, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("unknown code, count above 16") << 40 << 99 << 99 << TemplateRoles[16] << 8;
}

void TestChannelOps::outputTemplates()
{
    QFETCH(int, type);
    QFETCH(int, countBefore);
    QFETCH(int, count);
    QFETCH(QList<int>, roles);
    QFETCH(int, analyzer);
    TuningEdit edit(TuningEdit::WhileLocked); // the test writes the tuning as an edit would
    TestSysData().OutModeType = uint8_t(type);
    TestSysData().OutCHNum = uint8_t(countBefore);
    // Copies of what counts as sent, taken before the call so that a change to either record shows
    // at the end.
    const Group_Data sentBefore = SentGroup;
    const SYS_Data sentSysBefore = SentSysData;
    TestSysData().RTAChannel = 8;
    // Spoil every output, including those the new layout leaves unused, to prove that the reset
    // reaches all 16.
    for (int ch = 0; ch < OutCHCount; ++ch) {
        TestCurGroup().Out[ch].Gain = 100;
        TestCurGroup().Out[ch].Delay = 50;
        TestCurGroup().Out[ch].EQ[4].Gain = 700;
    }
    Apply_OutModeType();
    QCOMPARE(int(SysData.OutCHNum), count);
    QCOMPARE(Roles(SysData.OutRole), roles);
    QCOMPARE(int(SysData.RTAChannel), analyzer);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        const OutCH_Data &o = CurGroup.Out[ch];
        // 600 is the neutral value for both the gain and an EQ band.
        QCOMPARE(int(o.Gain), 600);
        QCOMPARE(int(o.Delay), 0);
        QCOMPARE(int(o.EQ[4].Gain), 600);
        // An output without a role must be silent and full range. For the others it is enough here
        // that some row is open; roleMixerRows checks which ones.
        if (roles[ch] == 0) {
            QVERIFY(MixRows(ch).isEmpty());
            QCOMPARE(Filter(o.HLPF), (QList<int>{20, 0, 0, 20000, 0, 0}));
        } else {
            QVERIFY(!MixRows(ch).isEmpty());
        }
    }
    // Nothing is marked sent here: the batch that carries the layout does that.
    QCOMPARE(std::memcmp(&SentGroup, &sentBefore, sizeof SentGroup), 0);
    QCOMPARE(std::memcmp(&SentSysData, &sentSysBefore, sizeof SentSysData), 0);
}

// Roles that share a crossover are grouped in one row, and each role in the row is tried in turn.
void TestChannelOps::roleCrossovers_data()
{
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QList<int>>("hlpf"); // hi, type, oct, lo, type, oct
    // Role 0 is in this row because it must write the full range, not leave the old crossover in
    // place.
    QTest::newRow("none, full range") << QList<int>{0, 6, 12, 15, 18} << QList<int>{20, 0, 0, 20000, 0, 0};
    QTest::newRow("tweeters") << QList<int>{1, 7, 13, 16} << QList<int>{5000, 0, 1, 20000, 0, 0};
    QTest::newRow("midrange") << QList<int>{2, 8, 25, 26} << QList<int>{250, 0, 1, 5000, 0, 1};
    QTest::newRow("woofers") << QList<int>{3, 9, 14, 17} << QList<int>{50, 0, 2, 250, 0, 1};
    QTest::newRow("mid and tweeter") << QList<int>{4, 10} << QList<int>{600, 2, 7, 20000, 2, 7};
    QTest::newRow("mid and woofer") << QList<int>{5, 11, 30, 31} << QList<int>{50, 0, 2, 5000, 0, 1};
    QTest::newRow("centre tweeters") << QList<int>{19, 21} << QList<int>{5000, 0, 1, 20000, 0, 1};
    QTest::newRow("centre") << QList<int>{20, 29} << QList<int>{200, 0, 7, 5000, 0, 1};
    QTest::newRow("subwoofers") << QList<int>{22, 23, 24} << QList<int>{21, 0, 7, 50, 0, 7};
    QTest::newRow("surround") << QList<int>{27, 28} << QList<int>{250, 0, 1, 20000, 0, 0};
    // These are the same values that roleCrossovers writes beforehand, so a match means nothing
    // was touched. 255 is the largest role a byte can hold.
    QTest::newRow("above 31 leaves it") << QList<int>{32, 255} << QList<int>{123, 1, 3, 4567, 1, 4};
}

void TestChannelOps::roleCrossovers()
{
    QFETCH(QList<int>, roles);
    QFETCH(QList<int>, hlpf);
    TuningEdit edit(TuningEdit::WhileLocked); // the test writes the tuning as an edit would
    const HLPF_Data odd = {123, 1, 3, 4567, 1, 4};
    for (int role : roles) {
        // Role entry 6 belongs to input channel 9, since the role-based inputs start at channel 3.
        // Outputs have no such offset: entry 2 is output 2.
        TestCurGroup().In[9].HLPF = odd;
        TestCurGroup().Out[2].HLPF = odd;
        TestSysData().InRole[6] = uint8_t(role);
        TestSysData().OutRole[2] = uint8_t(role);
        SetInHLPF_ByRole(6);
        SetOutHLPF_ByRole(2);
        // The role number goes into the message because one data row covers several roles.
        QVERIFY2(Filter(CurGroup.In[9].HLPF) == hlpf, qPrintable(QString("role %1").arg(role)));
        QVERIFY2(Filter(CurGroup.Out[2].HLPF) == hlpf, qPrintable(QString("role %1").arg(role)));
    }
    // Out-of-range channels are ignored.
    const Group_Data before = CurGroup;
    // Role entry 16 would lead to In[19], which exists, so the limit has to be checked on the role
    // index and not on the channel array.
    SetInHLPF_ByRole(16);
    SetOutHLPF_ByRole(-1);
    SetOutMix_ByRole(16);
    QCOMPARE(std::memcmp(&before, &CurGroup, sizeof before), 0);
}

// Input role i feeds mixer row 8 + i. Rows 0 to 5 alternate left and right, so a left output gets
// 0, 2, 4, a right one 1, 3, 5, and a centre or subwoofer all six.
void TestChannelOps::roleMixerRows_data()
{
    QTest::addColumn<QList<int>>("inRoles");
    QTest::addColumn<int>("outRole");
    QTest::addColumn<QList<int>>("rows");
    // All inputs have roles here, so an empty result can only come from the output having none.
    QTest::newRow("no role") << TemplateRoles[16] << 0 << QList<int>{};
    QTest::newRow("same role") << QList<int>{6, 12, 15, 18} << 12 << QList<int>{1, 3, 5, 9};
    // Roles 22, 23 and 24 all count as subwoofer inputs. They sit at entries 2 to 5, which gives
    // rows 10 to 13.
    QTest::newRow("subwoofer takes every sub input")
        << QList<int>{6, 12, 22, 23, 24, 24} << 24 << QList<int>{0, 1, 2, 3, 4, 5, 10, 11, 12, 13};
    // No input has role 15, so the inputs at the same position are used: role 13 at entry 2 and
    // role 14 at entry 4, giving rows 10 and 12.
    QTest::newRow("position group when no exact role")
        << QList<int>{1, 7, 13, 16, 14, 17} << 15 << QList<int>{0, 2, 4, 10, 12};
    QTest::newRow("rear left falls back to front left")
        << QList<int>{1, 7, 3, 9} << 14 << QList<int>{0, 2, 4, 8, 10};
    QTest::newRow("left surround without rear left takes front left")
        << QList<int>{6, 12, 22, 23} << 27 << QList<int>{0, 2, 4, 8};
    QTest::newRow("right surround takes rear right")
        << QList<int>{6, 12, 15, 18} << 28 << QList<int>{1, 3, 5, 11};
    QTest::newRow("front centre takes both fronts")
        << QList<int>{6, 12, 15, 18} << 20 << QList<int>{0, 1, 2, 3, 4, 5, 8, 9};
    QTest::newRow("sub without sub inputs takes fronts")
        << QList<int>{1, 7, 15, 18} << 23 << QList<int>{0, 1, 2, 3, 4, 5, 8, 9};
    QTest::newRow("rear centre takes both rears")
        << QList<int>{6, 12, 15, 18} << 29 << QList<int>{0, 1, 2, 3, 4, 5, 10, 11};
    // The fallback does not run from front to rear: inputs 15 and 18 are left out and only the
    // fixed left rows remain.
    QTest::newRow("front left with no front inputs") << QList<int>{15, 18} << 2 << QList<int>{0, 2, 4};
}

void TestChannelOps::roleMixerRows()
{
    QFETCH(QList<int>, inRoles);
    QFETCH(int, outRole);
    QFETCH(QList<int>, rows);
    SetInRoles(inRoles);
    TestSysData().OutRole[3] = uint8_t(outRole);
    // A nonzero level in every row shows whether the call also clears the rows that do not belong
    // to the role.
    for (auto &l : TestCurGroup().Out[3].MixLevel) l = 55;
    TuningEdit edit(TuningEdit::WhileLocked);
    SetOutMix_ByRole(3);
    QCOMPARE(MixRows(3), rows);
    for (int r : rows) QCOMPARE(int(CurGroup.Out[3].MixLevel[r]), 100);
}

void TestChannelOps::rolePairs_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("pair");
    QTest::newRow("tweeters") << 1 << 7 << true;
    // The kind of driver decides, not the position, and the crossovers need not be identical: role
    // 19 has a low-pass slope of 1, role 16 of 0.
    QTest::newRow("centre tweeter and rear tweeter") << 19 << 16 << true;
    QTest::newRow("same role") << 24 << 24 << true;
    // Both start at 50, but the woofer ends at 250 and the mid-woofer at 5000.
    QTest::newRow("woofer and mid-woofer") << 3 << 5 << false;
    QTest::newRow("none") << 0 << 0 << false;
    // Equal numbers are not enough: a role beyond the table never pairs, even with itself.
    QTest::newRow("beyond") << 40 << 40 << false;
}

void TestChannelOps::rolePairs()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, pair);
    QCOMPARE(Check_Role_Pair(a, b), pair);
    // The answer must not depend on which channel of the pair is asked first.
    QCOMPARE(Check_Role_Pair(b, a), pair);
}

void TestChannelOps::inputPairRules()
{
    // Pair 0 high-level from template 1, pairs 1.. AUX from template 1.
    TestSysData().SourceEnable[3] = 1;
    // Entry 4 switches the AUX source, as entry 3 does the high-level source.
    TestSysData().SourceEnable[4] = 1;
    TestSysData().HiLevelType = 1;
    TestSysData().AUXType = 1;
    Apply_HiLevelType();
    Apply_AUXType();
    // This check takes a pair index from 0 to 7, while Check_InCH_Pair takes an input channel from
    // 3 to 18. Channels 3 and 4 are pair 0, channels 5 and 6 are pair 1.
    QVERIFY(Check_InPair_Template(0));
    QVERIFY(Check_InPair_Template(1));
    QVERIFY(Check_InCH_Pair(3)); // 6 and 12: full range
    QVERIFY(Check_InCH_Pair(4));
    QVERIFY(!Check_InCH_Pair(7)); // roles 0 and 0
    // Entry 1 is input channel 4, so changing it breaks the pair for its partner, channel 3.
    TestSysData().InRole[1] = 3;
    QVERIFY(!Check_InCH_Pair(3)); // full range and woofer

    // Roles 6 and 12 are still in place, because nothing is applied again. The pair ends only
    // because a custom layout does not come from a template.
    TestSysData().AUXType = 0;
    QVERIFY(!Check_InPair_Template(1));
    QVERIFY(!Check_InCH_Pair(5));
    // The high-level code is still 1; switching the source off is enough.
    TestSysData().SourceEnable[3] = 0;
    QVERIFY(!Check_InPair_Template(0));
    for (int bad : {-1, 8}) QVERIFY(!Check_InPair_Template(bad));
    // 2 and 19 are the channels right before and after the role-based inputs.
    for (int bad : {2, 19, -3}) QVERIFY(!Check_InCH_Pair(bad));
}

void TestChannelOps::channelLists()
{
    // The 5 shows that any nonzero mark counts. Pair p covers channels 3 + 2p and 4 + 2p, so marks
    // 0, 2 and 7 give 3, 4, 7, 8, 17 and 18.
    const uint8_t marks[8] = {1, 0, 5, 0, 0, 0, 0, 1};
    std::memcpy(TestSysData().InPairHiLevel, marks, 8);
    QCOMPARE(Get_HiLevel_InCHList(), (QList<int>{3, 4, 7, 8, 17, 18}));
    // Every unmarked pair is listed as AUX, so the two lists together cover channels 3 to 18
    // without overlap.
    QCOMPARE(Get_AUX_InCHList(), (QList<int>{5, 6, 9, 10, 11, 12, 13, 14, 15, 16}));
}

void TestChannelOps::clearLinks()
{
    TuningEdit edit(TuningEdit::WhileLocked); // the test writes the tuning as an edit would
    // A link group is stored twice, in the link table and in the channel's own data, and clearing
    // must reach both. The remainder gives groups 0 to 8.
    for (int ch = 0; ch < InCHCount; ++ch)
        InLinkGroup[ch] = TestCurGroup().In[ch].LinkGroup = uint8_t(ch % 9);
    for (int ch = 0; ch < OutCHCount; ++ch)
        OutLinkGroup[ch] = TestCurGroup().Out[ch].LinkGroup = uint8_t(ch % 9);
    Clear_InLink();
    for (int ch = 0; ch < InCHCount; ++ch) QVERIFY(InLinkGroup[ch] == 0 && CurGroup.In[ch].LinkGroup == 0);
    // Clearing the input links must leave the output links alone.
    QCOMPARE(OutLinkGroup[5], 5);
    Clear_OutLink();
    for (int ch = 0; ch < OutCHCount; ++ch) QVERIFY(OutLinkGroup[ch] == 0 && CurGroup.Out[ch].LinkGroup == 0);
}

void TestChannelOps::linkedChannels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("param");
    QTest::addColumn<QList<int>>("expected");
    // Inputs 2, 5, 19 share group 3 and input 7 has group 4; outputs 0, 9, 15 share group 1.
    QTest::newRow("input gain: group without itself, never input 19")
        << int(CHKindIn) << 5 << int(LinkGain) << QList<int>{2};
    // The link works one way: input 19 passes its edits on but never takes any, as the row before
    // shows.
    QTest::newRow("input 19 edited: the others follow it")
        << int(CHKindIn) << 19 << int(LinkGain) << QList<int>{2, 5};
    // Being in a group is not enough; the entry for the edited parameter must be switched on too.
    QTest::newRow("input entry not set") << int(CHKindIn) << 5 << int(LinkMute) << QList<int>{};
    QTest::newRow("input alone in its group") << int(CHKindIn) << 7 << int(LinkGain) << QList<int>{};
    // Group 0 means not linked, so channels that share it are not partners.
    QTest::newRow("input group 0 never links") << int(CHKindIn) << 0 << int(LinkGain) << QList<int>{};
    QTest::newRow("output delay, ascending") << int(CHKindOut) << 9 << int(LinkDelay) << QList<int>{0, 15};
    QTest::newRow("output entry not set") << int(CHKindOut) << 9 << int(LinkPhase) << QList<int>{};
    QTest::newRow("channel out of range") << int(CHKindOut) << 16 << int(LinkDelay) << QList<int>{};
    QTest::newRow("negative channel") << int(CHKindIn) << -1 << int(LinkGain) << QList<int>{};
    // The entry is an index into the link set, so a bad one must give an empty list before it is
    // used.
    QTest::newRow("entry out of range") << int(CHKindOut) << 9 << 6 << QList<int>{};
}

void TestChannelOps::linkedChannels()
{
    QFETCH(int, kind);
    QFETCH(int, ch);
    QFETCH(int, param);
    QFETCH(QList<int>, expected);
    InLinkGroup[2] = InLinkGroup[5] = InLinkGroup[19] = 3;
    InLinkGroup[7] = 4;
    OutLinkGroup[0] = OutLinkGroup[9] = OutLinkGroup[15] = 1;
    // Just one entry for each kind is on, which is what the mute and phase rows rely on.
    InLinkSet[LinkGain] = 1;
    OutLinkSet[LinkDelay] = 1;
    QCOMPARE(LinkedChannels(kind, ch, param), expected);
}

void TestChannelOps::pasteFollowsLinks()
{
    // Inputs 3, 4 and 19 share group 1; input 5 is in group 2.
    for (int ch : {3, 4, 19}) InLinkGroup[ch] = TestCurGroup().In[ch].LinkGroup = 1;
    InLinkGroup[5] = TestCurGroup().In[5].LinkGroup = 2;
    // With every entry on, each kind of parameter has to reach the partner.
    for (auto &s : InLinkSet) s = 1;

    InCH_Data src = CurGroup.In[6];
    src.EQ[0].Gain = 610;
    src.EQ[0].Freq = 40;
    src.EQ[0].BW = 7;
    src.EQ[1].Gain = 480;
    src.HLPF = {1000, 1, 3, 3000, 2, 4};
    src.Gain = 660;
    src.SoundOn = 0;
    src.Phase = 1;
    // Copy_CHData reads the channel from the tuning, so the prepared values must be stored there
    // first.
    TestCurGroup().In[6] = src;
    QVERIFY(Copy_CHData(CHKindIn, 6));

    // A reference, so the checks below see the channel after the paste. The three after it are
    // copies and keep the state from before.
    InCH_Data &partner = TestCurGroup().In[4];
    partner.EQ[0].Gain = 715;
    partner.EQ[1].Gain = 500;
    partner.HLPF = {300, 0, 0, 900, 0, 0};
    partner.Gain = 200;
    const InCH_Data other = CurGroup.In[5];
    const InCH_Data spare = CurGroup.In[19];
    const InCH_Data target = CurGroup.In[3]; // tweeter: 5000..20000

    QVERIFY(Paste_CHData(CHKindIn, 3));
    // The target takes the copied values as they are. Its partner moves by the difference between
    // these and the target's old values.
    QCOMPARE(int(CurGroup.In[3].EQ[0].Gain), 610);
    QCOMPARE(int(CurGroup.In[3].HLPF.HiFreq), 1000);

    QCOMPARE(int(partner.EQ[0].Gain), 720); // 715 + 10, kept at the limit
    QCOMPARE(int(partner.EQ[1].Gain), 480); // 500 - 120, kept at the limit
    // Frequency and bandwidth of an EQ band are taken over directly, not shifted like its gain.
    QCOMPARE(int(partner.EQ[0].Freq), 40);
    QCOMPARE(int(partner.EQ[0].BW), 7);
    const int dHi = 1000 - target.HLPF.HiFreq; // -4000
    const int dLo = 3000 - target.HLPF.LoFreq; // -17000
    // 300 - 4000 is far below the range, so the high-pass stops at 20.
    QCOMPARE(int(partner.HLPF.HiFreq), std::max(20, 300 + dHi));
    // 900 - 17000 would fall below the high-pass, so the low-pass stops at the new high-pass value
    // of 20.
    QCOMPARE(int(partner.HLPF.LoFreq), std::max<int>(partner.HLPF.HiFreq, 900 + dLo));
    QCOMPARE((QList<int>{partner.HLPF.HiType, partner.HLPF.HiOct, partner.HLPF.LoType, partner.HLPF.LoOct}),
             (QList<int>{1, 3, 2, 4}));
    // The target was at the default 600, so the partner rises by 60, from 200 to 260.
    QCOMPARE(int(partner.Gain), 200 + 660 - 600);
    QCOMPARE(int(partner.SoundOn), 0);
    QCOMPARE(int(partner.Phase), 1);

    // Input 5 is in another group and input 19 never follows, so both must stay the same byte for
    // byte.
    QCOMPARE(std::memcmp(&CurGroup.In[5], &other, sizeof other), 0);
    QCOMPARE(std::memcmp(&CurGroup.In[19], &spare, sizeof spare), 0);
}

void TestChannelOps::pasteKeepsLinkGroupAndLock()
{
    // Copy the locked input 0 of group 3 onto unlocked input 7 of group 5, and back.
    TestCurGroup().In[0].TextSlot[0] = LockedMark;
    // Different groups make a group number carried over by the paste visible, and keep the two
    // channels from following each other.
    InLinkGroup[0] = TestCurGroup().In[0].LinkGroup = 3;
    InLinkGroup[7] = TestCurGroup().In[7].LinkGroup = 5;
    TestCurGroup().In[0].Gain = 123;
    QVERIFY(Copy_CHData(CHKindIn, 0));
    QVERIFY(Paste_CHData(CHKindIn, 7));
    QCOMPARE(int(CurGroup.In[7].Gain), 123);
    QCOMPARE(int(CurGroup.In[7].LinkGroup), 5);
    // The lock mark belongs to the channel, so a copy of a locked input must not lock its target.
    QCOMPARE(int(CurGroup.In[7].TextSlot[0]), int(UnlockedMark));

    // The way back matters as well: pasting an unlocked copy must not remove the lock of input 0.
    TestCurGroup().In[7].Gain = 321;
    QVERIFY(Copy_CHData(CHKindIn, 7));
    QVERIFY(Paste_CHData(CHKindIn, 0));
    QCOMPARE(int(CurGroup.In[0].Gain), 321);
    QCOMPARE(int(CurGroup.In[0].LinkGroup), 3);
    QCOMPARE(int(CurGroup.In[0].TextSlot[0]), int(LockedMark));

    // Output 15 keeps its lock marker and password.
    const uint8_t slot[8] = {LockedMark, '1', '2', '3', '4', '5', '6', 0};
    std::memcpy(TestCurGroup().Out[15].TextSlot, slot, 8);
    TestCurGroup().Out[2].Delay = 77;
    QVERIFY(Copy_CHData(CHKindOut, 2));
    QVERIFY(Paste_CHData(CHKindOut, 15));
    QCOMPARE(int(CurGroup.Out[15].Delay), 77);
    // All 8 bytes are compared, so the password behind the mark is covered too.
    QCOMPARE(std::memcmp(CurGroup.Out[15].TextSlot, slot, 8), 0);
    QVERIFY(IsGroupLocked(CurGroup));
}

void TestChannelOps::pasteOutputDelayAndClamps()
{
    for (int ch : {0, 1, 2}) OutLinkGroup[ch] = TestCurGroup().Out[ch].LinkGroup = 4;
    // Three link entries are switched on; the one for EQ stays off, and the EQ check further down
    // depends on that.
    OutLinkSet[4] = 1;
    OutLinkSet[5] = 1;
    OutLinkSet[1] = 1;
    TestCurGroup().Out[0].Delay = 100;
    TestCurGroup().Out[0].Gain = 600;
    TestCurGroup().Out[0].HLPF = {100, 0, 1, 1000, 0, 1};
    TestCurGroup().Out[1].Delay = 1900;
    TestCurGroup().Out[1].Gain = 650;
    TestCurGroup().Out[1].HLPF = {400, 0, 1, 500, 0, 1};
    TestCurGroup().Out[2].Delay = 10;
    TestCurGroup().Out[2].Gain = 30;
    TestCurGroup().Out[2].HLPF = {20, 0, 1, 19900, 0, 1};
    const int eqGain = CurGroup.Out[1].EQ[3].Gain;

    // The clipboard is filled directly from output 0, so each field below differs from the paste
    // target by a known step.
    OutCHClip = CurGroup.Out[0];
    OutCHClip.Delay = 150;        // +50
    OutCHClip.Gain = 640;         // +40
    OutCHClip.HLPF.HiFreq = 300;  // +200
    OutCHClip.HLPF.LoFreq = 1300; // +300
    OutCHClip.EQ[3].Gain = 700;
    QVERIFY(Paste_CHData(CHKindOut, 0));

    // 1900 + 50 would be 1950, above the limit of 1920; output 2 has room and simply goes from 10
    // to 60.
    QCOMPARE(int(CurGroup.Out[1].Delay), 1920);
    QCOMPARE(int(CurGroup.Out[2].Delay), 60);
    // 650 + 40 would be 690, so the gain stops at its limit of 660. Output 2 moves freely from 30
    // to 70.
    QCOMPARE(int(CurGroup.Out[1].Gain), 660);
    QCOMPARE(int(CurGroup.Out[2].Gain), 70);
    // High-pass never above its own previous low-pass; low-pass never below the new high-pass.
    QCOMPARE(int(CurGroup.Out[1].HLPF.HiFreq), 500);
    // The low-pass is shifted from its old value, 500 + 300, which lies above the new high-pass
    // and needs no correction.
    QCOMPARE(int(CurGroup.Out[1].HLPF.LoFreq), 800);
    QCOMPARE(int(CurGroup.Out[2].HLPF.HiFreq), 220);
    // 19900 + 300 would pass the upper end of the range, so it stops at 20000.
    QCOMPARE(int(CurGroup.Out[2].HLPF.LoFreq), 20000);
    QCOMPARE(int(CurGroup.Out[1].EQ[3].Gain), eqGain); // EQ link is off

    // A delay below 0 is kept at 0.
    OutCHClip.Delay = 0;
    // The step is now 0 - 500, and output 2 stands at 60 from the first paste.
    TestCurGroup().Out[0].Delay = 500;
    QVERIFY(Paste_CHData(CHKindOut, 0));
    QCOMPARE(int(CurGroup.Out[2].Delay), 0);
}

void TestChannelOps::pasteAndCopyRejectBadChannels()
{
    const Group_Data before = CurGroup;
    QVERIFY(Copy_CHData(CHKindIn, 3));
    // A valid copy comes first, so the clipboard holds known data that the three refused copies
    // must not disturb.
    const InCH_Data clipIn = InCHClip;
    // Inputs run from 0 to 19 and outputs from 0 to 15, so 20 and 16 are the first numbers past
    // the end.
    QVERIFY(!Copy_CHData(CHKindIn, 20));
    QVERIFY(!Copy_CHData(CHKindOut, 16));
    QVERIFY(!Copy_CHData(CHKindIn, -1));
    QCOMPARE(std::memcmp(&clipIn, &InCHClip, sizeof clipIn), 0);
    QVERIFY(!Paste_CHData(CHKindIn, 20));
    QVERIFY(!Paste_CHData(CHKindOut, -1));
    QVERIFY(!Paste_CHData(CHKindOut, 16));
    // Nothing copied yet: pasting must not wipe the channel.
    std::memset(&InCHClip, 0, sizeof InCHClip);
    // An all-zero clipboard stands for nothing copied, so both kinds are cleared before the valid
    // channel 4 is tried.
    std::memset(&OutCHClip, 0, sizeof OutCHClip);
    QVERIFY(!Paste_CHData(CHKindIn, 4));
    QVERIFY(!Paste_CHData(CHKindOut, 4));
    QCOMPARE(std::memcmp(&before, &CurGroup, sizeof before), 0);
}

void TestChannelOps::eqFlatTests()
{
    QVERIFY(!Check_EQ_NotFlat(3, CHKindIn));
    QVERIFY(!Check_EQ_NotFlat(15, CHKindOut));
    // One band a single step away from 600 is enough to make the channel not flat.
    TestCurGroup().In[3].EQ[9].Gain = 601;
    TestCurGroup().Out[15].EQ[30].Gain = 480;
    QVERIFY(Check_EQ_NotFlat(3, CHKindIn));
    QVERIFY(Check_EQ_NotFlat(15, CHKindOut));
    // Output 15 was changed, not input 15, so the kind must select the right array.
    QVERIFY(!Check_EQ_NotFlat(15, CHKindIn)); // input 15 is flat
    // The bypass check looks at SwitchMemGroup, so the edit made in the current group does not
    // show here.
    QVERIFY(!Check_ByPassEQ_NotFlat(3, CHKindIn));
    SwitchMemGroup.Out[4].EQ[20].Gain = 650;
    QVERIFY(Check_ByPassEQ_NotFlat(4, CHKindOut));
    // A bad channel number counts as flat, so a caller gets false and no array is read out of
    // range.
    QVERIFY(!Check_EQ_NotFlat(16, CHKindOut));
    QVERIFY(!Check_EQ_NotFlat(20, CHKindIn));
    QVERIFY(!Check_ByPassEQ_NotFlat(-1, CHKindIn));
}

// The tests need no window, so this main creates only a QCoreApplication. The include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestChannelOps)
#include "tst_channelops.moc"
