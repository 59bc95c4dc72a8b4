#include "tools/SignalGenData.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"

#include <algorithm>

uint8_t GenMaskEditedFlg = 0;
uint16_t GenSavedCHMask = 0;

GenSettings ReadGenSettings()
{
    ModelLocker lock;
    GenSettings s;
    s.type = SysData.GenType;
    s.volume = SysData.GenVolume;
    s.freq = SysData.GenFreq;
    s.mask = SysData.GenCHMask;
    return s;
}

bool SetGenType(int type)
{
    if (type < 0 || type >= GenTypeCount) return false;
    TuningEdit edit;
    if (!edit) return false;
    if (type == SysData.GenType) return false;
    SysData.GenType = uint8_t(type);
    if (type == GenTypeOff) {
        GenSavedCHMask = SysData.GenCHMask;
        SysData.GenCHMask = 0;
    } else {
        SysData.GenCHMask = GenMaskEditedFlg ? GenSavedCHMask : GenAllOutputs;
    }
    return true;
}

bool SetGenVolume(int volume)
{
    volume = std::clamp(volume, GenVolumeMin, GenVolumeMax);
    TuningEdit edit;
    if (!edit) return false;
    if (volume == SysData.GenVolume) return false;
    SysData.GenVolume = uint8_t(volume);
    return true;
}

bool SetGenFreq(int hz)
{
    hz = std::clamp(hz, GenFreqMin, GenFreqMax);
    TuningEdit edit;
    if (!edit) return false;
    if (hz == SysData.GenFreq) return false;
    SysData.GenFreq = int16_t(hz);
    return true;
}

bool SetGenOutput(int n, bool receives)
{
    if (n < 0 || n >= GenOutputCount) return false;
    const uint16_t bit = uint16_t(1u << n);
    TuningEdit edit;
    if (!edit) return false;
    if (receives)
        SysData.GenCHMask |= bit;
    else
        SysData.GenCHMask &= uint16_t(~bit);
    if (SysData.GenType != GenTypeOff) {
        GenMaskEditedFlg = 1;
        GenSavedCHMask = SysData.GenCHMask;
    }
    return true;
}
