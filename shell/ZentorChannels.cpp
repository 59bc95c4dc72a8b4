// The main window's channel traffic: the selection frames, the phase
// pop-ups, the per-channel EQ, crossover and delay dialogs, the generator,
// output mute with links and the modal tools opened from the menus.
#include "shell/Zentor.h"

#include "channels/DelayDlg.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/Advanced_Dlg.h"
#include "setup/MixInputDlg.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "tools/SignalGenDlg.h"

namespace {

void Raise(QDialog *d)
{
    if (d->isMinimized())
        d->showNormal();
    else
        d->show();
    d->raise();
    d->activateWindow();
}

} // namespace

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

void Zentor::ShowEQDialog(int kind, int ch)
{
    const bool in = kind == CHKindIn;
    if ((in && !inputStrip(ch)) || (!in && !outputStrip(ch))) return;
    QPointer<EQDlgBase> &slot = in ? inEQ[ch] : outEQ[ch];
    if (!slot) {
        EQDlgBase *d = in ? static_cast<EQDlgBase *>(new InputEQDlg(nullptr)) : new OutputEQDlg(nullptr);
        d->SetRoute(ch);
        connect(d, &EQDlgBase::UpdataEQButton, this, [this, kind](int c) { RefreshEQOf(kind, c); });
        // Asked to close from its own signal: deleted once that has returned.
        connect(d, &EQDlgBase::closeDlg, d, &QObject::deleteLater);
        slot = d;
    }
    Raise(slot);
}

void Zentor::ShowCrossoverDialog(int kind, int ch)
{
    const bool in = kind == CHKindIn;
    if ((in && !inputStrip(ch)) || (!in && !outputStrip(ch))) return;
    QPointer<HLPFDlgBase> &slot = in ? inXover[ch] : outXover[ch];
    if (!slot) {
        HLPFDlgBase *d =
            in ? static_cast<HLPFDlgBase *>(new Input_HLPFDlg(nullptr)) : new Output_HLPFDlg(nullptr);
        d->SetRoute(ch);
        connect(d, &HLPFDlgBase::UpdataHLButton, this,
                [this, kind](int c, int item) { RefreshCrossoverOf(kind, c, item); });
        connect(d, &HLPFDlgBase::closeDlg, d, &QObject::deleteLater);
        slot = d;
    }
    Raise(slot);
}

void Zentor::RefreshEQOf(int kind, int ch)
{
    QList<int> chans{ch};
    chans += LinkedChannels(kind, ch, LinkEQ);
    for (int c : chans) {
        if (kind == CHKindIn) {
            if (InputDlg *s = inputStrip(c)) s->UpdataEQButton();
        } else if (OutputDlg *s = outputStrip(c)) {
            s->UpdataEQButton();
        }
        if (c != ch)
            if (EQDlgBase *d = eqDialog(kind, c)) d->UpdateCtrls();
    }
}

void Zentor::RefreshCrossoverOf(int kind, int ch, int item)
{
    QList<int> chans{ch};
    chans += LinkedChannels(kind, ch, LinkXover);
    for (int c : chans) {
        if (kind == CHKindIn) {
            if (InputDlg *s = inputStrip(c)) s->UpdateHLF_Button();
        } else if (OutputDlg *s = outputStrip(c)) {
            s->UpdateHLButton();
        }
        if (c != ch)
            if (HLPFDlgBase *d = crossoverDialog(kind, c)) d->UpdateCtrls(item);
    }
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

void Zentor::UpdataEQButtonSlot(int mRoute)
{
    RefreshEQOf(CHKindIn, mRoute);
}

void Zentor::UpdataOutEQButtonSlot(int mRoute)
{
    RefreshEQOf(CHKindOut, mRoute);
}

void Zentor::UpdateHLButtonSlot(int mRoute, int mType)
{
    RefreshCrossoverOf(CHKindIn, mRoute, mType);
}

void Zentor::UpdataOutHLButtonSlot(int mRoute, int mType)
{
    RefreshCrossoverOf(CHKindOut, mRoute, mType);
}

void Zentor::UpdateInLink_Ctrl(int mRouteID)
{
    if (InputDlg *s = inputStrip(mRouteID)) {
        s->UpdateGainMutePhase();
        s->UpdataEQButton();
    }
}

void Zentor::UpdateOutLink_Ctrl(int mRouteID)
{
    if (OutputDlg *s = outputStrip(mRouteID)) s->UpdateGainMutePhase();
}

void Zentor::SLOT_CHMute_Clicked(int mRoute, int mType)
{
    for (int i : MirrorOutputMute(mRoute))
        if (OutputDlg *s = outputStrip(i)) s->UpdateGainMutePhase();
    if (mType == 1 || mType == 2)
        if (OutputDlg *s = outputStrip(mRoute)) s->UpdateGainMutePhase();
}

void Zentor::WireChannels() {}

void Zentor::SLOT_InputAnimationFrame(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_OutputAnimationFrame(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::HideInFrame() {}

void Zentor::HideOutFrame() {}

void Zentor::Update_Delay_Dlg(bool mFlag)
{
    Q_UNUSED(mFlag);
}

void Zentor::UpdateDelayButton(int mRouteID)
{
    Q_UNUSED(mRouteID);
}

void Zentor::UpdateCH_DelayUint() {}

void Zentor::SLOT_Show_InPhase_Status(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_Hide_InPhase_Status() {}

void Zentor::SLOT_Show_OutPhase_Status(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_Hide_OutPhase_Status() {}

void Zentor::SLOT_CloseInEQDlg(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_CloseInHLPFDlg(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_CloseOutEQDlg(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_CloseOutHLPFDlg(int mRoute)
{
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_UpdateLinkByPass(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_UpdateEQByPass(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_UpdateOutLinkByPass(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_UpdateOutEQByPass(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_HiFreqSwitchChanged(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_LoFreqSwitchChanged(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_OutHiFreqSwitchChanged(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_OutLoFreqSwitchChanged(int mRoute, bool mFlag)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mFlag);
}

void Zentor::SLOT_ShowDelayDlg(int mRoute)
{
    if (!outputStrip(mRoute)) return;
    if (!delayDlg) {
        auto *d = new DelayDlg(nullptr); // deletes itself when closed
        delayDlg = d;
        connect(d, &DelayDlg::UpdateDelay, this, &Zentor::UpdateDelayButton);
        connect(d, &DelayDlg::closeDelayDlg, this, &Zentor::SLOT_CloseDelayDlg);
        connect(d, &DelayDlg::CHPormpt_Clicked, this, &Zentor::SLOT_OutputAnimationFrame);
        connect(d, &DelayDlg::delayUintChanged, this, &Zentor::UpdateCH_DelayUint);
        connect(d, &DelayDlg::chMuteClicked, this, &Zentor::SLOT_CHMute_Clicked);
    }
    Raise(delayDlg);
    delayDlg->SetRoute(mRoute);
}

void Zentor::SLOT_CloseDelayDlg()
{
    delayDlg = nullptr;
}

void Zentor::SLOT_Show_SignalGenDlg()
{
    if (!signalGen) {
        auto *d = new SignalGenDlg(nullptr);
        signalGen = d;
        connect(d, &SignalGenDlg::chMute_Clicked, this, &Zentor::SLOT_CHMute_Clicked);
        connect(d, &SignalGenDlg::closeDlg, this, &Zentor::SLOT_CloseSignalGenDlg);
    }
    Raise(signalGen);
}

void Zentor::SLOT_CloseSignalGenDlg()
{
    // Asked from the generator's own signal: deleted once that has returned.
    if (signalGen) signalGen->deleteLater();
    signalGen = nullptr;
}

void Zentor::SLOT_Show_CFP_Dlg()
{
    auto *d = new ConfigPrint_Dlg(nullptr);
    sheetDlg = d;
    AssertNoModelLock("Zentor::SLOT_Show_CFP_Dlg");
    d->exec();
    d->deleteLater();
    sheetDlg = nullptr;
}

void Zentor::SLOT_Show_MixIput_Dlg()
{
    auto *d = new MixInputDlg(nullptr);
    mixerDlg = d;
    AssertNoModelLock("Zentor::SLOT_Show_MixIput_Dlg");
    d->exec();
    d->deleteLater();
    mixerDlg = nullptr;
}

void Zentor::SLOT_Show_Advanced_Dlg()
{
    auto *d = new Advanced_Dlg(nullptr);
    advancedDlg = d;
    connect(d, &Advanced_Dlg::resetMQ, this, &Zentor::SLOT_ResetMQ);
    AssertNoModelLock("Zentor::SLOT_Show_Advanced_Dlg");
    d->exec();
    d->deleteLater();
    advancedDlg = nullptr;
}
