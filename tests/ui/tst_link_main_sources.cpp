// The main window's sources against the simulated processor through the real
// worker: the main and mix source reach the processor, the playing source,
// the signal lamps and the analyzer follow the processor's level replies.
#include "UiTestHelpers.h"
#include "channels/InputDlg.h"
#include "channels/SignalWidget.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/AudioMix.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/RTADlg.h"
#include "tools/RTA_ProgressBar.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray Levels(int playing, int level)
{
    QByteArray l(LampDataCount, '\0');
    for (int i = 0; i < 51; ++i) l[i] = char(level);
    l[51] = char(playing);
    return l;
}

} // namespace

class TestLinkMainSources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void sourcesAndLevels();
};

void TestLinkMainSources::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    QSettings(OrgName, "USB").clear();
}

void TestLinkMainSources::cleanup()
{
    SetHidTransportFactory(nullptr);
}

void TestLinkMainSources::sourcesAndLevels()
{
    InitDefaultData();
    SimProcessor sim;
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        TestSysData().MainSource = 0;
        TestSysData().MixSource = 255;
        for (auto &e : TestSysData().SourceEnable) e = 1;
        sim.setGroup(0, CurGroup);
        sim.setSystem(SysData);
    }
    ShowGuideFlg = 0;
    sim.setReportTimeUs(0);
    sim.setLevels(Levels(0, 0));
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.analyzer());
    w.loadOverlay()->setTimeLimits(FarOverlayWatchdog()); // only the last step can close it within a wait
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    // The read-out ran under the overlay over the window, which closed itself at the end.
    QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
    QCOMPARE(w.loadOverlay()->shadeRect(), w.geometry());
    QVERIFY(w.loadOverlay()->maxRange() > 0);
    auto *mainButton = w.masterPanel()->findChild<QPushButton *>("QMain_Gain_Button");

    // The processor reports another playing source: shown, not written.
    sim.setLevels(Levels(1, 120));
    QTRY_COMPARE(CurSourceID, 1);
    QCOMPARE(mainButton->text(), InCHName[1]);
    QTRY_VERIFY(!w.inputStrip(2)->Lamp()->isHidden()); // Bluetooth's level entries are lit
    QTRY_VERIFY(w.analyzer()->bar(0)->value() > 0);
    QCOMPARE(sim.system().MainSource, uint8_t(0));

    // The user's switch reaches the processor; its old report is not shown meanwhile.
    w.SLOT_Changed_InputSource(2);
    QTRY_COMPARE(sim.system().MainSource, uint8_t(2));
    QuietFor(100);
    QCOMPARE(CurSourceID, 2);
    QCOMPARE(mainButton->text(), InCHName[2]);

    // The mix source chosen in its dialog reaches the processor too.
    w.SLOT_OpenAudioMixDlg();
    AudioMix *mix = w.setupSequence()->audioMixDlg();
    QVERIFY(mix);
    mix->ui.QRadio_OPT->click();
    QTRY_COMPARE(sim.system().MixSource, uint8_t(0));
    QTRY_COMPARE(w.masterPanel()->findChild<QPushButton *>("QAudioMix")->text(), MainGain_Dlg::SourceName(0));
    w.SLOT_AudioMix_Close();
    QTRY_VERIFY(!w.setupSequence()->audioMixDlg());
}

QTEST_MAIN(TestLinkMainSources)
#include "tst_link_main_sources.moc"
