// The master-volume pane: source names, the optical/coaxial rule, volume and
// mute edits in the system block, and its share of the running light.
#include "PaneTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/TuningEdit.h"
#include "setup/MainGain_Dlg.h"
#include "support/TestTuning.h"
#include "widgets/CustomSlider.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QSignalSpy>
#include <cstring>

namespace {

// Writes both codes straight into the system block without the optical/coaxial rule, so a test can
// start from a pair the switch would change. The byte cast keeps 255, the code for no source. The
// lock is released on return.
void SetSources(int main, int mix)
{
    ModelLocker lock;
    TestSysData().MainSource = uint8_t(main);
    TestSysData().MixSource = uint8_t(mix);
}

struct Pane
{
    Pane()
    {
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
    }
    // The name must belong to a button or a label of the pane, because the result of the second
    // lookup is used unchecked.
    QString text(const char *name) const
    {
        // The cast picks the text() of QAbstractButton, whatever a button class further down
        // declares under that name.
        if (auto *b = pane.findChild<QPushButton *>(name)) return static_cast<QAbstractButton *>(b)->text();
        return pane.findChild<QLabel *>(name)->text();
    }
    CustomSlider *slider() const { return pane.findChild<CustomSlider *>("QSlider_MainVol"); }
    myPushButton *mute() const { return pane.findChild<myPushButton *>("QButton_GainMute"); }
    MainGain_Dlg pane;
};

// The point is the dot's top left corner, so the sample is taken two pixels inside it. The lit
// colour has green 240 and blue 219, well above both limits, which leaves room for blending at the
// edges. Pane coordinates are used directly as image pixels.
bool Lit(const QImage &img, const QPoint &dot)
{
    const QColor c = img.pixelColor(dot + QPoint(2, 2));
    return c.green() > 180 && c.blue() > 150; // #24f0db against the dark dot
}

} // namespace

class TestMainGain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sourceNames_data();
    void sourceNames();
    void mainSourceSwitchKeepsTheSourceRule_data();
    void mainSourceSwitchKeepsTheSourceRule();
    void volumeEdits();
    void refreshKeepsAnUnshownVolume_data();
    void refreshKeepsAnUnshownVolume();
    void muteClicks();
    void masterWhileLocked();
    void buttonsAskForTheSourceDialogs();
    void marqueePath();
    void marqueeLights_data();
    void marqueeLights();
    void looks();
};

void TestMainGain::initTestCase()
{
    // The language is set before the channel names are filled in, and both before the first data
    // function runs: sourceNames_data() copies InCHName into its rows.
    LoadDefaultTheme();
    UseLanguage(2);
    FillChannelNames();
}

// Qt Test runs this before each data row, so each row starts from high level as the main source,
// no mix source, volume 20 and sound on. The expected numbers below build on these values.
void TestMainGain::init()
{
    InitDefaultData();
    ModelLocker lock;
    TestSysData().MainSource = 3;
    TestSysData().MixSource = 255;
    TestSysData().MasterVolume = 20;
    TestSysData().MasterSoundOn = 1;
}

void TestMainGain::sourceNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Codes 0 to 2 are compared with the channel name table, 3 and 4 with fixed Chinese texts, so
    // these rows need language 2.
    QTest::newRow("optical") << 0 << InCHName[0];
    QTest::newRow("coaxial") << 1 << InCHName[1];
    QTest::newRow("Bluetooth") << 2 << InCHName[2];
    QTest::newRow("high level") << 3 << QString("高电平");
    QTest::newRow("AUX") << 4 << QString("低电平");
    QTest::newRow("off") << 255 << QString("关闭");
    // A code outside the known set gives an empty name, both just past the last source and below
    // zero.
    QTest::newRow("unknown") << 5 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestMainGain::sourceNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(MainGain_Dlg::SourceName(code), name);
}

// The source rule is the model's: the switch of the main source keeps it, and
// the pane's refresh only shows what the model holds.
void TestMainGain::mainSourceSwitchKeepsTheSourceRule_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("mix");
    QTest::addColumn<int>("mixAfter");
    QTest::addColumn<QString>("mixColour");
    // Optical (0) and coaxial (1) exclude each other in either order: choosing one as main while
    // the other is mixed in sets the mix source to 255.
    QTest::newRow("optical with coaxial") << 0 << 1 << 255 << "color:#c0c9d1";
    QTest::newRow("coaxial with optical") << 1 << 0 << 255 << "color:#c0c9d1";
    QTest::newRow("optical with Bluetooth") << 0 << 2 << 2 << "color:#c0c9d1";
    // The same source in both places is allowed and stays stored; the pane marks it by turning the
    // mix caption red.
    QTest::newRow("the same source twice") << 4 << 4 << 4 << "color:#f00";
    QTest::newRow("no mix source") << 2 << 255 << 255 << "color:#c0c9d1";
}

void TestMainGain::mainSourceSwitchKeepsTheSourceRule()
{
    QFETCH(int, main);
    QFETCH(int, mix);
    QFETCH(int, mixAfter);
    QFETCH(QString, mixColour);
    Pane p;
    // The starting source has to differ from the target, or the switch would change nothing: a
    // target of 2 starts from 0, the others start from 2.
    SetSources(main == 2 ? 0 : 2, mix); // Bluetooth (or optical) plays beside the mix source
    // No source has the code -1, so the later comparison shows that the switch itself set
    // CurSourceID.
    CurSourceID = -1;
    QVERIFY(SetMainSourceModel(main));
    SYS_Data stored;
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MixSource), mixAfter);
        // The copy is taken after the switch and before the refresh, so the comparison below
        // covers the refresh alone. The lock is given up in between.
        stored = SysData;
    }
    QCOMPARE(CurSourceID, main);
    p.pane.UpdateCtrls();
    {
        ModelLocker lock;
        QVERIFY(std::memcmp(&stored, &SysData, sizeof stored) == 0); // showing writes nothing
    }
    QCOMPARE(p.text("QMain_Gain_Button"), MainGain_Dlg::SourceName(main));
    QCOMPARE(p.text("QAudioMix"), MainGain_Dlg::SourceName(mixAfter));
    QCOMPARE(p.pane.findChild<QPushButton *>("QAudioMix")->styleSheet(), mixColour);
    // A playing source reported by the processor: names follow, the system block does not.
    p.pane.UpdateSourceName(2);
    QCOMPARE(p.text("QMain_Gain_Button"), InCHName[2]);
    ModelLocker lock;
    QCOMPARE(int(SysData.MainSource), main);
}

void TestMainGain::refreshKeepsAnUnshownVolume_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The slider runs from 0 to 35. A stored 40 or 255 is shown as 35 and a stored -3 as 0, while
    // the model keeps its own number.
    QTest::newRow("above the top") << 40 << 35;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("unset byte") << 255 << 35;
}

void TestMainGain::refreshKeepsAnUnshownVolume()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    Pane p;
    QSignalSpy reset(&p.pane, &MainGain_Dlg::resetMQ);
    // Muted, with a volume from a file or the processor the slider cannot show.
    {
        ModelLocker lock;
        // The volume is a signed 16-bit value here, so -3 stays negative and 255 stays 255.
        TestSysData().MasterVolume = int16_t(stored);
        TestSysData().MasterSoundOn = 0;
    }
    p.pane.UpdateCtrls();
    QCOMPARE(p.slider()->value(), shown);
    QCOMPARE(p.text("MainGain_Vol"), QString::number(shown));
    QVERIFY(!p.mute()->isSelected());
    // Clamping the slider must not count as a move by hand. If it did, the refresh would write 35
    // over a stored 40, switch the sound on and emit resetMQ.
    QCOMPARE(reset.count(), 0);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MasterVolume), stored);
        QCOMPARE(int(SysData.MasterSoundOn), 0);
    }
    // The installer's own move is an edit again.
    p.slider()->setValue(shown == 0 ? 1 : shown - 1);
    ModelLocker lock;
    // The move went one step inwards from the shown value, 35 to 34 or 0 to 1, because setting the
    // value the slider already has is no change. Now the model takes over the slider's value and
    // the sound comes back on.
    QCOMPARE(int(SysData.MasterVolume), p.slider()->value());
    QCOMPARE(int(SysData.MasterSoundOn), 1);
}

void TestMainGain::volumeEdits()
{
    Pane p;
    QSignalSpy reset(&p.pane, &MainGain_Dlg::resetMQ);
    QCOMPARE(p.slider()->value(), 20);
    QCOMPARE(p.text("MainGain_Vol"), QString("20"));
    QCOMPARE(p.slider()->maximum(), 35);

    p.slider()->setValue(20); // the value it has: nothing
    QCOMPARE(reset.count(), 0);

    p.slider()->setFocus();
    // One key press is a single step of 1, from 20 to 21.
    QTest::keyClick(p.slider(), Qt::Key_Up);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MasterVolume), 21);
    }
    QCOMPARE(p.text("MainGain_Vol"), QString("21"));
    QCOMPARE(reset.count(), 0); // sound was on

    // Muted: the first move unmutes once.
    {
        ModelLocker lock;
        TestSysData().MasterSoundOn = 0;
    }
    // The flag was written directly into the model, so the pane is refreshed to show the muted
    // state before the slider moves.
    p.pane.UpdateCtrls();
    QVERIFY(!p.mute()->isSelected());
    p.slider()->setValue(10);
    p.slider()->setValue(9);
    // The move to 10 switches the sound on and emits the signal; the move to 9 finds it on
    // already, so the count stays at 1.
    QCOMPARE(reset.count(), 1);
    QVERIFY(p.mute()->isSelected());
    ModelLocker lock;
    QCOMPARE(int(SysData.MasterSoundOn), 1);
    QCOMPARE(int(SysData.MasterVolume), 9);
}

void TestMainGain::muteClicks()
{
    Pane p;
    QSignalSpy reset(&p.pane, &MainGain_Dlg::resetMQ);
    QVERIFY(p.mute()->isSelected());
    // The sound is on at first, so three clicks give off, on, off. A selected button means sound
    // on. The lock is taken after the click and ends with each pass, so it is not held during the
    // next click.
    for (int expect : {0, 1, 0}) {
        QTest::mouseClick(p.mute(), Qt::LeftButton);
        ModelLocker lock;
        QCOMPARE(int(SysData.MasterSoundOn), expect);
    }
    QCOMPARE(reset.count(), 3);
    QVERIFY(!p.mute()->isSelected());
}

void TestMainGain::masterWhileLocked()
{
    // The master stays the installer's while the tuning is locked.
    TestCurGroup().In[0].TextSlot[0] = LockedMark;
    // The lock state is derived from the mark in the first text slot of input 0, so it has to be
    // worked out again after the mark changes.
    QVERIFY(DeriveDataLockFromTuning());
    Pane p;
    p.slider()->setValue(12);
    QCOMPARE(int(SysData.MasterVolume), 12);
    QTest::mouseClick(p.mute(), Qt::LeftButton);
    QCOMPARE(int(SysData.MasterSoundOn), 0);
    TestCurGroup().In[0].TextSlot[0] = UnlockedMark;
    // Deriving again after the mark is put back keeps the lock from reaching the tests that
    // follow.
    DeriveDataLockFromTuning();
}

void TestMainGain::buttonsAskForTheSourceDialogs()
{
    Pane p;
    // Both spies live through both clicks, so a button that emitted the other's signal as well
    // would raise a count to 2.
    QSignalSpy main(&p.pane, &MainGain_Dlg::showInputSource);
    QSignalSpy mix(&p.pane, &MainGain_Dlg::openAudioMixDlg);
    QTest::mouseClick(p.pane.findChild<QPushButton *>("QMain_Gain_Button"), Qt::LeftButton);
    QTest::mouseClick(p.pane.findChild<QPushButton *>("QAudioMix"), Qt::LeftButton);
    QCOMPARE(main.count(), 1);
    QCOMPARE(mix.count(), 1);
}

void TestMainGain::marqueePath()
{
    Pane p;
    p.pane.ResetMarqueePoints();
    const QRect mainBtn = p.pane.findChild<QPushButton *>("QMain_Gain_Button")->geometry();
    const QRect mixBtn = p.pane.findChild<QPushButton *>("QAudioMix")->geometry();
    const QRect slider = p.slider()->geometry();
    // QRect::right() is x + width - 1, so the right column lies width + 10 pixels from the
    // button's x.
    const int xL = mainBtn.x() - 15, xR = mainBtn.right() + 11;
    const int yM = (mainBtn.top() + mainBtn.bottom()) / 2;
    // The integer division drops the remainder. With the two button centres 58 pixels apart the
    // step is (58 + 14) / 9 = 8, which puts the main path's lower row 32 pixels below yM and the
    // mix loop between 40 and 64.
    const int dy = ((mixBtn.top() + mixBtn.bottom()) / 2 - yM + 14) / 9;
    const QList<QPoint> &m = MainMarqueePoints;
    QCOMPARE(m.first(), QPoint(5, yM + 4 * dy));
    QCOMPARE(m[5], QPoint(xL, yM));
    QCOMPARE(m[8], QPoint(xR, yM));
    QCOMPARE(m[12], QPoint(xR, yM + 4 * dy));
    QCOMPARE(m.last(), QPoint(0, 0));
    // Two entries at (0, 0) close the path, which is why the loop below stops at size - 2.
    QCOMPARE(m[m.size() - 2], QPoint(0, 0));
    // The run towards the outputs leaves out the dots under the slider.
    int run = 0;
    for (int i = 13; i < m.size() - 2; ++i) {
        QVERIFY(!slider.contains(m[i]));
        ++run;
    }
    QVERIFY(run > 0 && run < 10);
    QCOMPARE(MixMarqueePoints.size(), 10);
    QCOMPARE(MixMarqueePoints.first(), QPoint(xL, yM + 5 * dy));
    QCOMPARE(MixMarqueePoints[5], QPoint(xR - 8, yM + 8 * dy));

    // The step that equals the path's length puts the light out.
    p.pane.SetMarqueeStep(m.size());
    QCOMPARE(p.pane.marqueeStep(), -1);
    p.pane.SetMarqueeStep(m.size() - 1);
    QCOMPARE(p.pane.marqueeStep(), m.size() - 1);
}

void TestMainGain::marqueeLights_data()
{
    QTest::addColumn<int>("mix");
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<bool>("mixLit");
    QTest::newRow("mix source on") << 2 << 1 << true;
    QTest::newRow("no mix source: its loop stays dark") << 255 << 1 << false;
}

void TestMainGain::marqueeLights()
{
    QFETCH(int, mix);
    QFETCH(int, soundOn);
    QFETCH(bool, mixLit);
    // The main source is one that does not clash with either mix value, so only the mix source
    // decides whether the second loop lights.
    SetSources(3, mix);
    {
        ModelLocker lock;
        TestSysData().MasterSoundOn = uint8_t(soundOn);
    }
    Pane p;
    p.pane.ResetMarqueePoints();
    p.pane.SetMarqueeStep(6); // main dots 4, 5, 6 and mix dots 2, 3, 4
    QImage img = p.pane.grab().toImage();
    QVERIFY(Lit(img, MainMarqueePoints[5]));
    // Main dot 2 lies behind the three lit dots and mix dot 6 ahead of its own three, so both must
    // be dark even with a mix source.
    QVERIFY(!Lit(img, MainMarqueePoints[2]));
    QCOMPARE(Lit(img, MixMarqueePoints[3]), mixLit);
    QVERIFY(!Lit(img, MixMarqueePoints[6]));

    // Muted: the last three dots of the run stay dark when the light reaches them.
    {
        ModelLocker lock;
        TestSysData().MasterSoundOn = 0;
    }
    const int n = MainMarqueePoints.size();
    // The light now covers dots n - 6 to n - 4. Without the two closing entries the last three
    // dots are n - 5 to n - 3, so n - 6 still lights and n - 4 does not. The mute takes effect
    // here without a call to UpdateCtrls().
    p.pane.SetMarqueeStep(n - 4);
    img = p.pane.grab().toImage();
    QVERIFY(!Lit(img, MainMarqueePoints[n - 3]));
    QVERIFY(!Lit(img, MainMarqueePoints[n - 4]));
    QVERIFY(Lit(img, MainMarqueePoints[n - 6]));
}

void TestMainGain::looks()
{
    SetSources(0, 2);
    for (int lang : {2, 1}) {
        UseLanguage(lang);
        // The names are filled again after the language changes and before the pane is built, so
        // that its captions match.
        FillChannelNames();
        Pane p;
        p.pane.Retranslate();
        QCOMPARE(p.text("MainGainlabel"), lang == 2 ? QString("总音量") : QString("Master Volume"));
        p.pane.SetMarqueeStep(7);
        MaybeSaveGrab(&p.pane, lang == 2 ? "MainGain_Dlg_zh" : "MainGain_Dlg_en");
    }
    UseLanguage(2);
}

QTEST_MAIN(TestMainGain)
#include "tst_maingain.moc"
