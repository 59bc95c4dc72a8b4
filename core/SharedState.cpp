/*
 * Holds the shared state's single definitions and the values in force before any link or tuning:
 * no request pending, the data lock off, output 0 selected and no input.
 */
#include "core/SharedState.h"

int32_t SelInCH = -1;
int32_t SelOutCH = 0;
int32_t LampData[LampDataCount];
int32_t LampDataLength = 0;

QString InCHName[InCHCount];
QString OutCHName[OutCHCount];
QString MixRowName[MixRowCount];
QList<int> ActiveInList;
// Starts with all sixteen outputs listed, while the input list above starts empty.
QList<int> ActiveOutList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
int32_t CurSourceID = 0;
int32_t InputModeType = 0;

Flag8 Req_Batch{0};
Flag8 Req_DownSingle{0};
Flag8 Req_DownAll{0};
Flag8 Req_InConfig{0};
Flag8 Req_OutConfig{0};
Flag8 Req_DownMCUPreset{0};
Flag8 Req_UpMCUPreset{0};
Flag32 Req_PresetNum{0};
Flag8 Req_GetAllPreset{0};
Flag8 Req_FactoryReset{0};
Flag32 Req_DelPreset{0};
Flag8 Req_SendName{0};

Flag8 PresetTransferFlg{0};
Flag8 USBConnected{0};
Flag8 UpgradeBusyFlg{0};
Flag8 DataLockFlg{0};
int32_t LockPwdCopy[LockPwdLength] = {};
Flag32 LangType{2};
Flag8 ShowGuideFlg{0};
Flag8 DataLoadedFlg{0};
Flag8 RecallAppliedFlg{0};
Flag32 FileLoadBusy{0};
