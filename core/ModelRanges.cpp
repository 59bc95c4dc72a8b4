#include "core/ModelRanges.h"

#include "core/ModelLock.h"

bool ReplyInRange(int, int, int, const uint8_t *, int)
{
    return true;
}

bool GroupInRange(const Group_Data &, QString *)
{
    return true;
}

bool SystemInRange(const SYS_Data &, QString *)
{
    return true;
}

bool ModelInRange(QString *where)
{
    ModelLocker lock;
    if (!SystemInRange(SysData, where) || !GroupInRange(CurGroup, where)) return false;
    for (const Group_Data &g : UserGroup)
        if (!GroupInRange(g, where)) return false;
    return true;
}
