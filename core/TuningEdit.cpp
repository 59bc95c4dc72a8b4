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

void FollowWholeTuning(WholeTuning why)
{
    ModelLocker lock;
    // Nothing remembered from the tuning before may come back into this one.
    BandMemGroup = CurGroup;
    SwitchMemGroup = CurGroup;
    for (int i = 0; i < InCHCount; ++i) InLinkGroup[i] = CurGroup.In[i].LinkGroup;
    for (int i = 0; i < OutCHCount; ++i) OutLinkGroup[i] = CurGroup.Out[i].LinkGroup;

    DeriveDataLockFromTuning();

    // Every source can be chosen; a block that says otherwise is an old one.
    for (uint8_t &on : SysData.SourceEnable)
        if (on == 0) on = 1;
    KeepSystemRules(SysData);
    CurSourceID = SysData.MainSource;

    if (why == WholeTuning::FileLoad || why == WholeTuning::PresetRecall || why == WholeTuning::Cleared)
        DataLoadedFlg = 1;
    ++TuningGeneration;
}
