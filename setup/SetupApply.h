// The model side of the set-up steps: applying the pending templates and
// counts, the pending main source, and the guide's end mark. Each takes the
// model lock itself; none runs a message box except RefuseWhileLocked.
#pragma once

// While the tuning is locked: tells the user and returns true.
bool RefuseWhileLocked();

// After the count page: when the pending main source is an analogue kind and
// a kind is left without channels, the pending source becomes what remains
// (0 optical when nothing does) and InModeChangedFlg is set.
void RecordRemainingSource(int hiCount, int auxCount);

// The pending templates (PendHiLevelType, PendAUXType) become the stored ones
// and their roles and counts are written; the input records are reset (0..2
// too during the guide), crossovers and mixer rows re-derived, the shadows
// taken as sent and, when connected, the input configuration requested.
void ApplyInputTemplates();
// The pending layout (PendOutMode) becomes the stored one and is applied; when
// connected the output configuration is requested.
void ApplyOutputTemplate();

// Makes source the main source at once (SysData and CurSourceID). False when
// it already was.
bool SwitchMainSource(int source);
// The pending main source after the input step: applied (and the input links
// cleared) unless the step kept the input set-up (KeepInputSetupFlg) and no
// page changed the input mode (InModeChangedFlg). Clears both markers.
enum class PendingSourceResult
{
    Kept,     // nothing applied
    Applied,  // links cleared, the source was already the main source
    Switched, // links cleared and the main source switched
};
PendingSourceResult ApplyPendingSourceModel();
// During the guide, once: "Setting"/"CloseGuideFlg" = true and SysData's copy.
void SaveGuideDone();
