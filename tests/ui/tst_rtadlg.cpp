// The analyzer pane: level replies into the bars, gain and sensitivity, the
// channel box and the binding, the docked and the large shape.
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/PixmapSlider.h"
#include "tools/RTADlg.h"
#include "tools/RTA_ProgressBar.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

namespace {

// Writes the shared level array the pane reads, under the model lock. `carried` becomes
// LampDataLength and may be smaller than the number of values, which leaves entries behind it that
// look like an earlier reply. There is no bound check here, so callers pass at most LampDataCount
// values.
void Levels(const QVector<int> &values, int carried)
{
    ModelLocker lock;
    for (int i = 0; i < values.size(); ++i) LampData[i] = values[i];
    LampDataLength = carried;
}

// Sends the event straight to `w`, with no hit test, so a position that lies over a child still
// reaches the pane itself. The global position is worked out from where the widget stands at the
// moment of the call, which matters once a drag has moved it.
void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Plays the main window's part: builds the pane, rebuilds it on request, and
// docks it at the bottom of its window.
struct Host
{
    // RTALargeMode is read while building, so a test that wants the large shape sets it before it
    // creates the Host.
    Host()
    {
        window.resize(1280, 720);
        window.show();
        Build();
    }
    // Runs before the members are destroyed, so the pane goes while the window still exists. A
    // large pane has no parent and would otherwise be left over.
    ~Host() { delete rta; }
    void Build()
    {
        // The request comes from the old pane's own slot: it goes later.
        if (rta) rta->deleteLater();
        // Without a parent the pane becomes a window of its own; docked, it is a child of
        // `window`. The signals are connected again on each build because connections end with the
        // pane that sent them.
        rta = new RTADlg(RTALargeMode ? nullptr : &window);
        QObject::connect(rta, &RTADlg::Rebuild_RTA_Window, [this]() { Build(); });
        QObject::connect(rta, &RTADlg::outCH_Changed, [this](int ch) { selected << ch; });
        rta->show();
        if (RTALargeMode) {
            if (RTAMaxFlg) rta->MaxWindow_Switch();
        } else {
            // Docked in the 720 high window this gives y = 639 and a lower edge at 746, so the
            // bottom 26 pixels of the pane lie outside the window.
            rta->setGeometry(5, window.height() - 81, window.width() - 10, 107);
        }
        // Follows the first build as well as a rebuild, so a new pane gets the current levels and
        // sensitivity without waiting for a reply or a pick.
        rta->UpdateLampData();
        rta->UpdateLMD();
        ++builds;
    }
    template <typename T> T *child(const char *name) const { return rta->findChild<T *>(name); }
    QWidget window;
    // Turns null when the pane is destroyed elsewhere, so neither Build() nor the destructor
    // touches a dead pane. After a rebuild it points to the new pane, so child widgets have to be
    // looked up again.
    QPointer<RTADlg> rta;
    // Channels announced through outCH_Changed, in order. Tests use an empty list as proof that a
    // refresh did not pass for a pick.
    QList<int> selected;
    // Is 1 once the constructor is done; each rebuild adds one.
    int builds = 0;
};

} // namespace

// The pane keeps its settings in globals that outlive it, so init() resets them before each test,
// and a test changes them before creating its Host. Levels() followed by UpdateLampData() stands
// for an arriving reply.
class TestRtaDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void levelReplySetsBars();
    void quietLevelsTouchNothing();
    void shortReplyFeedsOnlyWhatItCarried();
    void gainWaitsForTheNextReply();
    void sensitivity();
    void channelBoxAndBinding();
    void retranslateKeepsSettings();
    void refreshWritesNoChannel();
    void largeModeAndBack();
    void enlargeFromDocked();
    void largeWindowMouse();
    void looks();
};

void TestRtaDlg::initTestCase()
{
    LoadDefaultTheme();
    // Language 2 is Chinese, which the expected texts rely on. The channel names are filled after
    // the language is chosen, the same order as in looks().
    UseLanguage(2);
    FillChannelNames();
}

void TestRtaDlg::init()
{
    // Restores what an earlier test may have left: docked, not enlarged, gain 30, lowest
    // sensitivity index and sixteen outputs in use.
    InitDefaultData();
    RTALargeMode = 0;
    RTAMaxFlg = 0;
    RTABinding = 0;
    RTAGain = 30;
    RTALMD = 0;
    ActiveOutList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Zero entries carried, so the UpdateLampData() inside Host::Build() starts from an empty
    // reply.
    Levels(QVector<int>(LampDataCount, 0), 0);
}

void TestRtaDlg::cleanup()
{
    // Panes replaced in Host::Build() wait for a deferred delete, which processing ordinary events
    // from a test function does not guarantee. Sending it here keeps a parentless old pane from
    // living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RTALargeMode = 0;
}

// The shown level is the raw value plus gain minus 87, capped at 60. With gain 30, raw 58 gives 1,
// raw 116 (bar 29) gives 59, and raw 118 (bar 30) would give 61 and stops at 60.
void TestRtaDlg::levelReplySetsBars()
{
    Host h;
    QVector<int> l(LampDataCount, 0);
    for (int i = 0; i < 31; ++i) l[i] = 58 + 2 * i; // values 1, 3, 5 ... and beyond 60
    // Follows the 31 bands in the array; with 255 a bar fed from it by mistake would jump to 60.
    l[31] = 255;                                    // not a band
    Levels(l, LampDataCount);
    h.rta->UpdateLampData();
    for (int i = 0; i < 31; ++i) {
        const int expect = std::min(60, 1 + 2 * i);
        QCOMPARE(h.rta->bar(i)->level(), expect);
        QCOMPARE(h.rta->bar(i)->peak(), expect);
    }
    QCOMPARE(h.rta->bar(0)->toolTip(), QString("20Hz"));
    QCOMPARE(h.rta->bar(30)->toolTip(), QString("20000Hz"));
    // Without further replies they fall.
    QTRY_VERIFY_WITH_TIMEOUT(h.rta->bar(5)->level() < 11, 10000);
}

// 57 + 30 - 87 = 0, the highest raw value that still leaves the bars down at gain 30.
void TestRtaDlg::quietLevelsTouchNothing()
{
    Host h;
    Levels(QVector<int>(LampDataCount, 57), LampDataCount);
    h.rta->UpdateLampData();
    for (int i = 0; i < 31; ++i) QCOMPARE(h.rta->bar(i)->level(), 0);
}

void TestRtaDlg::shortReplyFeedsOnlyWhatItCarried()
{
    Host h;
    Levels(QVector<int>(LampDataCount, 100), LampDataCount); // an older, full reply
    h.rta->UpdateLampData();
    // The full reply put the bars at 43 (100 + 30 - 87). Waiting until one is below 40 makes a
    // wrong refill from the old values visible.
    QTRY_VERIFY_WITH_TIMEOUT(h.rta->bar(20)->level() < 40, 10000);
    const int before = h.rta->bar(20)->level();
    // A reply of 10 entries: bars 10..30 must not be raised by the old values.
    QVector<int> l(LampDataCount, 100);
    // The array still holds 100 in all places, but the length says 10: bar 9 is the last one fed
    // and returns to 43. The comparison for bar 20 is "not higher", since it may go on falling
    // meanwhile.
    Levels(l, 10);
    h.rta->UpdateLampData();
    QCOMPARE(h.rta->bar(9)->level(), 43);
    QVERIFY(h.rta->bar(20)->level() <= before);
    // A reply that carried nothing must not raise a bar either, although the array is full of
    // 100s.
    Levels(l, 0);
    h.rta->UpdateLampData();
    QVERIFY(h.rta->bar(30)->level() <= before);
}

// Moving the slider changes RTAGain at once but leaves the bars alone; the new gain takes part
// when the next reply is worked out.
void TestRtaDlg::gainWaitsForTheNextReply()
{
    RTALargeMode = 1;
    Host h;
    auto *slider = h.child<PixmapSlider>("QSlider_RTADB");
    QVERIFY(slider->isVisible());
    QCOMPARE(slider->value(), 30);
    Levels(QVector<int>(LampDataCount, 67), LampDataCount); // 67 + 30 - 87 = 10
    h.rta->UpdateLampData();
    QCOMPARE(h.rta->bar(3)->level(), 10);
    slider->setValue(50, true);
    QCOMPARE(RTAGain, 50);
    // Not an equality, because the bar may already have begun to fall from 10.
    QVERIFY(h.rta->bar(3)->level() <= 10);
    // The same raw 67 now gives 67 + 50 - 87 = 30.
    h.rta->UpdateLampData();
    QCOMPARE(h.rta->bar(3)->level(), 30);
}

void TestRtaDlg::sensitivity()
{
    RTALargeMode = 1;
    Host h;
    Levels(QVector<int>(LampDataCount, 100), LampDataCount);
    h.rta->UpdateLampData();
    auto *box = h.child<ComBoxBtn>("QCom_LMD");
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(1), QString("中"));
    QVERIFY(box->width() >= 64);
    box->setCurrentIndex(2);
    QCOMPARE(RTALMD, 2);
    // The first and the last bar are checked, so a setting that reached just part of the row would
    // show.
    QCOMPARE(h.rta->bar(0)->levelInterval(), 420);
    QCOMPARE(h.rta->bar(30)->peakInterval(), 900);
    // A rebuilt pane takes the sensitivity over.
    RTALargeMode = 0;
    // Called directly instead of through the pane's signal. `box` belongs to the old pane from
    // here on and must not be used again.
    h.Build();
    QCOMPARE(h.rta->bar(0)->decay(), 400);
}

// The button shows the reverse of RTABinding: selected while it is 0, unselected while it is 1 and
// the pane follows. Picking a channel in the box ends the following, as if the button had been
// clicked.
void TestRtaDlg::channelBoxAndBinding()
{
    RTABinding = 1; // following
    Host h;
    auto *box = h.child<ComBoxBtn>("QComboBox_CH");
    auto *bind = h.child<myPushButton>("QB_Binding");
    QCOMPARE(box->count(), 16);
    QCOMPARE(box->itemText(3), OutCHName[3]);
    QVERIFY(!bind->isSelected());
    box->setCurrentIndex(5);
    QCOMPARE(h.selected, QList<int>{5});
    QCOMPARE(int(RTABinding), 0);
    QVERIFY(bind->isSelected());
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.RTAChannel), 5);
    }
    // The main window moved the channel: only the box follows.
    {
        ModelLocker lock;
        TestSysData().RTAChannel = 9;
    }
    // Moves the box to 9 without announcing it: `selected` still holds the single earlier pick. An
    // announcement here would send the main window's own change back to it.
    h.rta->UpdateCurCH();
    QCOMPARE(box->currentIndex(), 9);
    QCOMPARE(h.selected.size(), 1);
    QTest::mouseClick(bind, Qt::LeftButton);
    QCOMPARE(int(RTABinding), 1);
    QVERIFY(!bind->isSelected());
    QTest::mouseClick(bind, Qt::LeftButton);
    QCOMPARE(int(RTABinding), 0);
}

// Retranslating refills both boxes, and a refill moves their index. None of that may count as a
// pick, so sensitivity, channel and signal list have to come out unchanged.
void TestRtaDlg::retranslateKeepsSettings()
{
    RTALargeMode = 1;
    RTALMD = 1;
    {
        ModelLocker lock;
        TestSysData().RTAChannel = 7;
    }
    Host h;
    h.rta->Retranslate();
    QCOMPARE(RTALMD, 1);
    QCOMPARE(h.child<ComBoxBtn>("QCom_LMD")->currentIndex(), 1);
    QCOMPARE(h.child<ComBoxBtn>("QComboBox_CH")->currentIndex(), 7);
    QVERIFY(h.selected.isEmpty());
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.RTAChannel), 7);
    }
    // Right after the refill the installer's own picks take.
    auto *lmd = h.child<ComBoxBtn>("QCom_LMD");
    // Real key presses show that whatever holds back signals during the refill is lifted again:
    // Down goes from 1 to 2, Up from channel 7 to 6.
    lmd->setFocus();
    QTest::keyClick(lmd, Qt::Key_Down);
    QCOMPARE(RTALMD, 2);
    auto *channel = h.child<ComBoxBtn>("QComboBox_CH");
    channel->setFocus();
    QTest::keyClick(channel, Qt::Key_Up);
    // Declared after the Host, so it is released before the pane is destroyed.
    ModelLocker lock;
    QCOMPARE(int(SysData.RTAChannel), 6);
}

// Opening and the language change only show the channel: taking an output
// out of use is the layout writers' business.
void TestRtaDlg::refreshWritesNoChannel()
{
    {
        ModelLocker lock;
        TestSysData().RTAChannel = 12;
    }
    // Channel 12 is now missing from the list of eight, so the box has no entry for it. The stored
    // channel must stay 12 all the same. The list is set before the Host, because building fills
    // the box.
    ActiveOutList = {0, 1, 2, 3, 4, 5, 6, 7};
    Host h;
    h.rta->Retranslate();
    QCOMPARE(h.child<ComBoxBtn>("QComboBox_CH")->count(), 8);
    QVERIFY(h.selected.isEmpty());
    ModelLocker lock;
    QCOMPARE(int(SysData.RTAChannel), 12);
}

void TestRtaDlg::largeModeAndBack()
{
    Host h;
    QVERIFY(!h.rta->isLarge());
    QVERIFY(!h.rta->isWindow());
    QCOMPARE(h.rta->geometry(), QRect(5, 720 - 81, 1270, 107));
    QVERIFY(!h.child<PixmapSlider>("QSlider_RTADB")->isVisible());
    QCOMPARE(h.child<QLabel>("RTA_Title_label")->text(), QString(" RTA"));

    // The click makes the pane ask for a rebuild, and Host::Build() runs inside it. From here on
    // `h.rta` is another object, which is why the button is looked up anew for the second click.
    QTest::mouseClick(h.child<QPushButton>("QB_RTA_ModelType"), Qt::LeftButton);
    QCOMPARE(int(RTALargeMode), 1);
    QCOMPARE(h.builds, 2);
    QVERIFY(h.rta->isWindow());
    QVERIFY(h.rta->minimumWidth() >= 725 && h.rta->minimumHeight() >= 350);
    QVERIFY(h.child<QPushButton>("QB_RTA_ModelType")->isChecked());
    QCOMPARE(h.child<QLabel>("RTA_Title_label")->text(), QString("Real Time Analyzer(RTA)"));
    QVERIFY(h.child<ComBoxBtn>("QCom_LMD")->isVisible());
    // The axis labels get their places with the layout, which may come in a later event, so this
    // polls before the exact positions are compared.
    QTRY_VERIFY(h.rta->axisLabel(9)->x() > h.rta->axisLabel(0)->x());
    // The axis texts stand under their bars.
    const QRect bar17 = h.rta->bar(17)->geometry();
    // Bar 17 is the 1 kHz band when third-octave bands are counted from 20 Hz at 0. The label
    // starts 3 pixels left of the bar's middle.
    QCOMPARE(h.rta->axisLabel(5)->x(), (bar17.left() + bar17.right()) / 2 - 3);
    QCOMPARE(h.rta->axisLabel(5)->text(), QString("1K"));
    QCOMPARE(h.rta->axisLabel(5)->y(), h.rta->height() - 27);

    QTest::mouseClick(h.child<QPushButton>("QB_RTA_ModelType"), Qt::LeftButton);
    QCOMPARE(int(RTALargeMode), 0);
    QVERIFY(!h.rta->isWindow());
    QCOMPARE(h.builds, 3);
}

// One click has to do two things: rebuild the docked pane as a window and enlarge it. RTAMaxFlg
// carries the second wish across the rebuild, where Host::Build() acts on it.
void TestRtaDlg::enlargeFromDocked()
{
    Host h;
    QTest::mouseClick(h.child<myPushButton>("QBtn_max_RTA"), Qt::LeftButton);
    QVERIFY(h.rta->isLarge());
    QVERIFY(h.rta->isMaximised());
    // Back to 0 once used, otherwise the next rebuild into the large shape would enlarge again.
    QCOMPARE(int(RTAMaxFlg), 0);
    QCOMPARE(h.rta->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QVERIFY(h.child<myPushButton>("QBtn_max_RTA")->isSelected());
    // Read while enlarged, as this is the rectangle the second click has to restore.
    const QRect normal = h.rta->frame()->normalGeometry();
    QTest::mouseClick(h.child<myPushButton>("QBtn_max_RTA"), Qt::LeftButton);
    QVERIFY(!h.rta->isMaximised());
    QCOMPARE(h.rta->geometry(), normal);
    QVERIFY(!h.child<myPushButton>("QBtn_max_RTA")->isSelected());
}

void TestRtaDlg::largeWindowMouse()
{
    RTALargeMode = 1;
    Host h;
    h.rta->setGeometry(100, 100, 800, 400);
    QVERIFY(QTest::qWaitForWindowExposed(h.rta));
    const QPoint start = h.rta->pos();
    // Press, move by (40, 30) and release, all delivered to the pane itself. `start` stays valid
    // for the later drags because the first two must not move the window.
    auto drag = [&](QPoint from) {
        Mouse(h.rta, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(h.rta, QEvent::MouseMove, from + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
        Mouse(h.rta, QEvent::MouseButtonRelease, from + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    };
    drag(QPoint(300, 25)); // below the title band
    QCOMPARE(h.rta->pos(), start);
    const QRect sliderRect = h.child<PixmapSlider>("QSlider_RTADB")->geometry();
    drag(sliderRect.center()); // a press the slider passed on
    QCOMPARE(h.rta->pos(), start);
    // y = 12 lies in the title band, y = 25 above did not; just this drag moves the window.
    drag(QPoint(450, 12));
    QCOMPARE(h.rta->pos(), start + QPoint(40, 30));

    // A double click works below the title band too: y = 40 enlarges and, repeated at the same
    // point, restores. Over the slider it must do nothing, since quick clicks there are meant for
    // the gain.
    Mouse(h.rta, QEvent::MouseButtonDblClick, QPoint(450, 40), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(h.rta->isMaximised());
    Mouse(h.rta, QEvent::MouseButtonDblClick, QPoint(450, 40), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!h.rta->isMaximised());
    Mouse(h.rta, QEvent::MouseButtonDblClick, sliderRect.center(), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!h.rta->isMaximised());
}

// Rows of the groove picture near one end that hold the scale's tick (the
// darker stroke) or the word's ink (the caption colour).
void ScaleRows(const QImage &img, int x0, int x1, int &tickBottom, int &wordTop)
{
    // Start values that mean "nothing found": -1 for the tick and the image height for the word.
    // The caller checks for both before it compares them.
    tickBottom = -1;
    wordTop = img.height();
    const QColor word("#8b969d");
    const QColor tick = word.darker(170);
    // Sum of the three channel differences. Tick and word colour lie far more than 24 apart, so a
    // pixel cannot count as both, while blended edge pixels of neither are left out.
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
    };
    for (int y = img.height() / 3; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Nearly transparent pixels carry a colour nobody sees.
            if (c.alpha() < 40) continue;
            if (near(c, tick)) tickBottom = std::max(tickBottom, y);
            if (near(c, word)) wordTop = std::min(wordTop, y);
        }
}

void TestRtaDlg::looks()
{
    // The first and last ticks of the signal gain's scale stand clear of its words.
    for (const char *groove : {"RTA/CH_Slider_SL", "RTA/EN_Slider_SL"}) {
        const QImage img = QPixmap(ThemePath + groove).toImage();
        QVERIFY(!img.isNull());
        for (const bool left : {true, false}) {
            int tickBottom = 0, wordTop = 0;
            // Looks at the outer 16 columns on either side, where the first and last ticks stand.
            ScaleRows(img, left ? 0 : img.width() - 16, left ? 16 : img.width(), tickBottom, wordTop);
            QVERIFY2(tickBottom >= 0 && wordTop < img.height(), groove);
            QVERIFY2(wordTop > tickBottom + 1, // a free row between them
                     qPrintable(QString("%1 %2: tick to row %3, word from row %4")
                                    .arg(groove, left ? "left" : "right")
                                    .arg(tickBottom)
                                    .arg(wordTop)));
        }
    }
    QVector<int> l(LampDataCount, 0);
    // Spreads raw values from 90 to 139 unevenly over the bars. At gain 30 that is 33 up to the
    // cap of 60, so the grab shows bars of differing height.
    for (int i = 0; i < 31; ++i) l[i] = 90 + (i * 37) % 50;
    for (int lang : {2, 1}) {
        UseLanguage(lang);
        FillChannelNames();
        for (int large : {0, 1}) {
            RTALargeMode = uint8_t(large);
            Host h;
            h.rta->Retranslate();
            if (large) h.rta->resize(900, 380);
            Levels(l, LampDataCount);
            h.rta->UpdateLampData();
            QuietFor(80);
            // Clears the shared array without calling UpdateLampData(), so the bars on show are
            // not fed again and the next Host starts from silence.
            Levels(QVector<int>(LampDataCount, 0), LampDataCount);
            QCOMPARE(h.child<QLabel>("label_LMD")->text(),
                     lang == 2 ? QString("灵敏度") : QString("Sensitivity"));
            QCOMPARE(static_cast<QAbstractButton *>(h.child<myPushButton>("QB_Binding"))->text(),
                     lang == 2 ? QString("绑定") : QString("Binding"));
            const QString name =
                QString("RTADlg_%1_%2").arg(large ? "large" : "docked", lang == 2 ? "zh" : "en");
            // The docked pane is a child, so the whole window is grabbed to show it in its place.
            if (large)
                MaybeSaveGrab(h.rta, name);
            else
                MaybeSaveGrab(&h.window, name);
        }
    }
    // initTestCase() sets the language just once, so a test that changes it puts it back.
    UseLanguage(2);
}

QTEST_MAIN(TestRtaDlg)
#include "tst_rtadlg.moc"
