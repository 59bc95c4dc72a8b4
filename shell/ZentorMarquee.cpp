// The running light: a dot that runs along the playing source's input
// strips, through the master panel and along the outputs.
#include "shell/Zentor.h"

#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MainGain_Dlg.h"
#include "widgets/WindowState.h"

#include <QTimer>

namespace {
// The light moves one step per tick; 3000 ms is the dark pause between the end of a run and the
// next check.
constexpr int MarqueeTickMs = 60;
constexpr int MarqueeRestartMs = 3000;
} // namespace

// Unlike marqueeRecheck, marqueeTimer is not created here, so it must exist before this call. The
// checkMarquee signal asks for a run at once, without the pause.
void Zentor::WireMarquee()
{
    marqueeTimer->setInterval(MarqueeTickMs);
    connect(marqueeTimer, &QTimer::timeout, this, &Zentor::SLOT_MarqueeAnimationFun);
    // One pending re-check: a reset during the wait pushes the next run back
    // instead of queueing a second start.
    marqueeRecheck = new QTimer(this);
    marqueeRecheck->setSingleShot(true);
    marqueeRecheck->setInterval(MarqueeRestartMs);
    connect(marqueeRecheck, &QTimer::timeout, this, &Zentor::SLOT_CheckMQ_Switch);
    connect(this, &Zentor::checkMarquee, this, &Zentor::SLOT_CheckMQ_Switch);
}

// Ends a run and also keeps the light cycling: the last step of a run calls it, and the re-check
// it arms starts the next one. Step -1 goes to hidden strips as well, so one hidden in mid-run
// keeps no dot.
void Zentor::SLOT_ResetMQ()
{
    marqueeTimer->stop();
    marqueeStep = -1;
    marqueeRecheck->stop();
    // A hidden window gets its next run from ShowMainWindow.
    if (isHidden()) return;
    for (InputDlg *s : inStrips)
        if (s) s->SetMarqueeStep(-1);
    mainGain->SetMarqueeStep(-1);
    for (OutputDlg *s : outStrips)
        if (s) s->SetMarqueeStep(-1);
    if (!MarqueeOffFlg && !closing) marqueeRecheck->start();
}

// ---- window buttons ---------------------------------------------------------

void Zentor::on_btnMenu_Min_clicked()
{
    showMinimized();
}

// Starts a run if the main or the mix source is enabled and has inputs to show. A refusal arms no
// retry here.
void Zentor::SLOT_CheckMQ_Switch()
{
    if (closing || !USBConnected.load() || isHidden() || MarqueeOffFlg || LoadingFlg) return;
    const QList<int> hiList = Get_HiLevel_InCHList();
    const QList<int> auxList = Get_AUX_InCHList();
    bool allowed = false;
    {
        ModelLocker lock;
        // A count of 0 finds no role; a larger one is capped at AnalogInCount.
        auto anyRole = [](int count) {
            for (int i = 0; i < std::min(count, AnalogInCount); ++i)
                if (SysData.InRole[i]) return true;
            return false;
        };
        for (int s = 0; s <= 4 && !allowed; ++s) {
            if (s != SysData.MainSource && s != SysData.MixSource) continue;
            if (!SysData.SourceEnable[s]) continue;
            if (s <= 2)
                allowed = true;
            else if (s == 3)
                allowed = !hiList.isEmpty() && anyRole(SysData.HiLevelCHNum);
            else
                allowed = !auxList.isEmpty() && anyRole(SysData.AUXCHNum);
        }
    }
    if (allowed) marqueeTimer->start(MarqueeTickMs);
}

// Any other source number leaves the list empty and lights nothing.
void Zentor::StepSourceMarquee(int source, int step)
{
    QList<int> chs;
    if (source >= 0 && source <= 2)
        chs << source;
    else if (source == 3)
        chs = Get_HiLevel_InCHList();
    else if (source == 4)
        chs = Get_AUX_InCHList();
    for (int ch : chs) {
        InputDlg *s = inputStrip(ch);
        if (s && !s->isHidden()) s->SetMarqueeStep(step);
    }
}

// One tick. With nIn 10, nMid 8 and nOut 6, A is 12, B 20 and C 28: inputs run to 12, the master
// panel to 20, the outputs to 28, and tick 29 resets. The phases overlap, so the next part lights
// before the last goes dark.
void Zentor::SLOT_MarqueeAnimationFun()
{
    const int nIn = InMarqueePoints.size();
    const int nMid = MainMarqueePoints.size();
    const int nOut = OutMarqueePoints.size();
    const int A = nIn + 2;
    const int B = A + nMid;
    const int C = B + 2 + nOut;
    int mixSource;
    bool masterOn;
    bool anyInputOn = false;
    {
        ModelLocker lock;
        mixSource = SysData.MixSource;
        masterOn = SysData.MasterSoundOn != 0;
        for (int ch : ActiveInList)
            if (ch >= 0 && ch < InCHCount && CurGroup.In[ch].SoundOn) anyInputOn = true;
    }

    // A reference, so the skips below and the -1 set by SLOT_ResetMQ act on marqueeStep itself.
    int &S = marqueeStep;
    ++S;
    if (S <= A) {
        StepSourceMarquee(CurSourceID, S);
        if (mixSource != NoMixSourceCode) StepMixSourceMarquee();
        if (S == nIn) mainGain->SetMarqueeStep(0);
        if (S == A) {
            mainGain->SetMarqueeStep(1);
            // Skips A + 1, which would give the panel step 1 again; the next tick shows step 2.
            ++S;
        }
        // Every input muted: the light dies at the end of the strips' body.
        if (!anyInputOn && S > InMarqueeStopIndex) SLOT_ResetMQ();
    } else if (S < B + 2) {
        mainGain->SetMarqueeStep(S - A);
        // Tested before B - 2, so a muted master never starts the outputs.
        if (!masterOn && S >= B - 3) {
            SLOT_ResetMQ();
            return;
        }
        if (S == B - 2) StepOutputMarquee(0);
        // Outputs already hold step 0 since B - 2; the next tick, B + 3, gives them step 1.
        if (S == B) S = B + 2;
    } else if (S > C) {
        SLOT_ResetMQ();
    } else {
        StepOutputMarquee(S - (B + 2));
    }
}

void Zentor::StepOutputMarquee(int step)
{
    for (OutputDlg *s : outStrips)
        if (s && !s->isHidden()) s->SetMarqueeStep(step);
}

void Zentor::StepMixSourceMarquee()
{
    int mix, main;
    {
        ModelLocker lock;
        mix = SysData.MixSource;
        main = SysData.MainSource;
    }
    // The main source's strips would otherwise be stepped twice.
    if (mix == main) return;
    StepSourceMarquee(mix, marqueeStep);
}
