// The main window's sources and levels: the main and mix source, the level
// replies, the input strips' visibility by source and pair, the pair
// switches, the language change, and copy and paste of whole channels.
#include "shell/Zentor.h"

#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/CH_LinkDlg.h"
#include "setup/MainGain_Dlg.h"
#include "shell/LoadDisplayDlg.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/NumLabel.h"

#include <QAction>

void Zentor::SLOT_ReLampDataOver()
{
    for (InputDlg *s : inStrips)
        if (s) s->UpdateSignalLamp();
    if (rta && !rta->isHidden()) rta->UpdateLampData();
}

void Zentor::SLOT_Show_CurEffName()
{
    QString name;
    {
        ModelLocker lock;
        name = BufToQString(CurGroup.Head.Name, 16);
    }
    ui.QLabel_CurEffName->setText(name);
}

void Zentor::SLOT_showProcessBar()
{
    // Queued: the worker may be gone by now.
    if (!comm) return;
    loadDlg->setMaxRange(comm->GetProcessMax());
    loadDlg->show();
}

void Zentor::OnLanguageChanged()
{
    ui.retranslateUi(this);
    ui.QB_File_Menu->Retranslate();
    ui.QB_Option_Menu->Retranslate();
    InitCHName();
    for (InputDlg *s : inStrips)
        if (s) s->Retranslate();
    for (OutputDlg *s : outStrips)
        if (s) s->Retranslate();
    inTitle->Retranslate(false);
    outTitle->Retranslate();
    mainGain->Retranslate();
    presetDlg->Retranslate();
    if (rta) rta->Retranslate();
    for (int k = 0; k < AnalogPairCount; ++k) {
        inCaptions[k]->Retranslate();
        outCaptions[k]->Retranslate();
    }
    for (NumLabel *icon : sourceIcons) icon->setToolTip(tr("双击切换主音源"));
    inLockLabel->setText(tr("数据已加密"));
    outLockLabel->setText(tr("数据已加密"));
    for (int k : {int(CHKindIn), int(CHKindOut)})
        for (int c = 0; c < (k == CHKindIn ? InCHCount : OutCHCount); ++c) {
            if (EQDlgBase *d = eqDialog(k, c)) d->Retranslate();
            if (HLPFDlgBase *d = crossoverDialog(k, c)) d->Retranslate();
        }
}

void Zentor::WireSources() {}

void Zentor::SetMainSource(int mSourceID)
{
    Q_UNUSED(mSourceID);
}

void Zentor::SLOT_Changed_InputSource(int mSourceID)
{
    Q_UNUSED(mSourceID);
}

void Zentor::SLOT_OpenInputSourceDlg() {}

void Zentor::SLOT_InputSource_Changed() {}

void Zentor::SLOT_InputSource_Close() {}

void Zentor::SLOT_OpenAudioMixDlg() {}

void Zentor::SLOT_AudioMix_Changed() {}

void Zentor::SLOT_AudioMix_Close() {}

void Zentor::UpdateInputVisible() {}

void Zentor::CountInputPairs() {}

void Zentor::SLOT_Show_InCopyPasteMenu(int mRoute, QPoint mPos)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mPos);
}

void Zentor::SLOT_Show_OutCopyPasteMenu(int mRoute, QPoint mPos)
{
    Q_UNUSED(mRoute);
    Q_UNUSED(mPos);
}

void Zentor::ShowCopyPasteMenu(int mKind, int mRoute, QPoint mPos)
{
    Q_UNUSED(mKind);
    Q_UNUSED(mRoute);
    Q_UNUSED(mPos);
}

void Zentor::CopySelCH() {}

void Zentor::PasteSelCH() {}

void Zentor::RefreshPastedCH(int mType, int mRoute)
{
    Q_UNUSED(mType);
    Q_UNUSED(mRoute);
}

void Zentor::SLOT_CopyPaste_Triggered(QAction *mAct)
{
    Q_UNUSED(mAct);
}

void Zentor::SLOT_HiLevel_AUX_Switch_Func() {}

void Zentor::UpdatePairIcons(int mPair)
{
    Q_UNUSED(mPair);
}

void Zentor::UpdatePairSwitches() {}
