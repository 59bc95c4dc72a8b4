/*
 * Writes gain, mute or phase of one channel and carries the change into its link group. An edit
 * checks the channel, opens a TuningEdit, writes through it and lists the linked channels it
 * wrote; if the channel is out of range or the edit is refused, nothing is written and the result
 * stays empty. Gain is mirrored as a difference, mute and phase as a state. ReadStripValues gives
 * the defaults for a channel that does not exist.
 */
#include "channels/StripEdits.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"

#include <algorithm>

namespace {

bool ValidChannel(int kind, int ch)
{
    if (kind == CHKindIn) return ch >= 0 && ch < InCHCount;
    if (kind == CHKindOut) return ch >= 0 && ch < OutCHCount;
    return false;
}

// The three strip fields of a record, whichever kind it is.
struct Fields
{
    int16_t *gain;
    uint8_t *soundOn;
    uint8_t *phase;
};

// For writing, through the caller's edit.
Fields FieldsOf(TuningEdit &edit, int kind, int ch)
{
    // The pointers lead straight into the record, so they may be used only while the caller's edit
    // lives.
    if (kind == CHKindIn) {
        InCH_Data &c = edit.In(ch);
        return {&c.Gain, &c.SoundOn, &c.Phase};
    }
    OutCH_Data &c = edit.Out(ch);
    return {&c.Gain, &c.SoundOn, &c.Phase};
}

} // namespace

StripEditResult EditCHGain(int kind, int ch, int value)
{
    StripEditResult r;
    if (!ValidChannel(kind, ch)) return r;
    value = CHGainRange.Clamp(value);
    TuningEdit edit;
    if (!edit) return r;
    Fields f = FieldsOf(edit, kind, ch);
    // A stored gain beyond the range is shown at its end: the step the
    // installer saw starts there, and the linked channels move by that step.
    const int old = CHGainRange.Clamp(*f.gain);
    // Compared with the stored gain, not the clamped one: a stored 700 set to 660 is still
    // written, though the step is 660 - 660 = 0 and linked channels within the range keep their
    // gain.
    if (value == *f.gain) return r;
    *f.gain = int16_t(value);
    r.changed = true;
    // The difference is mirrored: linked channels keep their offsets until one reaches a limit.
    for (int i : LinkedChannels(kind, ch, LinkGain)) {
        // From 600 to 650 the step is 50: a linked 300 becomes 350, while a linked 630 would be
        // 680 and stops at 660.
        Fields g = FieldsOf(edit, kind, i);
        *g.gain = int16_t(CHGainRange.Clamp(*g.gain + (value - old)));
        r.linked << i;
    }
    return r;
}

StripEditResult EditCHMute(int kind, int ch, bool soundOn, bool mirror)
{
    StripEditResult r;
    if (!ValidChannel(kind, ch)) return r;
    TuningEdit edit;
    if (!edit) return r;
    *FieldsOf(edit, kind, ch).soundOn = soundOn ? 1 : 0;
    // The old state is not compared, so setting the same state again also counts as a change and
    // is mirrored again.
    r.changed = true;
    // Without mirror the link group is left to the caller, who can use MirrorOutputMute for an
    // output.
    if (!mirror) return r;
    for (int i : LinkedChannels(kind, ch, LinkMute)) {
        *FieldsOf(edit, kind, i).soundOn = soundOn ? 1 : 0; // the same state, not a toggle
        r.linked << i;
    }
    return r;
}

StripEditResult EditCHPhase(int kind, int ch, bool inverted)
{
    StripEditResult r;
    if (!ValidChannel(kind, ch)) return r;
    TuningEdit edit;
    if (!edit) return r;
    *FieldsOf(edit, kind, ch).phase = inverted ? 1 : 0;
    r.changed = true;
    // Linked channels take this phase instead of flipping their own, so a group that differed
    // agrees afterwards.
    for (int i : LinkedChannels(kind, ch, LinkPhase)) {
        *FieldsOf(edit, kind, i).phase = inverted ? 1 : 0;
        r.linked << i;
    }
    return r;
}

QList<int> MirrorOutputMute(int ch)
{
    QList<int> out;
    if (!ValidChannel(CHKindOut, ch)) return out;
    TuningEdit edit;
    if (!edit) return out;
    // Read after the edit is open, so the state copied is the one that holds while the copies are
    // written.
    const uint8_t s = CurGroup.Out[ch].SoundOn;
    for (int i : LinkedChannels(CHKindOut, ch, LinkMute)) {
        edit.Out(i).SoundOn = s;
        out << i;
    }
    return out;
}

StripValues ReadStripValues(int kind, int ch)
{
    StripValues v;
    if (!ValidChannel(kind, ch)) return v;
    ModelLocker lock;
    if (kind == CHKindIn) {
        const InCH_Data &c = CurGroup.In[ch];
        v.gain = c.Gain;
        v.soundOn = c.SoundOn != 0;
        v.phase = c.Phase != 0;
    } else {
        const OutCH_Data &c = CurGroup.Out[ch];
        v.gain = c.Gain;
        v.soundOn = c.SoundOn != 0;
        v.phase = c.Phase != 0;
    }
    if (kind == CHKindIn) {
        // InRole begins at the first analogue input, so the channel is shifted by FirstAnalogIn;
        // for inputs outside that span the role stays 0.
        v.linkGroup = InLinkGroup[ch];
        if (ch >= FirstAnalogIn && ch < FirstAnalogIn + AnalogInCount)
            v.role = SysData.InRole[ch - FirstAnalogIn];
    } else {
        v.linkGroup = OutLinkGroup[ch];
        v.role = SysData.OutRole[ch];
    }
    return v;
}
