#include "setup/SetupApply.h"

#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QCoreApplication>

bool RefuseWhileLocked()
{
    if (!DataLockFlg) return false;
    AssertNoModelLock("RefuseWhileLocked");
    ShowMsgBox(QCoreApplication::translate("SetupSequence", "数据已加密!"), 1, 0, 2200);
    return true;
}

void RecordRemainingSource(int hiCount, int auxCount)
{
    // The pending choice counts, not the stored source: the guide's source page
    // may have chosen a kind that this page has just emptied.
    if (InputModeType != 3 && InputModeType != 4) return;
    if (hiCount == 0 && auxCount == 0)
        InputModeType = 0;
    else if (auxCount == 0)
        InputModeType = 3;
    else if (hiCount == 0)
        InputModeType = 4;
    else
        return;
    InModeChangedFlg = 1;
}

void ApplyInputTemplates()
{
    // The layout rewrites the tuning: a lock that came on since the page refuses it here.
    TuningEdit edit;
    if (!edit) return;
    edit.System().HiLevelType =
        uint8_t(PendHiLevelType >= 0 && PendHiLevelType < TemplateCount ? PendHiLevelType : 0);
    edit.System().AUXType = uint8_t(PendAUXType >= 0 && PendAUXType < AUXTemplateCount ? PendAUXType : 0);
    Clear_InLink();
    Apply_HiLevelType();
    Apply_AUXType();
    const int first = ShowGuideFlg ? 0 : 3; // the digital inputs stay outside the guide
    for (int ch = first; ch < InCHCount; ++ch) edit.In(ch) = ch < 2 ? InCHDefault01 : InCHDefault;
    for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
    for (int ch = 0; ch < OutCHCount; ++ch) SetOutMix_ByRole(ch);
    FollowWholeTuning(TuningReplaced::InputTemplate(first));
    // The data are in place: now the whole input configuration goes in one batch,
    // which marks what it writes as sent; an output edit not sent yet stays pending.
    if (USBConnected) {
        Req_Batch = 1;
        Req_InConfig = 1;
    }
}

void ApplyOutputTemplate()
{
    // The layout rewrites the tuning: a lock that came on since the page refuses it here.
    TuningEdit edit;
    if (!edit) return;
    if (PendOutMode > 0 && PendOutMode < TemplateCount) edit.System().OutModeType = uint8_t(PendOutMode);
    Clear_OutLink();
    Apply_OutModeType();
    FollowWholeTuning(TuningReplaced::OutputTemplate());
    // The batch carries the new layout and marks what it writes as sent; an
    // input edit not sent yet stays pending for the tracker.
    if (USBConnected) {
        Req_Batch = 1;
        Req_OutConfig = 1;
    }
}

bool SwitchMainSource(int source)
{
    return SetMainSourceModel(source);
}

PendingSourceResult ApplyPendingSourceModel()
{
    PendingSourceResult result = PendingSourceResult::Kept;
    if (!KeepInputSetupFlg || InModeChangedFlg) {
        InModeChangedFlg = 0;
        result =
            SwitchMainSource(InputModeType) ? PendingSourceResult::Switched : PendingSourceResult::Applied;
        // The source may change while locked; the links are the tuning's.
        TuningEdit edit;
        if (edit) Clear_InLink();
    }
    KeepInputSetupFlg = 0;
    return result;
}

void SaveGuideDone()
{
    if (!ShowGuideFlg) return;
    {
        SystemEdit edit;
        if (edit.CloseGuideFlg() != 0) return;
        edit.CloseGuideFlg() = 1;
    }
    WriteCloseGuideFlg(true);
}
