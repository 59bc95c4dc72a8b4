// The one entry through which an edit writes the tuning: it holds the model
// lock and says whether the tuning may be edited now. A lock that came on
// while a question was open (or while the edit was on its way) refuses the
// write here, whatever path the edit took.
//   TuningEdit edit;
//   if (!edit) return;
//   edit.Out(ch).Delay = steps;
// CurGroup and SysData are const: the edit is the only way to a writable
// record of the live tuning outside the worker's stores, so a write without
// one does not build (SystemEdit below for the fields the lock leaves free). A refused edit hands out a
// scratch copy: a writer that goes on anyway changes nothing. An edit taken while this thread holds an
// allowed one is allowed too: the outer edit has decided.
#pragma once

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"

#include <QString>
#include <memory>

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

    // The live tuning to write (a scratch copy when refused). In and Out take
    // a channel in range.
    Group_Data &Group();
    InCH_Data &In(int ch) { return Group().In[ch]; }
    OutCH_Data &Out(int ch) { return Group().Out[ch]; }
    // The system block to write (a scratch copy when refused).
    SYS_Data &System();

private:
    ModelLocker lock;
    bool allowed;
    std::unique_ptr<Group_Data> scratch;
    std::unique_ptr<SYS_Data> sysScratch;
};

// The system fields an installer may change while the tuning is locked: the
// master volume and mute, the sources playing and the main source's
// attenuation, the analyzer's output, the shutdown delay, the guide flag.
// Holds the model lock and is never refused; it hands out nothing else, so a
// field of the tuning (a layout, a role, the generator) cannot be written
// through it.
//   SystemEdit edit;
//   edit.MasterVolume() = v;
class SystemEdit
{
public:
    SystemEdit() = default;
    SystemEdit(const SystemEdit &) = delete;
    SystemEdit &operator=(const SystemEdit &) = delete;

    int16_t &MasterVolume();
    uint8_t &MasterSoundOn();
    uint8_t &MainSource();
    uint8_t &MixSource();
    uint8_t &MainSourceAtten();
    uint8_t &RTAChannel();
    uint8_t &ShutdownDelay();
    uint8_t &CloseGuideFlg();
    // The source rules on the live block (a mix source that would pair optical
    // with coaxial goes off, an attenuation none of the choices goes to none).
    bool KeepSourceRules();

private:
    ModelLocker lock;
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

// What a whole-tuning change replaced: which records (each input, each
// output, or only the outputs' mix bytes) and which parts of the system
// block. What is derived from a record or a part starts again only where it
// was replaced; a record the change kept keeps its memories.
struct TuningReplaced
{
    enum SystemPart : uint8_t
    {
        SysSourcesPart = 1,      // main and mix source, the enabled sources
        SysInputLayoutPart = 2,  // input templates, counts, roles
        SysOutputLayoutPart = 4, // output layout, count, roles, the analyzer's output
        SysEverything = 7,
    };

    // Everything (a read-out, a file load, a recall, a clear, the defaults);
    // a layout names what it rewrote through the two below.
    TuningReplaced(WholeTuning why);
    // An input template: the inputs from firstInput on and the outputs' mix bytes.
    static TuningReplaced InputTemplate(int firstInput);
    // An output template: every output.
    static TuningReplaced OutputTemplate();

    WholeTuning why;
    bool in[InCHCount] = {};
    bool out[OutCHCount] = {};
    bool outMix = false; // the outputs' mix bytes, also where the records were kept
    uint8_t system = 0;
};

// DataLockFlg and LockPwdCopy from the tuning's lock marks (part of the step
// below). True when locked. Takes the model lock.
bool DeriveDataLockFromTuning();

// The one step after every whole-tuning change: brings into line everything
// derived from what was replaced: the remembered band gains and switched-off
// crossovers (BandMemGroup, SwitchMemGroup) of the replaced records start
// again from them, the enabled sources and CurSourceID from a replaced source
// part; the link tables, DataLockFlg and LockPwdCopy mirror the records and
// the block's rules hold, whatever was replaced; DataLoadedFlg (a load, a
// recall or a clear whose transfer goes to a processor: the read-out after
// that transfer needs no guide) and a new TuningGeneration. Takes the model lock.
void FollowWholeTuning(const TuningReplaced &what);
