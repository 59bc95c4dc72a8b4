// Every writer of the live tuning in the core refuses while the tuning is
// locked and leaves the whole model as it was; unlocked, the same call changes
// it (so a row cannot pass by doing nothing). The writers of the system fields
// the lock leaves free write them locked too, and nothing else.
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "support/TestTuning.h"

#include <QtTest>
#include <cstring>
#include <functional>

namespace {

// Everything a writer of the tuning may touch.
struct Model
{
    // The band and bypass memories are whole tunings of their own, and the link tables lie outside
    // the tuning, so a writer could change them while the tuning itself looks untouched.
    Group_Data cur, bandMem, switchMem;
    SYS_Data sys;
    int32_t inLink[InCHCount], outLink[OutCHCount];

    static Model Now()
    {
        Model m;
        m.cur = CurGroup;
        m.bandMem = BandMemGroup;
        m.switchMem = SwitchMemGroup;
        m.sys = SysData;
        std::memcpy(m.inLink, InLinkGroup, sizeof m.inLink);
        std::memcpy(m.outLink, OutLinkGroup, sizeof m.outLink);
        return m;
    }
    // The first record that differs, or empty.
    QString DiffersFrom(const Model &o) const
    {
        // Compares raw bytes, so a change anywhere in a record counts. The search stops at the
        // first record that differs: a writer that touched both input 3 and the system block is
        // reported as "input 3".
        const auto same = [](const auto &a, const auto &b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        for (int ch = 0; ch < InCHCount; ++ch)
            if (!same(cur.In[ch], o.cur.In[ch])) return QStringLiteral("input %1").arg(ch);
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (!same(cur.Out[ch], o.cur.Out[ch])) return QStringLiteral("output %1").arg(ch);
        if (!same(cur.Head, o.cur.Head)) return QStringLiteral("the tuning's head");
        if (!same(bandMem, o.bandMem)) return QStringLiteral("the band memory");
        if (!same(switchMem, o.switchMem)) return QStringLiteral("the bypass memory");
        if (!same(sys, o.sys)) return QStringLiteral("the system block");
        if (!same(inLink, o.inLink) || !same(outLink, o.outLink)) return QStringLiteral("the link tables");
        return QString();
    }
};

// The lock is carried by the tuning itself, as a mark in the first input and the last output, and
// DataLockFlg is derived from it. The derivation has to follow both writes. Since this changes two
// channel records, a snapshot for comparison must be taken afterwards.
void SetLocked(bool on)
{
    TestCurGroup().In[0].TextSlot[0] = on ? LockedMark : UnlockedMark;
    TestCurGroup().Out[OutCHCount - 1].TextSlot[0] = on ? LockedMark : UnlockedMark;
    DeriveDataLockFromTuning();
}

// Moves band 1 away from its flat gain and gives it an unusual frequency, so that a bypass or a
// reset has something to change.
void NotFlat(int kind, int ch)
{
    EQ_Band *b = kind == CHKindIn ? TestCurGroup().In[ch].EQ : TestCurGroup().Out[ch].EQ;
    b[1].Gain = BandGainFlat + 40;
    b[1].Freq = 333;
}

// One row of the table. The set-up and the call are kept apart because the lock is set and the
// snapshot taken between them.
struct Writer
{
    const char *name;
    std::function<void()> setUp; // unlocked, before the model is taken
    std::function<bool()> call;  // false: refused or nothing changed
    // False for writers that return nothing. Their lambda answers true in both passes, so under
    // the lock only the comparison of the model can catch them.
    bool answers = true;         // the writer says whether it wrote
};

// The initializer fills the rest of the array with zeros, so a reader of all 16 bytes stays inside
// it.
const char Renamed[16] = "renamed";

void NoInputRoles()
{
    for (uint8_t &r : TestSysData().InRole) r = 0;
    for (uint8_t &p : TestSysData().InPairHiLevel) p = 0;
}

// Each set-up must leave a state that the call really changes, because the unlocked pass fails
// when nothing differs. A new writer of the tuning needs a row here to be covered by
// refusedWhileLocked().
const Writer Writers[] = {
    // The input layout: template, counts, roles and pairs are the tuning's.
    {"Apply_HiLevelType",
     [] {
         NoInputRoles();
         TestSysData().SourceEnable[3] = 1;
         TestSysData().HiLevelType = 2;
         TestSysData().HiLevelCHNum = 0;
     },
     [] {
         Apply_HiLevelType();
         return true;
     },
     false},
    {"Apply_HiLevelType without high level",
     [] {
         // Here source 3 is off while the type and a count of 4 are still set, the opposite of the
         // row above, where the source is on and the count is 0.
         TestSysData().SourceEnable[3] = 0;
         TestSysData().HiLevelType = 2;
         TestSysData().HiLevelCHNum = 4;
     },
     [] {
         Apply_HiLevelType();
         return true;
     },
     false},
    {"Apply_AUXType",
     [] {
         NoInputRoles();
         TestSysData().SourceEnable[3] = 0;
         TestSysData().SourceEnable[4] = 1;
         TestSysData().HiLevelCHNum = 0;
         TestSysData().AUXType = 2;
         TestSysData().AUXCHNum = 0;
         // Has to come after NoInputRoles(), which would clear it again.
         TestSysData().InPairHiLevel[0] = 1;
     },
     [] {
         Apply_AUXType();
         return true;
     },
     false},
    {"Apply_OutModeType",
     [] {
         TestSysData().OutModeType = 1;
         TestCurGroup().Out[2].Delay = 77;
     },
     [] {
         Apply_OutModeType();
         return true;
     },
     false},
    {"SetInHLPF_ByRole", [] { TestCurGroup().In[3].HLPF = {1234, 2, 7, 4321, 2, 7}; },
     [] {
         SetInHLPF_ByRole(0);
         return true;
     },
     false},
    {"SetOutHLPF_ByRole", [] { TestCurGroup().Out[3].HLPF = {1234, 2, 7, 4321, 2, 7}; },
     [] {
         SetOutHLPF_ByRole(3);
         return true;
     },
     false},
    {"SetOutMix_ByRole", [] { std::memset(TestCurGroup().Out[4].MixLevel, 37, MixRowCount); },
     [] {
         // The set-up filled the rows with 37; with the default roles this call brings row 1 back
         // to 0, as allowedInsideAnAllowedEdit() checks.
         SetOutMix_ByRole(4);
         return true;
     },
     false},
    {"Clear_InLink",
     [] {
         // The link is entered both in the channel record and in the table, so the two agree
         // before the call.
         TestCurGroup().In[5].LinkGroup = 2;
         InLinkGroup[5] = 2;
     },
     [] {
         Clear_InLink();
         return true;
     },
     false},
    {"Clear_OutLink",
     [] {
         TestCurGroup().Out[5].LinkGroup = 2;
         OutLinkGroup[5] = 2;
     },
     [] {
         Clear_OutLink();
         return true;
     },
     false},
    {"Paste_CHData input",
     [] {
         TestCurGroup().In[3].Gain = 11;
         // The copy is made during set-up, while unlocked, so that only the paste is judged. A
         // failing QVERIFY returns from this lambda alone: the test is marked as failed, but the
         // loop over the writers goes on.
         QVERIFY(Copy_CHData(CHKindIn, 3));
     },
     [] { return Paste_CHData(CHKindIn, 4); }},
    {"Paste_CHData output",
     [] {
         TestCurGroup().Out[1].Delay = 55;
         QVERIFY(Copy_CHData(CHKindOut, 1));
     },
     [] { return Paste_CHData(CHKindOut, 2); }},
    {"SetChannelEQByPass", [] { NotFlat(CHKindOut, 6); },
     [] { return SetChannelEQByPass(CHKindOut, 6, false); }},
    {"SetEQByPassLinked", [] { NotFlat(CHKindIn, 7); }, [] { return SetEQByPassLinked(CHKindIn, 7, false); }},
    {"ResetChannelEQ", [] { NotFlat(CHKindOut, 8); },
     [] {
         ResetChannelEQ(CHKindOut, 8);
         return true;
     },
     false},
    {"SetEQModeLinked", [] {}, [] { return SetEQModeLinked(CHKindOut, 9, true); }},
    {"TuningEdit::SetName", [] {},
     [] {
         // The edit lives only as long as the lambda, so it has ended before the model is
         // compared.
         TuningEdit edit;
         return edit.SetName(Renamed);
     }},
    // A writer that forgets to ask the edit writes a copy, not the tuning.
    {"a write through a refused edit", [] {},
     [] {
         // The same three writes must reach the tuning when it is unlocked, so this row shows both
         // sides: the edit passes writes through, and a refused one keeps them away from the live
         // data.
         TuningEdit edit;
         edit.Out(10).Delay = 99;
         edit.In(10).Gain = 3;
         edit.Group().Head.Name[0] = 'x';
         return true;
     },
     false},
};

// The writers of the fields the lock leaves free, each with its field.
struct FreeWriter
{
    const char *name;
    std::function<bool()> call;
    std::function<int()> field;
};

// The values written here must differ from those InitDefaultData() sets, because the test demands
// that the field changes.
const FreeWriter FreeWriters[] = {
    {"SetMainSourceModel", [] { return SetMainSourceModel(2); }, [] { return int(SysData.MainSource); }},
    {"SetMixSourceModel", [] { return SetMixSourceModel(3); }, [] { return int(SysData.MixSource); }},
    {"SystemEdit master volume",
     [] {
         SystemEdit edit;
         edit.MasterVolume() = 7;
         return true;
     },
     [] { return int(SysData.MasterVolume); }},
    {"SystemEdit analyzer output",
     [] {
         SystemEdit edit;
         edit.RTAChannel() = 3;
         return true;
     },
     [] { return int(SysData.RTAChannel); }},
};

} // namespace

class TestTuningWriters : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void refusedWhileLocked();
    void allowedInsideAnAllowedEdit();
    void freeFieldsWrittenWhileLocked();
};

void TestTuningWriters::init()
{
    InitDefaultData();
}

void TestTuningWriters::refusedWhileLocked()
{
    for (const Writer &w : Writers) {
        for (bool locked : {false, true}) {
            // The defaults are restored for each pass, so a writer's changes in the unlocked pass
            // cannot affect the locked one or the next row.
            InitDefaultData();
            w.setUp();
            SetLocked(locked);
            // Taken after the set-up and the lock marks, so that neither counts as the writer's
            // doing.
            const Model before = Model::Now();
            const bool done = w.call();
            const QString diff = Model::Now().DiffersFrom(before);
            if (locked) {
                // A writer that reports must answer false under the lock, and the model check
                // below applies to both kinds.
                QVERIFY2(!w.answers || !done, w.name);
                QVERIFY2(diff.isEmpty(),
                         qPrintable(QStringLiteral("%1 wrote %2 of a locked tuning").arg(w.name, diff)));
            } else {
                QVERIFY2(done, w.name);
                QVERIFY2(!diff.isEmpty(),
                         qPrintable(QStringLiteral("%1 changed nothing unlocked").arg(w.name)));
            }
        }
    }
}

void TestTuningWriters::allowedInsideAnAllowedEdit()
{
    // The whole-tuning writes the lock allows (a recall arriving, the
    // defaults) reach the role writers through their own edit.
    std::memset(TestCurGroup().Out[4].MixLevel, 37, MixRowCount);
    SetLocked(true);
    {
        // The braces bound the outer edit. SetOutMix_ByRole() is the same call that is refused
        // when made alone, and it gets through here only because this edit is open around it.
        TuningEdit outer(TuningEdit::WhileLocked);
        SetOutMix_ByRole(4);
    }
    QCOMPARE(int(CurGroup.Out[4].MixLevel[1]), 0);
    // The permission belongs to the edit and not to the lock: the flag stays up throughout.
    QVERIFY(DataLockFlg.load());
    // Once the outer edit has ended, the lock refuses again.
    std::memset(TestCurGroup().Out[4].MixLevel, 37, MixRowCount);
    SetOutMix_ByRole(4);
    QCOMPARE(int(CurGroup.Out[4].MixLevel[1]), 37);
}

void TestTuningWriters::freeFieldsWrittenWhileLocked()
{
    for (const FreeWriter &w : FreeWriters) {
        InitDefaultData();
        SetLocked(true);
        // The field is read through its own lambda before and after, so each row proves a real
        // change and not just a true answer.
        const int was = w.field();
        const Model before = Model::Now();
        QVERIFY2(w.call(), w.name);
        QVERIFY2(w.field() != was, w.name);
        // The tuning and what follows it stay as they were.
        Model after = Model::Now();
        // The system block is evened out because the writer is meant to change a field in it. What
        // remains to compare is the tuning, both memories and the link tables.
        after.sys = before.sys;
        QVERIFY2(after.DiffersFrom(before).isEmpty(), w.name);
        QVERIFY(DataLockFlg.load());
    }
}

QTEST_GUILESS_MAIN(TestTuningWriters)
#include "tst_tuningwriters.moc"
