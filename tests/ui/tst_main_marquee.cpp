// The main window's running light: which strips and which part of the master
// panel it lights tick by tick, where it stops on a muted signal, when a run
// may start, and that a lost link ends it.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "channels/StripPaint.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MainGain_Dlg.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "widgets/WindowState.h"

#include <QAbstractAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// What the light shows after one tick: the steps held by the strips and the panel.
struct Frame
{
    int in[InCHCount - 1];
    int master;
    int out[OutCHCount];
};

// Every source enabled and playing optical, every channel with a role and on.
void PlayingModel()
{
    InitDefaultData();
    ModelLocker lock;
    TestSysData().MainSource = 0;
    TestSysData().MixSource = 255;
    for (auto &e : TestSysData().SourceEnable) e = 1;
    TestSysData().MasterSoundOn = 1;
    TestSysData().CloseGuideFlg = 1;
    // Both kinds in use; together they take the sixteen analogue inputs.
    TestSysData().HiLevelCHNum = AnalogInCount / 2;
    TestSysData().AUXCHNum = AnalogInCount / 2;
    for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(i % 8 + 1);
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
    for (auto &p : TestSysData().InPairHiLevel) p = 0;
    for (auto &c : TestCurGroup().In) c.SoundOn = 1;
    for (auto &c : TestCurGroup().Out) c.SoundOn = 1;
    CurSourceID = 0;
}

// The main window shown and laid out from the model, with a link it believes in.
std::unique_ptr<Zentor> ShownWindow()
{
    auto w = std::make_unique<Zentor>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    w->SLOT_ReDataOver(false);
    USBConnected = 1;
    w->SLOT_ResetMQ(); // the first tick is step 0
    return w;
}

Frame Snap(const Zentor &w)
{
    Frame f;
    for (int n = 0; n < InCHCount - 1; ++n) f.in[n] = w.inputStrip(n)->MarqueeStep();
    f.master = w.masterPanel()->marqueeStep();
    for (int n = 0; n < OutCHCount; ++n) f.out[n] = w.outputStrip(n)->MarqueeStep();
    return f;
}

// Ticks by hand until the run ends (the step drops back to -1), at most limit ticks.
QList<Frame> RunToEnd(Zentor &w, int limit = 400)
{
    QList<Frame> frames;
    for (int t = 0; t < limit; ++t) {
        w.SLOT_MarqueeAnimationFun();
        frames << Snap(w);
        if (w.marqueeStepNow() == -1) break;
    }
    return frames;
}

// The values a position took, in order, without repeats.
QList<int> Changes(const QList<Frame> &frames, const std::function<int(const Frame &)> &of)
{
    QList<int> seen;
    for (const Frame &f : frames)
        if (seen.isEmpty() || seen.last() != of(f)) seen << of(f);
    return seen;
}

QList<int> Range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i) r << i;
    return r;
}

} // namespace

class TestMainMarquee : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runsInputsMasterOutputs();
    void lightsThePlayingSources_data();
    void lightsThePlayingSources();
    void runStartsOnlyWhenAllowed_data();
    void runStartsOnlyWhenAllowed();
    void mutedInputsStopAtStripEnd();
    void mutedMasterStopsEarly();
    void linkLossEndsRun();
    void dotsUnderSeeThroughControlsRepaint();
    void closeFadeEndsTheLight();
};

void TestMainMarquee::initTestCase()
{
    LoadDefaultTheme();
    WriteCloseGuideFlg(true);
}

void TestMainMarquee::init()
{
    PlayingModel();
    MarqueeOffFlg = 0;
    LoadingFlg = 0;
    DataLockFlg = 0;
    USBConnected = 0;
    USBOpenFlg = 0;
}

void TestMainMarquee::cleanup()
{
    SetHidTransportFactory(nullptr);
    USBConnected = 0;
}

void TestMainMarquee::runsInputsMasterOutputs()
{
    auto w = ShownWindow();
    QVERIFY(w);
    w->outputStrip(15)->hide();
    w->SLOT_ResetOutCtrl_Postion();
    const int nIn = InMarqueePoints.size();
    const int nMid = MainMarqueePoints.size();
    const int nOut = OutMarqueePoints.size();
    QVERIFY(nIn > 0 && nMid > 3 && nOut > 0);

    w->SLOT_CheckMQ_Switch();
    QVERIFY(w->marqueeTicker()->isActive());
    QCOMPARE(w->marqueeTicker()->interval(), 60);
    const QList<Frame> run = RunToEnd(*w);
    QCOMPARE(w->marqueeStepNow(), -1);

    // The optical strip counts every step of its body and two beyond its end.
    QCOMPARE(Changes(run, [](const Frame &f) { return f.in[0]; }), Range(0, nIn + 2) << -1);
    for (int n = 1; n < InCHCount - 1; ++n)
        QCOMPARE(Changes(run, [n](const Frame &f) { return f.in[n]; }), QList<int>{-1});
    // The panel starts when the strip's last dot is reached, runs its whole
    // path and ends with no dot; the outputs start two before its end.
    QCOMPARE(Changes(run, [](const Frame &f) { return f.master; }),
             QList<int>{-1} << Range(0, nMid - 1) << -1);
    int outStart = -1;
    for (int t = 0; t < run.size() && outStart < 0; ++t)
        if (run[t].out[0] == 0) outStart = t;
    QVERIFY(outStart > 0);
    QCOMPARE(run[outStart].master, nMid - 2);
    QCOMPARE(run[outStart - 1].in[0], nIn + 2);
    for (int n = 0; n < OutCHCount - 1; ++n)
        QCOMPARE(Changes(run, [n](const Frame &f) { return f.out[n]; }),
                 QList<int>{-1} << Range(0, nOut) << -1);
    QCOMPARE(Changes(run, [](const Frame &f) { return f.out[15]; }), QList<int>{-1});

    // The run has ended: no timer, and the next one waits 3 s.
    QVERIFY(!w->marqueeTicker()->isActive());
    QVERIFY(w->marqueeRecheckTimer()->isActive());
    QCOMPARE(w->marqueeRecheckTimer()->interval(), 3000);
    // Switched off (the advanced settings reset the light after writing the flag): no next run.
    MarqueeOffFlg = 1;
    w->SLOT_ResetMQ();
    QVERIFY(!w->marqueeRecheckTimer()->isActive());
}

void TestMainMarquee::lightsThePlayingSources_data()
{
    QTest::addColumn<int>("playing");
    QTest::addColumn<int>("mainSource");
    QTest::addColumn<int>("mixSource");
    QTest::addColumn<int>("hiPairs"); // bit k: pair k is high level
    QTest::addColumn<QList<int>>("lit");
    QTest::newRow("optical") << 0 << 0 << 255 << 0 << QList<int>{0};
    QTest::newRow("bluetooth") << 2 << 2 << 255 << 0 << QList<int>{2};
    QTest::newRow("optical with Bluetooth mixed") << 0 << 0 << 2 << 0 << QList<int>{0, 2};
    QTest::newRow("high level pairs 0 and 2") << 3 << 3 << 255 << 0b101 << QList<int>{3, 4, 7, 8};
    QTest::newRow("aux beside two high pairs") << 4 << 4 << 255 << 0b11111100 << QList<int>{3, 4, 5, 6};
    QTest::newRow("high level with bluetooth mixed") << 3 << 3 << 2 << 0b1 << QList<int>{2, 3, 4};
    // The processor plays Bluetooth: a mix equal to the main source adds nothing.
    QTest::newRow("mix equal to main") << 2 << 1 << 1 << 0 << QList<int>{2};
    QTest::newRow("mix other than main") << 0 << 2 << 1 << 0 << QList<int>{0, 1};
}

void TestMainMarquee::lightsThePlayingSources()
{
    QFETCH(int, playing);
    QFETCH(int, mainSource);
    QFETCH(int, mixSource);
    QFETCH(int, hiPairs);
    QFETCH(QList<int>, lit);
    auto w = ShownWindow();
    QVERIFY(w);
    // Optical and coaxial are never main and mix at once: the model keeps that rule.
    {
        ModelLocker lock;
        TestSysData().MainSource = uint8_t(mainSource);
        TestSysData().MixSource = uint8_t(mixSource);
        for (int k = 0; k < AnalogPairCount; ++k) TestSysData().InPairHiLevel[k] = (hiPairs >> k) & 1;
    }
    CurSourceID = playing;
    for (int t = 0; t < 10; ++t) {
        w->SLOT_MarqueeAnimationFun();
        const Frame f = Snap(*w);
        for (int n = 0; n < InCHCount - 1; ++n)
            QVERIFY2(f.in[n] == (lit.contains(n) ? t : -1),
                     qPrintable(QString("strip %1 tick %2").arg(n).arg(t)));
    }
}

void TestMainMarquee::runStartsOnlyWhenAllowed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("starts");
    QTest::newRow("playing optical") << "" << true;
    QTest::newRow("switched off") << "off" << false;
    QTest::newRow("loading") << "loading" << false;
    QTest::newRow("no link") << "unlinked" << false;
    QTest::newRow("window hidden") << "hidden" << false;
    QTest::newRow("main source disabled") << "disabled" << false;
    QTest::newRow("disabled main, enabled mix") << "disabled+mix" << true;
    QTest::newRow("high level with roles") << "hi" << true;
    QTest::newRow("high level, no role in its count") << "hi-norole" << false;
    QTest::newRow("high level, no high pair") << "hi-nopair" << false;
    QTest::newRow("aux with roles") << "aux" << true;
    QTest::newRow("aux, none in its count") << "aux-nocount" << false;
}

void TestMainMarquee::runStartsOnlyWhenAllowed()
{
    QFETCH(QString, change);
    QFETCH(bool, starts);
    auto w = ShownWindow();
    QVERIFY(w);
    {
        ModelLocker lock;
        if (change == "disabled" || change == "disabled+mix") TestSysData().SourceEnable[0] = 0;
        if (change == "disabled+mix") TestSysData().MixSource = 2;
        if (change.startsWith("hi")) {
            TestSysData().MainSource = 3;
            TestSysData().InPairHiLevel[1] = change == "hi-nopair" ? 0 : 1;
            TestSysData().HiLevelCHNum = 4;
            if (change == "hi-norole")
                for (int i = 0; i < 4; ++i) TestSysData().InRole[i] = 0;
        }
        if (change.startsWith("aux")) {
            TestSysData().MainSource = 4;
            TestSysData().AUXCHNum = change == "aux-nocount" ? 0 : 2;
        }
    }
    if (change == "off") MarqueeOffFlg = 1;
    if (change == "loading") LoadingFlg = 1;
    if (change == "unlinked") USBConnected = 0;
    if (change == "hidden") w->hide();
    w->SLOT_CheckMQ_Switch();
    QCOMPARE(w->marqueeTicker()->isActive(), starts);
}

void TestMainMarquee::mutedInputsStopAtStripEnd()
{
    {
        ModelLocker lock;
        for (auto &c : TestCurGroup().In) c.SoundOn = 0;
    }
    auto w = ShownWindow();
    QVERIFY(w);
    w->SLOT_CheckMQ_Switch();
    const QList<Frame> run = RunToEnd(*w);
    // The step after the body's last dot ends the run in the same tick.
    QCOMPARE(Changes(run, [](const Frame &f) { return f.in[0]; }), Range(0, InMarqueeStopIndex) << -1);
    QCOMPARE(Changes(run, [](const Frame &f) { return f.master; }), QList<int>{-1});
    QCOMPARE(Changes(run, [](const Frame &f) { return f.out[0]; }), QList<int>{-1});
    QVERIFY(!w->marqueeTicker()->isActive());

    // One visible input on, even one that is not playing, carries it on.
    {
        ModelLocker lock;
        TestCurGroup().In[7].SoundOn = 1;
    }
    const QList<Frame> on = RunToEnd(*w);
    QVERIFY(Changes(on, [](const Frame &f) { return f.out[0]; }).contains(OutMarqueePoints.size()));
}

void TestMainMarquee::mutedMasterStopsEarly()
{
    {
        ModelLocker lock;
        TestSysData().MasterSoundOn = 0;
    }
    auto w = ShownWindow();
    QVERIFY(w);
    w->SLOT_CheckMQ_Switch();
    const QList<Frame> run = RunToEnd(*w);
    const int nMid = MainMarqueePoints.size();
    QCOMPARE(Changes(run, [](const Frame &f) { return f.in[0]; }), Range(0, InMarqueePoints.size() + 2)
                                                                       << -1);
    // Its step 3 before the end ends the run in the same tick.
    QCOMPARE(Changes(run, [](const Frame &f) { return f.master; }),
             QList<int>{-1} << Range(0, nMid - 4) << -1);
    QCOMPARE(Changes(run, [](const Frame &f) { return f.out[0]; }), QList<int>{-1});
    QVERIFY(!w->marqueeTicker()->isActive());
}

void TestMainMarquee::linkLossEndsRun()
{
    SimProcessor sim;
    sim.setReportTimeUs(0);
    {
        ModelLocker lock;
        sim.setGroup(0, CurGroup);
        sim.setSystem(SysData);
    }
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingFlg, 30000);
    w.marqueeRecheckTimer()->stop();
    // 3 s after the link came up the window asks for a run.
    emit w.checkMarquee();
    QVERIFY(w.marqueeTicker()->isActive());
    for (int t = 0; t < 5; ++t) w.SLOT_MarqueeAnimationFun();
    QVERIFY(w.inputStrip(0)->MarqueeStep() >= 0);

    sim.unplug();
    MsgCatcher msgs;
    QSignalSpy rechecked(w.marqueeRecheckTimer(), &QTimer::timeout);
    Deliver(w, sim.path(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
    QVERIFY(!w.marqueeTicker()->isActive());
    QCOMPARE(w.marqueeStepNow(), -1);
    QCOMPARE(w.inputStrip(0)->MarqueeStep(), -1);
    QCOMPARE(w.masterPanel()->marqueeStep(), -1);
    // Neither the re-check the loss set off nor the late start after the link
    // came up starts a run without a link. (A busy machine may have run the
    // re-check already: it is waited for, not expected still pending.)
    QVERIFY(w.marqueeRecheckTimer()->isActive() || rechecked.count() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(rechecked.count() > 0, 30000);
    QVERIFY(!w.marqueeTicker()->isActive());
    w.SLOT_CheckMQ_Switch();
    emit w.checkMarquee();
    QVERIFY(!w.marqueeTicker()->isActive());
}

void TestMainMarquee::dotsUnderSeeThroughControlsRepaint()
{
    auto w = ShownWindow();
    QVERIFY(w);
    auto dotAt = [](const QList<QPoint> &points, int i) {
        return QRect(points[i], QSize(StripPaint::DotSize, StripPaint::DotSize));
    };
    // The role button of the digital inputs draws nothing of its own: the
    // dots under it show through and each step must repaint them.
    for (int ch : {0, 1, 2}) {
        InputDlg *s = w->inputStrip(ch);
        QWidget *role = s->RoleButton();
        QVERIFY(role->isVisible());
        const QRect area(role->mapTo(s, QPoint(0, 0)), role->size());
        int under = 0;
        for (int i = 0; i < InMarqueePoints.size(); ++i) {
            const QRect dot = dotAt(InMarqueePoints, i);
            if (!area.contains(dot)) continue;
            ++under;
            QVERIFY2(StripPaint::WindowRect(s, InMarqueePoints, i).contains(dot),
                     qPrintable(QString("input %1, dot %2").arg(ch).arg(i)));
        }
        QVERIFY2(under > 0, qPrintable(QString("input %1").arg(ch)));
    }

    // Only an opaque, visible child hides a dot.
    OutputDlg *out = w->outputStrip(0);
    const int i = 3;
    const QRect dot = dotAt(OutMarqueePoints, i);
    auto *cover = new QWidget(out);
    cover->setGeometry(dot.adjusted(-2, -2, 2, 2));
    cover->show();
    QVERIFY(StripPaint::WindowRect(out, OutMarqueePoints, i).contains(dot)); // draws nothing
    cover->setAutoFillBackground(true);
    QPalette p = cover->palette();
    p.setColor(cover->backgroundRole(), Qt::black);
    cover->setPalette(p);
    QVERIFY(!StripPaint::WindowRect(out, OutMarqueePoints, i).intersects(dot));
    cover->hide();
    QVERIFY(StripPaint::WindowRect(out, OutMarqueePoints, i).contains(dot));
    delete cover;
}

void TestMainMarquee::closeFadeEndsTheLight()
{
    auto w = ShownWindow();
    QVERIFY(w);
    w->SLOT_CheckMQ_Switch();
    QVERIFY(w->marqueeTicker()->isActive());
    auto *close = w->findChild<QPushButton *>("btnMenu_Close");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!w->marqueeTicker()->isActive());
    QVERIFY(!w->marqueeRecheckTimer()->isActive());
    // Nothing starts it again while the window fades: not the late start
    // after the link came up, not the end of a run.
    emit w->checkMarquee();
    w->SLOT_ResetMQ();
    QVERIFY(!w->marqueeTicker()->isActive());
    QVERIFY(!w->marqueeRecheckTimer()->isActive());
    // One fade, however often the button is pressed.
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(w->findChildren<QAbstractAnimation *>().size(), 1);
    w.reset(); // before the fade ends: ending the event loop is not the test's
}

QTEST_MAIN(TestMainMarquee)
#include "tst_main_marquee.moc"
