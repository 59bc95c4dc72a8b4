// Channel routing, role defaults and link operations over CurGroup and
// SysData. They never talk to the processor: callers set the request flags
// (or copy the model into the shadows) to have the result sent. Each takes the
// model lock itself; callers that chain several hold it around the chain.
#pragma once

#include <QList>
#include <cstdint>

constexpr int32_t CHKindIn = 3;  // the processor's input class
constexpr int32_t CHKindOut = 4; // the processor's output class

bool Check_InPair_Template(int32_t pair);
// The writers of the tuning below take the guarded edit (TuningEdit) and do
// nothing while the tuning is locked, unless their caller holds an allowed edit.
// The layout writers: the roles and counts of a template's inputs and outputs.
void Apply_HiLevelType();
void Apply_AUXType();
void Apply_OutModeType();

void SetInHLPF_ByRole(int32_t i); // crossover of analogue input 3 + i from InRole[i]
void SetOutHLPF_ByRole(int32_t ch);
void SetOutMix_ByRole(int32_t ch);
// After a recalled preset without a name: the roles decide every crossover and
// mixer row again, the result counts as sent and the whole tuning is to go down
// in one batch (Req_Batch, Req_DownSingle). Takes the model lock.
void ReapplyRolesForDownload();

// The source writers: the sources may change while the tuning is locked.
// Makes source (0..4) the main source, CurSourceID with it, and keeps the
// source rules (a mix source that would pair optical with coaxial goes off).
// False when it already was or is out of range. Takes the model lock.
bool SetMainSourceModel(int32_t source);
// SysData.MainSource. Takes the model lock.
int32_t MainSourceNow();
// Makes code (0..4, NoMixSourceCode) the mix source; refused (false) when it
// would pair optical with coaxial, out of range, or already so.
bool SetMixSourceModel(int32_t code);

// The speaker roles a layout fixes. index is the role's slot: an analogue
// input's (0..15, input 3 + index) or an output's. Fixed by the layout: an
// input pair of a high-level or AUX template, every output of an output
// template. Choosable: not fixed and the channel in no link group; the role
// writer refuses any other change and the role button follows this alone.
// Take the model lock.
bool RoleFixedByLayout(int32_t kind, int32_t index);
bool RoleChoosable(int32_t kind, int32_t index);

bool Check_Role_Pair(int32_t roleA, int32_t roleB);
bool Check_InCH_Pair(int32_t ch); // ch 3..18

QList<int> Get_HiLevel_InCHList();
QList<int> Get_AUX_InCHList();

struct EQ_Band;
struct HLPF_Data;
struct Group_Data;
// The bands and the crossover of channel ch of a kind (CHKindIn, CHKindOut) in
// a tuning; null for a channel out of range. The caller holds the model lock
// (checked in test builds) for the tunings shared with the worker; to write
// the live tuning it holds an allowed TuningEdit (checked too). Readers take
// the const ones.
EQ_Band *BandsOf(Group_Data &g, int32_t kind, int32_t ch);
HLPF_Data *HLPFOf(Group_Data &g, int32_t kind, int32_t ch);
const EQ_Band *BandsOf(const Group_Data &g, int32_t kind, int32_t ch);
const HLPF_Data *HLPFOf(const Group_Data &g, int32_t kind, int32_t ch);

// Link-set entries: what linked channels share.
enum LinkParam : int32_t
{
    LinkEQ = 0,
    LinkXover = 1,
    LinkMute = 2,
    LinkPhase = 3,
    LinkGain = 4,
    LinkDelay = 5
};

// The channels that follow an edit of channel ch (kind CHKindIn or CHKindOut)
// for link-set entry param: same non-zero link group, not ch itself, the entry
// set; inputs 0..18 (input 19 never follows), outputs 0..15, ascending. Empty
// for a channel out of range. The caller holds the model lock when it then
// writes the channels.
QList<int> LinkedChannels(int32_t kind, int32_t ch, int32_t param);
// The same channels whatever the link set: every other member of ch's link group.
QList<int> LinkGroupMembers(int32_t kind, int32_t ch);

void Clear_InLink();
void Clear_OutLink();

// type 3 = input, anything else an output. False for a channel out of range,
// and Paste_CHData is false while the clipboard of that kind was never filled.
bool Copy_CHData(int32_t type, int32_t ch);
bool Paste_CHData(int32_t type, int32_t ch);

// type 4 = output, anything else an input.
bool Check_EQ_NotFlat(int32_t ch, int32_t type);
bool Check_ByPassEQ_NotFlat(int32_t ch, int32_t type);

// Bypass all EQ bands of a channel (on false: flat, the gains remembered) or
// restore them (on true). A channel already in that state is left alone: it
// keeps the gains it remembers. True when it changed something; false too
// while the tuning is locked.
bool SetChannelEQByPass(int32_t kind, int32_t ch, bool on);
// The same for ch and its EQ-linked channels, in one edit. False when the
// tuning is locked or nothing changed.
bool SetEQByPassLinked(int32_t kind, int32_t ch, bool on);
// A channel's bands back to its defaults, the bypass memory with them.
// Nothing while the tuning is locked.
void ResetChannelEQ(int32_t kind, int32_t ch);
// Switches ch and its EQ-linked channels to GEQ (or PEQ) mode in one edit:
// each starts again from its default bands, with nothing remembered. False
// when the tuning is locked.
bool SetEQModeLinked(int32_t kind, int32_t ch, bool geq);
