#include "core/TuningEdit.h"

#include "core/DataStruct.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"

#include <QCoreApplication>
#include <QThread>
#include <cstring>

Flag32 TuningGeneration{0};

namespace {

int &EditDepth()
{
    thread_local int depth = 0;
    return depth;
}

} // namespace

TuningEdit::TuningEdit() : allowed(EditDepth() > 0 || DataLockFlg.load() == 0)
{
    if (allowed) ++EditDepth();
}

TuningEdit::TuningEdit(WhileLockedTag) : allowed(true)
{
    ++EditDepth();
}

TuningEdit::~TuningEdit()
{
    if (allowed) --EditDepth();
}

bool TuningEdit::SetName(const char (&name)[16])
{
    if (!allowed) return false;
    std::memcpy(Group().Head.Name, name, sizeof CurGroup.Head.Name);
    return true;
}

Group_Data &TuningEdit::Group()
{
    if (allowed) return LiveTuning::group;
    if (!scratch) scratch = std::make_unique<Group_Data>(CurGroup);
    return *scratch;
}

SYS_Data &TuningEdit::System()
{
    if (allowed) return LiveTuning::system;
    if (!sysScratch) sysScratch = std::make_unique<SYS_Data>(SysData);
    return *sysScratch;
}

int16_t &SystemEdit::MasterVolume()
{
    return LiveTuning::system.MasterVolume;
}

uint8_t &SystemEdit::MasterSoundOn()
{
    return LiveTuning::system.MasterSoundOn;
}

uint8_t &SystemEdit::MainSource()
{
    return LiveTuning::system.MainSource;
}

uint8_t &SystemEdit::MixSource()
{
    return LiveTuning::system.MixSource;
}

uint8_t &SystemEdit::MainSourceAtten()
{
    return LiveTuning::system.MainSourceAtten;
}

uint8_t &SystemEdit::RTAChannel()
{
    return LiveTuning::system.RTAChannel;
}

uint8_t &SystemEdit::ShutdownDelay()
{
    return LiveTuning::system.ShutdownDelay;
}

uint8_t &SystemEdit::CloseGuideFlg()
{
    return LiveTuning::system.CloseGuideFlg;
}

bool SystemEdit::KeepSourceRules()
{
    return ::KeepSourceRules(LiveTuning::system);
}

bool TuningEditHeldHere()
{
    return EditDepth() > 0;
}

#ifdef TRV_LOCK_CHECKS
void AssertTuningEdit(const char *where)
{
    if (TuningEditHeldHere()) return;
    const QCoreApplication *app = QCoreApplication::instance();
    // The worker stores what the processor sent; only the windows edit.
    if (!app || QThread::currentThread() != app->thread()) return;
    FailWriteCheck(where, "writes the tuning outside a guarded edit");
}
#endif

bool DeriveDataLockFromTuning()
{
    ModelLocker lock;
    const OutCH_Data &last = CurGroup.Out[OutCHCount - 1];
    const bool locked = CurGroup.In[0].TextSlot[0] == LockedMark || last.TextSlot[0] == LockedMark;
    for (int i = 0; i < LockPwdLength; ++i) LockPwdCopy[i] = int8_t(last.TextSlot[1 + i]);
    DataLockFlg = locked ? 1 : 0;
    return locked;
}

TuningReplaced::TuningReplaced(WholeTuning why) : why(why), outMix(true), system(SysEverything)
{
    for (bool &r : in) r = true;
    for (bool &r : out) r = true;
}

TuningReplaced TuningReplaced::InputTemplate(int firstInput)
{
    TuningReplaced t(WholeTuning::Layout);
    for (int ch = 0; ch < InCHCount; ++ch) t.in[ch] = ch >= firstInput;
    for (bool &r : t.out) r = false;
    // The mixer rows follow the new input roles; the rest of each output is kept.
    t.outMix = true;
    t.system = SysInputLayoutPart;
    return t;
}

TuningReplaced TuningReplaced::OutputTemplate()
{
    TuningReplaced t(WholeTuning::Layout);
    for (bool &r : t.in) r = false;
    t.system = SysOutputLayoutPart;
    return t;
}

void FollowWholeTuning(const TuningReplaced &what)
{
    ModelLocker lock;
    // Nothing remembered from a record before may come back into its
    // replacement; a record the change kept keeps what was remembered for it.
    for (int i = 0; i < InCHCount; ++i)
        if (what.in[i]) BandMemGroup.In[i] = SwitchMemGroup.In[i] = CurGroup.In[i];
    for (int i = 0; i < OutCHCount; ++i) {
        OutCH_Data &band = BandMemGroup.Out[i], &sw = SwitchMemGroup.Out[i];
        const OutCH_Data &now = CurGroup.Out[i];
        if (what.out[i]) {
            band = sw = now;
        } else if (what.outMix) {
            std::memcpy(band.MixLevel, now.MixLevel, sizeof now.MixLevel);
            std::memcpy(sw.MixLevel, now.MixLevel, sizeof now.MixLevel);
        }
    }
    BandMemGroup.Head = SwitchMemGroup.Head = CurGroup.Head; // no memory of its own
    // The link tables and the lock mirror the records, whatever replaced them.
    for (int i = 0; i < InCHCount; ++i) InLinkGroup[i] = CurGroup.In[i].LinkGroup;
    for (int i = 0; i < OutCHCount; ++i) OutLinkGroup[i] = CurGroup.Out[i].LinkGroup;
    DeriveDataLockFromTuning();

    // The sources came in: every one can be chosen (a block that says
    // otherwise is an old one) and the one playing is the main source until
    // the levels say otherwise. The block's rules hold whatever part came in.
    const bool sources = what.system & TuningReplaced::SysSourcesPart;
    {
        // The block's own rules, not an edit: they hold whatever the lock says.
        TuningEdit edit(TuningEdit::WhileLocked);
        SYS_Data &sys = edit.System();
        if (sources)
            for (uint8_t &on : sys.SourceEnable)
                if (on == 0) on = 1;
        KeepSystemRules(sys);
    }
    if (sources) CurSourceID = SysData.MainSource;

    // The read-out that follows a load's own transfer needs no guide; a load
    // that goes to no processor leaves no mark for the next one.
    const bool load = what.why == WholeTuning::FileLoad || what.why == WholeTuning::PresetRecall ||
                      what.why == WholeTuning::Cleared;
    if (load && USBConnected) DataLoadedFlg = 1;
    ++TuningGeneration;
}
