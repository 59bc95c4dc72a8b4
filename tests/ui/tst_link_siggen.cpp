// The signal generator's settings and output mutes reach the processor
// through the real link worker against the simulated processor.
#include "LinkFixture.h"
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "support/Waits.h"
#include "tools/SignalCH_Form.h"
#include "tools/SignalGenData.h"
#include "tools/SignalGenDlg.h"
#include "widgets/CustomSlider.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// The generator writes of the processor: system item 10, bytes 64..71.
int GeneratorWrites(const SimProcessor &sim)
{
    int n = 0;
    for (const SimFrame &f : sim.frames())
        if (f.command == 0xA1 && f.cls == 9 && f.type == 10) ++n;
    return n;
}

} // namespace

class TestLinkSigGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void settingsReachTheProcessor();
};

void TestLinkSigGen::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
    FillChannelNames();
}

void TestLinkSigGen::init()
{
    InitDefaultData();
    ClearSendQueue();
    GenMaskEditedFlg = 0;
    GenSavedCHMask = 0;
    DataLockFlg = 0;
}

void TestLinkSigGen::settingsReachTheProcessor()
{
    SimProcessor sim;
    LoadProcessor(sim);
    SYS_Data s = sim.system();
    s.GenType = 0;
    s.GenVolume = 36;
    s.GenFreq = 1000;
    s.GenCHMask = 0;
    sim.setSystem(s);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        Group_Data g = sim.group(0);
        g.Out[ch].SoundOn = 1;
        g.Out[ch].LinkGroup = 0;
        sim.setGroup(0, g);
    }
    LinkFixture link(sim);
    QVERIFY(link.ReadOut());
    SignalGenDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.typeButton(0)->isChecked(), true);
    sim.clearFrames();

    // Every type; the first signal feeds all outputs, off feeds none.
    for (int type : {1, 2, 3, 4, 0}) {
        QTest::mouseClick(dlg.typeButton(type), Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenType), type, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenCHMask), type ? 0xFFFF : 0, 30000);
    }
    // A selection edited while on comes back after off.
    QTest::mouseClick(dlg.typeButton(3), Qt::LeftButton, {}, QPoint(8, 8));
    for (int n : {0, 7, 15}) QTest::mouseClick(dlg.row(n)->switchButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenCHMask), 0x7F7E, 30000);
    QTest::mouseClick(dlg.typeButton(0), Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenCHMask), 0, 30000);
    QTest::mouseClick(dlg.typeButton(1), Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenCHMask), 0x7F7E, 30000);
    QCOMPARE(int(sim.system().GenType), 1);

    // Levels from the slider and the box, the box's out-of-range value clamped.
    auto *volSlider = dlg.findChild<CustomSlider *>("QSlider_Signal_SL");
    auto *volBox = dlg.findChild<NumSpin *>("QSP_SignalGen_Vol");
    for (int v : {0, 60, 36}) {
        volSlider->setValue(v);
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenVolume), v, 30000);
    }
    const QList<QPair<QString, int>> levels{{"-12", 48}, {"6", 60}, {"-80", 0}};
    for (const auto &[typed, v] : levels) {
        volBox->textEditor()->setText(typed);
        volBox->commitText();
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenVolume), v, 30000);
    }

    // Frequencies: every slider step is a table entry; typed values are kept or clamped.
    auto *freqSlider = dlg.findChild<CustomSlider *>("QSlider_Freq_SL");
    auto *freqBox = dlg.findChild<NumSpin *>("QSP_SignalGen_Freq");
    for (int i : {0, 20, 53, 31}) {
        freqSlider->setValue(i);
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenFreq), SigFreqTable[i], 30000);
    }
    const QList<QPair<QString, int>> freqs{{"1100", 1100}, {"25000", 20000}, {"3", 20}};
    for (const auto &[typed, hz] : freqs) {
        freqBox->textEditor()->setText(typed);
        freqBox->commitText();
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().GenFreq), hz, 30000);
    }

    // An output mute from a row goes into that output's record.
    QTest::mouseClick(dlg.row(5)->muteButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.group(0).Out[5].SoundOn), 0, 30000);
    QTest::mouseClick(dlg.row(5)->muteButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.group(0).Out[5].SoundOn), 1, 30000);

    // The processor holds the whole generator block as the window shows it.
    const auto generatorBytes = [](const SYS_Data &d) {
        return QByteArray(reinterpret_cast<const char *>(&d) + 64, 8);
    };
    QByteArray shown;
    {
        ModelLocker lock;
        shown = generatorBytes(SysData);
    }
    QTRY_COMPARE_WITH_TIMEOUT(generatorBytes(sim.system()), shown, 30000);

    // Closing the window leaves the signal playing: nothing more is sent.
    const int writes = GeneratorWrites(sim);
    QVERIFY(writes > 0);
    dlg.on_QB_CloseDlg_clicked();
    QuietFor(100);
    QCOMPARE(GeneratorWrites(sim), writes);
    QCOMPARE(int(sim.system().GenType), 1);
    QCOMPARE(int(sim.system().GenCHMask), 0x7F7E);
    QCOMPARE(sim.badFrames(), 0);
    QCOMPARE(link.closed->count(), 0);
}

QTEST_MAIN(TestLinkSigGen)
#include "tst_link_siggen.moc"
