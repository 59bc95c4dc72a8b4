// The main window's channel traffic: the selection frames, the phase
// pop-ups, the per-channel EQ, crossover and delay dialogs, the generator,
// output mute with links and the modal tools opened from the menus.
#include "shell/Zentor.h"

#include "channels/CH_Map_Button.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/DelayDlg.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/Advanced_Dlg.h"
#include "setup/MixInputDlg.h"
#include "setup/SetupSequence.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "tools/RTADlg.h"
#include "tools/SignalGenDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QPropertyAnimation>

namespace {

// An open window asked for again: back to normal when minimised, else to the front.
void Raise(QWidget *d)
{
    d->show();
    if (d->isMinimized()) {
        d->setWindowState((d->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    } else {
        d->raise();
        d->activateWindow();
    }
}

bool PhaseNormal(int kind, int ch)
{
    ModelLocker lock;
    return (kind == CHKindIn ? CurGroup.In[ch].Phase : CurGroup.Out[ch].Phase) == 0;
}

} // namespace

void Zentor::WireChannels()
{
    for (int n = 0; n < InCHCount - 1; ++n) {
        connect(inStrips[n], &InputDlg::CHPormpt_Clicked, this, &Zentor::SLOT_InputAnimationFrame);
        connect(inStrips[n], &InputDlg::enteredPhase, this, &Zentor::SLOT_Show_InPhase_Status);
        connect(inStrips[n], &InputDlg::leavedPhase, this, &Zentor::SLOT_Hide_InPhase_Status);
    }
    for (int n = 0; n < OutCHCount; ++n) {
        connect(outStrips[n], &OutputDlg::CHPormpt_Clicked, this, &Zentor::SLOT_OutputAnimationFrame);
        connect(outStrips[n], &OutputDlg::showDelayDlg, this, &Zentor::SLOT_ShowDelayDlg);
        connect(outStrips[n], &OutputDlg::updateDelayDlg, this, &Zentor::Update_Delay_Dlg);
        connect(outStrips[n], &OutputDlg::enteredPhase, this, &Zentor::SLOT_Show_OutPhase_Status);
        connect(outStrips[n], &OutputDlg::leavedPhase, this, &Zentor::SLOT_Hide_OutPhase_Status);
    }
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::showSignalGen_Dlg, this, &Zentor::SLOT_Show_SignalGenDlg);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openMixInput_Dlg, this, &Zentor::SLOT_Show_MixIput_Dlg);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openAdv_Dlg, this, &Zentor::SLOT_Show_Advanced_Dlg);
    connect(ui.QB_File_Menu, &PresetFileBtn::openCFP_Dlg, this, &Zentor::SLOT_Show_CFP_Dlg);
}

// ---- selection frames -------------------------------------------------------

void Zentor::MoveFrame(ChannelAnimationFrame *frame, QPointer<QPropertyAnimation> &anim, const QRect &from,
                       const QRect &to)
{
    frame->setAnimation(false);
    // A move still running would fight the new one over the geometry.
    if (anim) anim->stop();
    auto *a = new QPropertyAnimation(frame, "geometry", frame);
    a->setDuration(600);
    a->setEasingCurve(QEasingCurve::OutElastic);
    a->setStartValue(from);
    a->setEndValue(to);
    anim = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void Zentor::SLOT_InputAnimationFrame(int mRoute)
{
    InputDlg *strip = inputStrip(mRoute);
    if (!strip || DataLockFlg) return;
    inFrameCH = mRoute;
    // Set even when the frame stays put: two strips may share a place (one not laid out yet).
    SelInCH = mRoute;
    if (inFrame->isHidden()) {
        inFrame->show();
        inFrame->setAnimation(true);
        if (!outFrame->isHidden()) {
            SelOutCH = -1;
            HideOutFrame();
        }
    }
    const QRect target = strip->geometry();
    if (inFrameRect == target) return; // the same strip again: the pulse goes on
    MoveFrame(inFrame, inFrameMove, inFrameRect, target);
    inFrameRect = target;
    inFrame->setAnimation(true);
}

void Zentor::SLOT_OutputAnimationFrame(int mRoute)
{
    OutputDlg *strip = outputStrip(mRoute);
    if (!strip || DataLockFlg) return;
    outFrameCH = mRoute;
    SelOutCH = mRoute;
    if (delayDlg) delayDlg->SetRoute(mRoute);
    if (RTABinding) {
        bool moved = false;
        {
            SystemEdit edit; // the analyzer's channel may change while the tuning is locked
            if (edit.RTAChannel() != mRoute) {
                edit.RTAChannel() = uint8_t(mRoute);
                moved = true;
            }
        }
        if (moved && rta) rta->UpdateCurCH();
    }
    if (outFrame->isHidden()) {
        outFrame->show();
        outFrame->setAnimation(true);
        if (!inFrame->isHidden()) {
            SelInCH = -1;
            HideInFrame();
        }
    }
    const QRect target = strip->geometry().adjusted(0, 5, 0, -5);
    if (outFrameRect == target) return;
    MoveFrame(outFrame, outFrameMove, outFrameRect, target);
    outFrameRect = target;
    outFrame->setAnimation(true);
}

void Zentor::HideInFrame()
{
    if (inFrameMove) inFrameMove->stop();
    // No frame, no selection: a key must not reach a channel the screen does not mark.
    SelInCH = -1;
    inFrameCH = -1;
    inFrameRect = QRect();
    inFrame->setAnimation(false);
    inFrame->setGeometry(inFrameRect);
    inFrame->hide();
}

void Zentor::HideOutFrame()
{
    if (outFrameMove) outFrameMove->stop();
    SelOutCH = -1;
    outFrameCH = -1;
    outFrameRect = QRect();
    outFrame->setAnimation(false);
    outFrame->setGeometry(outFrameRect);
    outFrame->hide();
}

void Zentor::FrameFollowsStrip(int kind)
{
    const bool in = kind == CHKindIn;
    const int ch = in ? inFrameCH : outFrameCH;
    if (ch == -1) return;
    if (!StripShown(kind, ch))
        in ? HideInFrame() : HideOutFrame();
    else if (in)
        SLOT_InputAnimationFrame(ch);
    else
        SLOT_OutputAnimationFrame(ch);
}

bool Zentor::StripShown(int kind, int ch) const
{
    QWidget *s = kind == CHKindIn ? static_cast<QWidget *>(inputStrip(ch)) : outputStrip(ch);
    return s && !s->isHidden();
}

int Zentor::ShownSelection(int kind) const
{
    const bool in = kind == CHKindIn;
    const int ch = in ? SelInCH : SelOutCH;
    if (ch == -1 || ch != (in ? inFrameCH : outFrameCH)) return -1;
    return StripShown(kind, ch) ? ch : -1;
}

// ---- strip refresh ----------------------------------------------------------

void Zentor::Update_Delay_Dlg(bool mFlag)
{
    // Its values follow the model; which channels it marks as linked is its own look.
    if (delayDlg && mFlag) delayDlg->MarkLinkedCH();
}

// ---- phase pop-ups ----------------------------------------------------------

namespace {

// Where a phase pop-up stands beside its strip: above the first strip it
// points down (position 1), at the last of a long list up (2), else sideways (0).
struct PhaseTipPlace
{
    int x;
    int firstDy, lastDy, middleDy;
    int longList; // more entries than this: the last strip's pop-up goes above
};

void ShowPhaseTip(NumLabel *tip, QWidget *strip, int kind, int ch, const QList<int> &active,
                  const PhaseTipPlace &at)
{
    if (active.isEmpty() || !strip) return;
    int y, position;
    if (ch == 0) {
        y = strip->y() + at.firstDy;
        position = 1;
    } else if (active.size() > at.longList && ch == active.last()) {
        y = strip->y() + at.lastDy;
        position = 2;
    } else {
        y = strip->y() + at.middleDy;
        position = 0;
    }
    tip->setPhasePixmap(PhaseNormal(kind, ch), position);
    tip->show();
    tip->raise();
    tip->move(at.x, y);
}

} // namespace

void Zentor::SLOT_Show_InPhase_Status(int mRoute)
{
    ShowPhaseTip(inPhaseTip, inputStrip(mRoute), CHKindIn, mRoute, ActiveInList,
                 {InColumnX[4] - 182, -11, -110, -59, 12});
}

void Zentor::SLOT_Hide_InPhase_Status()
{
    inPhaseTip->hide();
}

void Zentor::SLOT_Show_OutPhase_Status(int mRoute)
{
    ShowPhaseTip(outPhaseTip, outputStrip(mRoute), CHKindOut, mRoute, ActiveOutList,
                 {OutColumnX[3] + 37, -4, -105, -54, 10});
}

void Zentor::SLOT_Hide_OutPhase_Status()
{
    outPhaseTip->hide();
}

// ---- EQ and crossover dialogs -------------------------------------------------

EQDlgBase *Zentor::eqDialog(int kind, int ch) const
{
    if (kind == CHKindIn && ch >= 0 && ch < InCHCount) return inEQ[ch];
    if (kind == CHKindOut && ch >= 0 && ch < OutCHCount) return outEQ[ch];
    return nullptr;
}

HLPFDlgBase *Zentor::crossoverDialog(int kind, int ch) const
{
    if (kind == CHKindIn && ch >= 0 && ch < InCHCount) return inXover[ch];
    if (kind == CHKindOut && ch >= 0 && ch < OutCHCount) return outXover[ch];
    return nullptr;
}

bool Zentor::SelectChannel(int kind, int ch)
{
    if (kind == CHKindIn && inputStrip(ch)) {
        SLOT_InputAnimationFrame(ch);
        return true;
    }
    if (kind == CHKindOut && outputStrip(ch)) {
        SLOT_OutputAnimationFrame(ch);
        return true;
    }
    return false;
}

void Zentor::ShowEQDialog(int kind, int ch)
{
    if (!SelectChannel(kind, ch)) return;
    const bool in = kind == CHKindIn;
    QPointer<EQDlgBase> &slot = in ? inEQ[ch] : outEQ[ch];
    if (slot) {
        Raise(slot);
        return;
    }
    EQDlgBase *d = in ? static_cast<EQDlgBase *>(new InputEQDlg(nullptr)) : new OutputEQDlg(nullptr);
    slot = d;
    d->SetRoute(ch); // refreshes the controls too
    if (in) {
        connect(d, &EQDlgBase::UpdataEQButton, this, &Zentor::UpdataEQButtonSlot);
        connect(d, &EQDlgBase::closeDlg, this, &Zentor::SLOT_CloseInEQDlg);
    } else {
        connect(d, &EQDlgBase::UpdataEQButton, this, &Zentor::UpdataOutEQButtonSlot);
        connect(d, &EQDlgBase::closeDlg, this, &Zentor::SLOT_CloseOutEQDlg);
    }
    d->show();
}

void Zentor::ShowCrossoverDialog(int kind, int ch)
{
    if (!SelectChannel(kind, ch)) return;
    const bool in = kind == CHKindIn;
    QPointer<HLPFDlgBase> &slot = in ? inXover[ch] : outXover[ch];
    if (slot) {
        Raise(slot);
        return;
    }
    HLPFDlgBase *d =
        in ? static_cast<HLPFDlgBase *>(new Input_HLPFDlg(nullptr)) : new Output_HLPFDlg(nullptr);
    slot = d;
    d->SetRoute(ch);
    d->UpdateCtrls(d->BothItem());
    if (in) {
        connect(d, &HLPFDlgBase::UpdataHLButton, this, &Zentor::UpdateHLButtonSlot);
        connect(d, &HLPFDlgBase::closeDlg, this, &Zentor::SLOT_CloseInHLPFDlg);
    } else {
        connect(d, &HLPFDlgBase::UpdataHLButton, this, &Zentor::UpdataOutHLButtonSlot);
        connect(d, &HLPFDlgBase::closeDlg, this, &Zentor::SLOT_CloseOutHLPFDlg);
    }
    d->show();
}

void Zentor::ShowInputEQDlg(int mRoute)
{
    ShowEQDialog(CHKindIn, mRoute);
}

void Zentor::ShowInputHLPFDlg(int mRoute)
{
    ShowCrossoverDialog(CHKindIn, mRoute);
}

void Zentor::SLOT_ShowOutputEQDlg(int mRoute)
{
    ShowEQDialog(CHKindOut, mRoute);
}

void Zentor::SLOT_ShowOutputHLPFDlg(int mRoute)
{
    ShowCrossoverDialog(CHKindOut, mRoute);
}

// Asked to close from the dialog's own signal: deleted once that has returned.
template <typename D> static void CloseLater(QPointer<D> &slot)
{
    D *d = slot;
    slot = nullptr;
    DeleteWindowLater(d);
}

void Zentor::SLOT_CloseInEQDlg(int mRoute)
{
    if (mRoute >= 0 && mRoute < InCHCount) CloseLater(inEQ[mRoute]);
}

void Zentor::SLOT_CloseInHLPFDlg(int mRoute)
{
    if (mRoute >= 0 && mRoute < InCHCount) CloseLater(inXover[mRoute]);
}

void Zentor::SLOT_CloseOutEQDlg(int mRoute)
{
    if (mRoute >= 0 && mRoute < OutCHCount) CloseLater(outEQ[mRoute]);
}

void Zentor::SLOT_CloseOutHLPFDlg(int mRoute)
{
    if (mRoute >= 0 && mRoute < OutCHCount) CloseLater(outXover[mRoute]);
}

// An edit in a dialog selects its channel; the strips and the dialogs of the
// edited and the linked channels follow the model's change signal.
void Zentor::UpdataEQButtonSlot(int mRoute)
{
    SelectChannel(CHKindIn, mRoute);
}

void Zentor::UpdataOutEQButtonSlot(int mRoute)
{
    SelectChannel(CHKindOut, mRoute);
}

void Zentor::UpdateHLButtonSlot(int mRoute, int)
{
    SelectChannel(CHKindIn, mRoute);
}

void Zentor::UpdataOutHLButtonSlot(int mRoute, int)
{
    SelectChannel(CHKindOut, mRoute);
}

// ---- output mute with links --------------------------------------------------

void Zentor::SLOT_CHMute_Clicked(int mRoute, int)
{
    if (!outputStrip(mRoute)) return;
    // The strips, the generator and the delay dialog follow the change signal.
    MirrorOutputMute(mRoute);
}

// ---- delay dialog, generator -------------------------------------------------

void Zentor::SLOT_ShowDelayDlg(int mRoute)
{
    if (!outputStrip(mRoute)) return;
    if (delayDlg) {
        Raise(delayDlg);
    } else {
        auto *d = new DelayDlg(nullptr); // deletes itself when closed
        delayDlg = d;
        connect(d, &DelayDlg::closeDelayDlg, this, &Zentor::SLOT_CloseDelayDlg);
        connect(d, &DelayDlg::CHPormpt_Clicked, this, &Zentor::SLOT_OutputAnimationFrame);
        connect(d, &DelayDlg::chMuteClicked, this, &Zentor::SLOT_CHMute_Clicked);
        d->show();
    }
    delayDlg->SetRoute(mRoute);
}

void Zentor::SLOT_CloseDelayDlg()
{
    delayDlg = nullptr;
}

void Zentor::SLOT_Show_SignalGenDlg()
{
    if (signalGen) {
        Raise(signalGen);
        return;
    }
    auto *d = new SignalGenDlg(nullptr);
    signalGen = d;
    connect(d, &SignalGenDlg::chMute_Clicked, this, &Zentor::SLOT_CHMute_Clicked);
    connect(d, &SignalGenDlg::closeDlg, this, &Zentor::SLOT_CloseSignalGenDlg);
    d->show();
}

void Zentor::SLOT_CloseSignalGenDlg()
{
    // Asked from the generator's own signal: deleted once that has returned.
    CloseLater(signalGen);
}

// ---- modal tools -------------------------------------------------------------

// Built for each use and run modally as ask's loop; slot names it while it is open.
// Its controls edit live, each edit on the tuning shown then: it answers nothing.
template <typename D, typename Wire> static void RunModal(QPointer<D> &slot, AskLoop &ask, Wire wire)
{
    auto *d = new D(nullptr);
    slot = d;
    wire(d);
    ask.show(d);
    DeleteWindowLater(d);
    slot = nullptr;
}

void Zentor::SLOT_Show_CFP_Dlg()
{
    AskLoop ask("sheet", this);
    RunModal(sheetDlg, ask, [](ConfigPrint_Dlg *) {});
}

void Zentor::SLOT_Show_MixIput_Dlg()
{
    AskLoop ask("mixer", this);
    RunModal(mixerDlg, ask, [](MixInputDlg *) {});
}

void Zentor::SLOT_Show_Advanced_Dlg()
{
    AskLoop ask("advanced dialog", this);
    RunModal(advancedDlg, ask,
             [this](Advanced_Dlg *d) { connect(d, &Advanced_Dlg::resetMQ, this, &Zentor::SLOT_ResetMQ); });
}

QPropertyAnimation *Zentor::inputFrameMove() const
{
    return inFrameMove;
}

QPropertyAnimation *Zentor::outputFrameMove() const
{
    return outFrameMove;
}
