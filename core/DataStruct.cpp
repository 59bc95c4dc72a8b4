#include "core/DataStruct.h"

Group_Data CurGroup;
Group_Data SentGroup;
Group_Data UserGroup[PresetCount];
Group_Data DefGroup;
Group_Data BandMemGroup;
Group_Data SwitchMemGroup;
SYS_Data SysData;
SYS_Data SentSysData;
InCH_Data InCHClip;
OutCH_Data OutCHClip;

int32_t InLinkGroup[InCHCount];
int32_t OutLinkGroup[OutCHCount];
uint8_t InLinkSet[LinkSetCount];
uint8_t OutLinkSet[LinkSetCount];

bool IsGroupLocked(const Group_Data &group)
{
    return group.In[0].TextSlot[0] == LockedMark || group.Out[OutCHCount - 1].TextSlot[0] == LockedMark;
}
