// The running light: a dot that runs along the playing source's input
// strips, through the master panel and along the outputs.
#include "shell/Zentor.h"

#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/WindowState.h"
#include "setup/MainGain_Dlg.h"

#include <QTimer>

void Zentor::WireMarquee() {}

void Zentor::SLOT_ResetMQ() {}

// ---- window buttons ---------------------------------------------------------

void Zentor::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void Zentor::SLOT_CheckMQ_Switch() {}

void Zentor::SLOT_MarqueeAnimationFun() {}

void Zentor::StepMixSourceMarquee() {}
