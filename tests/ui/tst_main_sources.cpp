// The main window's sources: the guard that keeps level replies from undoing
// the user's source switch, the input strips shown by source and pair, the
// pair switches, the preset caption and the language change.
#include "UiTestHelpers.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/CH_LinkDlg.h"
#include "setup/MainGain_Dlg.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <cstring>
#include <thread>

namespace {

void ReplyPlaying(Zentor &w, int source)
{
    {
        ModelLocker lock;
        LampDataLength = LampDataCount;
        LampData[51] = source;
    }
    w.SLOT_ReLampDataOver();
}

int MainSource()
{
    ModelLocker lock;
    return SysData.MainSource;
}

QString MainButtonText(Zentor &w)
{
    return w.masterPanel()->findChild<QPushButton *>("QMain_Gain_Button")->text();
}

} // namespace

class TestMainSources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void levelRepliesWaitForTheSwitch();
    void doubleClickKeepsTheSourceRule_data();
    void doubleClickKeepsTheSourceRule();
    void inputVisibility_data();
    void inputVisibility();
    void pairSwitches();
    void presetCaption_data();
    void presetCaption();
    void captionFollowsTheTuning();
    void languageChange();
};

void TestMainSources::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
}

void TestMainSources::init()
{
    InitDefaultData();
    ModelLocker lock;
    TestSysData().CloseGuideFlg = 1;
    TestSysData().MainSource = 0;
    TestSysData().MixSource = 255;
    for (auto &e : TestSysData().SourceEnable) e = 1;
    CurSourceID = 0;
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    USBConnected = 0;
}

void TestMainSources::cleanup()
{
    LangType = 2;
    SetLanguage::instance()->setLanguage(2);
    DataLockFlg = 0;
    USBConnected = 0;
}

void TestMainSources::levelRepliesWaitForTheSwitch()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    NumLabel *bluetooth = w.sourceIcon(2);
    const QImage idle = bluetooth->grab().toImage();

    // The playing source's icon: nothing happens, no guard.
    QTest::mouseDClick(w.sourceIcon(0), Qt::LeftButton);
    QCOMPARE(MainSource(), 0);
    QVERIFY(!w.sourceSwitchGuarded());
    QVERIFY(!w.sourceGuardTimer()->isActive());

    QTest::mouseDClick(bluetooth, Qt::LeftButton);
    QElapsedTimer since;
    since.start();
    QCOMPARE(MainSource(), 2);
    QCOMPARE(CurSourceID, 2);
    QVERIFY(w.sourceSwitchGuarded());
    QCOMPARE(w.sourceGuardTimer()->interval(), 3000);
    QCOMPARE(MainButtonText(w), InCHName[2]);
    const QImage playing = bluetooth->grab().toImage();
    QVERIFY(playing != idle); // the playing marker moved onto it

    // The processor has not followed yet: its replies are not shown.
    ReplyPlaying(w, 0);
    QCOMPARE(CurSourceID, 2);
    QCOMPARE(MainButtonText(w), InCHName[2]);

    QTRY_VERIFY_WITH_TIMEOUT(!w.sourceSwitchGuarded(), 20000);
    QVERIFY(since.elapsed() >= 2800); // a coarse timer may end up to 5 % early
    // Still optical after the guard: shown, and only shown.
    ReplyPlaying(w, 0);
    QCOMPARE(CurSourceID, 0);
    QCOMPARE(MainButtonText(w), InCHName[0]);
    QCOMPARE(MainSource(), 2);
    QVERIFY(bluetooth->grab().toImage() != playing);

    // A reply that carried no source entry says nothing about it.
    {
        ModelLocker lock;
        LampDataLength = 31;
        LampData[51] = 1;
    }
    w.SLOT_ReLampDataOver();
    QCOMPARE(CurSourceID, 0);
}

void TestMainSources::doubleClickKeepsTheSourceRule_data()
{
    QTest::addColumn<int>("mix");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("mixAfter");
    QTest::newRow("optical over a coaxial mix") << 1 << 0 << 255;
    QTest::newRow("coaxial over an optical mix") << 0 << 1 << 255;
    QTest::newRow("optical over a Bluetooth mix") << 2 << 0 << 2;
}

// Bluetooth plays with a mix source; a double click on another source's icon
// makes it the main source, and the model never pairs optical with coaxial.
void TestMainSources::doubleClickKeepsTheSourceRule()
{
    QFETCH(int, mix);
    QFETCH(int, clicked);
    QFETCH(int, mixAfter);
    {
        ModelLocker lock;
        TestSysData().MainSource = 2;
        TestSysData().MixSource = uint8_t(mix);
        CurSourceID = 2;
    }
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseDClick(w.sourceIcon(clicked), Qt::LeftButton);
    QCOMPARE(MainSource(), clicked);
    QCOMPARE(CurSourceID, clicked);
    ModelLocker lock;
    QCOMPARE(int(SysData.MixSource), mixAfter);
}

void TestMainSources::inputVisibility_data()
{
    QTest::addColumn<QByteArray>("enable"); // SourceEnable 0..4
    QTest::addColumn<int>("hiNum");
    QTest::addColumn<int>("auxNum");
    QTest::addColumn<int>("hiPairs"); // InPairHiLevel bit per pair
    QTest::addColumn<int>("hiType");
    QTest::addColumn<int>("auxType");
    QTest::addColumn<int>("shownPairs");    // bit per pair: strips, switch, icon
    QTest::addColumn<int>("enabledPairs");  // bit per shown pair: switch enabled
    QTest::addColumn<int>("hiddenDigital"); // bit per input 0..2

    QTest::newRow("high level off, two high-level pairs")
        << QByteArray("\1\1\1\0\1", 5) << 4 << 0 << 0x03 << 0 << 0 << 0x00 << 0x00 << 0;
    QTest::newRow("high level off, AUX pairs still shown")
        << QByteArray("\1\1\1\0\1", 5) << 0 << 4 << 0x00 << 0 << 0 << 0x03 << 0x00 << 0;
    QTest::newRow("both custom: free switches")
        << QByteArray("\1\1\1\1\1", 5) << 4 << 4 << 0x03 << 0 << 0 << 0x0f << 0x0f << 0;
    QTest::newRow("high-level template fixes every switch")
        << QByteArray("\1\1\1\1\1", 5) << 4 << 2 << 0x03 << 1 << 0 << 0x07 << 0x00 << 0;
    QTest::newRow("coaxial and Bluetooth off")
        << QByteArray("\1\0\0\1\1", 5) << 2 << 0 << 0x01 << 0 << 0 << 0x01 << 0x01 << 0x06;
}

void TestMainSources::inputVisibility()
{
    QFETCH(QByteArray, enable);
    QFETCH(int, hiNum);
    QFETCH(int, auxNum);
    QFETCH(int, hiPairs);
    QFETCH(int, hiType);
    QFETCH(int, auxType);
    QFETCH(int, shownPairs);
    QFETCH(int, enabledPairs);
    QFETCH(int, hiddenDigital);
    Zentor w;
    {
        ModelLocker lock;
        std::memcpy(TestSysData().SourceEnable, enable.constData(), 5);
        TestSysData().HiLevelCHNum = uint8_t(hiNum);
        TestSysData().AUXCHNum = uint8_t(auxNum);
        TestSysData().HiLevelType = uint8_t(hiType);
        TestSysData().AUXType = uint8_t(auxType);
        for (int k = 0; k < AnalogPairCount; ++k) TestSysData().InPairHiLevel[k] = (hiPairs >> k) & 1;
    }
    w.UpdateInputVisible();
    for (int i = 0; i < 3; ++i) {
        const bool hidden = (hiddenDigital >> i) & 1;
        QCOMPARE(w.inputStrip(i)->isHidden(), hidden);
        QCOMPARE(w.sourceIcon(i)->isHidden(), hidden);
    }
    for (int k = 0; k < AnalogPairCount; ++k) {
        const bool shown = (shownPairs >> k) & 1;
        QVERIFY2(w.inputStrip(3 + 2 * k)->isHidden() != shown, qPrintable(QString("pair %1").arg(k)));
        QCOMPARE(w.inputStrip(4 + 2 * k)->isHidden(), !shown);
        QCOMPARE(w.pairSwitchOf(k)->isHidden(), !shown);
        QCOMPARE(w.sourceIcon(3 + k)->isHidden(), !shown);
        if (shown) QCOMPARE(w.pairSwitchOf(k)->isEnabled(), bool((enabledPairs >> k) & 1));
        if (!shown) QVERIFY(w.inputCaption(k)->isHidden());
    }
}

void TestMainSources::pairSwitches()
{
    {
        ModelLocker lock;
        TestSysData().HiLevelType = 0;
        TestSysData().AUXType = 0;
        TestSysData().HiLevelCHNum = 2;
        TestSysData().AUXCHNum = 4;
        for (auto &p : TestSysData().InPairHiLevel) p = 0;
    }
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Pair 0 turns high level in the model, as a read-out or a load stores it; the full refresh
    // brings the icons and the configured flags along.
    {
        ModelLocker lock;
        TestSysData().InPairHiLevel[0] = 1;
    }
    HiLevelConfigFlg = 0;
    AUXConfigFlg = 0;
    w.RefreshAllCtrls(false);
    QCOMPARE(w.sourceIcon(3)->id, 3);
    QCOMPARE(w.sourceIcon(4)->id, 4);
    QVERIFY(w.pairSwitchOf(0)->isSelected());
    QVERIFY(HiLevelConfigFlg && AUXConfigFlg);

    // A free pair: the switch, the model, the icon and the counts follow.
    QTest::mouseClick(w.pairSwitchOf(2), Qt::LeftButton);
    QVERIFY(w.pairSwitchOf(2)->isSelected());
    QTRY_COMPARE(w.sourceIcon(5)->id, 3);
    QCOMPARE(w.sourceIcon(5)->pixmap(Qt::ReturnByValue).toImage(),
             QPixmap(ThemeInputPath + "Hilevel_icon").toImage());
    QCOMPARE(w.sourceIcon(5)->size(), QPixmap(ThemeInputPath + "Hilevel_icon").size());
    {
        ModelLocker lock;
        QCOMPARE(SysData.InPairHiLevel[2], uint8_t(1));
        QCOMPARE(SysData.HiLevelCHNum, uint8_t(4));
        QCOMPARE(SysData.AUXCHNum, uint8_t(2));
    }
    QVERIFY(HiLevelConfigFlg && AUXConfigFlg);
    w.SLOT_ResetInCtrl_Postion(); // the strips have stored their columns by now
    w.SLOT_ResetOutCtrl_Postion();
    MaybeSaveGrab(&w, "main_pair_switched_zh");
    LangType = 1;
    SetLanguage::instance()->setLanguage(1);
    MaybeSaveGrab(&w, "main_pair_switched_en");
    SetLanguage::instance()->setLanguage(2);
    QTest::mouseClick(w.pairSwitchOf(2), Qt::LeftButton);
    QTRY_COMPARE(w.sourceIcon(5)->id, 4);
    QTest::mouseClick(w.pairSwitchOf(0), Qt::LeftButton);
    {
        ModelLocker lock;
        QCOMPARE(SysData.HiLevelCHNum, uint8_t(0));
        QCOMPARE(SysData.AUXCHNum, uint8_t(6));
    }
    QVERIFY(!HiLevelConfigFlg && AUXConfigFlg);

    // Locked: a pair's source is the tuning's layout. A click that reaches a
    // switch under the cover changes neither the model nor the switch.
    DataLockFlg = 1;
    const SYS_Data lockedSys = SysData;
    QTest::mouseClick(w.pairSwitchOf(2), Qt::LeftButton);
    QVERIFY2(std::memcmp(&lockedSys, &SysData, sizeof lockedSys) == 0,
             "a pair switch wrote the layout of a locked tuning");
    QVERIFY(!w.pairSwitchOf(2)->isSelected());
    DataLockFlg = 0;

    // A pair fixed by a template: its switch is disabled and a click changes nothing.
    {
        ModelLocker lock;
        TestSysData().HiLevelType = 1;
        TestSysData().InPairHiLevel[0] = 1;
    }
    QTRY_VERIFY(!w.pairSwitchOf(0)->isEnabled());
    QTest::mouseClick(w.pairSwitchOf(0), Qt::LeftButton);
    {
        ModelLocker lock;
        QCOMPARE(SysData.InPairHiLevel[0], uint8_t(1));
    }
    QVERIFY(w.pairSwitchOf(0)->isSelected());
}

void TestMainSources::presetCaption_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QByteArray() << 2 << "当前音效：自定义";
    QTest::newRow("custom") << CustomName.toLatin1() << 2 << "当前音效：自定义";
    QTest::newRow("named") << QByteArray("Rock") << 2 << "当前音效：Rock";
    QTest::newRow("longest name") << QByteArray("ABCDEFGHIJKLMNO") << 2 << "当前音效：ABCDEFGHIJKLMNO";
    QTest::newRow("english") << QByteArray() << 1 << "Now sound effects: Custom";
}

void TestMainSources::presetCaption()
{
    QFETCH(QByteArray, name);
    QFETCH(int, lang);
    QFETCH(QString, shown);
    Zentor w;
    {
        ModelLocker lock;
        std::memset(TestCurGroup().Head.Name, 0, sizeof TestCurGroup().Head.Name);
        std::memcpy(TestCurGroup().Head.Name, name.constData(), size_t(name.size()));
    }
    USBConnected = 1; // the language change refreshes the caption only with a processor
    SetLanguage::instance()->setLanguage(lang);
    w.SLOT_Show_CurEffName();
    QCOMPARE(w.form().QLabel_CurEffName->text(), shown);
}

// While linked the caption follows the live tuning's name and the language,
// whatever path wrote them; after the link's end it stays empty.
void TestMainSources::captionFollowsTheTuning()
{
    Zentor w;
    USBConnected = 1;
    w.SLOT_Show_CurEffName(); // as the read-out's end shows it
    auto name = [](const char *n) {
        std::thread worker([n] {
            ModelLocker lock;
            std::memset(TestCurGroup().Head.Name, 0, sizeof TestCurGroup().Head.Name);
            std::memcpy(TestCurGroup().Head.Name, n, std::strlen(n));
        });
        worker.join();
    };
    name("Jazz");
    QTRY_COMPARE(w.form().QLabel_CurEffName->text(), QString("当前音效：Jazz"));
    SetLanguage::instance()->setLanguage(1);
    QTRY_COMPARE(w.form().QLabel_CurEffName->text(), QString("Now sound effects: Jazz"));
    SetLanguage::instance()->setLanguage(2);
    QTRY_COMPARE(w.form().QLabel_CurEffName->text(), QString("当前音效：Jazz"));

    USBConnected = 0;
    w.form().QLabel_CurEffName->clear(); // as the link's end leaves it
    name("Rock");
    SetLanguage::instance()->setLanguage(1);
    ModelChanges::Flush();
    QVERIFY(w.form().QLabel_CurEffName->text().isEmpty());
}

void TestMainSources::languageChange()
{
    Zentor w;
    emit w.outputStrip(5)->showEQDlg(5);
    EQDlgBase *eq = w.eqDialog(CHKindOut, 5);
    QVERIFY(eq);
    QCOMPARE(eq->windowTitle(), QString("输出EQ:输出6"));
    DataLockFlg = 1;
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(eq->windowTitle(), QString("Output EQ:OUT 6"));
    QCOMPARE(w.sourceIcon(3)->toolTip(), QString("Double click to switch the main source"));
    QCOMPARE(w.form().QBtn_Encry->text(), QString("Unlock"));
    QCOMPARE(w.inputLockLabel()->text(), QString("Data is locked"));
    QCOMPARE(MainButtonText(w), QString("Optical"));
    DataLockFlg = 0;
    SetLanguage::instance()->setLanguage(2);
    QCOMPARE(eq->windowTitle(), QString("输出EQ:输出6"));
    QCOMPARE(w.form().QBtn_Encry->text(), QString("加密"));
}

QTEST_MAIN(TestMainSources)
#include "tst_main_sources.moc"
