// Link settings (which parameters linked channels share), the pair captions
// and the link question.
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/CH_LinkDlg.h"
#include "setup/Msg_LinkCH_Dlg.h"
#include "setup/SetLinkDlg.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"
#include "support/WindowTestChecks.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

namespace {

// Sets both forms of the link settings, the digit text and the flag array parsed from it, so they
// agree at the start. Each digit names a flag: "014" sets flags 0, 1 and 4.
void SetLinkTexts(const QString &in, const QString &out)
{
    ModelLocker lock;
    InLinkSetText = in;
    OutLinkSetText = out;
    ParseLinkSetText(in, InLinkSet);
    ParseLinkSetText(out, OutLinkSet);
}

// Turns the flag array back into digits, so a test can check the flags apart from the stored text
// and notice when the two differ.
QString SetText(const uint8_t *set)
{
    return LinkSetToText(set);
}

// What the main window's SLOT_Write_Regedit does with a submit.
void StoreOnSubmit(SetLinkDlg *dlg)
{
    // Sender and receiver share a thread, so this runs inside the signal: the settings are written
    // before the click that caused it returns. The dialog must therefore have updated the globals
    // before it emits.
    QObject::connect(dlg, &SetLinkDlg::submitRegData, dlg, []() { WriteLinkSettings(); });
}

void ClearStore()
{
    // Empties the same place the tests read from, so values from an earlier test or run cannot
    // satisfy a check.
    QSettings(OrgName, "SetLink").clear();
}

} // namespace

// The dialog edits a private set of ticks and hands them to the globals on OK; writing them to the
// settings store is left to whoever listens to submitRegData. The caption and question tests are
// independent of that and take their input from the model or from clicks.
class TestSetLinkDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void digitsStoredAndReadBack_data();
    void digitsStoredAndReadBack();
    void inputLayoutHidesDelay();
    void unconfirmedTickStays();
    void waysOut_data();
    void waysOut();

    void captionsPerRole_data();
    void captionsPerRole();
    void pairShownPerRole_data();
    void pairShownPerRole();

    void linkQuestionModes_data();
    void linkQuestionModes();

    void grabsInBothLanguages();
};

void TestSetLinkDlg::initTestCase()
{
    LoadDefaultTheme();
}

// Begins each test with an empty store, flags 0, 1 and 4 set on both sides, and a zeroed model in
// which no channel has a role.
void TestSetLinkDlg::init()
{
    ClearStore();
    SetLinkTexts("014", "014");
    ModelLocker lock;
    // The order matters: zeroing comes first, then the fit to valid values, then the output count,
    // which zeroing would wipe out.
    std::memset(&TestSysData(), 0, sizeof(TestSysData()));
    validmodel::FitSystem(TestSysData()); // zeros where a processor can hold them
    TestSysData().OutCHNum = OutCHCount;
}

void TestSetLinkDlg::cleanup()
{
    // Done here and not at the end of a test, because cleanup() also runs after a failed check has
    // left the test early.
    SetLanguage::instance()->setLanguage(2);
}

// Digits name the flags, among them 0 for EQ, 2 for mute and 5 for delay. `checks` covers the
// visible boxes alone, so on an input, where the delay box is hidden, it can differ from `stored`.
void TestSetLinkDlg::digitsStoredAndReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("loaded"); // the side's text before the dialog opens
    QTest::addColumn<QString>("checks"); // the visible boxes to leave checked
    QTest::addColumn<QString>("stored"); // the text stored and read back
    QTest::newRow("outputs, all six") << 4 << "014"
                                      << "012345"
                                      << "012345";
    QTest::newRow("outputs, mute and delay") << 4 << "014"
                                             << "25"
                                             << "25";
    QTest::newRow("outputs, none") << 4 << "012345"
                                   << ""
                                   << "";
    QTest::newRow("outputs, unchanged") << 4 << "014"
                                        << "014"
                                        << "014";
    // The input side hides the delay box but may hold its flag. Leaving 1, 3 and 4 ticked stores
    // "1345", because the hidden 5 is carried along and not dropped.
    QTest::newRow("inputs keep a hidden delay flag") << 3 << "0145"
                                                     << "134"
                                                     << "1345";
    // The reverse case: a delay flag that was not set does not appear either.
    QTest::newRow("inputs without delay flag") << 3 << "014"
                                               << "23"
                                               << "23";
    QTest::newRow("inputs, none") << 3 << "01234"
                                  << ""
                                  << "";
}

void TestSetLinkDlg::digitsStoredAndReadBack()
{
    QFETCH(int, type);
    QFETCH(QString, loaded);
    QFETCH(QString, checks);
    QFETCH(QString, stored);
    // Given to the side not being edited. It equals none of the expected results, so mixing up
    // inputs and outputs is noticed.
    const QString other = "03";
    if (type == CHKindIn)
        SetLinkTexts(loaded, other);
    else
        SetLinkTexts(other, loaded);

    SetLinkDlg dlg;
    dlg.SetLinkType(type);
    StoreOnSubmit(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The boxes show the flags as loaded.
    for (int i = 0; i < LinkSetCount; ++i) {
        // The state is checked before a click changes it, so each box is compared with the flags
        // as loaded. The click goes near the left edge, onto the box's mark, and a hidden box is
        // skipped because a user could not reach it.
        QCheckBox *box = dlg.configBox(i);
        QCOMPARE(box->objectName(), QString("QCB_Config%1").arg(i));
        QCOMPARE(box->isChecked(), loaded.contains(QChar('0' + i)));
        // Set the visible boxes by clicking them, as the user does.
        if (box->isVisible() && box->isChecked() != checks.contains(QChar('0' + i)))
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
    }
    // Created after the boxes were clicked, so the counts below belong to the OK button.
    QSignalSpy submitted(&dlg, &SetLinkDlg::submitRegData);
    QSignalSpy closed(&dlg, &SetLinkDlg::closeDlg);
    QTest::mouseClick(dlg.findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(closed.count(), 0); // the owner closes it
    QVERIFY(dlg.isVisible());

    // As the program finds them at the next start.
    SetLinkTexts("x", "x");
    ReadLinkSettings();
    // References to the globals themselves, chosen by side, so text and flags are compared as the
    // program would use them.
    const QString &sideText = type == CHKindIn ? InLinkSetText : OutLinkSetText;
    const uint8_t *sideSet = type == CHKindIn ? InLinkSet : OutLinkSet;
    QCOMPARE(sideText, stored);
    QCOMPARE(SetText(sideSet), stored);
    // Submitting one side also writes the other, which must come back as it was.
    QCOMPARE(type == CHKindIn ? OutLinkSetText : InLinkSetText, other);
    QCOMPARE(SetText(type == CHKindIn ? OutLinkSet : InLinkSet), other);
    QSettings s(OrgName, "SetLink");
    // Marks that settings have been written at all; waysOut() uses its absence to show that
    // nothing was stored.
    QCOMPARE(s.value("BOOL_SetLink").toBool(), true);
    QCOMPARE(s.value(type == CHKindIn ? "SetInputLink" : "SetOutputLink").toString(), stored);
}

// A tick not yet confirmed with OK stays while its stored flag stays; a flag
// changed meanwhile (by another window, a read-out) is shown, tick or not.
void TestSetLinkDlg::unconfirmedTickStays()
{
    {
        ModelLocker lock;
        for (int i = 0; i < LinkSetCount; ++i) OutLinkSet[i] = 0;
    }
    // Comes before the dialog exists, so clearing the flags belongs to its starting state and is
    // not a change it has to react to.
    ModelChanges::Settle();
    SetLinkDlg dlg;
    dlg.SetLinkType(CHKindOut);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // These ticks exist in the dialog alone; the stored flags for EQ and gain are still 0.
    dlg.configBox(LinkEQ)->click();
    dlg.configBox(LinkGain)->click();
    QVERIFY(dlg.configBox(LinkEQ)->isChecked());
    {
        ModelLocker lock;
        OutLinkSet[LinkGain] = 1; // the same as the tick: it stays ticked
        // Nobody ticked mute in the dialog, so its box can become checked just by following the
        // stored flag.
        OutLinkSet[LinkMute] = 1;
    }
    // Reports the changes at once; the checks follow without waiting. EQ stays ticked because its
    // stored flag did not change.
    ModelChanges::Flush();
    QVERIFY(dlg.configBox(LinkEQ)->isChecked());
    QVERIFY(dlg.configBox(LinkGain)->isChecked());
    QVERIFY(dlg.configBox(LinkMute)->isChecked());
    {
        ModelLocker lock;
        // Now the stored flag catches up with the tick, and the box stays as it is.
        OutLinkSet[LinkEQ] = 1;
        OutLinkSet[LinkGain] = 0; // changed under the tick: the stored flag is shown
    }
    ModelChanges::Flush();
    QVERIFY(dlg.configBox(LinkEQ)->isChecked());
    QVERIFY(!dlg.configBox(LinkGain)->isChecked());
    // Neither clicked nor changed in the model, so it shows that the refreshes left other boxes
    // alone.
    QVERIFY(!dlg.configBox(LinkPhase)->isChecked());
}

void TestSetLinkDlg::inputLayoutHidesDelay()
{
    SetLinkDlg in;
    in.SetLinkType(CHKindIn);
    in.show();
    QVERIFY(QTest::qWaitForWindowExposed(&in));
    QCOMPARE(in.findChild<QLabel *>("QWidget_Title_Label")->text(), QString::fromUtf8("输入联调设置"));
    QCOMPARE(in.windowTitle(), QString::fromUtf8("输入联调设置"));
    // Hiding the delay box would leave a gap, so on inputs the later boxes move up one place:
    // phase takes (40, 100), where the output dialog below has delay, and gain takes (190, 100),
    // where that one has phase.
    QVERIFY(!in.configBox(LinkDelay)->isVisible());
    QCOMPARE(in.configBox(LinkPhase)->pos(), QPoint(40, 100));
    QCOMPARE(in.configBox(LinkGain)->pos(), QPoint(190, 100));
    QCOMPARE(in.configBox(LinkMute)->pos(), QPoint(40, 130));

    SetLinkDlg out;
    out.SetLinkType(CHKindOut);
    out.show();
    QVERIFY(QTest::qWaitForWindowExposed(&out));
    QCOMPARE(out.windowTitle(), QString::fromUtf8("输出联调设置"));
    QVERIFY(out.configBox(LinkDelay)->isVisible());
    QCOMPARE(out.configBox(LinkDelay)->pos(), QPoint(40, 100));
    QCOMPARE(out.configBox(LinkPhase)->pos(), QPoint(190, 100));
    QCOMPARE(out.size(), QSize(318, 210));
    QVERIFY(out.windowFlags() & Qt::FramelessWindowHint);
}

// `way` is either a key name or the object name of the button to click; waysOut() tells them
// apart.
void TestSetLinkDlg::waysOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("submits");
    QTest::newRow("confirm") << "QB_next" << true;
    QTest::newRow("Return") << "Return" << true;
    QTest::newRow("cancel") << "QB_skip" << false;
    QTest::newRow("close button") << "QB_CloseDlg" << false;
    QTest::newRow("Escape") << "Escape" << false;
}

void TestSetLinkDlg::waysOut()
{
    QFETCH(QString, way);
    QFETCH(bool, submits);
    SetLinkTexts("014", "014");
    SetLinkDlg dlg;
    dlg.SetLinkType(CHKindOut);
    dlg.show();
    // The key rows need an active window, so the test waits for that before it goes on.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Starting from "014", setting mute adds 2 and clearing EQ removes 0, which makes "124" if the
    // way out submits and leaves "014" if it does not.
    dlg.configBox(LinkMute)->setChecked(true);
    dlg.configBox(LinkEQ)->setChecked(false);
    QSignalSpy submitted(&dlg, &SetLinkDlg::submitRegData);
    QSignalSpy closed(&dlg, &SetLinkDlg::closeDlg);
    if (way == "Return")
        QTest::keyClick(&dlg, Qt::Key_Return);
    else if (way == "Escape")
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        QTest::mouseClick(dlg.findChild<QPushButton *>(way), Qt::LeftButton);
    // Exactly one of the two signals comes: a submit does not close, and a cancel does not submit.
    QCOMPARE(submitted.count(), submits ? 1 : 0);
    QCOMPARE(closed.count(), submits ? 0 : 1);
    // Text and flags are both compared, since a cancelled dialog must have changed neither.
    QCOMPARE(OutLinkSetText, submits ? QString("124") : QString("014"));
    QCOMPARE(SetText(OutLinkSet), submits ? QString("124") : QString("014"));
    QCOMPARE(InLinkSetText, QString("014"));
    // Nothing reaches the store until the main window writes it.
    QVERIFY(!QSettings(OrgName, "SetLink").contains("BOOL_SetLink"));
}

// Each row puts two role codes on pair `k`. The top caption comes from the first channel, the
// bottom one from the second, and the right one names the driver they share.
void TestSetLinkDlg::captionsPerRole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("bottom");
    const QString none = QString::fromUtf8("空");
    QTest::newRow("front tweeters") << 4 << 0 << 1 << 7 << "前左"
                                    << "高频"
                                    << "前右";
    QTest::newRow("front woofers, input pair 3") << 3 << 3 << 3 << 9 << "前左"
                                                 << "低频"
                                                 << "前右";
    QTest::newRow("rear full range") << 4 << 5 << 15 << 18 << "后左"
                                     << "全频"
                                     << "后右";
    QTest::newRow("rear mids") << 3 << 1 << 25 << 26 << "后左"
                               << "中频"
                               << "后右";
    QTest::newRow("rear mid-woofers") << 4 << 7 << 30 << 31 << "后左"
                                      << "中低频"
                                      << "后右";
    QTest::newRow("front mid-tweeters") << 4 << 2 << 4 << 10 << "前左"
                                        << "中高频"
                                        << "前右";
    QTest::newRow("centres") << 4 << 1 << 20 << 29 << "前"
                             << "中置"
                             << "后";
    QTest::newRow("subwoofers") << 3 << 7 << 22 << 23 << "左超低"
                                << "超低"
                                << "右超低";
    QTest::newRow("surrounds") << 4 << 6 << 27 << 28 << "左环绕"
                               << "环绕"
                               << "右环绕";
    // These codes are inside the table but have no caption, so all three labels show the word for
    // "none".
    QTest::newRow("roles without caption") << 4 << 3 << 19 << 21 << none << none << none;
    QTest::newRow("single sub and none") << 3 << 0 << 24 << 0 << none << none << none;
    // 32 and 255 lie past the last role, 31. They must lead to the same "none" and not to a read
    // beyond the table.
    QTest::newRow("codes past the table") << 4 << 4 << 32 << 255 << none << none << none;
    // Roles 6 and 3 are both front left, with different drivers. The right caption says full
    // range, from the 6; the woofer of the 3 does not show.
    QTest::newRow("driver from the first only") << 4 << 0 << 6 << 3 << "前左"
                                                << "全频"
                                                << "前左";
}

void TestSetLinkDlg::captionsPerRole()
{
    QFETCH(int, type);
    QFETCH(int, k);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, top);
    QFETCH(QString, right);
    QFETCH(QString, bottom);
    {
        ModelLocker lock;
        // Announces that the invalid codes are deliberate, before they are written into the model.
        if (first > 31 || second > 31) ModelOutOfRangeOnPurpose(); // codes no role table holds
        // The other kind's table holds a decoy, so a read of the wrong one shows.
        uint8_t *roles = type == CHKindIn ? TestSysData().InRole : TestSysData().OutRole;
        uint8_t *decoy = type == CHKindIn ? TestSysData().OutRole : TestSysData().InRole;
        // Fills the whole other table with one role, so captions taken from it would not match the
        // row.
        for (int i = 0; i < 16; ++i) decoy[i] = 16;
        roles[2 * k] = uint8_t(first);
        // Pair k owns entries 2k and 2k + 1, so pair 3 sits in entries 6 and 7.
        roles[2 * k + 1] = uint8_t(second);
    }
    CH_LinkDlg caption;
    // Index and type are set first, since UpdateLinkName() needs them to find the pair. It is
    // called after the lock's scope has ended.
    caption.mIndex = k;
    caption.mType = type;
    caption.UpdateLinkName();
    QCOMPARE(caption.findChild<QLabel *>("Qlabel_CHLink_Top")->text(), top);
    QCOMPARE(caption.findChild<QLabel *>("Qlabel_CHLink_Right")->text(), right);
    QCOMPARE(caption.findChild<QLabel *>("Qlabel_CHLink_Bottom")->text(), bottom);
}

void TestSetLinkDlg::pairShownPerRole_data()
{
    // Output rows: layout, count, pair, roles. Input rows: the pair's kind
    // (1 high level, 0 AUX), both templates, the channel counts, pair, roles.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("layout"); // OutModeType, or HiLevelType for inputs
    QTest::addColumn<int>("auxType");
    QTest::addColumn<int>("count"); // OutCHNum, or HiLevelCHNum for inputs
    QTest::addColumn<int>("auxCount");
    QTest::addColumn<int>("hiPair");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("shown");
    QTest::newRow("out: template, tweeter pair") << 4 << 3 << 0 << 6 << 0 << 0 << 0 << 1 << 7 << true;
    QTest::newRow("out: template, subwoofer pair") << 4 << 3 << 0 << 6 << 0 << 0 << 2 << 22 << 23 << true;
    QTest::newRow("out: custom layout") << 4 << 0 << 0 << 6 << 0 << 0 << 0 << 1 << 7 << false;
    // Six channels make pairs 0 to 2; pair 3 would need channels 6 and 7, counted from 0. Its
    // roles do match, so the count alone hides it.
    QTest::newRow("out: pair past the count") << 4 << 3 << 0 << 6 << 0 << 0 << 3 << 1 << 7 << false;
    // With five channels pair 2 has channel 4 but not 5, and half a pair is not shown.
    QTest::newRow("out: odd count, half pair") << 4 << 3 << 0 << 5 << 0 << 0 << 2 << 3 << 9 << false;
    // Left tweeter and right woofer: the sides fit, the drivers do not.
    QTest::newRow("out: tweeter and woofer") << 4 << 3 << 0 << 6 << 0 << 0 << 1 << 1 << 9 << false;
    QTest::newRow("out: no roles") << 4 << 3 << 0 << 6 << 0 << 0 << 1 << 0 << 0 << false;
    // Even 16 channels give pairs 0 to 7, so index 8 must be refused before the roles are looked
    // up.
    QTest::newRow("out: pair out of range") << 4 << 3 << 0 << 16 << 0 << 0 << 8 << 1 << 7 << false;
    QTest::newRow("in: high-level template pair") << 3 << 2 << 0 << 4 << 0 << 1 << 1 << 3 << 9 << true;
    // For an AUX pair the AUX template and count decide; the high-level ones are 0 here and must
    // not hide it.
    QTest::newRow("in: AUX template pair") << 3 << 0 << 2 << 0 << 4 << 0 << 0 << 27 << 28 << true;
    // Same roles and count as the row that is shown, but type 0 means a custom layout, and there
    // no pair caption appears.
    QTest::newRow("in: custom high level") << 3 << 0 << 0 << 4 << 0 << 1 << 1 << 3 << 9 << false;
    QTest::newRow("in: pair past the visible pairs") << 3 << 2 << 0 << 4 << 0 << 1 << 2 << 3 << 9 << false;
    QTest::newRow("in: mixed kinds") << 3 << 2 << 0 << 4 << 0 << 1 << 0 << 2 << 3 << false;
}

void TestSetLinkDlg::pairShownPerRole()
{
    QFETCH(int, type);
    QFETCH(int, layout);
    QFETCH(int, auxType);
    QFETCH(int, count);
    QFETCH(int, auxCount);
    QFETCH(int, hiPair);
    QFETCH(int, k);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, shown);
    {
        ModelLocker lock;
        if (type == CHKindOut) {
            TestSysData().OutModeType = uint8_t(layout);
            TestSysData().OutCHNum = uint8_t(count);
            if (count == 0) ModelOutOfRangeOnPurpose(); // a processor always has one output
            // The out-of-range row must not write behind the sixteen roles; for it the row's role
            // codes go unused.
            if (k < AnalogPairCount) {
                TestSysData().OutRole[2 * k] = uint8_t(first);
                TestSysData().OutRole[2 * k + 1] = uint8_t(second);
            }
        } else {
            // A source is switched on exactly when its row gives it channels, so the enable flags
            // and the counts agree.
            TestSysData().SourceEnable[3] = count > 0;
            TestSysData().SourceEnable[4] = auxCount > 0;
            TestSysData().HiLevelType = uint8_t(layout);
            TestSysData().AUXType = uint8_t(auxType);
            TestSysData().HiLevelCHNum = uint8_t(count);
            TestSysData().AUXCHNum = uint8_t(auxCount);
            // Makes the input pairs all high level or all AUX. Which template and count apply to
            // pair k then depends on this value alone.
            for (int p = 0; p < AnalogPairCount; ++p) TestSysData().InPairHiLevel[p] = uint8_t(hiPair);
            TestSysData().InRole[2 * k] = uint8_t(first);
            TestSysData().InRole[2 * k + 1] = uint8_t(second);
        }
    }
    // A static question answered from the model, so no widget is needed.
    QCOMPARE(CH_LinkDlg::IsPairShown(type, k), shown);
}

// The modes are 0 when nothing is picked, 1 for right to left and 2 for no copy.
void TestSetLinkDlg::linkQuestionModes_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::newRow("default, confirmed") << ""
                                        << "QB_next" << 0 << int(QDialog::Accepted);
    QTest::newRow("right to left") << "QRB_RightToLeft"
                                   << "QB_next" << 1 << int(QDialog::Accepted);
    QTest::newRow("no copy") << "QRB_NoCopy"
                             << "QB_next" << 2 << int(QDialog::Accepted);
    // The picked mode is still reported after cancelling, so a caller has to look at the dialog's
    // result before it uses copyMode().
    QTest::newRow("cancelled") << "QRB_NoCopy"
                               << "QB_skip" << 2 << int(QDialog::Rejected);
    QTest::newRow("closed") << ""
                            << "QB_CloseDlg" << 0 << int(QDialog::Rejected);
}

void TestSetLinkDlg::linkQuestionModes()
{
    QFETCH(QString, radio);
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, result);
    Msg_LinkCH_Dlg dlg;
    QCOMPARE(dlg.size(), QSize(368, 240));
    // Registered before exec() blocks; the clicks then happen inside the dialog's own event loop.
    // The radio button is hit near its left edge, on the mark itself.
    OnNextModal([&](QWidget *w) {
        if (!radio.isEmpty())
            QTest::mouseClick(w->findChild<QRadioButton *>(radio), Qt::LeftButton, {}, QPoint(7, 10));
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    });
    // exec() runs a nested event loop, so a model lock held here would stay held for as long as
    // the question is open.
    AssertNoModelLock("TestSetLinkDlg::linkQuestionModes");
    const TestOwnWait own; // the dialog's exec() under test
    QCOMPARE(dlg.exec(), result);
    QCOMPARE(dlg.copyMode(), mode);
}

void TestSetLinkDlg::grabsInBothLanguages()
{
    {
        ModelLocker lock;
        // Eight pairs covering different captions, such as tweeters, subwoofers, surrounds and
        // centres. The last two, 19 with 21 and 0 with 0, have none and show the text for that.
        const uint8_t out[16] = {1, 7, 2, 8, 22, 23, 27, 28, 20, 29, 30, 31, 19, 21, 0, 0};
        std::memcpy(TestSysData().OutRole, out, sizeof(out));
    }
    struct Lang
    {
        int type;
        const char *tag;
    };
    for (const Lang lang : {Lang{2, "zh"}, Lang{1, "en"}}) {
        SetLanguage::instance()->setLanguage(lang.type);
        // Set along with the SetLanguage object, so code that reads the plain variable agrees with
        // it.
        LangType = lang.type;
        for (int type : {CHKindIn, CHKindOut}) {
            SetLinkDlg dlg;
            dlg.SetLinkType(type);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            const QImage img = dlg.grab().toImage();
            // The background picture and the checked boxes' ticks are drawn.
            QVERIFY(CountColour(img, QColor("#06101c"), 6) > 10000);
            // init() set flags 0, 1 and 4 on both sides, so ticks must be visible in either
            // dialog. The counts are loose lower limits with a colour tolerance, so small drawing
            // differences do not matter.
            QVERIFY(CountColour(img, QColor("#24f0db"), 30) > 20);
            MaybeSaveGrab(&dlg, QString("SetLinkDlg-%1-%2").arg(type).arg(lang.tag));
            if (lang.type == 1) {
                QCOMPARE(dlg.windowTitle(),
                         type == CHKindIn ? QString("Input link settings") : QString("Output link settings"));
                QCOMPARE(dlg.configBox(LinkGain)->text(), QString("Channel volume"));
                // No check box caption is cut off.
                for (int i = 0; i < LinkSetCount; ++i) {
                    QCheckBox *box = dlg.configBox(i);
                    // The size hint includes the mark and its spacing, so a box at least that wide
                    // shows its whole caption.
                    QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
                }
            }
        }
        // A language change while open retitles the dialog.
        SetLinkDlg open;
        // This dialog is not shown: the title has to follow the language as soon as it changes,
        // without a paint or a reopening.
        open.SetLinkType(CHKindIn);
        SetLanguage::instance()->setLanguage(lang.type == 1 ? 2 : 1);
        QCOMPARE(open.windowTitle(),
                 lang.type == 1 ? QString::fromUtf8("输入联调设置") : QString("Input link settings"));
        // Back to the loop's language, because the captions and the question below are checked in
        // it.
        SetLanguage::instance()->setLanguage(lang.type);

        QWidget pane;
        pane.setStyleSheet("background:#06101c;");
        pane.resize(4 * 84, 2 * 80);
        for (int k = 0; k < 8; ++k) {
            // Owned by the pane and destroyed with it at the end of the loop pass.
            auto *c = new CH_LinkDlg(&pane);
            c->mIndex = k;
            c->mType = CHKindOut;
            // Four columns and two rows in steps of 84 by 80: pair 5 goes to column 1, row 1, at
            // (84, 80). The captions are a little smaller than a step, so they do not touch.
            c->setGeometry((k % 4) * 84, (k / 4) * 80, 80, 75);
            // Comes after index and type are set, since the texts depend on both.
            c->Retranslate();
        }
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        MaybeSaveGrab(&pane, QString("CH_LinkDlg-%1").arg(lang.tag));
        // Children are found in the order they were created, so captions[0] is pair 0 with roles 1
        // and 7, the front tweeters.
        const auto captions = pane.findChildren<CH_LinkDlg *>();
        if (lang.type == 1) {
            QCOMPARE(captions[0]->findChild<QLabel *>("Qlabel_CHLink_Top")->text(), QString("FL"));
            QCOMPARE(captions[0]->findChild<QLabel *>("Qlabel_CHLink_Right")->text(), QString("Tweeter"));
        }
        // Compares the drawn width of the text with the room inside the label, in both languages,
        // so a caption that would be cut off fails with its text.
        for (CH_LinkDlg *c : captions)
            for (QLabel *l : c->findChildren<QLabel *>())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                         qPrintable(l->text()));

        Msg_LinkCH_Dlg question;
        // Shown with show(), not exec(), so the test goes on and can take the picture without
        // having to answer the question.
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        MaybeSaveGrab(&question, QString("Msg_LinkCH_Dlg-%1").arg(lang.tag));
    }
}

QTEST_MAIN(TestSetLinkDlg)
#include "tst_setlinkdlg.moc"
