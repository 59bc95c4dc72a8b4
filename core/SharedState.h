// Selection, display names, request flags and link state shared between the
// user interface and the link layer. The flags are atomics so that a glance
// from either thread is well defined; writers still take the model lock so
// that a flag and the records it describes change together.
#pragma once

#include "core/DataStruct.h"

#include <QList>
#include <QString>
#include <atomic>

using Flag8 = std::atomic<uint8_t>;
using Flag32 = std::atomic<int32_t>;

extern int32_t SelInCH;  // -1 none
extern int32_t SelOutCH; // -1 none
extern int32_t LampData[LampDataCount];
extern int32_t LampDataLength; // entries the last level reply carried; the rest are older

extern QString InCHName[InCHCount];
extern QString OutCHName[OutCHCount];
extern QString MixRowName[MixRowCount];
extern QList<int> ActiveInList;
extern QList<int> ActiveOutList;

// Source shown as playing (0..4), and the main-source choice waiting to be applied (GUI thread).
extern int32_t CurSourceID;
extern int32_t InputModeType;

// Whole-device operations, served by the change tracker before any difference.
extern Flag8 Req_Batch;
extern Flag8 Req_DownSingle;
extern Flag8 Req_DownAll;
extern Flag8 Req_InConfig;
extern Flag8 Req_OutConfig;
extern Flag8 Req_DownMCUPreset;
extern Flag8 Req_UpMCUPreset;
extern Flag32 Req_PresetNum;
extern Flag8 Req_GetAllPreset;
extern Flag8 Req_FactoryReset;
extern Flag32 Req_DelPreset;
extern Flag8 Req_SendName;

extern Flag8 PresetTransferFlg;
extern Flag8 USBConnected;
extern Flag8 UpgradeBusyFlg;
extern Flag8 DataLockFlg;
// Data lock: the marker byte of input 0 and output 15 (LockedMark, UnlockedMark
// in DataStruct.h) and the password copy, both derived from the tuning.
constexpr int LockPwdLength = 6;
extern int32_t LockPwdCopy[LockPwdLength]; // each a signed byte widened to int
extern Flag32 LangType;                    // 1 English, 2 Chinese
extern Flag8 ShowGuideFlg;
extern Flag8 DataLoadedFlg;
// The last whole tuning the worker applied was a recalled preset (not a read-out).
extern Flag8 RecallAppliedFlg;
extern Flag32 FileLoadBusy;
