// The set-up pages one by one: the main-source dialog and its warnings, the
// mix-source dialog, the tile limits and captions of the input-type and
// output-layout pages, the count page's lists; and a look at each in both
// languages.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/ModelChanges.h"
#include "core/SpeakerRoles.h"
#include "setup/AudioMix.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <cstring>

namespace {

// Gives the box's captions in index order, so a test can check length, order and text in a single
// comparison with a QStringList.
QStringList Items(QComboBox *box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
}

// Counts up from 0 in twos with max included: Evens(8) is 0, 2, 4, 6, 8. Evens(0) holds one entry,
// "0", so it is not the empty list that countLists_data() uses for a hidden row.
QStringList Evens(int max)
{
    QStringList l;
    for (int n = 0; n <= max; n += 2) l << QString::number(n);
    return l;
}

} // namespace

// Each slot, and each data row of a slot, starts from ResetSetupState() and sets only what it
// needs on top. A slot named with _data fills the table for the slot of the same name. Tests that
// change SysData do so under a ModelLocker in an inner block, so the lock is released before a
// page is built.
class TestSetupPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { ResetSetupState(); }
    // Runs after a failed check too, where the test has returned early. Otherwise a test that
    // switched to English (1) would leave it on for later ones, which compare Chinese captions.
    void cleanup() { SetLanguage::instance()->setLanguage(2); }

    void sourceDialogTexts();
    void sourceClick_data();
    void sourceClick();
    void sourceSkipAndNoMoreShow();
    void mixAttenuation();
    void mixRadios();
    void inputTileLimits();
    void inputNextCaption_data();
    void inputNextCaption();
    void inputOnlyOneKind();
    void inputShakeAndWheel();
    void outputPage();
    void countLists_data();
    void countLists();
    void countOutput();
    void grabs();
};

// QB_next is the close button of the modeless dialog and the Next button of the guide. Both kinds
// are open together here, so a caption that went by anything but the dialog's own mode would show.
void TestSetupPages::sourceDialogTexts()
{
    AudioSetDlg modeless;
    modeless.SetGuideMode(false);
    QCOMPARE(modeless.ui.QB_next->text(), QString("关闭"));
    QVERIFY(modeless.ui.QB_skip->isHidden());
    QVERIFY(modeless.ui.QcheckBox_NomoreShow->isHidden());
    AudioSetDlg guide;
    guide.SetGuideMode(true);
    QVERIFY(!guide.ui.QB_skip->isHidden());

    SetLanguage::instance()->setLanguage(1);
    modeless.Retranslate(true);
    guide.Retranslate(true);
    QCOMPARE(modeless.ui.QB_next->text(), QString("OFF"));
    QCOMPARE(guide.ui.QB_next->text(), QString("Next"));
    // Translating again must keep the mode: Skip stays hidden in the modeless dialog.
    QVERIFY(modeless.ui.QB_skip->isHidden());
}

// Source 4 is the one in force before the click, so a pending value of 4 in the rows for source 3
// means that the choice was refused. The two signals exclude each other in this table: a move to
// the input types is not also reported as a source change.
void TestSetupPages::sourceClick_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("auxCount"); // SysData.AUXCHNum
    QTest::addColumn<bool>("hiConfigured");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("guide");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<int>("pending");     // InputModeType afterwards
    QTest::addColumn<bool>("goesToTypes");
    QTest::addColumn<bool>("emitsChange");

    QTest::newRow("bluetooth") << 2 << 16 << false << false << false << false << "" << 2 << false << true;
    QTest::newRow("playing source again")
        << 4 << 16 << false << false << false << false << "" << 4 << false << true;
    QTest::newRow("high level unconfigured, yes")
        << 3 << 8 << false << false << false << true << "输入未配置高电平通道，是否前往配置？" << 3 << true
        << false;
    QTest::newRow("high level unconfigured, no")
        << 3 << 8 << false << false << false << false << "输入未配置高电平通道，是否前往配置？" << 4 << false
        << false;
    // Differs from "high level configured" in the AUX count alone, 16 against 8. With 16 the
    // question comes although the flag is set, so the flag by itself is not enough.
    QTest::newRow("all AUX asks even with the flag set")
        << 3 << 16 << true << false << false << false << "输入未配置高电平通道，是否前往配置？" << 4 << false
        << false;
    QTest::newRow("high level configured")
        << 3 << 8 << true << false << false << false << "" << 3 << false << true;
    // The box is answered with QB_next, yet the source stays 4 and the type page is not asked for:
    // the lock leaves no way forward from this message.
    QTest::newRow("locked") << 3 << 8 << false << true << false << true
                            << "数据已加密！请解密后配置高电平通道。" << 4 << false << false;
    // Same state as the unconfigured rows, but in the guide source 3 is taken without a question
    // and neither signal is sent.
    QTest::newRow("guide asks nothing")
        << 3 << 8 << false << false << true << false << "" << 3 << false << false;
}

// Sets the flags before the dialog is built, clicks one source, then compares the message, the
// pending source, both signals and the highlighted button.
void TestSetupPages::sourceClick()
{
    QFETCH(int, source);
    QFETCH(int, auxCount);
    QFETCH(bool, hiConfigured);
    QFETCH(bool, locked);
    QFETCH(bool, guide);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(int, pending);
    QFETCH(bool, goesToTypes);
    QFETCH(bool, emitsChange);
    {
        ModelLocker lock;
        TestSysData().AUXCHNum = uint8_t(auxCount);
    }
    HiLevelConfigFlg = hiConfigured;
    DataLockFlg = locked;
    ShowGuideFlg = guide;
    AudioSetDlg dlg;
    dlg.SetGuideMode(guide);
    dlg.show();
    QSignalSpy types(&dlg, &AudioSetDlg::showSetType);
    QSignalSpy changed(&dlg, &AudioSetDlg::inputSourceChanged);
    // The handler keeps its own share of the string, so the text stays valid however late it runs.
    // When no message is expected no handler is set and the string stays empty, which is what the
    // comparison below wants.
    auto text = std::make_shared<QString>();
    // The answer has to be arranged before the click, since the click is what brings the box up.
    if (!message.isEmpty()) {
        OnNextModal([text, answer](QWidget *box) {
            *text = box->findChild<QLabel *>("QMSG_content")->text();
            box->findChild<QPushButton *>(answer ? "QB_next" : "QB_skip")->click();
        });
    }
    dlg.sourceButtons()[source]->click();
    QCOMPARE(*text, message);
    QCOMPARE(InputModeType, pending);
    // Allows for a signal that arrives after click() has returned. Where 0 is expected this passes
    // at once.
    QTRY_COMPARE(types.count(), goesToTypes ? 1 : 0);
    QCOMPARE(changed.count(), emitsChange ? 1 : 0);
    // Exactly one button may be lit, the pending one. After a refused click on 3 the highlight has
    // to be back on 4.
    for (int i = 0; i < 5; ++i) QCOMPARE(dlg.sourceButtons()[i]->isSelected(), i == pending);
    ModelLocker lock;
    QCOMPARE(int(SysData.MainSource), 4); // the dialog itself never switches
}

// Skip drops the source picked on the page, 1, and goes back to the stored 4. The "no more show"
// tick is different: it is already in force before Skip is clicked, and Skip does not take it
// back.
void TestSetupPages::sourceSkipAndNoMoreShow()
{
    ShowGuideFlg = 1;
    AudioSetDlg dlg;
    dlg.SetGuideMode(true);
    dlg.show();
    dlg.sourceButtons()[1]->click();
    QCOMPARE(InputModeType, 1);
    dlg.ui.QcheckBox_NomoreShow->click();
    QVERIFY(ReadCloseGuideFlg());
    dlg.ui.QB_skip->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(InputModeType, 4);
    QCOMPARE(KeepInputSetupFlg, uint8_t(1));
    ModelLocker lock;
    QCOMPARE(int(SysData.CloseGuideFlg), 1);
}

// Each step of the list is worth 12 in the stored value: index 3 stores 36 and index 2 stores 24.
// The stored 50 matches no entry, so the box falls back to index 0.
void TestSetupPages::mixAttenuation()
{
    {
        ModelLocker lock;
        TestSysData().MainSourceAtten = 50;
    }
    AudioMix dlg;
    QCOMPARE(dlg.ui.QBox_MainGainWeeken->currentIndex(), 0);
    {
        // Shown as 0 dB and left as it is: showing writes nothing.
        ModelLocker lock;
        QCOMPARE(int(SysData.MainSourceAtten), 50);
    }
    dlg.ui.QBox_MainGainWeeken->setCurrentIndex(3);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MainSourceAtten), 36);
    }
    // A language change refills the texts without touching the stored value.
    SetLanguage::instance()->setLanguage(1);
    QVERIFY(dlg.isBlocked());
    QCOMPARE(dlg.ui.QBox_MainGainWeeken->itemText(4), QString("OFF"));
    // A change made by code while the dialog is blocked moves the box to index 1 but must not
    // reach the model, which still holds 36.
    dlg.ui.QBox_MainGainWeeken->setCurrentIndex(1);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MainSourceAtten), 36);
    }
    // The installer's own pick takes all the same.
    dlg.ui.QBox_MainGainWeeken->setFocus();
    // The box stands on index 1 from the call above, so one Down gives index 2, stored as 2 * 12 =
    // 24, although the block is still on.
    QTest::keyClick(dlg.ui.QBox_MainGainWeeken, Qt::Key_Down);
    QVERIFY(dlg.isBlocked());
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MainSourceAtten), 24);
    }
    // The block has to end by itself; nothing here lifts it.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isBlocked(), 20000);
}

// Follows one open dialog through its states: no valid mix source, optical picked, optical picked
// again, off, and then a change of the playing source underneath it.
void TestSetupPages::mixRadios()
{
    {
        ModelLocker lock;
        CurSourceID = 0; // optical plays, the main source
        TestSysData().MainSource = 0;
        TestSysData().MixSource = 7; // no such source: nothing is checked
    }
    AudioMix dlg;
    dlg.show();
    for (QRadioButton *r : dlg.findChildren<QRadioButton *>()) QVERIFY(!r->isChecked());
    QVERIFY(dlg.ui.QRadio_COAX->isHidden());
    QCOMPARE(dlg.ui.AudioMix_coa_text->currentColour(), QString("#595e67"));
    QVERIFY(!dlg.ui.QRadio_OPT->isHidden());

    QSignalSpy changed(&dlg, &AudioMix::mixChanged);
    dlg.ui.QRadio_OPT->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dlg.ui.AudioMix_opt_text->currentColour(), QString("#f80000"));
    // Only a real change may be reported, so the count stays at 1.
    dlg.ui.QRadio_OPT->click(); // already the mix source (a click on a checked radio keeps it)
    QCOMPARE(changed.count(), 1);
    dlg.ui.QRadio_OFF->click();
    QCOMPARE(changed.count(), 2);
    QVERIFY(dlg.ui.QRadio_OFF->isChecked() && !dlg.ui.QRadio_OPT->isChecked());
    {
        ModelLocker lock;
        // "Off" is stored as 255, since 0 is a source of its own (optical).
        QCOMPARE(int(SysData.MixSource), 255);
    }

    // Coaxial plays on an optical main source: the rule goes by the main
    // source, and so does what is offered. Optical stays offered and coaxial,
    // which the writer refuses, is not.
    {
        ModelLocker lock;
        CurSourceID = 1;
    }
    // The lock is given up at the end of the block above, before the flush. The checks then look
    // at the dialog that was already open, not at a newly built one.
    ModelChanges::Flush();
    QVERIFY(dlg.ui.QRadio_COAX->isHidden());
    QVERIFY(!dlg.ui.QRadio_OPT->isHidden());
    QVERIFY(!SetMixSourceModel(1));
}

// The limits work in both directions. A stored AUX type 4 disables 12 of the 23 high level tiles
// as soon as the page is built, and picking high level 16 disables all five AUX tiles and takes
// away their selection.
void TestSetupPages::inputTileLimits()
{
    {
        ModelLocker lock;
        TestSysData().AUXType = 4;
    }
    HiAUX_SelectDlg page;
    const QList<int> off = {8, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22};
    for (int t = 0; t < 23; ++t) QCOMPARE(page.hiTile(t)->isEnabled(), !off.contains(t));
    // Has to come before the click on tile 16, which is among the tiles that AUX type 4 disables.
    page.auxTile(0)->click();
    for (int t = 0; t < 23; ++t) QVERIFY(page.hiTile(t)->isEnabled());
    page.hiTile(16)->click();
    for (int a = 0; a < 5; ++a) {
        QVERIFY(!page.auxTile(a)->isEnabled());
        QVERIFY(!page.auxTile(a)->isSelected());
    }
    page.ui.QB_next->click();
    QCOMPARE(PendHiLevelType, 16);
    QCOMPARE(PendAUXType, 0);
    // The page moves the pending source from 4 to 3, because high level 16 leaves AUX with
    // nothing.
    QCOMPARE(InputModeType, 3);
    QCOMPARE(InModeChangedFlg, uint8_t(1)); // the AUX main source had lost its channels
    ModelLocker lock;
    QCOMPARE(int(SysData.HiLevelType), 0); // nothing stored before it is applied
    QCOMPARE(int(SysData.AUXType), 4);
}

// The caption tells whether another page follows. Type 0 is custom and needs its count page, so it
// reads "next"; two templates go straight to tuning. High level 22 with AUX 0 also goes straight
// on, as the 16 channels leave nothing to count. In the guide even two templates read "next".
void TestSetupPages::inputNextCaption_data()
{
    QTest::addColumn<bool>("guide");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("aux");
    QTest::addColumn<QString>("caption");
    QTest::newRow("both templates") << false << 2 << 1 << "进入调音";
    QTest::newRow("both templates, guide") << true << 2 << 1 << "下一步";
    QTest::newRow("AUX custom") << false << 5 << 0 << "下一步";
    QTest::newRow("16 channels") << false << 22 << 0 << "进入调音";
    QTest::newRow("high level custom") << false << 0 << 3 << "下一步";
}

void TestSetupPages::inputNextCaption()
{
    QFETCH(bool, guide);
    QFETCH(int, hi);
    QFETCH(int, aux);
    QFETCH(QString, caption);
    ShowGuideFlg = guide;
    HiAUX_SelectDlg page;
    QCOMPARE(page.ui.QB_skip->isHidden(), !guide);
    QCOMPARE(page.ui.QB_Mode_To_Custom->isHidden(), guide);
    // AUX goes first: inputTileLimits() shows that a high level pick can disable every AUX tile,
    // while AUX 0 leaves all high level tiles open.
    page.auxTile(aux)->click();
    page.hiTile(hi)->click();
    QCOMPARE(page.ui.QB_next->text(), caption);
}

// With source 4 disabled the AUX row disappears and the page closes up around the other row, with
// the buttons at 490 in a height of 540. The AUX type 3 still stored must not limit the tiles.
void TestSetupPages::inputOnlyOneKind()
{
    {
        ModelLocker lock;
        TestSysData().SourceEnable[4] = 0;
        TestSysData().AUXType = 3;
    }
    HiAUX_SelectDlg page;
    QCOMPARE(page.size(), QSize(840, 540));
    QVERIFY(page.ui.AUXScrollArea->isHidden());
    QCOMPARE(page.ui.HiLevelScrollArea->y(), 120);
    QCOMPARE(page.ui.layoutWidget->y(), 490);
    QVERIFY(page.hiTile(22)->isEnabled()); // no AUX row limits nothing
}

// The page shakes when another window takes the activation from it. The shake moves the window
// itself, so its key points are measured from where the page stood, here (300, 200).
void TestSetupPages::inputShakeAndWheel()
{
    HiAUX_SelectDlg page;
    page.move(300, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(page.findChild<QPropertyAnimation *>("shake"));
    auto *anim = page.findChild<QPropertyAnimation *>("shake");
    QCOMPARE(anim->loopCount(), 2);
    // A tenth of the way through, the page is 6 pixels off in both directions: 300 + 6 and 200 +
    // 6.
    QCOMPARE(anim->keyValueAt(0.1).toPoint(), QPoint(306, 206));
    // The shake would otherwise go on moving the page during the wheel checks.
    anim->stop();

    QScrollBar *bar = page.ui.HiLevelScrollArea->horizontalScrollBar();
    // The range must be larger than one wheel step. With a maximum of exactly 103, a bar that
    // merely ran to its end would pass as well.
    QVERIFY(bar->maximum() > 103);
    page.ui.HiLevelScrollAreaContents->setFocus();
    QApplication::setActiveWindow(&page);
    // Focus was asked for while the other window was active, so it only becomes real once the page
    // is active again. The wheel events wait for that.
    QTRY_VERIFY(page.ui.HiLevelScrollAreaContents->hasFocus());
    SendWheel(&page, -120);
    QCOMPARE(bar->value(), 103);
    SendWheel(&page, 120);
    QCOMPARE(bar->value(), 0);
}

// Type 0 is custom: there is no template to clear, so that button is off, and a count page
// follows, so the caption is "next". Type 7 is a template and leads to tuning, but Next only
// leaves it pending and the stored type stays 0.
void TestSetupPages::outputPage()
{
    SetOutputModeDlg page;
    page.show();
    // The positions compared below are read once the window is really on screen and its tiles are
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.tile(0)->isSelected());
    QVERIFY(!page.ui.QB_Mode_To_Custom->isEnabled());
    QCOMPARE(page.ui.QB_next->text(), QString("下一步"));
    // The tiles stand in display order, four to a row.
    QCOMPARE(page.tile(TypeDisplayOrder[1])->y(), page.tile(TypeDisplayOrder[0])->y());
    QVERIFY(page.tile(TypeDisplayOrder[4])->y() > page.tile(TypeDisplayOrder[3])->y());
    page.tile(7)->click();
    QCOMPARE(page.ui.QB_next->text(), QString("进入调音"));
    page.ui.QB_next->click();
    QCOMPARE(PendOutMode, 7);
    ModelLocker lock;
    QCOMPARE(int(SysData.OutModeType), 0);
}

// ph and pa are the pending types, where 0 is custom and shows its row. Both kinds share 16
// channels, so a template on one side shortens the list of the other: high level 5 leaves 10, AUX
// 2 leaves 12, AUX 4 leaves 8.
void TestSetupPages::countLists_data()
{
    QTest::addColumn<int>("ph");
    QTest::addColumn<int>("pa");
    QTest::addColumn<int>("storedHi");
    QTest::addColumn<int>("storedAUX");
    QTest::addColumn<QStringList>("hiItems"); // empty: row hidden
    QTest::addColumn<QStringList>("auxItems");
    QTest::addColumn<QString>("hiShown");
    QTest::addColumn<QString>("auxShown");
    QTest::newRow("both custom, defaults") << 0 << 0 << 0 << 16 << Evens(0) << Evens(16) << "0"
                                           << "16";
    // The stored 16 is not in a list that ends at 10, so the box shows 2, not the nearest entry.
    QTest::newRow("high level 5, AUX custom") << 5 << 0 << 0 << 16 << QStringList() << Evens(10) << ""
                                              << "2";
    QTest::newRow("AUX 2, high level custom") << 0 << 2 << 4 << 4 << Evens(12) << QStringList() << "4"
                                              << "";
    // The only row whose stored counts exceed 16, with 10 + 8 = 18. The 10 does not fit the list
    // up to 8 and falls back to 2.
    QTest::newRow("stored count too big") << 0 << 4 << 10 << 8 << Evens(8) << QStringList() << "2"
                                          << "";
}

void TestSetupPages::countLists()
{
    QFETCH(int, ph);
    QFETCH(int, pa);
    QFETCH(int, storedHi);
    QFETCH(int, storedAUX);
    QFETCH(QStringList, hiItems);
    QFETCH(QStringList, auxItems);
    QFETCH(QString, hiShown);
    QFETCH(QString, auxShown);
    {
        ModelLocker lock;
        TestSysData().HiLevelCHNum = uint8_t(storedHi);
        TestSysData().AUXCHNum = uint8_t(storedAUX);
    }
    // Counts no file or reply can bring in any more: the page still copes.
    if (storedHi + storedAUX > AnalogInCount) ModelOutOfRangeOnPurpose();
    // The pending types, not the stored ones, decide which rows appear, so they are set before the
    // page is built.
    PendHiLevelType = ph;
    PendAUXType = pa;
    ChannelCustomDlg page;
    page.SetCustomType(3);
    QVERIFY(page.ui.QCombo_Out_CH->isHidden());
    QCOMPARE(page.ui.QCombo_Hilevel_CH->isHidden(), hiItems.isEmpty());
    QCOMPARE(page.ui.QCombo_AUX_CH->isHidden(), auxItems.isEmpty());
    if (!hiItems.isEmpty()) {
        QCOMPARE(Items(page.ui.QCombo_Hilevel_CH), hiItems);
        QCOMPARE(page.ui.QCombo_Hilevel_CH->currentText(), hiShown);
    }
    if (!auxItems.isEmpty()) {
        QCOMPARE(Items(page.ui.QCombo_AUX_CH), auxItems);
        QCOMPARE(page.ui.QCombo_AUX_CH->currentText(), auxShown);
    }
    if (ph == 0 && pa == 0) {
        // Each box bounds the other.
        page.ui.QCombo_AUX_CH->setCurrentIndex(page.ui.QCombo_AUX_CH->findText("8"));
        // AUX went from 16 to 8, which frees 16 - 8 = 8 for high level; before that its list held
        // only 0.
        QCOMPARE(Items(page.ui.QCombo_Hilevel_CH), Evens(8));
        page.ui.QCombo_Hilevel_CH->setCurrentIndex(page.ui.QCombo_Hilevel_CH->findText("6"));
        // High level 6 leaves 10 for AUX. The list is filled anew, and the 8 chosen before must
        // survive that.
        QCOMPARE(Items(page.ui.QCombo_AUX_CH), Evens(10));
        QCOMPARE(page.ui.QCombo_AUX_CH->currentText(), QString("8"));
    }
    // Skip writes nothing.
    const SYS_Data before = SysData;
    page.ui.QB_skip->click();
    QCOMPARE(CustomSkipFlg, uint8_t(1));
    ModelLocker lock;
    QCOMPARE(std::memcmp(&before, &SysData, sizeof SysData), 0);
}

// Unlike the type pages, this one writes to the model on Next: the count is stored and the old
// template 9 gives way to 0, custom.
void TestSetupPages::countOutput()
{
    {
        ModelLocker lock;
        TestSysData().OutCHNum = 6;
        TestSysData().OutModeType = 9;
    }
    PendOutMode = 0;
    ChannelCustomDlg page;
    page.SetCustomType(4);
    QCOMPARE(Items(page.ui.QCombo_Out_CH).size(), 16);
    QCOMPARE(page.ui.QCombo_Out_CH->currentText(), QString("6"));
    QVERIFY(page.ui.QCombo_Hilevel_CH->isHidden() && page.ui.QCombo_AUX_CH->isHidden());
    // The list starts at 1, so index 10 is a count of 11.
    page.ui.QCombo_Out_CH->setCurrentIndex(10);
    page.ui.QB_next->click();
    ModelLocker lock;
    QCOMPARE(int(SysData.OutModeType), 0);
    QCOMPARE(int(SysData.OutCHNum), 11);
}

// Problems are collected and checked once at the end, so a single run names each page and language
// at fault instead of stopping at the first.
void TestSetupPages::grabs()
{
    // Every page in both languages: nothing sticks out or is cut off.
    QStringList problems;
    const auto Look = [&problems](QWidget *d, const QString &name) {
        for (const QString &p : LookProblems(d)) problems << name + ": " + p;
        MaybeSaveGrab(d, name);
    };
    for (int lang : {2, 1}) {
        SetLanguage::instance()->setLanguage(lang);
        // LangType is set along with the SetLanguage object, so that both agree on the language
        // while the pages are built.
        LangType = lang;
        const QString tag = lang == 1 ? "en" : "zh";
        {
            ShowGuideFlg = 1;
            AudioSetDlg d;
            d.SetGuideMode(true);
            d.SelectSourceBtn(3);
            Look(&d, "AudioSetDlg_guide_" + tag);
            // The pages that follow are meant to be seen outside the guide.
            ShowGuideFlg = 0;
        }
        {
            AudioSetDlg d;
            d.SetGuideMode(false);
            Look(&d, "AudioSetDlg_" + tag);
        }
        {
            AudioMix d;
            Look(&d, "AudioMix_" + tag);
        }
        {
            ModelLocker lock;
            TestSysData().HiLevelType = 5;
            TestSysData().AUXType = 1;
        }
        {
            HiAUX_SelectDlg d;
            d.show();
            Look(&d, "HiAUX_SelectDlg_" + tag);
        }
        {
            ModelLocker lock;
            // Hides the AUX row for the next grab. It is set back to 1 right after, or the second
            // language would get no grab with both rows.
            TestSysData().SourceEnable[4] = 0;
        }
        {
            HiAUX_SelectDlg d;
            d.show();
            Look(&d, "HiAUX_SelectDlg_hionly_" + tag);
        }
        {
            ModelLocker lock;
            TestSysData().SourceEnable[4] = 1;
            TestSysData().OutModeType = 22;
        }
        {
            SetOutputModeDlg d;
            d.show();
            Look(&d, "SetOutputModeDlg_" + tag);
        }
        {
            // Both types custom, so that both count rows are in the picture.
            PendHiLevelType = 0;
            PendAUXType = 0;
            ChannelCustomDlg d;
            d.SetCustomType(3);
            d.show();
            Look(&d, "ChannelCustomDlg_in_" + tag);
        }
        {
            ChannelCustomDlg d;
            d.SetCustomType(4);
            d.show();
            Look(&d, "ChannelCustomDlg_out_" + tag);
        }
    }
    // Put back before the check below, which returns early on failure. cleanup() resets the
    // SetLanguage object but not LangType.
    LangType = 2;
    SetLanguage::instance()->setLanguage(2);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

QTEST_MAIN(TestSetupPages)
#include "tst_setuppages.moc"
