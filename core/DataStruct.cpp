/*
 * Owns the storage of the tuning model. The live and last-sent records have internal linkage, so
 * other files read them through const references and write them through LiveTuning or SentCopy,
 * whose friend lists decide who may.
 */
#include "core/DataStruct.h"

namespace {
Group_Data liveGroup;
SYS_Data liveSystem;
Group_Data sentGroup;
SYS_Data sentSystem;
} // namespace

Group_Data &LiveTuning::group = liveGroup;
SYS_Data &LiveTuning::system = liveSystem;
Group_Data &SentCopy::group = sentGroup;
SYS_Data &SentCopy::system = sentSystem;
const Group_Data &CurGroup = liveGroup;
const Group_Data &SentGroup = sentGroup;
Group_Data UserGroup[PresetCount];
Group_Data DefGroup;
Group_Data BandMemGroup;
Group_Data SwitchMemGroup;
const SYS_Data &SysData = liveSystem;
const SYS_Data &SentSysData = sentSystem;
InCH_Data InCHClip;
OutCH_Data OutCHClip;

int32_t InLinkGroup[InCHCount];
int32_t OutLinkGroup[OutCHCount];
uint8_t InLinkSet[LinkSetCount];
uint8_t OutLinkSet[LinkSetCount];

bool IsGroupLocked(const Group_Data &group)
{
    // One marker is enough: 0x21 in either place locks.
    return group.In[0].TextSlot[0] == LockedMark || group.Out[OutCHCount - 1].TextSlot[0] == LockedMark;
}
