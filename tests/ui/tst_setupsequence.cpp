// The set-up guide's sequence: each path through the source page, the
// input-type page, the count pages and the output page, with what it leaves
// in SysData, the pending source and the flags; and what each template the
// pages apply gives the channels.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/SpeakerRoles.h"
#include "setup/SetupApply.h"
#include "support/TestTuning.h"

#include <QSignalSpy>
#include <cstring>

namespace {

// Gathers model fields and flags under the short keys that the expect column of guidePaths_data
// uses. "pending" is the source waiting in InputModeType, as against "main", the stored one.
// everyWayOutIsTheCloseButton compares whole snapshots, so a key added here is checked there too.
QMap<QString, int> Snapshot()
{
    // Held until the map is built, so the SysData values all belong to one moment.
    ModelLocker lock;
    return {
        {"hi", SysData.HiLevelType},  {"aux", SysData.AUXType},     {"hich", SysData.HiLevelCHNum},
        {"auxch", SysData.AUXCHNum},  {"out", SysData.OutModeType}, {"outch", SysData.OutCHNum},
        {"main", SysData.MainSource}, {"guide", int(ShowGuideFlg)}, {"saved", ReadCloseGuideFlg() ? 1 : 0},
        {"keep", KeepInputSetupFlg},  {"closed", WizardClosedFlg},  {"custom", ToCustomFlg},
        {"pending", InputModeType}};
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for its
// namesake. Nearly all tests drive a SetupSequence through ScriptedPages, which takes over its
// pageRunner and plays one script entry per page instead of waiting for a user.
class TestSetupSequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    // Runs before each test function and before each data row, so rows don't inherit state. Tests
    // that loop over templates inside one function have to call ResetSetupState themselves.
    void init() { ResetSetupState(); }
    void guidePaths_data();
    void guidePaths();
    void refusedWhileLocked();
    void realModalRun();
    void hiLevelTemplatesApplied();
    void auxTemplatesApplied();
    void outputLayoutsApplied();
    void connectedApplyRequestsBatch();
    void backShowsTheChoice();
    void backKeepsSourceAndLayout_data();
    void backKeepsSourceAndLayout();
    void readOutKeepsTheGuide_data();
    void readOutKeepsTheGuide();
    void sourceDialogClosesSafely();
    void sourceBoxEndsWithItsDialog_data();
    void sourceBoxEndsWithItsDialog();
    void mixDialogClosesItself();
    void everyWayOutIsTheCloseButton_data();
    void everyWayOutIsTheCloseButton();
};

void TestSetupSequence::guidePaths_data()
{
    QTest::addColumn<QString>("entry");  // guide, input (header button), output (header button)
    QTest::addColumn<QString>("preset"); // "main=N aux=N" stored before
    // One entry for each page that opens, in order; the words of an entry are the actions played
    // on that page.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("expect"); // key=value; "untouched" = SysData and CurGroup as before

    // Templates fix the channel counts, so no count page opens: high-level 5 brings 6 channels,
    // AUX 1 brings 2 and layout 7 brings 8.
    QTest::newRow("templates all the way")
        << "guide"
        << "" << QStringList{"src=3 next", "hi=5 aux=1 next", "out=7 next"} << "SIO"
        << "hi=5 aux=1 hich=6 auxch=2 out=7 outch=8 main=3 guide=0 saved=1";
    // Type 0 is custom. It leads to a count page on the input side (C) and on the output side (N),
    // and the counts come from there.
    QTest::newRow("custom inputs and outputs")
        << "guide"
        << ""
        << QStringList{"src=4 next", "hi=0 aux=0 next", "auxcount=8 hicount=4 next", "out=0 next",
                       "outcount=5 next"}
        << "SICON"
        << "hi=0 aux=0 hich=4 auxch=8 out=0 outch=5 main=4 guide=0 saved=1";
    // One custom kind is enough to open the count page. Only the high-level count is entered; the
    // 4 AUX channels come from AUX template 2. Skipping the output page leaves the 16 stored
    // outputs.
    QTest::newRow("high level custom, AUX template")
        << "guide"
        << "" << QStringList{"next", "hi=0 aux=2 next", "hicount=12 next", "skip"} << "SICO"
        << "hi=0 aux=2 hich=12 auxch=4 out=0 outch=16 main=4 guide=0";
    // Skip drops what was picked on the page: source 1 is selected, yet the main source stays 4.
    QTest::newRow("source and input skipped")
        << "guide"
        << "" << QStringList{"src=1 skip", "skip", "out=3 next"} << "SIO"
        << "hi=0 aux=0 hich=0 auxch=16 out=3 outch=5 main=4 keep=0 guide=0 saved=1";
    QTest::newRow("closed on the source page") << "guide"
                                               << "" << QStringList{"src=2 close"} << "S"
                                               << "untouched=1 guide=0 saved=0";
    // Next on the source page only makes source 1 pending. Closing before the input step is
    // applied leaves SysData untouched, while the pending value remains.
    QTest::newRow("closed on the input page") << "guide"
                                              << "" << QStringList{"src=1 next", "hi=5 aux=1 close"} << "SI"
                                              << "untouched=1 guide=0 saved=0 pending=1";
    QTest::newRow("closed on the count page")
        << "guide"
        << "" << QStringList{"next", "hi=0 aux=0 next", "close"} << "SIC"
        << "untouched=1 guide=0 saved=0 closed=0";
    // High-level 5 was chosen, but with a custom AUX it waits for the counts. Skipping them drops
    // the template as well, so hi stays 0.
    QTest::newRow("count page skipped keeps the stored templates")
        << "guide"
        << "" << QStringList{"next", "hi=5 aux=0 next", "skip", "skip"} << "SICO"
        << "hi=0 aux=0 hich=0 auxch=16 guide=0 saved=1";
    // The input step is applied when its Next is pressed, not at the end of the guide. Closing on
    // the output page therefore keeps the 6 and 2 input channels.
    QTest::newRow("closed on the output page")
        << "guide"
        << "" << QStringList{"next", "hi=5 aux=1 next", "close"} << "SIO"
        << "hi=5 aux=1 hich=6 auxch=2 out=0 outch=16 guide=0 saved=1";
    QTest::newRow("output count skipped") << "guide"
                                          << "" << QStringList{"next", "skip", "out=0 next", "skip"} << "SION"
                                          << "hi=0 aux=0 auxch=16 out=0 outch=16 guide=0";
    // The second choice replaces the first: source 3 is pending, not 2. Template 16 takes all 16
    // channels, so no AUX choice is needed and no count page opens.
    QTest::newRow("back from input to source")
        << "guide"
        << "" << QStringList{"src=2 next", "prev", "src=3 next", "hi=16 next", "skip"} << "SISIO"
        << "pending=3 hi=16 aux=0 hich=16 auxch=0 main=3 guide=0";
    // Skip followed by Back must not keep suppressing the source: once 2 is chosen it is applied,
    // even though both later pages are skipped.
    QTest::newRow("skipped, back, then a source chosen")
        << "guide"
        << "" << QStringList{"skip", "prev", "src=2 next", "skip", "skip"} << "SISIO"
        << "main=2 keep=0";
    QTest::newRow("back from output to input")
        << "guide"
        << "" << QStringList{"next", "hi=2 aux=2 next", "prev", "hi=1 aux=1 next", "out=1 next"} << "SIOIO"
        << "hi=1 aux=1 hich=2 auxch=2 out=1 outch=2 guide=0";
    // The second visit to the input page names only the AUX tile. High-level 5 has to survive from
    // the first visit for the result to be 6 and 2 channels.
    QTest::newRow("back from the count page")
        << "guide"
        << "" << QStringList{"next", "hi=5 aux=0 next", "prev", "aux=1 next", "skip"} << "SICIO"
        << "hi=5 aux=1 hich=6 auxch=2";
    // High-level 10 uses 12 of the 16 analogue channels, and the stored AUX 4 is not available
    // beside it. Next with no new choice thus leads to the count page, and AUX is stored as 0.
    QTest::newRow("disabled AUX tile counts as custom")
        << "guide"
        << "hi=10 aux=4" << QStringList{"next", "next", "auxcount=4 next", "skip"} << "SICO"
        << "hi=10 aux=0 hich=12 auxch=4";
    // Source 4 needs AUX channels. With 0 AUX and 6 high-level channels, the source falls to 3,
    // the kind that still has some.
    QTest::newRow("chosen AUX source emptied by the counts")
        << "guide"
        << "main=0" << QStringList{"src=4 next", "hi=0 aux=0 next", "auxcount=0 hicount=6 next", "skip"}
        << "SICO"
        << "hich=6 auxch=0 main=3";
    // With neither kind left, both the pending and the main source fall back to 0.
    QTest::newRow("no channels left: optical")
        << "guide"
        << "" << QStringList{"src=4 next", "hi=0 aux=0 next", "auxcount=0 next", "skip"} << "SICO"
        << "pending=0 hich=0 auxch=0 main=0";
    // The same fallback without the guide: template 16 leaves no AUX channels, so the stored
    // source 4 becomes 3. The header's run ends after the input page.
    QTest::newRow("header: 16-channel template moves an AUX source")
        << "input"
        << "" << QStringList{"hi=16 next"} << "I"
        << "hi=16 hich=16 auxch=0 main=3 keep=0 guide=0 saved=0";
    QTest::newRow("header: 16-channel template keeps optical") << "input"
                                                               << "main=0" << QStringList{"hi=21 next"} << "I"
                                                               << "hi=21 hich=16 auxch=0 main=0";
    QTest::newRow("header: templates keep the source") << "input"
                                                       << "" << QStringList{"hi=5 aux=1 next"} << "I"
                                                       << "hi=5 aux=1 main=4 guide=0 saved=0";
    // The mirror case: source 3 loses its channels when the high-level count becomes 0, and 4
    // takes over.
    QTest::newRow("header: counts empty the playing kind")
        << "input"
        << "main=3" << QStringList{"hi=0 aux=0 next", "auxcount=6 hicount=0 next"} << "IC"
        << "hich=0 auxch=6 main=4";
    // Clear resets only the template numbers. The 16 AUX channels stay, and ToCustomFlg is back at
    // 0 afterwards.
    QTest::newRow("header: clear keeps counts and roles") << "input"
                                                          << "aux=2" << QStringList{"clear"} << "I"
                                                          << "hi=0 aux=0 auxch=16 custom=0";
    QTest::newRow("header: layout 7") << "output"
                                      << "" << QStringList{"out=7 next"} << "O"
                                      << "out=7 outch=8";
    // Two script entries make the test open the page twice: first to apply layout 7, then to clear
    // it. The layout becomes 0 while its 8 channels stay.
    QTest::newRow("header: layout cleared") << "output"
                                            << "" << QStringList{"out=7 next", "clear"} << "OO"
                                            << "out=0 outch=8";
}

// Each row stores its preset, copies the model, runs the script from the chosen entry, then checks
// the pages opened, the resulting state and finally that the transient flags are back at 0.
void TestSetupSequence::guidePaths()
{
    QFETCH(QString, entry);
    QFETCH(QString, preset);
    QFETCH(QStringList, script);
    QFETCH(QString, pages);
    QFETCH(QString, expect);
    {
        ModelLocker lock;
        for (const QString &kv : preset.split(' ', Qt::SkipEmptyParts)) {
            const int v = kv.section('=', 1).toInt();
            if (kv.startsWith("main=")) TestSysData().MainSource = uint8_t(v);
            if (kv.startsWith("aux=")) TestSysData().AUXType = uint8_t(v);
            if (kv.startsWith("hi=")) TestSysData().HiLevelType = uint8_t(v);
        }
        // The sent copy gets the preset too. Otherwise the preset itself would be a difference
        // between live and sent data, apart from what the sequence did.
        TestSentSysData() = SysData;
        CurSourceID = SysData.MainSource;
    }
    // The pending source starts equal to the stored one, so a script that never says src= ends on
    // the stored source unless its channels are taken away.
    InputModeType = CurSourceID;
    const SYS_Data sysBefore = SysData;
    // A static's initialiser would run for the first row only, so the copy is taken by a separate
    // assignment on every row.
    static Group_Data groupBefore;
    groupBefore = CurGroup;

    SetupSequence seq;
    ScriptedPages run(seq, script);
    // A spy records only what is emitted after it is made, so both are set up before the sequence
    // starts.
    QSignalSpy shown(&seq, &SetupSequence::showMainWindow);
    QSignalSpy hidden(&seq, &SetupSequence::hideMainWindow);
    if (entry == "guide") {
        ShowGuideFlg = 1;
        seq.ShowFirstGuide();
    } else if (entry == "input") {
        KeepInputSetupFlg = 1; // what the input header's type button sets
        seq.ShowInputTypeSelect();
    } else {
        seq.ShowOutputModeSelect();
        // Stands for a second press of the header button, for the row that clears a layout it has
        // just applied.
        if (script.size() > 1) seq.ShowOutputModeSelect();
    }
    QCOMPARE(run.visited.join(""), pages);
    // The page list alone would not show leftover script entries; an empty steps list proves the
    // whole script was played.
    QVERIFY2(run.steps.isEmpty(), "a scripted page never opened");
    // The main window hides behind the pages and always comes back.
    QVERIFY(hidden.count() > 0);
    QVERIFY(shown.count() > 0);

    const QMap<QString, int> now = Snapshot();
    for (const QString &kv : expect.split(' ', Qt::SkipEmptyParts)) {
        const QString key = kv.section('=', 0, 0);
        // Not a Snapshot key: it asks for a byte comparison of the whole model, so a change to a
        // field that no key covers is caught as well.
        if (key == "untouched") {
            ModelLocker lock;
            QVERIFY2(std::memcmp(&SysData, &sysBefore, sizeof SysData) == 0, "SysData changed");
            QVERIFY2(std::memcmp(&CurGroup, &groupBefore, sizeof CurGroup) == 0, "CurGroup changed");
            continue;
        }
        // Reading a missing key from a const QMap gives 0, so a misspelt key with the value 0
        // would pass without this check.
        QVERIFY2(now.contains(key), qPrintable(key));
        // Compares the text "hich=6" rather than the bare number, so a failure message names the
        // key.
        QCOMPARE(QString("%1=%2").arg(key).arg(now[key]), kv);
    }
    // The one-shot marks never outlive the run.
    for (uint8_t flag : {HiAUXSkipFlg, CustomSkipFlg, OutModeSkipFlg, OutModePrevFlg, InModeChangedFlg,
                         KeepInputSetupFlg, WizardClosedFlg, uint8_t(GuideInStepFlg)})
        QCOMPARE(int(flag), 0);
    // Whatever was applied was taken as sent: the tracker has nothing to send piecewise.
    ModelLocker lock;
    // The two kinds share the analogue inputs, so their counts together may not exceed
    // AnalogInCount, whichever way they were set.
    QVERIFY(SysData.HiLevelCHNum + SysData.AUXCHNum <= AnalogInCount);
    QCOMPARE(Req_Batch.load(), uint8_t(0));
}

// Goes through the lock layer by layer: the entry points show a message and open no page, the
// writers change nothing when called directly, a pending source is still applied, and the guide
// returns without opening anything.
void TestSetupSequence::refusedWhileLocked()
{
    SetupSequence seq;
    ScriptedPages run(seq, {"hi=5 aux=1 next"});
    DataLockFlg = 1;
    for (auto step : {&SetupSequence::ShowInputTypeSelect, &SetupSequence::ShowOutputModeSelect}) {
        QString text;
        // Has to be armed before the step is called: the message box blocks inside the step until
        // this callback closes it.
        OnNextModal([&](QWidget *box) {
            text = box->findChild<QLabel *>("QMSG_content")->text();
            box->close();
        });
        (seq.*step)();
        QCOMPARE(text, QString("数据已加密!"));
    }
    QVERIFY(run.visited.isEmpty());
    // A layout that reaches the writers after the lock came on changes nothing.
    const Group_Data live = CurGroup;
    const SYS_Data sys = SysData;
    // Sets the pending choices by hand and calls the writers directly, since with the lock on no
    // page would open to do it.
    PendHiLevelType = 1;
    PendOutMode = 3;
    ApplyInputTemplates();
    ApplyOutputTemplate();
    QVERIFY(std::memcmp(&CurGroup, &live, sizeof live) == 0);
    QVERIFY(std::memcmp(&SysData, &sys, sizeof sys) == 0);
    // The pending source still becomes the main source; the locked tuning keeps its links.
    {
        ModelLocker lock;
        // The link group is stored twice, in InLinkGroup and in each input's own record. Both are
        // set here, and both are checked after the source switch.
        InLinkGroup[5] = InLinkGroup[6] = 2;
        TestCurGroup().In[5].LinkGroup = TestCurGroup().In[6].LinkGroup = 2;
    }
    InputModeType = 2;
    KeepInputSetupFlg = 0;
    QCOMPARE(ApplyPendingSourceModel(), PendingSourceResult::Switched);
    QCOMPARE(MainSourceNow(), 2);
    QCOMPARE(InLinkGroup[6], 2);
    QCOMPARE(int(CurGroup.In[6].LinkGroup), 2);
    // The guide's start stays silent while locked and drops a pending load mark.
    ShowGuideFlg = 1;
    // Set beforehand so that the 0 checked below shows that the start cleared the mark, not that
    // it was never there.
    DataLoadedFlg = 1;
    seq.ShowFirstGuide();
    QVERIFY(run.visited.isEmpty());
    QCOMPARE(DataLoadedFlg.load(), uint8_t(0));
}

void TestSetupSequence::realModalRun()
{
    // The default runner really runs the page's own event loop; Return is Next.
    SetupSequence seq;
    // ShowOutputModeSelect does not return until the page ends, so the clicks must be queued
    // before the call.
    OnNextModal([](QWidget *page) {
        page->findChild<myPushButton *>("OutModeType4")->click();
        QTest::keyClick(page, Qt::Key_Return);
    });
    seq.ShowOutputModeSelect();
    ModelLocker lock;
    QCOMPARE(int(SysData.OutModeType), 4);
    QCOMPARE(int(SysData.OutCHNum), 6);
}

namespace {

// Crossovers by driver kind, as the roles ask for them.
void CheckCrossover(const HLPF_Data &f, int role, const QByteArray &where)
{
    // Here HiFreq is the lower edge of the pass band and LoFreq the upper: a tweeter must run from
    // 5000 to 20000, while for a sub only the upper edge of 50 is checked. A role in none of the
    // three lists passes unchecked.
    const QList<int> tweeters = {1, 7, 13, 16};
    const QList<int> subs = {22, 23, 24};
    // Role 0, a channel without a role, counts as full range, so unused channels must be open from
    // 20 to 20000.
    const QList<int> full = {0, 6, 12, 15, 18};
    if (tweeters.contains(role)) QVERIFY2(f.HiFreq == 5000 && f.LoFreq == 20000, where);
    if (subs.contains(role)) QVERIFY2(f.LoFreq == 50, where);
    if (full.contains(role)) QVERIFY2(f.HiFreq == 20 && f.LoFreq == 20000, where);
}

// Applies one input template through the header's path. A negative aux leaves the AUX action out
// of the script: (5, 2) plays "hi=5 aux=2 next", (16, -1) plays "hi=16 next".
void RunInputTemplate(int hi, int aux)
{
    SetupSequence seq;
    QStringList step = {QString("hi=%1").arg(hi)};
    if (aux >= 0) step << QString("aux=%1").arg(aux);
    step << "next";
    ScriptedPages run(seq, {step.join(' ')});
    KeepInputSetupFlg = 1;
    {
        ModelLocker lock;
        TestCurGroup().In[0].Gain = 123; // digital inputs keep their records outside the guide
        // Analogue inputs start at record 3, so record 7 is one of them. Its gain must return to
        // the default, in contrast to the digital record 0, which keeps 123.
        TestCurGroup().In[7].Gain = 123;
    }
    seq.ShowInputTypeSelect();
    QCOMPARE(run.visited.join(""), QString("I"));
}

// Works out the expected result from the role tables: high-level channels first, AUX channels
// straight after them, role 0 for the rest. With high-level 5 and AUX 1, channels 0 to 5 are
// high-level, 6 and 7 are AUX, and 8 onwards have no role. An aux of 0 means no AUX template.
void CheckInputs(int hi, int aux)
{
    ModelLocker lock;
    const QList<int> hiRoles = TemplateRoles[hi];
    const QList<int> auxRoles = aux > 0 ? AUXTemplateRoles[aux] : QList<int>{};
    QCOMPARE(int(SysData.HiLevelType), hi);
    QCOMPARE(int(SysData.HiLevelCHNum), HiLevelTypeCHNum[hi]);
    QCOMPARE(int(SysData.AUXCHNum), aux > 0 ? AUXTypeCHNum[aux] : 0);
    const int nHi = HiLevelTypeCHNum[hi];
    for (int i = 0; i < AnalogInCount; ++i) {
        int want = 0;
        if (i < nHi)
            want = i < hiRoles.size() ? hiRoles[i] : 0;
        else if (i - nHi < auxRoles.size())
            want = auxRoles[i - nHi];
        QCOMPARE(int(SysData.InRole[i]), want);
        // Analogue channel i lives in record 3 + i, so channel 4 is checked in In[7].
        CheckCrossover(CurGroup.In[3 + i].HLPF, want, QByteArray("input ") + QByteArray::number(3 + i));
    }
    // The high-level mark is kept per pair: 6 high-level channels mark pairs 0 to 2 and leave the
    // others unmarked.
    for (int k = 0; k < AnalogPairCount; ++k) QCOMPARE(SysData.InPairHiLevel[k] != 0, k < nHi / 2);
    QCOMPARE(int(CurGroup.In[0].Gain), 123);
    QCOMPARE(CurGroup.In[7].Gain, InCHDefault.Gain);
    // Every output hears the analogue inputs that play its own role.
    for (int ch = 0; ch < OutCHCount; ++ch)
        for (int i = 0; i < AnalogInCount; ++i)
            if (SysData.OutRole[ch] != 0 && SysData.InRole[i] == SysData.OutRole[ch])
                QCOMPARE(int(CurGroup.Out[ch].MixLevel[8 + i]), 100);
    // Without a link nothing is marked sent: only the batch that carries it does.
    QCOMPARE(std::memcmp(&SentGroup, &DefGroup, sizeof SentGroup), 0);
    QCOMPARE(std::memcmp(&SentSysData, &SysDataDefault, sizeof SentSysData), 0);
}

} // namespace

void TestSetupSequence::hiLevelTemplatesApplied()
{
    // Starts at 1 because 0 is custom and has no template to apply.
    for (int hi = 1; hi < TemplateCount; ++hi) {
        ResetSetupState();
        // The largest AUX template that still fits beside it (none for the 16-channel ones).
        int aux = -1;
        // Counts down and stops at the first fit. Beside the 12 channels of template 10, that is
        // the highest-numbered AUX template with at most 4 channels.
        for (int a = AUXTemplateCount - 1; a >= 1 && aux < 0; --a)
            if (HiLevelTypeCHNum[hi] + AUXTypeCHNum[a] <= AnalogInCount) aux = a;
        RunInputTemplate(hi, aux);
        CheckInputs(hi, aux < 0 ? 0 : aux);
        // A failed check in a helper returns from the helper only, so the loop runs on. The failed
        // state lasts for the rest of the test, so later templates are printed too; the first
        // number printed is where it began.
        if (QTest::currentTestFailed()) qWarning("high-level template %d", hi);
    }
}

void TestSetupSequence::auxTemplatesApplied()
{
    for (int aux = 1; aux < AUXTemplateCount; ++aux) {
        ResetSetupState();
        // High-level template 1 takes just 2 channels, which leaves the AUX templates their room.
        RunInputTemplate(1, aux);
        CheckInputs(1, aux);
        if (QTest::currentTestFailed()) qWarning("AUX template %d", aux);
    }
}

void TestSetupSequence::outputLayoutsApplied()
{
    for (int t = 1; t < TemplateCount; ++t) {
        ResetSetupState();
        {
            ModelLocker lock;
            // Leftovers that the layout must wipe. Output 15 lies beyond the roles of a short
            // layout, so this also shows that channels without a role are reset.
            TestCurGroup().Out[15].Delay = 77;
            TestCurGroup().Out[2].LinkGroup = 3;
            OutLinkGroup[2] = 3;
        }
        SetupSequence seq;
        QSignalSpy applied(&seq, &SetupSequence::outputConfigApplied);
        ScriptedPages run(seq, {QString("out=%1 next").arg(t)});
        seq.ShowOutputModeSelect();
        QCOMPARE(applied.count(), 1);
        ModelLocker lock;
        const QList<int> roles = TemplateRoles[t];
        QCOMPARE(int(SysData.OutModeType), t);
        QCOMPARE(int(SysData.OutCHNum), roles.size());
        for (int ch = 0; ch < OutCHCount; ++ch) {
            // Channels past the end of the layout's role list expect role 0: with the 8 roles of
            // layout 7, that is channel 8 onwards.
            const int role = ch < roles.size() ? roles[ch] : 0;
            QCOMPARE(int(SysData.OutRole[ch]), role);
            CheckCrossover(CurGroup.Out[ch].HLPF, role, QByteArray("output ") + QByteArray::number(ch));
            QCOMPARE(int(CurGroup.Out[ch].Delay), 0);
            QCOMPARE(int(CurGroup.Out[ch].LinkGroup), 0);
            // The output's own side of the digital sources: left rows 0, 2, 4; right 1, 3, 5.
            const uint8_t *mix = CurGroup.Out[ch].MixLevel;
            if (role == 0) {
                // An output without a role must be silent: no source at all is mixed into it.
                QVERIFY(std::all_of(mix, mix + MixRowCount, [](uint8_t v) { return v == 0; }));
            } else if (role >= 1 && role <= 6) {
                // Roles 1 to 6 are left and 7 to 12 right. Rows 0 and 1 stand for the other
                // digital pairs; roles above 12 are not checked for their side.
                QVERIFY(mix[0] == 100 && mix[1] == 0);
            } else if (role >= 7 && role <= 12) {
                QVERIFY(mix[0] == 0 && mix[1] == 100);
            }
        }
        QCOMPARE(OutLinkGroup[2], 0);
        QCOMPARE(std::memcmp(&SentGroup, &DefGroup, sizeof SentGroup), 0);
        if (QTest::currentTestFailed()) qWarning("output layout %d", t);
    }
}

// The counterpart to the runs without a link, where Req_Batch stays 0: with USBConnected set, an
// applied step asks for a batch and marks which part of the configuration it concerns.
void TestSetupSequence::connectedApplyRequestsBatch()
{
    USBConnected = 1;
    SetupSequence seq;
    ScriptedPages run(seq, {"hi=5 aux=1 next", "out=7 next"});
    seq.ShowInputTypeSelect();
    QCOMPARE(Req_Batch.load(), uint8_t(1));
    QCOMPARE(Req_InConfig.load(), uint8_t(1));
    // The input step must not request the output configuration; that mark appears only once the
    // layout has been applied.
    QCOMPARE(Req_OutConfig.load(), uint8_t(0));
    seq.ShowOutputModeSelect();
    QCOMPARE(Req_OutConfig.load(), uint8_t(1));
    USBConnected = 0;
}

void TestSetupSequence::backShowsTheChoice()
{
    // Back from the count page: the input page shows what was chosen before
    // Next, with Clear offered, not the stored custom templates.
    SetupSequence seq;
    // -1 means not seen. It stays if the page never reopens or the expected tile is not selected,
    // so either case fails the comparison below.
    int hi = -1, aux = -1;
    bool clear = false;
    ScriptedPages run(seq, {"hi=7 aux=0 next", "prev"});
    // Copied after ScriptedPages has installed its runner. The wrapper looks at the page first and
    // then hands it on, because once the script has played, the page is already left.
    auto script = seq.pageRunner;
    seq.pageRunner = [&](QDialog *page) {
        // The count holds the pages before this one, so 2 means the third page: the input page
        // reopened after the input and count pages.
        if (auto *p = qobject_cast<HiAUX_SelectDlg *>(page); p && run.visited.size() == 2) {
            hi = p->hiTile(7)->isSelected() ? 7 : -1;
            aux = p->auxTile(0)->isSelected() ? 0 : -1;
            clear = p->ui.QB_Mode_To_Custom->isEnabled() && !p->hiTile(0)->isSelected();
        }
        return script(page);
    };
    KeepInputSetupFlg = 1;
    seq.ShowInputTypeSelect();
    QCOMPARE(run.visited.join(""), QString("ICI"));
    QCOMPARE(hi, 7);
    QCOMPARE(aux, 0);
    QVERIFY(clear);
}

void TestSetupSequence::backKeepsSourceAndLayout_data()
{
    QTest::addColumn<bool>("output");
    QTest::newRow("source page") << false;
    QTest::newRow("output-layout page") << true;
}

void TestSetupSequence::backKeepsSourceAndLayout()
{
    // Back reopens the page on what was chosen before Next, not on what is
    // stored: source 2 over stored source 0, custom over stored layout 7.
    // What it shows is what goes on: Next again, then Skip on the input page,
    // applies source 2.
    QFETCH(bool, output);
    ShowGuideFlg = 1;
    {
        ModelLocker lock;
        TestSysData().MainSource = 0;
        TestSysData().OutModeType = 7;
        CurSourceID = 0;
    }
    SetupSequence seq;
    // Both scripts make the third page the reopened one: O, N, O for the layout and S, I, S for
    // the source.
    ScriptedPages run(seq, output ? QStringList{"out=0 next", "prev"}
                                  : QStringList{"src=2 next", "prev", "next", "skip"});
    auto script = seq.pageRunner;
    int shown = -1;
    seq.pageRunner = [&](QDialog *page) {
        if (run.visited.size() == 2) {
            // One runner serves both rows: only the cast that matches the page's type sets shown.
            if (auto *p = qobject_cast<SetOutputModeDlg *>(page)) shown = p->selectedLayout();
            if (auto *p = qobject_cast<AudioSetDlg *>(page))
                for (int i = 0; i < p->sourceButtons().size(); ++i)
                    if (p->sourceButtons()[i]->isSelected()) shown = i;
        }
        return script(page);
    };
    if (output)
        seq.ShowOutputModeSelect();
    else
        seq.ShowFirstGuide();
    // Cut to the pages under test, since the guide goes on to the output page after Skip on the
    // input page.
    QCOMPARE(run.visited.join("").left(output ? 3 : 4), QString(output ? "ONO" : "SISI"));
    QCOMPARE(shown, output ? 0 : 2);
    if (output) return;
    ModelLocker lock;
    QCOMPARE(int(SysData.MainSource), 2);
    QCOMPARE(CurSourceID, 2);
}

void TestSetupSequence::readOutKeepsTheGuide_data()
{
    QTest::addColumn<QStringList>("script");
    // Counted from 0 within the script: 2 is the output page in the template script but the count
    // page in the longer one.
    QTest::addColumn<int>("atPage"); // the page during which the read-out ends
    QTest::addColumn<QString>("pages");
    const QStringList templates{"src=4 next", "hi=5 aux=1 next", "out=7 next"};
    const QStringList counts{"src=4 next", "hi=0 aux=0 next", "auxcount=8 hicount=4 next", "out=7 next"};
    QTest::newRow("source page") << templates << 0 << "SIO";
    QTest::newRow("input page") << templates << 1 << "SIO";
    QTest::newRow("count page") << counts << 2 << "SICO";
    QTest::newRow("output page") << templates << 2 << "SIO";
}

// Starts the guide again while one of its pages is open, as a finished read-out does. The second
// start must leave that page up, and the first run must then play to its end as if nothing had
// happened.
void TestSetupSequence::readOutKeepsTheGuide()
{
    QFETCH(QStringList, script);
    QFETCH(int, atPage);
    QFETCH(QString, pages);
    SetupSequence seq;
    // As the main window wires it: closing its windows ends the page that is up.
    connect(&seq, &SetupSequence::closeChildDlgs, &seq, &SetupSequence::ClosePages);
    ScriptedPages run(seq, script);
    auto play = seq.pageRunner;
    bool pageLived = false;
    seq.pageRunner = [&](QDialog *page) {
        if (run.visited.size() == atPage) {
            // Puts the page on screen, because the check below relies on isVisible.
            page->show();
            // The refresh after a read-out starts the guide again.
            ShowGuideFlg = 1;
            seq.ShowFirstGuide();
            // Both halves are needed: a rejected dialog also has result 0 but is hidden, and a
            // non-zero result shows that the page was ended with another code.
            pageLived = page->isVisible() && page->result() == 0;
        }
        return play(page);
    };
    ShowGuideFlg = 1;
    seq.ShowFirstGuide();
    QCOMPARE(run.visited.join(""), pages);
    QVERIFY(pageLived);
    QVERIFY(run.steps.isEmpty());
    ModelLocker lock;
    QCOMPARE(int(SysData.OutModeType), 7);
    QCOMPARE(int(SysData.MainSource), 4);
}

void TestSetupSequence::sourceDialogClosesSafely()
{
    // "Go to configuration" from the modeless source dialog opens the input
    // step, which closes the dialog whose slot is still running.
    SetupSequence seq;
    ScriptedPages run(seq, {"hi=1 aux=1 next"});
    QSignalSpy switched(&seq, &SetupSequence::mainSourceSwitched);
    // A QPointer turns null when the dialog is deleted, so the test can watch for that without
    // touching a dead object.
    QPointer<AudioSetDlg> dlg = seq.OpenInputSourceDlg();
    // High-level inputs count as not set up yet, so choosing source 3 brings up the question whose
    // Next leads to the input step.
    HiLevelConfigFlg = 0;
    OnNextModal([](QWidget *box) { box->findChild<QPushButton *>("QB_next")->click(); });
    dlg->sourceButtons()[3]->click();
    // The dialog outlives the click and is deleted later from the event loop, so the check has to
    // keep processing events.
    QTRY_VERIFY(dlg.isNull());
    QCOMPARE(run.visited.join(""), QString("I"));
    // The chosen high-level source is applied after the input step.
    ModelLocker lock;
    QCOMPARE(int(SysData.MainSource), 3);
    QCOMPARE(switched.count(), 1);
}

void TestSetupSequence::mixDialogClosesItself()
{
    SetupSequence seq;
    QSignalSpy mixed(&seq, &SetupSequence::mixSourceChanged);
    QPointer<AudioMix> dlg = seq.OpenAudioMixDlg();
    QCOMPARE(seq.OpenAudioMixDlg(), dlg.data()); // one at a time
    // The choice takes effect on the click itself: the signal is counted before Next is pressed,
    // and Next only closes the dialog.
    dlg->ui.QRadio_BLE->click();
    QCOMPARE(mixed.count(), 1);
    dlg->ui.QB_next->click();
    QTRY_VERIFY(dlg.isNull());
    // The sequence must forget the deleted dialog as well, or the next open would hand back a
    // dangling pointer.
    QVERIFY(!seq.audioMixDlg());
    ModelLocker lock;
    QCOMPARE(int(SysData.MixSource), 2);
}

void TestSetupSequence::sourceBoxEndsWithItsDialog_data()
{
    QTest::addColumn<bool>("lock"); // a lock change closes the dialogs; else a read-out does
    QTest::addColumn<bool>("answer");
    QTest::newRow("read-out, then yes") << false << true;
    QTest::newRow("read-out, then no") << false << false;
    QTest::newRow("locked, then yes") << true << true;
}

void TestSetupSequence::sourceBoxEndsWithItsDialog()
{
    // "Go to configuration?" waits while the source dialogs are closed (and
    // deleted) under it. The box ends with its dialog; nothing acts on it after.
    QFETCH(bool, lock);
    QFETCH(bool, answer);
    SetupSequence seq;
    ScriptedPages run(seq, {"hi=1 aux=1 next"});
    QPointer<AudioSetDlg> dlg = seq.OpenInputSourceDlg();
    HiLevelConfigFlg = 0;
    const int mainBefore = MainSourceNow();
    bool answered = false, boxEnded = false;
    // Runs inside the box's own event loop, while the click on the source button is still on the
    // stack: the point at which the dialogs are closed under it.
    OnNextModal([&](QWidget *box) {
        if (lock) DataLockFlg = 1;
        seq.CloseSourceDlgs();
        QPointer<QWidget> open(box);
        // The answer a moment later, were the box still there.
        QTimer::singleShot(50, &seq, [open, answer, &boxEnded, &answered] {
            boxEnded = !open || !open->isVisible();
            // Answers only if the box is still open. Acting on Next would then show up as an
            // opened page or a changed source in the checks below.
            if (!boxEnded) open->findChild<QPushButton *>(answer ? "QB_next" : "QB_cancel")->click();
            answered = true;
        });
    });
    dlg->sourceButtons()[3]->click();
    // Waits for the timer first: its callback writes to local variables by reference, so it must
    // have run before the function returns.
    QTRY_VERIFY(answered);
    QTRY_VERIFY(dlg.isNull());
    QVERIFY(boxEnded);
    // The script holds an input step ready, so an empty list means that nobody went on to the
    // configuration.
    QVERIFY(run.visited.isEmpty());
    QCOMPARE(MainSourceNow(), mainBefore);
}

void TestSetupSequence::everyWayOutIsTheCloseButton_data()
{
    QTest::addColumn<QString>("entry");      // guide, input, output (header buttons), window
    QTest::addColumn<QStringList>("before"); // the steps that reach the page
    QTest::addColumn<QString>("way");
    // Each page is paired with the steps that lead to it, and each pair is run with three ways
    // out: ten pages make 30 rows.
    const struct
    {
        const char *page;
        const char *entry;
        QStringList before;
    } pages[] = {
        {"source page in the guide", "guide", {}},
        {"input type page in the guide", "guide", {"src=3 next"}},
        {"input count page in the guide", "guide", {"src=4 next", "hi=0 aux=0 next"}},
        {"output layout page in the guide", "guide", {"src=3 next", "hi=5 aux=1 next"}},
        {"output count page in the guide", "guide", {"src=3 next", "hi=5 aux=1 next", "out=0 next"}},
        {"input type page", "input", {}},
        {"input count page", "input", {"hi=0 aux=0 next"}},
        {"output layout page", "output", {}},
        {"output count page", "output", {"out=0 next"}},
        {"source window", "window", {}},
    };
    for (const auto &p : pages)
        for (const char *way : {"escape", "wmclose", "progclose"})
            QTest::addRow("%s, %s", p.page, way) << p.entry << p.before << way;
}

// However a page is left other than by its buttons, the sequence goes on as
// after its close button: the same pages follow (no Back), the same marks and
// guide state remain, the page applies nothing.
void TestSetupSequence::everyWayOutIsTheCloseButton()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, before);
    QFETCH(QString, way);
    struct Outcome
    {
        QString visited;
        QMap<QString, int> marks;
        QByteArray model;
        bool windowGone = false;
    };
    // Plays one complete run from a fresh state and returns all that can be observed afterwards.
    // It is called once with the close button and once with the way under test, so the two
    // outcomes differ only through the exit.
    const auto leave = [&](const QString &exit) {
        ResetSetupState();
        InputModeType = MainSourceNow();
        Outcome o;
        SetupSequence seq;
        if (entry == "window") {
            QPointer<AudioSetDlg> dlg = seq.OpenInputSourceDlg();
            PlayAction(dlg, exit);
            WaitTurns turns(2000); // deleted once no loop is on the stack
            // Each turn lets events through until the dialog is deleted; the limit keeps a dialog
            // that never goes away from hanging the test.
            while (dlg && turns.More()) {}
            o.windowGone = !dlg;
        } else {
            ScriptedPages run(seq, before + QStringList{exit});
            if (entry == "guide") {
                ShowGuideFlg = 1;
                seq.ShowFirstGuide();
            } else if (entry == "input") {
                KeepInputSetupFlg = 1;
                seq.ShowInputTypeSelect();
            } else {
                seq.ShowOutputModeSelect();
            }
            o.visited = run.visited.join("");
            // Leftover steps go into the page text, so a run that ended early differs from the
            // reference even if the letters agree.
            if (!run.steps.isEmpty()) o.visited += " (steps left)";
        }
        o.marks = Snapshot();
        ModelLocker lock;
        o.model = QByteArray(reinterpret_cast<const char *>(&SysData), sizeof SysData) +
                  QByteArray(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
        return o;
    };
    const Outcome byButton = leave("close");
    // A failure inside the lambda or its helpers does not end this function, so it stops here
    // rather than compare a broken run.
    if (QTest::currentTestFailed()) return;
    const Outcome other = leave(way);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(other.visited, byButton.visited);
    for (auto it = byButton.marks.begin(); it != byButton.marks.end(); ++it)
        QCOMPARE(QString("%1=%2").arg(it.key()).arg(other.marks.value(it.key())),
                 QString("%1=%2").arg(it.key()).arg(it.value()));
    // Compared with the close button's run, not with the starting state: on the later pages, the
    // steps before have already applied their own settings.
    QVERIFY2(other.model == byButton.model, "the page applied something");
    QCOMPARE(other.windowGone, byButton.windowGone);
    // Two windows that both stayed open would compare equal above, so the reference itself must
    // have closed.
    if (entry == "window") QVERIFY(byButton.windowGone);
}

// Supplies main() with the application object the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSetupSequence)
#include "tst_setupsequence.moc"
