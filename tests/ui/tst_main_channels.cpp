// The main window's channel traffic: the selection frames, the phase pop-ups,
// the per-channel dialogs and their relays to linked channels, output mute
// with links, the delay dialog, the generator and the modal tools.
#include "UiTestHelpers.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/DelayButton.h"
#include "channels/DelayDlg.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/MuteButton.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "eq/EQBandRow.h"
#include "eq/EQFilter.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/SignalCH_Form.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QComboBox>
#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Shows the first count strips of a pane and hides the others, then lays the pane out.
void ShowStrips(Zentor &w, bool input, int count)
{
    const int total = input ? InCHCount - 1 : OutCHCount;
    for (int n = 0; n < total; ++n) {
        QWidget *s = input ? static_cast<QWidget *>(w.inputStrip(n)) : w.outputStrip(n);
        s->setVisible(n < count);
    }
    if (input)
        w.SLOT_ResetInCtrl_Postion();
    else
        w.SLOT_ResetOutCtrl_Postion();
}

void LinkInputs(QList<int> chans, int group)
{
    ModelLocker lock;
    for (int c : chans) {
        InLinkGroup[c] = group;
        TestCurGroup().In[c].LinkGroup = uint8_t(group);
    }
}

void LinkOutputs(QList<int> chans, int group)
{
    ModelLocker lock;
    for (int c : chans) {
        OutLinkGroup[c] = group;
        TestCurGroup().Out[c].LinkGroup = uint8_t(group);
    }
}

// The window's layout at its size now: the layouts' own requests, then the
// strips' placement the resize asked for (it runs again when its timer
// fires, and then moves nothing).
void Place(Zentor &w)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w.SLOT_ResetInCtrl_Postion();
    w.SLOT_ResetOutCtrl_Postion();
}

} // namespace

class TestMainChannels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void framesMarkOneChannel();
    void outputFrameMovesTheFollowers();
    void framesFollowTheLayout_data();
    void framesFollowTheLayout();
    void phasePopups_data();
    void phasePopups();
    void dialogsOpenOnceAndComeBack_data();
    void dialogsOpenOnceAndComeBack();
    void crossoverFollowsLinks_data();
    void crossoverFollowsLinks();
    void bypassAllReachesLinkedChannels();
    void muteWithLinks_data();
    void muteWithLinks();
    void delayDialog();
    void generatorDeletedLater();
    void modalTools_data();
    void modalTools();
    void look();

private:
    std::unique_ptr<Zentor> w;
};

void TestMainChannels::initTestCase()
{
    LoadDefaultTheme();
}

void TestMainChannels::init()
{
    InitDefaultData();
    WriteCloseGuideFlg(true);
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    RTABinding = 0;
    w = std::make_unique<Zentor>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    Place(*w);
    // Twice: the first placement brings the panes' scroll bars, the second
    // places the strips at the width they leave. A placement timer of the
    // window that fires late, on a busy machine, then moves nothing.
    for (int i = 0; i < 2; ++i) {
        ShowStrips(*w, true, InCHCount - 1);
        ShowStrips(*w, false, OutCHCount);
    }
    // The constructor reads the link settings; each test sets its own.
    for (int p = 0; p < LinkSetCount; ++p) InLinkSet[p] = OutLinkSet[p] = 0;
    SelInCH = SelOutCH = -1;
}

void TestMainChannels::cleanup()
{
    w.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataLockFlg = 0;
    RTABinding = 0;
    InitDefaultData();
}

void TestMainChannels::framesMarkOneChannel()
{
    ChannelAnimationFrame *in = w->inputFrame();
    ChannelAnimationFrame *out = w->outputFrame();
    QVERIFY(in->isHidden() && out->isHidden());

    emit w->inputStrip(3)->CHPormpt_Clicked(3);
    const QRect target = w->inputStrip(3)->geometry();
    QVERIFY(in->isVisible());
    QVERIFY(in->IsPulsing());
    QCOMPARE(SelInCH, 3);
    QCOMPARE(w->inputFrameRect(), target);
    QPointer<QPropertyAnimation> move = w->inputFrameMove();
    QVERIFY(move);
    QCOMPARE(move->state(), QAbstractAnimation::Running);
    QCOMPARE(move->duration(), 600);
    QCOMPARE(move->easingCurve().type(), QEasingCurve::OutElastic);
    QCOMPARE(move->endValue().toRect(), target);

    // The same strip again while it moves: the move is not restarted.
    const int t = move->currentTime();
    QuietFor(30);
    emit w->inputStrip(3)->CHPormpt_Clicked(3);
    QCOMPARE(w->inputFrameMove(), move.data());
    QVERIFY(move->currentTime() >= t);
    QCOMPARE(in->findChildren<QPropertyAnimation *>().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!move, 20000); // deleted when it stops
    QCOMPARE(in->geometry(), target);
    emit w->inputStrip(3)->CHPormpt_Clicked(3);
    QVERIFY(!w->inputFrameMove());

    // An output hides the input frame and clears its selection.
    emit w->outputStrip(2)->CHPormpt_Clicked(2);
    QVERIFY(in->isHidden());
    QVERIFY(!in->IsPulsing());
    QCOMPARE(in->geometry(), QRect());
    QCOMPARE(w->inputFrameChannel(), -1);
    QCOMPARE(SelInCH, -1);
    QCOMPARE(SelOutCH, 2);
    QCOMPARE(w->outputFrameRect(), w->outputStrip(2)->geometry().adjusted(0, 5, 0, -5));
    // And back: at most one channel is selected.
    emit w->inputStrip(5)->CHPormpt_Clicked(5);
    QVERIFY(out->isHidden());
    QCOMPARE(SelOutCH, -1);
    QCOMPARE(SelInCH, 5);
    // A frame that comes back starts from nothing, not from where it stood.
    QCOMPARE(w->inputFrameMove()->startValue().toRect(), QRect());

    // No channel, and nothing new while the data are locked.
    emit w->inputStrip(6)->CHPormpt_Clicked(-1);
    QCOMPARE(SelInCH, 5);
    DataLockFlg = 1;
    emit w->inputStrip(7)->CHPormpt_Clicked(7);
    emit w->outputStrip(7)->CHPormpt_Clicked(7);
    QCOMPARE(SelInCH, 5);
    QCOMPARE(SelOutCH, -1);
    QVERIFY(out->isHidden());
    // The lock's own clearing.
    w->HideInFrame();
    QVERIFY(in->isHidden());
    QCOMPARE(w->inputFrameRect(), QRect());
    QCOMPARE(SelInCH, -1); // no frame, no selection
}

void TestMainChannels::framesFollowTheLayout_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("change");
    for (bool input : {true, false}) {
        const char *pane = input ? "input, " : "output, ";
        QTest::newRow(qPrintable(pane + QString("resize"))) << input << "resize";
        QTest::newRow(qPrintable(pane + QString("maximise and restore"))) << input << "maximise";
        QTest::newRow(qPrintable(pane + QString("strips above laid away"))) << input << "strips";
    }
}

// Wherever the layout puts the marked strip, its frame follows it there; a
// strip the layout hides takes its frame and its selection along.
void TestMainChannels::framesFollowTheLayout()
{
    QFETCH(bool, input);
    QFETCH(QString, change);
    const int ch = input ? 9 : 6;
    QWidget *strip = input ? static_cast<QWidget *>(w->inputStrip(ch)) : w->outputStrip(ch);
    ChannelAnimationFrame *frame = input ? w->inputFrame() : w->outputFrame();
    auto marks = [&] {
        const QRect r = strip->geometry();
        return input ? r : r.adjusted(0, 5, 0, -5);
    };
    auto follows = [&] {
        const QRect stored = input ? w->inputFrameRect() : w->outputFrameRect();
        return stored == marks() && frame->geometry() == marks() && frame->isVisible();
    };
    if (input)
        w->SLOT_InputAnimationFrame(ch);
    else
        w->SLOT_OutputAnimationFrame(ch);
    QTRY_VERIFY(follows());
    const QRect before = strip->geometry();

    if (change == "resize") {
        w->resize(w->width() + 335, w->height() + 60);
    } else if (change == "maximise") {
        // Larger than the screen first, so that both steps change the size.
        w->resize(QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(w->size()) +
                  QSize(400, 300));
        QTRY_VERIFY(strip->geometry() != before);
        QTRY_VERIFY_WITH_TIMEOUT(follows(), 20000);
        const QRect large = strip->geometry();
        QTest::mouseClick(w->form().btnMenu_Max, Qt::LeftButton);
        QVERIFY(w->frame()->isMaximised());
        QTRY_VERIFY(strip->geometry() != large);
        QTRY_VERIFY_WITH_TIMEOUT(follows(), 20000);
        QTest::mouseClick(w->form().btnMenu_Max, Qt::LeftButton);
        QTRY_VERIFY(strip->geometry() == large);
    } else {
        for (int n = 0; n < ch; ++n)
            (input ? static_cast<QWidget *>(w->inputStrip(n)) : w->outputStrip(n))->hide();
        if (input)
            w->SLOT_ResetInCtrl_Postion();
        else
            w->SLOT_ResetOutCtrl_Postion();
        QCOMPARE(strip->y(), 0);
    }
    QTRY_VERIFY(strip->geometry() != before);
    QTRY_VERIFY_WITH_TIMEOUT(follows(), 20000);
    QCOMPARE(input ? SelInCH : SelOutCH, ch);
    MaybeSaveGrab(w.get(), QString("frame_follows_%1_%2").arg(input ? "in" : "out", change));

    // Laid away: no frame, and no selection a key could still reach.
    ShowStrips(*w, input, ch);
    QVERIFY(frame->isHidden());
    QCOMPARE(input ? w->inputFrameChannel() : w->outputFrameChannel(), -1);
    QCOMPARE(input ? SelInCH : SelOutCH, -1);
}

void TestMainChannels::outputFrameMovesTheFollowers()
{
    // The analyzer follows the selection only while bound.
    QTRY_VERIFY(w->analyzer());
    TestSysData().RTAChannel = 0;
    emit w->outputStrip(4)->CHPormpt_Clicked(4);
    QCOMPARE(int(SysData.RTAChannel), 0);
    RTABinding = 1;
    emit w->outputStrip(6)->CHPormpt_Clicked(6);
    QCOMPARE(int(SysData.RTAChannel), 6);
    // The analyzer's own choice moves the selection.
    emit w->analyzer()->outCH_Changed(9);
    QCOMPARE(SelOutCH, 9);

    // The open delay dialog follows, and its own choice moves the frame.
    w->SLOT_ShowDelayDlg(1);
    DelayDlg *d = w->delayDialog();
    QVERIFY(d);
    emit w->outputStrip(3)->CHPormpt_Clicked(3);
    QCOMPARE(d->currentRoute(), 3);
    emit d->CHPormpt_Clicked(8);
    QCOMPARE(SelOutCH, 8);
    QCOMPARE(w->outputFrameChannel(), 8);
}

void TestMainChannels::phasePopups_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("picture");

    QTest::newRow("input 0 at the top") << true << 19 << 0 << false << -11 << "Top_Phase_Normal";
    QTest::newRow("input 0 inverted") << true << 19 << 0 << true << -11 << "Top_Phase_Sel";
    QTest::newRow("input in the middle") << true << 19 << 7 << false << -59 << "Phase_Normal";
    QTest::newRow("last of 13 inputs") << true << 13 << 12 << true << -110 << "Botton_Phase_Sel";
    QTest::newRow("last of 12 inputs") << true << 12 << 11 << false << -59 << "Phase_Normal";
    QTest::newRow("output 0 at the top") << false << 16 << 0 << false << -4 << "Top_Phase_Normal";
    QTest::newRow("output in the middle") << false << 16 << 5 << true << -54 << "Phase_Sel";
    QTest::newRow("last of 11 outputs") << false << 11 << 10 << false << -105 << "Botton_Phase_Normal";
    QTest::newRow("last of 10 outputs") << false << 10 << 9 << false << -54 << "Phase_Normal";
}

void TestMainChannels::phasePopups()
{
    QFETCH(bool, input);
    QFETCH(int, visible);
    QFETCH(int, ch);
    QFETCH(bool, inverted);
    QFETCH(int, dy);
    QFETCH(QString, picture);

    ShowStrips(*w, input, visible);
    {
        ModelLocker lock;
        (input ? TestCurGroup().In[ch].Phase : TestCurGroup().Out[ch].Phase) = inverted ? 1 : 0;
    }
    QWidget *strip = input ? static_cast<QWidget *>(w->inputStrip(ch)) : w->outputStrip(ch);
    NumLabel *tip = input ? w->inputPhaseTip() : w->outputPhaseTip();
    if (input)
        emit w->inputStrip(ch)->enteredPhase(ch);
    else
        emit w->outputStrip(ch)->enteredPhase(ch);
    QVERIFY(tip->isVisible());
    const int x = input ? InColumnX[4] - 182 : OutColumnX[3] + 37;
    QCOMPARE(tip->pos(), QPoint(x, strip->y() + dy));
    const QImage want = QPixmap((input ? ThemeInputPath : ThemeOutputPath) + picture).toImage();
    QVERIFY(!want.isNull());
    QCOMPARE(tip->pixmap(Qt::ReturnByValue).toImage(), want);
    if (input)
        emit w->inputStrip(ch)->leavedPhase();
    else
        emit w->outputStrip(ch)->leavedPhase();
    QVERIFY(tip->isHidden());
}

using Opener = void (Zentor::*)(int);

void TestMainChannels::dialogsOpenOnceAndComeBack_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("eq");
    QTest::newRow("input EQ") << true << true;
    QTest::newRow("input crossover") << true << false;
    QTest::newRow("output EQ") << false << true;
    QTest::newRow("output crossover") << false << false;
}

void TestMainChannels::dialogsOpenOnceAndComeBack()
{
    QFETCH(bool, input);
    QFETCH(bool, eq);
    const int kind = input ? CHKindIn : CHKindOut;
    const int ch = 4;
    auto open = [&] {
        if (input && eq) emit w->inputStrip(ch)->showInputEQDlg(ch);
        if (input && !eq) emit w->inputStrip(ch)->showInputHLPFDlg(ch);
        if (!input && eq) emit w->outputStrip(ch)->showEQDlg(ch);
        if (!input && !eq) emit w->outputStrip(ch)->showHLPDlg(ch);
    };
    auto dialog = [&]() -> QDialog * {
        if (eq) return w->eqDialog(kind, ch);
        return w->crossoverDialog(kind, ch);
    };
    // The other pane's channel is marked first: opening moves the selection.
    if (input)
        w->SLOT_OutputAnimationFrame(1);
    else
        w->SLOT_InputAnimationFrame(1);
    open();
    QPointer<QDialog> d = dialog();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(!d->parent());
    QCOMPARE(input ? SelInCH : SelOutCH, ch);
    QCOMPARE(input ? SelOutCH : SelInCH, -1);

    d->showMinimized();
    QVERIFY(d->isMinimized());
    open();
    QCOMPARE(dialog(), d.data());
    QVERIFY(!d->isMinimized());
    QVERIFY(d->isVisible());

    // Its close button: the entry is cleared, the dialog goes once its signal has returned.
    auto *close = d->findChild<QPushButton *>("QB_Close");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dialog());
    QTRY_VERIFY(!d);
    open();
    QVERIFY(dialog());
    QVERIFY(dialog() != nullptr && dialog()->isVisible());
}

void TestMainChannels::crossoverFollowsLinks_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("crossover link off") << false;
    QTest::newRow("crossover link on") << true;
}

void TestMainChannels::crossoverFollowsLinks()
{
    QFETCH(bool, linked);
    LinkInputs({3, 5}, 2);
    InLinkSet[LinkXover] = linked ? 1 : 0;
    w->ShowInputHLPFDlg(5);
    w->ShowInputHLPFDlg(3);
    HLPFDlgBase *d3 = w->crossoverDialog(CHKindIn, 3);
    HLPFDlgBase *d5 = w->crossoverDialog(CHKindIn, 5);
    QVERIFY(d3 && d5);
    QTRY_VERIFY(!w->inputFrameMove()); // the frame has stopped over input 3
    QuietFor(20);
    PaintCounter thumb3(w->inputStrip(3)->XoverThumb());
    PaintCounter thumb5(w->inputStrip(5)->XoverThumb());

    // A frequency typed into input 3's dialog.
    auto *hi3 = d3->findChild<NumSpin *>("QSP_HiFreq");
    auto *hi5 = d5->findChild<NumSpin *>("QSP_HiFreq");
    QVERIFY(hi3 && hi5);
    const int before5 = hi5->value();
    // Linked channels move by the same step.
    const int f3 = hi3->value() + 100;
    hi3->textEditor()->setText(QString::number(f3));
    hi3->commitText();
    QCOMPARE(int(CurGroup.In[3].HLPF.HiFreq), f3);
    QTRY_VERIFY(thumb3.paints > 0);
    QCOMPARE(hi5->value(), linked ? before5 + 100 : before5);

    // The high-pass switched off on input 3.
    auto *sw3 = d3->findChild<myPushButton *>("QB_HiFreq_switch");
    auto *sw5 = d5->findChild<myPushButton *>("QB_HiFreq_switch");
    QVERIFY(sw3 && sw5);
    const bool was5 = sw5->isSelected();
    thumb3.paints = thumb5.paints = 0;
    QTest::mouseClick(sw3, Qt::LeftButton);
    QVERIFY(sw3->isSelected() != was5 || linked);
    QCOMPARE(int(CurGroup.In[5].HLPF.HiFreq) == 20, linked);
    // Input 5's dialog and thumbnail follow its record once the change signal has arrived.
    QTRY_COMPARE(sw5->isSelected(), linked ? sw3->isSelected() : was5);
    QTRY_VERIFY(thumb3.paints > 0);
    if (linked) {
        QTRY_VERIFY(thumb5.paints > 0);
    } else {
        QuietFor(30);
        QCOMPARE(thumb5.paints, 0);
    }

    // An edit in a dialog selects its channel.
    w->SLOT_OutputAnimationFrame(1);
    auto *lo5 = d5->findChild<NumSpin *>("QSP_LoFreq");
    QVERIFY(lo5);
    lo5->textEditor()->setText(QString::number(lo5->value() - 100));
    lo5->commitText();
    QCOMPARE(SelInCH, 5);
    QCOMPARE(SelOutCH, -1);
}

void TestMainChannels::bypassAllReachesLinkedChannels()
{
    // Bypassed from input 4's dialog: input 5 has gains of its own and no
    // dialog, input 6 has its dialog open.
    LinkInputs({4, 5, 6}, 1);
    InLinkSet[LinkEQ] = 1;
    {
        ModelLocker lock;
        TestCurGroup().In[4].EQ[2].Gain = 620;
        TestCurGroup().In[5].EQ[2].Gain = 690;
        TestCurGroup().In[6].EQ[2].Gain = 650;
    }
    w->ShowInputEQDlg(6);
    w->ShowInputEQDlg(4);
    EQDlgBase *d4 = w->eqDialog(CHKindIn, 4);
    EQDlgBase *d6 = w->eqDialog(CHKindIn, 6);
    QVERIFY(d4 && d6);
    QVERIFY(!w->eqDialog(CHKindIn, 5));
    const EQFilter *thumb5 = w->inputStrip(5)->EQThumb()->Filter();
    const auto click = [&] {
        OnNextModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
        QTest::mouseClick(d4->ByPassAllButton(), Qt::LeftButton);
    };
    click();
    for (int ch : {4, 5, 6}) QCOMPARE(int(CurGroup.In[ch].EQ[2].Gain), int(BandGainFlat));
    QTRY_VERIFY(!d6->ByPassAllButton()->isSelected());
    QTRY_COMPARE(thumb5->BandGain[2], int(BandGainFlat));
    click();
    QCOMPARE(int(CurGroup.In[4].EQ[2].Gain), 620);
    QCOMPARE(int(CurGroup.In[5].EQ[2].Gain), 690);
    QCOMPARE(int(CurGroup.In[6].EQ[2].Gain), 650);
    QTRY_VERIFY(d6->ByPassAllButton()->isSelected());
    QTRY_COMPARE(thumb5->BandGain[2], 690);
    QCOMPARE(d6->Row(2)->GainSpin()->value(), 650);
}

void TestMainChannels::muteWithLinks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("muteLinked");
    QTest::newRow("from the strip") << "strip" << true;
    QTest::newRow("from the delay dialog") << "delay" << true;
    QTest::newRow("from the generator") << "generator" << true;
    QTest::newRow("mute link off") << "strip" << false;
}

// A mute clicked in any window reaches the link group, and every window
// shows both outputs once the change signal has arrived.
void TestMainChannels::muteWithLinks()
{
    QFETCH(QString, from);
    QFETCH(bool, muteLinked);
    LinkOutputs({2, 4}, 1);
    OutLinkSet[LinkMute] = muteLinked ? 1 : 0;
    w->SLOT_Show_SignalGenDlg();
    w->SLOT_ShowDelayDlg(2);
    SignalGenDlg *gen = w->signalGenerator();
    DelayDlg *delay = w->delayDialog();
    QVERIFY(gen && delay);
    QTRY_VERIFY(w->outputStrip(4)->MuteButton()->isSelected()); // sound on
    auto delayButtons = [delay](int ch) {
        QList<MuteButton *> out;
        for (int i = 0; i < delay->controls().boxes.size(); ++i)
            if (delay->controls().boxes[i]->mRoute == ch && !delay->controls().boxes[i]->isHidden())
                out << delay->controls().buttons[i];
        return out;
    };
    QVERIFY(!delayButtons(2).isEmpty() && !delayButtons(4).isEmpty());
    if (from == "strip")
        QTest::mouseClick(w->outputStrip(2)->MuteButton(), Qt::LeftButton);
    else if (from == "delay")
        QTest::mouseClick(delayButtons(2).first(), Qt::LeftButton);
    else
        QTest::mouseClick(gen->row(2)->muteButton(), Qt::LeftButton);

    QCOMPARE(int(CurGroup.Out[2].SoundOn), 0);
    QCOMPARE(int(CurGroup.Out[4].SoundOn), muteLinked ? 0 : 1);
    for (int ch : {2, 4}) {
        const bool muted = ch == 2 || muteLinked;
        QTRY_COMPARE(w->outputStrip(ch)->MuteButton()->isSelected(), !muted);
        QTRY_COMPARE(gen->row(ch)->muteButton()->isSelected(), muted);
        for (MuteButton *b : delayButtons(ch)) QTRY_COMPARE(b->isMuted(), muted);
    }
}

void TestMainChannels::delayDialog()
{
    emit w->outputStrip(3)->showDelayDlg(3);
    QPointer<DelayDlg> d = w->delayDialog();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QCOMPARE(d->currentRoute(), 3);
    d->showMinimized();
    emit w->outputStrip(6)->showDelayDlg(6);
    QCOMPARE(w->delayDialog(), d.data());
    QVERIFY(!d->isMinimized());
    QCOMPARE(d->currentRoute(), 6);

    // A delay edit and a unit change reach the strips' delay buttons.
    DelayButton *b3 = w->outputStrip(3)->DelayBtn();
    {
        ModelLocker lock;
        TestCurGroup().Out[3].Delay = 960;
    }
    QTRY_COMPARE(b3->ValueText(), QString("10.000"));
    const QString unit = w->outputStrip(9)->DelayBtn()->UnitText();
    d->findChild<QComboBox *>("QCOMBOX_DelayUint")->setCurrentIndex(1);
    QCOMPARE(DelayUnit, DelayUnitCm);
    QTRY_VERIFY(w->outputStrip(9)->DelayBtn()->UnitText() != unit);
    {
        ModelLocker lock;
        DelayUnit = DelayUnitMs;
    }
    QTRY_COMPARE(w->outputStrip(9)->DelayBtn()->UnitText(), unit);

    // Closing clears the pointer; the dialog deletes itself.
    d->close();
    QVERIFY(!w->delayDialog());
    QTRY_VERIFY(!d);
    w->Update_Delay_Dlg(true); // no dialog: nothing
    emit w->outputStrip(5)->showDelayDlg(5);
    QVERIFY(w->delayDialog());
    QCOMPARE(w->delayDialog()->currentRoute(), 5);
}

void TestMainChannels::generatorDeletedLater()
{
    emit w->form().QB_Option_Menu->showSignalGen_Dlg();
    QPointer<SignalGenDlg> g = w->signalGenerator();
    QVERIFY(g);
    QVERIFY(g->isVisible());
    g->showMinimized();
    w->SLOT_Show_SignalGenDlg();
    QCOMPARE(w->signalGenerator(), g.data());
    QVERIFY(!g->isMinimized());
    g->on_QB_CloseDlg_clicked();
    QVERIFY(!w->signalGenerator());
    QVERIFY(g); // still inside its own signal's reach
    QTRY_VERIFY(!g);
}

void TestMainChannels::modalTools_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("installation sheet") << 0;
    QTest::newRow("mixer") << 1;
    QTest::newRow("advanced settings") << 2;
}

void TestMainChannels::modalTools()
{
    QFETCH(int, tool);
    auto current = [&]() -> QDialog * {
        if (tool == 0) return w->sheetDialog();
        if (tool == 1) return w->mixerDialog();
        return w->advancedDialog();
    };
    QPointer<QDialog> seen;
    bool wasCurrent = false;
    OnNextModal([&](QWidget *m) {
        seen = qobject_cast<QDialog *>(m);
        wasCurrent = seen && seen == current() && !seen->parent();
        m->close();
    });
    if (tool == 0) emit w->form().QB_File_Menu->openCFP_Dlg();
    if (tool == 1) emit w->form().QB_Option_Menu->openMixInput_Dlg();
    if (tool == 2) emit w->form().QB_Option_Menu->openAdv_Dlg();
    QVERIFY(wasCurrent);
    QVERIFY(!current());
    QTRY_VERIFY(!seen);
}

// Pictures for a look by eye (TRV_SAVE_GRABS names the folder).
void TestMainChannels::look()
{
    // The window with a frame over an input, an output and the last output,
    // in both languages: nothing sticks out or is cut off.
    QStringList problems;
    const auto Look = [&problems](QWidget *d, const QString &name) {
        for (const QString &p : LookProblems(d)) problems << name + ": " + p;
        MaybeSaveGrab(d, name);
    };
    w->resize(1600, 1000);
    QTRY_COMPARE(w->size(), QSize(1600, 1000));
    Place(*w);
    ShowStrips(*w, true, InCHCount - 1);
    ShowStrips(*w, false, OutCHCount);
    for (int lang : {2, 1}) {
        SetLanguage::instance()->setLanguage(lang);
        const QString tag = lang == 1 ? "en" : "zh";
        w->SLOT_InputAnimationFrame(6);
        emit w->inputStrip(6)->enteredPhase(6);
        QTRY_VERIFY_WITH_TIMEOUT(!w->inputFrameMove(), 20000); // the frame moves there
        Look(w.get(), "main-input-" + tag);
        emit w->inputStrip(6)->leavedPhase();
        w->SLOT_OutputAnimationFrame(0);
        emit w->outputStrip(0)->enteredPhase(0);
        QTRY_VERIFY_WITH_TIMEOUT(!w->outputFrameMove(), 20000); // the frame moves there
        Look(w.get(), "main-output-" + tag);
        emit w->outputStrip(0)->leavedPhase();
        emit w->outputStrip(15)->enteredPhase(15);
        Look(w.get(), "main-output-last-" + tag);
        emit w->outputStrip(15)->leavedPhase();
    }
    SetLanguage::instance()->setLanguage(2);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

QTEST_MAIN(TestMainChannels)
#include "tst_main_channels.moc"
