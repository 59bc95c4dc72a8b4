// The master pane's edits and the analyzer's level replies through the real
// link worker against the simulated processor.
#include "LinkFixture.h"
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "setup/MainGain_Dlg.h"
#include "tools/RTADlg.h"
#include "tools/RTA_ProgressBar.h"
#include "widgets/CustomSlider.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

class TestLinkPanes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void masterVolumeAndMuteReachTheProcessor();
    void shortLevelReplyFeedsOnlyItsBars();
};

void TestLinkPanes::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
    FillChannelNames();
}

void TestLinkPanes::init()
{
    InitDefaultData();
    ClearSendQueue();
    RTAGain = 30;
    RTALMD = 0;
    RTALargeMode = 0;
}

void TestLinkPanes::masterVolumeAndMuteReachTheProcessor()
{
    SimProcessor sim;
    LoadProcessor(sim);
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    {
        ModelLocker lock;
        CurSourceID = SysData.MainSource; // as the main window's step after a read-out
    }
    MainGain_Dlg pane;
    pane.show();
    QCOMPARE(pane.findChild<CustomSlider *>("QSlider_MainVol")->value(), 20);
    QCOMPARE(static_cast<QAbstractButton *>(pane.findChild<QPushButton *>("QMain_Gain_Button"))->text(),
             QString("高电平"));

    pane.findChild<CustomSlider *>("QSlider_MainVol")->setValue(27);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().MasterVolume), 27, 30000);
    QTest::mouseClick(pane.findChild<myPushButton *>("QButton_GainMute"), Qt::LeftButton);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MasterSoundOn), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().MasterSoundOn), 0, 30000);
    // Moving the volume while muted sounds the processor again.
    pane.findChild<CustomSlider *>("QSlider_MainVol")->setValue(26);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().MasterSoundOn), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().MasterVolume), 26, 30000);
    QCOMPARE(link.closed->count(), 0);
}

void TestLinkPanes::shortLevelReplyFeedsOnlyItsBars()
{
    SimProcessor sim;
    LoadProcessor(sim);
    QByteArray levels(LampDataCount, char(110)); // bars at 53
    levels[LampDataCount - 1] = 4;               // the source playing: AUX
    sim.setLevels(levels);
    LinkFixture link(sim);
    QWidget host;
    host.resize(1000, 300);
    RTADlg rta(&host);
    host.show();
    QObject::connect(link.worker, &DataCommunication::reLampDataOver, &rta, &RTADlg::UpdateLampData,
                     Qt::QueuedConnection);
    QVERIFY(link.ReadOut());
    QTRY_COMPARE_WITH_TIMEOUT(rta.bar(30)->peak(), 53, 30000);

    // From now on the processor answers with 8 level bytes only. Replies of
    // the old length may still be on their way (a request already answered,
    // signals not yet delivered to this thread): the count of signals says
    // nothing of which reply was stored last, the stored length does.
    sim.setLevels(QByteArray(8, char(100)));
    const auto stored = [] {
        ModelLocker lock;
        return LampDataLength;
    };
    QTRY_COMPARE_WITH_TIMEOUT(stored(), 8, 30000);
    // Every later reply is short too: further ones keep the length and leave
    // the older entries as they were.
    const int before = link.lamps->count();
    QTRY_VERIFY_WITH_TIMEOUT(link.lamps->count() > before + 2, 30000);
    {
        ModelLocker lock;
        QCOMPARE(LampDataLength, 8);
        QCOMPARE(LampData[7], 100);
        QCOMPARE(LampData[8], 110);
    }
    // Bars 8..30 are no longer fed: they fall; bars 0..7 are fed at 43. A bar
    // falls a step every 20 ms between two replies, and a busy machine spaces
    // them out: wait for the next one to lift bar 7 again.
    QTRY_VERIFY_WITH_TIMEOUT(rta.bar(30)->level() == 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(rta.bar(7)->level() >= 42, 30000);
    QCOMPARE(rta.bar(30)->level(), 0);
}

QTEST_MAIN(TestLinkPanes)
#include "tst_link_panes.moc"
