// The 19 input and 16 output strips placed as the main window places them:
// gain, mute, phase and link-group edits with their link mirroring, the role
// menu, and the data lock.
#include "channels/CH_Map_Button.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "ui/StripFixture.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>

Q_DECLARE_METATYPE(LinkParam)

class TestStrips : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkedEdits_data();
    void linkedEdits();
    void gainMirrorClampsAndKeepsOffsets();
    void linkGroupMenu();
    void linkDoubleClickAsksForSettings();
    void roleMenuSetsRoleCrossoverAndMix_data();
    void roleMenuSetsRoleCrossoverAndMix();
    void roleGreyingCountsEachKind();
    void invalidRolesAndUnboundButtons();
    void lockRefusesEveryEdit();
    void strictControlsFollowRole();
    void pairLookAndRoleLocks();
    void aLayoutsRolesStayFixed_data();
    void aLayoutsRolesStayFixed();
    void languageChangeRebuildsMenus();
    void grabs();

private:
    std::unique_ptr<StripFixture> f;
};

void TestStrips::initTestCase()
{
    LoadDefaultTheme();
    FillChannelNames();
    LangType = 2;
}

void TestStrips::init()
{
    ResetModel();
    f = std::make_unique<StripFixture>();
}

void TestStrips::cleanup()
{
    f.reset();
    DataLockFlg = 0;
}

// One parameter switched on at a time: only the matching edit follows the link.
void TestStrips::linkedEdits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("param");
    for (int kind : {CHKindIn, CHKindOut})
        for (int p = LinkEQ; p <= LinkDelay; ++p)
            QTest::addRow("%s-%d", kind == CHKindIn ? "in" : "out", p) << kind << p;
}

void TestStrips::linkedEdits()
{
    QFETCH(int, kind);
    QFETCH(int, param);
    const bool in = kind == CHKindIn;
    // Edited channel, a linked one, one in another group, one unlinked.
    const int ch = in ? 5 : 4, mate = in ? 9 : 11, other = in ? 6 : 5, loose = in ? 7 : 6;
    {
        ModelLocker lock;
        int32_t *groups = in ? InLinkGroup : OutLinkGroup;
        groups[ch] = groups[mate] = 2;
        groups[other] = 3;
        (in ? InLinkSet : OutLinkSet)[param] = 1;
        for (int c : {ch, mate, other, loose}) {
            if (in) {
                TestCurGroup().In[c].Gain = 500;
                TestCurGroup().In[c].SoundOn = 1;
                TestCurGroup().In[c].Phase = 0;
            } else {
                TestCurGroup().Out[c].Gain = 500;
                TestCurGroup().Out[c].SoundOn = 1;
                TestCurGroup().Out[c].Phase = 0;
            }
        }
    }
    f->RefreshAll();
    QWidget *strip = in ? static_cast<QWidget *>(f->in[ch]) : f->out[ch];
    CHGainSpin *knob = in ? f->in[ch]->Knob() : f->out[ch]->Knob();
    myPushButton *mute = in ? f->in[ch]->MuteButton() : f->out[ch]->MuteButton();
    myPushButton *phase = in ? f->in[ch]->PhaseButton() : f->out[ch]->PhaseButton();
    QSignalSpy mirrored(strip, SIGNAL(Update_Controls(int)));

    TypeGain(knob, f->in[0], "-3"); // 570: +70
    QTest::mouseClick(mute, Qt::LeftButton);
    QTest::mouseClick(phase, Qt::LeftButton);
    if (!in) MirrorOutputMute(ch); // the main window's part of an output mute

    const auto gain = [in](int c) { return in ? CurGroup.In[c].Gain : CurGroup.Out[c].Gain; };
    const auto sound = [in](int c) { return in ? CurGroup.In[c].SoundOn : CurGroup.Out[c].SoundOn; };
    const auto ph = [in](int c) { return in ? CurGroup.In[c].Phase : CurGroup.Out[c].Phase; };
    QCOMPARE(gain(ch), int16_t(570));
    QCOMPARE(sound(ch), uint8_t(0));
    QCOMPARE(ph(ch), uint8_t(1));
    QCOMPARE(gain(mate), int16_t(param == LinkGain ? 570 : 500));
    QCOMPARE(sound(mate), uint8_t(param == LinkMute ? 0 : 1));
    QCOMPARE(ph(mate), uint8_t(param == LinkPhase ? 1 : 0));
    for (int c : {other, loose}) {
        QCOMPARE(gain(c), int16_t(500));
        QCOMPARE(sound(c), uint8_t(1));
        QCOMPARE(ph(c), uint8_t(0));
    }
    // The strip reports each channel it mirrored into (the output mute is the main window's).
    const bool stripMirrors = param == LinkGain || param == LinkPhase || (in && param == LinkMute);
    QCOMPARE(mirrored.count(), stripMirrors ? 1 : 0);
    if (stripMirrors) QCOMPARE(mirrored.first().first().toInt(), mate);
}

void TestStrips::gainMirrorClampsAndKeepsOffsets()
{
    {
        ModelLocker lock;
        InLinkGroup[5] = InLinkGroup[6] = 2;
        InLinkSet[LinkGain] = 1;
        TestCurGroup().In[5].Gain = 600;
        TestCurGroup().In[6].Gain = 650;
    }
    f->RefreshAll();
    TypeGain(f->in[5]->Knob(), f->in[0], "3"); // 630
    QCOMPARE(CurGroup.In[5].Gain, int16_t(630));
    QCOMPARE(CurGroup.In[6].Gain, int16_t(660)); // 680 clamped
    TypeGain(f->in[5]->Knob(), f->in[0], "-60"); // 0: -630
    QCOMPARE(CurGroup.In[6].Gain, int16_t(30));

    // The same value again changes and mirrors nothing.
    QSignalSpy mirrored(f->in[5], &InputDlg::Update_Controls);
    TypeGain(f->in[5]->Knob(), f->in[0], "-60");
    QCOMPARE(mirrored.count(), 0);
    QCOMPARE(CurGroup.In[6].Gain, int16_t(30));

    // Unknown to the link: group 0 never mirrors even with equal groups elsewhere.
    InLinkGroup[5] = 0;
    TypeGain(f->in[5]->Knob(), f->in[0], "0");
    QCOMPARE(CurGroup.In[6].Gain, int16_t(30));
}

void TestStrips::linkGroupMenu()
{
    for (bool out : {false, true}) {
        const int ch = out ? 7 : 8;
        CustomButton *link = out ? f->out[ch]->LinkButton() : f->in[ch]->LinkButton();
        CH_Map_Button *role = out ? f->out[ch]->RoleButton() : f->in[ch]->RoleButton();
        QSignalSpy prompt(out ? static_cast<QWidget *>(f->out[ch]) : f->in[ch],
                          SIGNAL(CHPormpt_Clicked(int)));
        OnNextPopup([&](QMenu *m) { m->actions().at(2)->trigger(); }); // "Link 3"
        QTest::mouseClick(link, Qt::LeftButton);
        QTRY_COMPARE(prompt.count(), 1);
        QCOMPARE(out ? OutLinkGroup[ch] : InLinkGroup[ch], 3);
        QCOMPARE(out ? CurGroup.Out[ch].LinkGroup : CurGroup.In[ch].LinkGroup, uint8_t(3));
        QCOMPARE(link->text(), QString("3"));
        QVERIFY(link->isChecked());
        QVERIFY(role->IsLocked());

        OnNextPopup([](QMenu *m) { m->actions().last()->trigger(); }); // "Unlink"
        QTest::mouseClick(link, Qt::LeftButton);
        QTRY_COMPARE(prompt.count(), 2);
        QCOMPARE(out ? OutLinkGroup[ch] : InLinkGroup[ch], 0);
        QCOMPARE(out ? CurGroup.Out[ch].LinkGroup : CurGroup.In[ch].LinkGroup, uint8_t(0));
        QCOMPARE(link->text(), QString());
        QVERIFY(!link->isChecked());
    }
}

void TestStrips::linkDoubleClickAsksForSettings()
{
    CustomButton *link = f->out[2]->LinkButton();
    QSignalSpy ask(f->out[2], &OutputDlg::showSetLink);
    bool menuOpened = false;
    OnNextPopup([&](QMenu *) { menuOpened = true; }, 500);
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    QTest::mouseDClick(link, Qt::LeftButton);
    QCOMPARE(ask.count(), 1);
    QuietFor(600);
    QVERIFY(!menuOpened);
}

void TestStrips::roleMenuSetsRoleCrossoverAndMix_data()
{
    // The fixture's roles: 1 + i % 12 for analogue input 3 + i and for output i.
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<int>>("hlpf"); // high-pass Hz, type, slope; low-pass Hz, type, slope
    QTest::addColumn<int>("mixOut");      // an output whose mixer row follows
    QTest::addColumn<QList<int>>("rows"); // its rows at 100, all others 0
    QTest::newRow("output tweeter") << true << 2 << 1 << QList<int>{5000, 0, 1, 20000, 0, 0} << 2
                                    << QList<int>{0, 2, 4, 8, 20};
    QTest::newRow("output none") << true << 3 << 0 << QList<int>{20, 0, 0, 20000, 0, 0} << 3 << QList<int>{};
    // No subwoofer input: both front sides feed it.
    QTest::newRow("output sub") << true << 9 << 24 << QList<int>{21, 0, 7, 50, 0, 7} << 9
                                << QList<int>{0,  1,  2,  3,  4,  5,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    // Input 7 (analogue 4) becomes the second front-right woofer.
    QTest::newRow("input woofer") << false << 7 << 9 << QList<int>{50, 0, 2, 250, 0, 1} << 8
                                  << QList<int>{1, 3, 5, 12, 16};
    // Output 4 (front-left mid-woofer) lost its only input of that role: the whole front left feeds it.
    QTest::newRow("input woofer, old role") << false << 7 << 9 << QList<int>{50, 0, 2, 250, 0, 1} << 4
                                            << QList<int>{0, 2, 4, 8, 9, 10, 11, 13, 20, 21, 22, 23};
    QTest::newRow("input none") << false << 10 << 0 << QList<int>{20, 0, 0, 20000, 0, 0} << 7
                                << QList<int>{1, 3, 5, 14, 16, 17, 18, 19};
}

void TestStrips::roleMenuSetsRoleCrossoverAndMix()
{
    QFETCH(bool, output);
    QFETCH(int, strip);
    QFETCH(int, role);
    QFETCH(QList<int>, hlpf);
    QFETCH(int, mixOut);
    QFETCH(QList<int>, rows);
    const Group_Data before = CurGroup;

    CH_Map_Button *button = output ? f->out[strip]->RoleButton() : f->in[strip]->RoleButton();
    QSignalSpy changed(button, &CH_Map_Button::eqChanged);
    OnNextPopup([&](QMenu *) { button->RoleAction(role)->trigger(); });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(output ? SysData.OutRole[strip] : SysData.InRole[strip - 3], uint8_t(role));
    const HLPF_Data &x = output ? CurGroup.Out[strip].HLPF : CurGroup.In[strip].HLPF;
    QCOMPARE((QList<int>{x.HiFreq, x.HiType, x.HiOct, x.LoFreq, x.LoType, x.LoOct}), hlpf);
    QList<int> at100;
    for (int r = 0; r < MixRowCount; ++r) {
        const int level = CurGroup.Out[mixOut].MixLevel[r];
        QVERIFY2(level == 0 || level == 100, qPrintable(QString("row %1: %2").arg(r).arg(level)));
        if (level == 100) at100 << r;
    }
    QCOMPARE(at100, rows);
    // The other channels keep their records; a choice for an output touches no other output.
    for (int c = 0; c < InCHCount; ++c)
        if (output || c != strip)
            QVERIFY2(std::memcmp(&CurGroup.In[c], &before.In[c], sizeof before.In[c]) == 0,
                     qPrintable(QString::number(c)));
    if (output)
        for (int c = 0; c < OutCHCount; ++c)
            if (c != strip)
                QVERIFY2(std::memcmp(&CurGroup.Out[c], &before.Out[c], sizeof before.Out[c]) == 0,
                         qPrintable(QString::number(c)));
    QCOMPARE(button->text(), RoleCaption(role, "CH_Map_Button"));
    // No role: the strip's editing controls go dark.
    QCOMPARE(output ? f->out[strip]->MuteButton()->isEnabled() : f->in[strip]->MuteButton()->isEnabled(),
             role != 0);
}

void TestStrips::roleGreyingCountsEachKind()
{
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = 20;
    for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = 20;
    TestSysData().OutRole[0] = 1;
    CH_Map_Button *b = f->out[5]->RoleButton();
    b->PrepareMenu();
    QVERIFY(b->RoleAction(1)->isEnabled()); // held once: still free
    QVERIFY(!b->RoleAction(20)->isEnabled());
    TestSysData().OutRole[1] = 1;
    b->PrepareMenu();
    QVERIFY(!b->RoleAction(1)->isEnabled());
    QVERIFY(b->RoleAction(0)->isEnabled());
    // The input table is counted on its own.
    CH_Map_Button *bi = f->in[4]->RoleButton();
    TestSysData().InRole[0] = 1;
    bi->PrepareMenu();
    QVERIFY(bi->RoleAction(1)->isEnabled());
    // Own role checked (here greyed too: two outputs hold it).
    f->out[1]->RoleButton()->PrepareMenu();
    QVERIFY(f->out[1]->RoleButton()->RoleAction(1)->isChecked());
}

void TestStrips::invalidRolesAndUnboundButtons()
{
    // A role code of 32 or more shows as no role and stays in the model as it
    // is: a refresh writes nothing, locked or not.
    TestSysData().OutRole[3] = 40;
    TestSysData().InRole[2] = 255;
    f->RefreshAll();
    QCOMPARE(f->out[3]->RoleButton()->text(), RoleCaption(0, "CH_Map_Button"));
    QCOMPARE(f->in[5]->RoleButton()->text(), RoleCaption(0, "CH_Map_Button"));
    QCOMPARE(SysData.OutRole[3], uint8_t(40));
    QCOMPARE(SysData.InRole[2], uint8_t(255));
    // Invalid codes elsewhere in the table never index the action table.
    TestSysData().OutRole[4] = 200;
    TestSysData().OutRole[6] = 200;
    f->out[5]->RoleButton()->PrepareMenu();
    // The model is left in range, as a load or a reply would have left it.
    for (int i : {3, 4, 6}) TestSysData().OutRole[i] = 0;
    TestSysData().InRole[2] = 0;

    // The digital inputs' role buttons are never bound: a language change must
    // not read or write the byte before the role table.
    TestSysData().InPairHiLevel[AnalogPairCount - 1] = 77;
    const SYS_Data sys = SysData;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f->in[i]->RoleButton()->CHIndex, -1);
        f->in[i]->Retranslate();
        QVERIFY(f->in[i]->RoleButton()->text().isEmpty());
    }
    QVERIFY(std::memcmp(&sys, &SysData, sizeof sys) == 0);
    // ... and a click on them opens nothing.
    bool opened = false;
    OnNextPopup([&](QMenu *) { opened = true; }, 300);
    QTest::mouseClick(f->in[1]->RoleButton(), Qt::LeftButton);
    QuietFor(400);
    QVERIFY(!opened);
}

void TestStrips::lockRefusesEveryEdit()
{
    {
        ModelLocker lock;
        InLinkGroup[5] = InLinkGroup[6] = 1;
        for (int p = 0; p < LinkSetCount; ++p) InLinkSet[p] = OutLinkSet[p] = 1;
    }
    f->RefreshAll();
    DataLockFlg = 1;
    const Group_Data cur = CurGroup;
    const SYS_Data sys = SysData;
    int32_t inGroups[InCHCount], outGroups[OutCHCount];
    std::memcpy(inGroups, InLinkGroup, sizeof inGroups);
    std::memcpy(outGroups, OutLinkGroup, sizeof outGroups);

    for (int k = 0; k < 2; ++k) {
        const bool out = k == 1;
        const int ch = 5;
        auto *knob = out ? f->out[ch]->Knob() : f->in[ch]->Knob();
        TypeGain(knob, f->in[0], "-20");
        QCOMPARE(knob->SpinValue(), out ? int(CurGroup.Out[ch].Gain) : int(CurGroup.In[ch].Gain));
        knob->stepUpValue(); // the main window's key and wheel steps
        QTest::mouseClick(out ? f->out[ch]->MuteButton() : f->in[ch]->MuteButton(), Qt::LeftButton);
        QTest::mouseClick(out ? f->out[ch]->PhaseButton() : f->in[ch]->PhaseButton(), Qt::LeftButton);
        CustomButton *link = out ? f->out[ch]->LinkButton() : f->in[ch]->LinkButton();
        link->LinkMenu()->actions().at(4)->trigger();
        CH_Map_Button *role = out ? f->out[ch]->RoleButton() : f->in[ch]->RoleButton();
        role->RoleAction(22)->trigger();
        // Neither menu opens while locked.
        bool opened = false;
        OnNextPopup([&](QMenu *) { opened = true; }, 400);
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(role, Qt::LeftButton);
        QuietFor(450);
        QVERIFY(!opened);
    }
    QVERIFY(std::memcmp(&cur, &CurGroup, sizeof cur) == 0);
    QVERIFY(std::memcmp(&sys, &SysData, sizeof sys) == 0);
    QVERIFY(std::memcmp(inGroups, InLinkGroup, sizeof inGroups) == 0);
    QVERIFY(std::memcmp(outGroups, OutLinkGroup, sizeof outGroups) == 0);
    QVERIFY(MirrorOutputMute(5).isEmpty());
}

void TestStrips::strictControlsFollowRole()
{
    // An analogue input and an output without role: editing controls off, no running light.
    TestSysData().InRole[4] = 0;
    TestSysData().OutRole[8] = 0;
    f->RefreshAll();
    for (QWidget *w : {static_cast<QWidget *>(f->in[7]->LinkButton()),
                       static_cast<QWidget *>(f->in[7]->Knob()), static_cast<QWidget *>(f->in[7]->EQThumb())})
        QVERIFY(!w->isEnabled());
    QVERIFY(!f->out[8]->DelayBtn()->isEnabled());
    f->in[7]->SetMarqueeStep(10);
    f->out[8]->SetMarqueeStep(10);
    QCOMPARE(f->in[7]->MarqueeStep(), -1);
    QCOMPARE(f->out[8]->MarqueeStep(), -1);
    // The digital inputs have no role and stay editable.
    QVERIFY(f->in[1]->Knob()->isEnabled());
    // An output template locks the role button even without a link.
    TestSysData().OutModeType = 3;
    f->out[0]->UpdateAllCtrls();
    QVERIFY(!f->out[0]->RoleButton()->isEnabled());
}

void TestStrips::pairLookAndRoleLocks()
{
    // Analogue pair 1 (inputs 5 and 6) is high level under a template, with a
    // full-range pair of roles: the pair caption takes the role buttons' place.
    TestSysData().HiLevelType = 1;
    TestSysData().HiLevelCHNum = 4;
    TestSysData().AUXCHNum = AnalogInCount - 4;
    TestSysData().InPairHiLevel[1] = 1;
    TestSysData().InRole[2] = 6;
    TestSysData().InRole[3] = 12;
    // Pair 2 (inputs 7 and 8): template, but roles of different kinds.
    TestSysData().InPairHiLevel[2] = 1;
    TestSysData().InRole[4] = 1;
    TestSysData().InRole[5] = 9;
    f->RefreshAll();
    QVERIFY(f->in[5]->RoleButton()->IsPlain());
    QVERIFY(f->in[5]->RoleButton()->text().isEmpty());
    QVERIFY(!f->in[7]->RoleButton()->IsPlain());
    QVERIFY(f->in[7]->RoleButton()->IsLocked()); // a template fixes the roles
    QCOMPARE(f->in[7]->RoleButton()->text(), RoleCaption(1, "CH_Map_Button"));
    // The custom layout's look keeps what the stored template fixes.
    f->in[7]->ShowCustomLayoutLook();
    QVERIFY(f->in[7]->RoleButton()->IsLocked());
    // Hidden strips are locked whatever the layout; the lock follows the
    // strip's own hide and show, with no refresh.
    TestSysData().HiLevelType = 0;
    f->in[9]->UpdateAllCtrls();
    QVERIFY(!f->in[9]->RoleButton()->IsLocked());
    f->in[9]->hide();
    QVERIFY(f->in[9]->RoleButton()->IsLocked());
    f->in[9]->ShowCustomLayoutLook();
    QVERIFY(f->in[9]->RoleButton()->IsLocked());
    f->in[9]->show();
    QVERIFY(!f->in[9]->RoleButton()->IsLocked());

    // Output template: a same-kind pair shows plain, another pair framed and disabled.
    TestSysData().OutModeType = 2;
    TestSysData().OutRole[0] = 6;
    TestSysData().OutRole[1] = 12;
    TestSysData().OutRole[2] = 1;
    TestSysData().OutRole[3] = 9;
    f->RefreshAll();
    QVERIFY(f->out[0]->RoleButton()->IsPlain());
    QVERIFY(!f->out[2]->RoleButton()->IsPlain());
    QVERIFY(!f->out[2]->RoleButton()->isEnabled());
}

void TestStrips::aLayoutsRolesStayFixed_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<bool>("layout");   // a template fixes the pair's roles
    QTest::addColumn<QString>("links"); // the link choices made on the strip
    QTest::addColumn<bool>("free");     // the role button enabled and a role written
    for (bool out : {false, true}) {
        const char *k = out ? "output" : "input";
        QTest::addRow("%s template, the group it is in", k) << out << true << "unlink" << false;
        QTest::addRow("%s template, linked and unlinked", k) << out << true << "link unlink" << false;
        QTest::addRow("%s custom, the group it is in", k) << out << false << "unlink" << true;
        QTest::addRow("%s custom, linked", k) << out << false << "link" << false;
        QTest::addRow("%s custom, linked and unlinked", k) << out << false << "link unlink" << true;
    }
}

// Output 9 or input 8, its pair of roles of different kinds: whatever link
// choice the strip makes, a role the layout fixes stays fixed, the button
// disabled and the role writer refusing; in a custom layout only a link fixes it.
void TestStrips::aLayoutsRolesStayFixed()
{
    QFETCH(bool, output);
    QFETCH(bool, layout);
    QFETCH(QString, links);
    QFETCH(bool, free);
    const int strip = output ? 8 : 7, slot = output ? 8 : 4;
    uint8_t &role = output ? TestSysData().OutRole[slot] : TestSysData().InRole[slot];
    role = 1;
    (output ? TestSysData().OutRole[slot + 1] : TestSysData().InRole[slot + 1]) = 9;
    if (output) {
        TestSysData().OutModeType = layout ? 8 : 0;
    } else {
        TestSysData().HiLevelType = layout ? 1 : 0;
        TestSysData().HiLevelCHNum = 6;
        TestSysData().AUXCHNum = AnalogInCount - 6;
        TestSysData().InPairHiLevel[slot / 2] = 1;
    }
    f->RefreshAll();
    StripBase *s = output ? static_cast<StripBase *>(f->out[strip]) : f->in[strip];
    CH_Map_Button *button = s->RoleButton();
    QVERIFY(!button->IsPlain());
    QCOMPARE(button->isEnabled(), !layout);

    for (const QString &choice : links.split(' ')) {
        QSignalSpy prompt(s, SIGNAL(CHPormpt_Clicked(int)));
        bool chosen = false; // the choice is applied once the menu's loop has returned
        OnNextPopup([&](QMenu *m) {
            (choice == "link" ? m->actions().at(2) : m->actions().last())->trigger();
            chosen = true;
        });
        QTest::mouseClick(s->LinkButton(), Qt::LeftButton);
        QTRY_VERIFY(chosen);
        // A choice that changes nothing tells nothing.
        QCOMPARE(prompt.count(), links == "unlink" ? 0 : 1);
    }
    QCOMPARE(button->isEnabled(), free);
    QVERIFY(QMetaObject::invokeMethod(button, "CH_Map_Changed", Q_ARG(QAction *, button->RoleAction(2))));
    QCOMPARE(int(role), free ? 2 : 1);
}

void TestStrips::languageChangeRebuildsMenus()
{
    LangType = 1;
    SetLanguage::instance()->setLanguage(1);
    for (InputDlg *s : f->in) s->Retranslate();
    for (OutputDlg *s : f->out) s->Retranslate();
    CH_Map_Button *b = f->out[0]->RoleButton();
    QCOMPARE(b->text(), QString("FL-Tweeter"));
    QCOMPARE(b->RoleMenu()->actions().at(0)->text(), QString("NULL"));
    QMenu *front = b->RoleMenu()->actions().at(1)->menu();
    QCOMPARE(b->RoleMenu()->actions().at(1)->text(), QString("Front"));
    QCOMPARE(front->findChild<QLabel *>("MyQMenuTitle")->text(), QString("Left"));
    QCOMPARE(b->RoleAction(1)->text(), QString("Tweeter"));
    QCOMPARE(b->RoleAction(11)->text(), QString("Midrange Woofer"));
    QCOMPARE(f->in[0]->LinkButton()->LinkMenu()->findChild<QLabel *>("LinkActLabel1")->text(),
             QString("Link 1"));
    // A click after the rebuild opens one menu and a choice arrives once.
    QSignalSpy changed(b, &CH_Map_Button::eqChanged);
    int opened = 0;
    OnNextPopup([&](QMenu *) {
        ++opened;
        b->RoleAction(2)->trigger();
    });
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_COMPARE(changed.count(), 1);
    QuietFor(50);
    QCOMPARE(opened, 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(SysData.OutRole[0], uint8_t(2));
    LangType = 2;
    SetLanguage::instance()->setLanguage(2);
}

void TestStrips::grabs()
{
    // A folder of this run's own: two runs side by side write the same names.
    QTemporaryDir grabs;
    QVERIFY(grabs.isValid());
    const QString dir = grabs.path();
    {
        ModelLocker lock;
        InLinkGroup[5] = InLinkGroup[6] = 1;
        OutLinkGroup[2] = OutLinkGroup[3] = 2;
        TestCurGroup().In[4].SoundOn = 0;
        TestCurGroup().Out[1].Phase = 1;
        TestCurGroup().In[3].EQ[2].Gain = 700;
        TestCurGroup().Out[0].EQ[10].Gain = 500;
        TestCurGroup().Out[0].Delay = 240;
    }
    TestSysData().OutRole[15] = 0;
    for (int lang : {2, 1}) {
        LangType = lang;
        SetLanguage::instance()->setLanguage(lang);
        for (InputDlg *s : f->in) s->Retranslate();
        for (OutputDlg *s : f->out) s->Retranslate();
        f->RefreshAll();
        for (InputDlg *s : f->in) s->SetMarqueeStep(20);
        for (OutputDlg *s : f->out) s->SetMarqueeStep(30);
        const QImage img = f->window.grab().toImage();
        QVERIFY(img.save(dir + (lang == 1 ? "/strips-en.png" : "/strips-zh.png")));
        // The pictures took: the mute and phase buttons and the lit dots are on screen.
        QVERIFY(CountColour(img, QColor("#24f0db"), 20) > 100);
        QCOMPARE(f->in[3]->PhaseButton()->size(), QSize(36, 20));
        // The role menu with its front submenu, and the link menu.
        const QString suffix = lang == 1 ? "-en.png" : "-zh.png";
        CH_Map_Button *role = f->out[0]->RoleButton();
        role->PrepareMenu();
        QMenu *front = role->RoleMenu()->actions().at(1)->menu();
        for (QMenu *m : {role->RoleMenu(), front, f->in[5]->LinkButton()->LinkMenu()}) {
            m->ensurePolished();
            m->adjustSize();
        }
        QVERIFY(role->RoleMenu()->grab().save(dir + "/rolemenu" + suffix));
        QVERIFY(front->grab().save(dir + "/rolemenu-front" + suffix));
        QVERIFY(f->in[5]->LinkButton()->LinkMenu()->grab().save(dir + "/linkmenu" + suffix));
        QCOMPARE(f->in[3]->MuteButton()->size(), QSize(26, 22));
    }
    LangType = 2;
    SetLanguage::instance()->setLanguage(2);
}

QTEST_MAIN(TestStrips)
#include "tst_strips.moc"
