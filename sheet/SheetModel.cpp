/*
 * Copies the roles, channel lists and names out of the live model in one go: the lock is held
 * until Take returns, so the parts belong together. The role getters then read the copy without a
 * lock.
 */
#include "sheet/SheetModel.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/SpeakerRoles.h"

#include <cstring>

SheetModel SheetModel::Take()
{
    SheetModel m;
    ModelLocker lock;
    // The copy length is that of the sheet's array, so the model's array must be at least as long.
    std::memcpy(m.inRole, SysData.InRole, sizeof m.inRole);
    std::memcpy(m.outRole, SysData.OutRole, sizeof m.outRole);
    std::memcpy(m.sourceEnable, SysData.SourceEnable, sizeof m.sourceEnable);
    m.activeIn = ActiveInList;
    m.activeOut = ActiveOutList;
    m.hiLevelIn = Get_HiLevel_InCHList();
    m.auxIn = Get_AUX_InCHList();
    for (int i = 0; i < InCHCount; ++i) m.inName[i] = InCHName[i];
    for (int i = 0; i < OutCHCount; ++i) m.outName[i] = OutCHName[i];
    return m;
}

int SheetModel::OutRoleOf(int ch) const
{
    if (ch < 0 || ch >= OutCHCount) return 0;
    return outRole[ch] < RoleCount ? outRole[ch] : 0;
}

int SheetModel::InRoleOf(int k) const
{
    if (k < 0 || k >= AnalogInCount) return 0;
    return inRole[k] < RoleCount ? inRole[k] : 0;
}
