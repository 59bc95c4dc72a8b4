// The one entry through which an edit writes the tuning: it holds the model
// lock and says whether the tuning may be edited now. A lock that came on
// while a question was open (or while the edit was on its way) refuses the
// write here, whatever path the edit took.
//   TuningEdit edit;
//   if (!edit) return;
// Outside the worker, the write helpers (BandsOf, HLPFOf, the strips' fields,
// the role writers, the link clearing) and the edit's own writers refuse, in
// test builds, a write of the live tuning that no allowed edit holds; a direct
// write in a window with no edit fails the build (scripts/check-edits).
#pragma once

#include "core/ModelLock.h"
#include "core/SharedState.h"

#include <QString>

// Which tuning is on the screen: a new number each time a whole tuning comes
// in (a read-out, a file load). A question asked about one tuning is not
// answered onto the next.
extern Flag32 TuningGeneration;

class TuningEdit
{
public:
    TuningEdit();
    // The few whole-tuning writes that the lock itself allows (locking,
    // unlocking, clearing a locked tuning): always allowed.
    enum WhileLockedTag
    {
        WhileLocked
    };
    explicit TuningEdit(WhileLockedTag);
    ~TuningEdit();
    explicit operator bool() const { return allowed; }
    TuningEdit(const TuningEdit &) = delete;
    TuningEdit &operator=(const TuningEdit &) = delete;

    // The live tuning's name (13 bytes of GBK at most, cut by the caller).
    // False, the name kept, when the edit is refused.
    bool SetName(const char (&name)[16]);

private:
    ModelLocker lock;
    bool allowed;
};

// True while the calling thread holds an allowed TuningEdit.
bool TuningEditHeldHere();

// Called by the write helpers before they hand out a record of the live
// tuning to write: outside the worker (on the application's thread) the
// writer must hold an allowed TuningEdit. With TRV_LOCK_CHECKS a violation
// aborts with the place named; otherwise nothing is checked.
#ifdef TRV_LOCK_CHECKS
void AssertTuningEdit(const char *where);
#else
inline void AssertTuningEdit(const char *) {}
#endif

// What replaced the whole tuning.
enum class WholeTuning
{
    ReadOut,      // a read-out applied (a plug-in, a factory reset's read-back)
    PresetRecall, // a device preset read into the live tuning
    FileLoad,     // a file loaded
    Cleared,      // a locked tuning cleared to the defaults
    Layout,       // a layout template applied
    Defaults,     // the defaults put in at start-up
};

// DataLockFlg and LockPwdCopy from the tuning's lock marks (part of the step
// below). True when locked. Takes the model lock.
bool DeriveDataLockFromTuning();

// The one step after every whole-tuning change: brings into line everything
// derived from the tuning: the remembered band gains and switched-off
// crossovers (BandMemGroup, SwitchMemGroup) start again from it, the link
// tables from its records, DataLockFlg and LockPwdCopy from its lock marks,
// the source rules and CurSourceID from the system block, DataLoadedFlg (a
// load, a recall or a clear skips the next automatic guide once) and a new
// TuningGeneration. Takes the model lock.
void FollowWholeTuning(WholeTuning why);
