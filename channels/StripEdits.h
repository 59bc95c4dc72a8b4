// The edits the strips make to one channel, with the mirroring into its link
// group (which channels follow is LinkedChannels' decision, for the link-set
// entry of the parameter). Each writes under the model lock and refuses while
// the tuning is locked. kind is CHKindIn or CHKindOut.
#pragma once

#include <QList>

struct StripEditResult
{
    bool changed = false; // the edited channel's record changed
    QList<int> linked;    // the linked channels that were written
};

StripEditResult EditCHGain(int kind, int ch, int value); // mirrors the difference, clamped 0..660
StripEditResult EditCHMute(int kind, int ch, bool soundOn, bool mirror);
StripEditResult EditCHPhase(int kind, int ch, bool inverted);
// Copies output ch's sound-on state into its mute-linked outputs: what the
// main window runs on an output strip's chmuteClicked(int).
QList<int> MirrorOutputMute(int ch);

// Snapshot of a channel's strip values (read under the lock).
struct StripValues
{
    int gain = 0;
    bool soundOn = false;
    bool phase = false;
    int linkGroup = 0;
    int role = 0; // analogue inputs and outputs; 0 for the digital inputs
};
StripValues ReadStripValues(int kind, int ch);
