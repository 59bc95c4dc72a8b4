// State that the windows share with each other and with the main window: the
// running light, the guide's progress, the lock's password copy, the delay
// unit, the analyzer's shape. GUI thread only (the worker never reads these);
// writers that change them together with the tuning hold the model lock.
#pragma once

#include "core/SharedState.h"

#include <QString>
#include <cstdint>

extern Flag8 LoadingFlg;     // the loading overlay shows a transfer; no running light meanwhile
extern Flag8 GuideInStepFlg; // the guide's input step has just run; the overlay then opens the output step

// The data lock's password copy is in core/SharedState.h, derived with the lock from the tuning.
extern uint8_t KeyStatus; // 1: the main window's key filter works

// Running light.
extern uint8_t MarqueeOffFlg;   // the running lights are switched off ("Setting"/"MQ_Flag")
extern QString MarqueeLitImage; // ThemePublicPath + "Point_Sel"
extern QString MarqueeDimImage; // ThemePublicPath + "Point_Normal"
constexpr int MarqueeTail = 3;  // dots lit at once: step - 2, step - 1 and step

// Set-up guide.
extern uint8_t GuideByMenuFlg;
extern uint8_t ToCustomFlg;
extern uint8_t HiAUXSkipFlg;
extern uint8_t CustomSkipFlg;
extern uint8_t OutModeSkipFlg;
extern uint8_t OutModePrevFlg;
extern uint8_t InModeChangedFlg;
extern uint8_t WizardClosedFlg;
extern uint8_t HiLevelConfigFlg;  // at least one visible analogue pair is high level
extern uint8_t AUXConfigFlg;      // ... is AUX
extern uint8_t KeepInputSetupFlg; // the input-type page was opened by the user, not by a source change
extern int32_t PendHiLevelType;
extern int32_t PendAUXType;
extern int32_t PendOutMode;

// DelayUnit, the display unit of every delay text, is in Units.h.

// x of the strip columns, written by the strips after layout, read by the header rows.
constexpr int StripColumnCount = 8;
extern int32_t InColumnX[StripColumnCount];
extern int32_t OutColumnX[StripColumnCount];

// Analyzer: docked (0) or a large window of its own (1), maximised when built,
// following the selected output strip. Not saved.
extern uint8_t RTALargeMode;
extern uint8_t RTAMaxFlg;
extern uint8_t RTABinding;

// --- Channel strips: running-light dots (GUI thread only) ---
// All input strips share one size, so one dot list serves them all; the same
// for the outputs. InMarqueeSplit (InMarqueeStopIndex) and OutMarqueeSplit are
// the last dot that lights on a muted channel.
#include <QList>
#include <QPoint>
extern QList<QPoint> InMarqueePoints;
extern int32_t InMarqueeSplit;
extern int32_t &InMarqueeStopIndex; // the same list end under the main window's name
extern QList<QPoint> OutMarqueePoints;
extern int32_t OutMarqueeSplit;
// Master pane's share of the running light: the dots of its main path and of
// the mix-source loop, rebuilt before every paint; the marquee timer reads the
// length of the main path.
#include <QList>
#include <QPoint>
extern QList<QPoint> MainMarqueePoints;
extern QList<QPoint> MixMarqueePoints;
