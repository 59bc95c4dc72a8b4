/*
 * Gives the shared window state its storage and its start values: flags, counts and coordinates
 * zero, lists and strings empty, KeyStatus alone at 1. These are plain variables, so a change
 * notifies no window.
 */
#include "widgets/WindowState.h"

Flag8 LoadingFlg{0};
Flag8 GuideInStepFlg{0};

uint8_t KeyStatus = 1;

uint8_t MarqueeOffFlg = 0;
QString MarqueeLitImage;
QString MarqueeDimImage;

uint8_t GuideByMenuFlg = 0;
uint8_t ToCustomFlg = 0;
uint8_t HiAUXSkipFlg = 0;
uint8_t CustomSkipFlg = 0;
uint8_t OutModeSkipFlg = 0;
uint8_t OutModePrevFlg = 0;
uint8_t InModeChangedFlg = 0;
uint8_t WizardClosedFlg = 0;
uint8_t HiLevelConfigFlg = 0;
uint8_t AUXConfigFlg = 0;
uint8_t KeepInputSetupFlg = 0;
int32_t PendHiLevelType = 0;
int32_t PendAUXType = 0;
int32_t PendOutMode = 0;

int32_t InColumnX[StripColumnCount] = {};
int32_t OutColumnX[StripColumnCount] = {};

uint8_t RTALargeMode = 0;
uint8_t RTAMaxFlg = 0;
uint8_t RTABinding = 0;

QList<QPoint> InMarqueePoints;
int32_t InMarqueeSplit = 0;
// A reference, not a copy: writing through either name changes the one stored index.
int32_t &InMarqueeStopIndex = InMarqueeSplit;
QList<QPoint> OutMarqueePoints;
int32_t OutMarqueeSplit = 0;
QList<QPoint> MainMarqueePoints;
QList<QPoint> MixMarqueePoints;
