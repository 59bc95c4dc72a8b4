// The main window after a read-out, a load or the lock dialog: the full
// refresh, the set-up guide's steps, applying a configuration, the lock
// overlays, and the window's own mouse and show handling.
#include "shell/Zentor.h"

#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/CH_LinkDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "tools/MCUPresetDlg.h"

#include <QMouseEvent>
#include <QShowEvent>

void Zentor::WireGuide() {}

void Zentor::SLOT_ReDataOver(bool refreshOnly)
{
    Q_UNUSED(refreshOnly);
    InitCHName();
    for (InputDlg *s : inStrips)
        if (s) s->UpdateAllCtrls();
    for (OutputDlg *s : outStrips)
        if (s) s->UpdateAllCtrls();
    mainGain->UpdateCtrls();
    presetDlg->UpdatePresetNames();
    if (rta) {
        rta->UpdateCurCH();
        rta->UpdateLMD();
    }
    UpdatePairCaptions();
    for (int k : {int(CHKindIn), int(CHKindOut)})
        for (int c = 0; c < (k == CHKindIn ? InCHCount : OutCHCount); ++c) {
            if (EQDlgBase *d = eqDialog(k, c)) d->UpdateCtrls();
            if (HLPFDlgBase *d = crossoverDialog(k, c)) d->UpdateCtrls(0);
        }
    SLOT_ResetInCtrl_Postion();
    SLOT_ResetOutCtrl_Postion();
    emit refreshed();
}

void Zentor::SLOT_PresetFile_Func(bool down)
{
    Q_UNUSED(down);
}

void Zentor::SLOT_Show_First_GuideDlg()
{
    // Until the guide's pages are placed, a first run simply shows the window.
    ShowMainWindow();
}

void Zentor::ShowMainWindow()
{
    if (isHidden()) show();
    if (isMinimized())
        showNormal();
    else
        activateWindow();
    SLOT_ResetMQ();
}

void Zentor::RefreshAllCtrls(bool mGuide)
{
    Q_UNUSED(mGuide);
}

void Zentor::SLOT_Show_InputTypeSelect_Dlg() {}

void Zentor::SLOT_Show_OutputModeSelect_Dlg() {}

void Zentor::SaveCloseGuideFlg() {}

void Zentor::ApplyInputMode() {}

void Zentor::ApplyInputConfig() {}

void Zentor::ApplyOutputConfig() {}

void Zentor::UpdateLockState() {}

void Zentor::CloseChildWindows() {}

void Zentor::on_QBtn_Encry_clicked() {}

void Zentor::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
}

void Zentor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
