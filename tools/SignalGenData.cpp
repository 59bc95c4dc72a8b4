/*
 * Reads and edits the generator's fields in SysData. The setters return false without writing if
 * the edit is refused, and two globals carry the output selection across switching off and on.
 */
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
    // One lock for all four fields, so they belong to the same moment.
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
    SYS_Data &sys = edit.System();
    // Choosing the current type again must not reset the selection.
    if (type == sys.GenType) return false;
    sys.GenType = uint8_t(type);
    if (type == GenTypeOff) {
        GenSavedCHMask = sys.GenCHMask;
        sys.GenCHMask = 0;
    } else {
        // Removing output 0 during a signal saves 0xFFFE, which returns here after off; without
        // such an edit all outputs receive.
        sys.GenCHMask = GenMaskEditedFlg ? GenSavedCHMask : GenAllOutputs;
    }
    return true;
}

bool SetGenVolume(int volume)
{
    volume = std::clamp(volume, GenVolumeMin, GenVolumeMax);
    TuningEdit edit;
    if (!edit) return false;
    SYS_Data &sys = edit.System();
    if (volume == sys.GenVolume) return false;
    sys.GenVolume = uint8_t(volume);
    return true;
}

bool SetGenFreq(int hz)
{
    hz = std::clamp(hz, GenFreqMin, GenFreqMax);
    TuningEdit edit;
    if (!edit) return false;
    SYS_Data &sys = edit.System();
    if (hz == sys.GenFreq) return false;
    sys.GenFreq = int16_t(hz);
    return true;
}

bool SetGenOutput(int n, bool receives)
{
    if (n < 0 || n >= GenOutputCount) return false;
    const uint16_t bit = uint16_t(1u << n);
    TuningEdit edit;
    if (!edit) return false;
    SYS_Data &sys = edit.System();
    if (receives)
        sys.GenCHMask |= bit;
    else
        sys.GenCHMask &= uint16_t(~bit);
    // A bit changed while the generator is off is not saved, and the next type chosen replaces the
    // mask.
    if (sys.GenType != GenTypeOff) {
        GenMaskEditedFlg = 1;
        GenSavedCHMask = sys.GenCHMask;
    }
    return true;
}
