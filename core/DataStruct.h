// The processor's tuning records. They are the wire layout: a channel record
// travels byte for byte, and the processor addresses 8-byte items inside it.
// All multi-byte fields are little-endian (the only byte order we build for).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int InCHCount = 20; // 0 optical, 1 coaxial, 2 Bluetooth, 3..18 analogue, 19 spare
constexpr int OutCHCount = 16;
constexpr int InEQBandCount = 10;
constexpr int OutEQBandCount = 31;
constexpr int MixRowCount = 24;
constexpr int PresetCount = 6;              // device presets, groups 1..6
constexpr int GroupCount = PresetCount + 1; // live tuning and six presets
constexpr int AnalogInCount = 16;
constexpr int FirstAnalogIn = 3; // input channel of analogue input 0
constexpr int AnalogPairCount = 8;
constexpr int LampDataCount = 52;
constexpr int LinkSetCount = 6;

constexpr uint8_t LockedMark = 0x21;
constexpr uint8_t UnlockedMark = 0x20;

#pragma pack(push, 1)

struct EQ_Band
{
    int16_t Freq; // Hz, 20..20000
    int16_t Gain; // 480..720, dB = (code - 600) / 10
    int16_t BW;   // 0..295, width 0.05 + 0.01 x index octaves
    uint8_t Reserved6;
    uint8_t Reserved7;
};

struct HLPF_Data
{
    int16_t HiFreq; // 20 = high-pass off
    uint8_t HiType; // 0 Linkwitz-Riley, 1 Butterworth, 2 Bessel
    uint8_t HiOct;  // 0..7 = 6..48 dB/oct
    int16_t LoFreq; // 20000 = low-pass off
    uint8_t LoType;
    uint8_t LoOct;
};

struct InCH_Data
{
    EQ_Band EQ[InEQBandCount]; // items 0..9
    uint8_t SoundOn;           // item 10 from here
    uint8_t Phase;
    int16_t Gain; // 0..660, dB = code / 10 - 60
    uint8_t Reserved84[2];
    uint8_t EQMode;        // 0 PEQ, 1 GEQ
    uint8_t LinkGroup;     // mirrors InLinkGroup
    HLPF_Data HLPF;        // item 11
    uint8_t Reserved96[8]; // item 12
    uint8_t TextSlot[8];   // item 13; byte 0 of input 0 is a lock marker
};

struct OutCH_Data
{
    EQ_Band EQ[OutEQBandCount]; // items 0..30
    uint8_t SoundOn;            // item 31 from here
    uint8_t Phase;
    int16_t Gain;
    int16_t Delay; // steps of 1/96 ms, 0..1920
    uint8_t EQMode;
    uint8_t LinkGroup;             // mirrors OutLinkGroup
    HLPF_Data HLPF;                // item 32
    uint8_t MixLevel[MixRowCount]; // items 33, 34, 35
    uint8_t TextSlot[8];           // item 36; output 15: lock marker and password
};

struct Group_Head
{
    char Name[16];         // GBK, at most 13 bytes used
    uint8_t Reserved[280]; // never read, sent or stored
};

struct Group_Data
{
    Group_Head Head;
    InCH_Data In[InCHCount];
    OutCH_Data Out[OutCHCount];
};

struct SYS_Data
{
    uint8_t MainSource; // 0 optical, 1 coaxial, 2 Bluetooth, 3 high level, 4 AUX
    uint8_t MixSource;  // same codes, 255 none
    uint8_t SourceEnable[5];
    uint8_t Reserved7;
    int16_t MasterVolume;    // 0..35
    uint8_t HiLevelType;     // 0..22, 0 custom
    uint8_t AUXType;         // 0..4, 0 custom
    uint8_t OutModeType;     // 0..22, 0 custom
    uint8_t MainSourceAtten; // 0, 12, 24, 36 or 120
    uint8_t MasterSoundOn;
    uint8_t Reserved15;
    uint8_t HiLevelCHNum;
    uint8_t AUXCHNum;
    uint8_t OutCHNum;
    uint8_t RTAChannel;
    uint8_t Reserved20;
    uint8_t ShutdownDelay;
    uint8_t CloseGuideFlg;
    uint8_t Reserved23;
    uint8_t InPairHiLevel[AnalogPairCount];
    uint8_t InRole[AnalogInCount];
    uint8_t OutRole[OutCHCount];
    uint8_t GenType;   // 0 off, 1 pink, 2 white, 3 sine, 4 half-wave sine
    uint8_t GenVolume; // 0..60
    int16_t GenFreq;
    uint16_t GenCHMask;
    uint8_t Reserved70[10]; // sent with system item 10 (bytes 64..71)
    uint8_t Reserved80[8];  // never sent
    char SerialText[40];
};

#pragma pack(pop)

// The layout is binding: any drift here breaks the processor and stored files.
static_assert(sizeof(EQ_Band) == 8);
static_assert(offsetof(EQ_Band, Gain) == 2 && offsetof(EQ_Band, BW) == 4 &&
              offsetof(EQ_Band, Reserved6) == 6);
static_assert(sizeof(HLPF_Data) == 8);
static_assert(offsetof(HLPF_Data, LoFreq) == 4 && offsetof(HLPF_Data, LoOct) == 7);
static_assert(offsetof(HLPF_Data, HiType) == 2 && offsetof(HLPF_Data, HiOct) == 3 &&
              offsetof(HLPF_Data, LoType) == 6);
static_assert(sizeof(InCH_Data) == 112);
static_assert(offsetof(InCH_Data, SoundOn) == 80 && offsetof(InCH_Data, Gain) == 82);
static_assert(offsetof(InCH_Data, EQMode) == 86 && offsetof(InCH_Data, LinkGroup) == 87);
static_assert(offsetof(InCH_Data, HLPF) == 88 && offsetof(InCH_Data, Reserved96) == 96);
static_assert(offsetof(InCH_Data, TextSlot) == 104);
static_assert(offsetof(InCH_Data, Phase) == 81 && offsetof(InCH_Data, Reserved84) == 84);
static_assert(sizeof(OutCH_Data) == 296);
static_assert(offsetof(OutCH_Data, SoundOn) == 248 && offsetof(OutCH_Data, Gain) == 250);
static_assert(offsetof(OutCH_Data, Delay) == 252 && offsetof(OutCH_Data, EQMode) == 254);
static_assert(offsetof(OutCH_Data, LinkGroup) == 255 && offsetof(OutCH_Data, HLPF) == 256);
static_assert(offsetof(OutCH_Data, MixLevel) == 264 && offsetof(OutCH_Data, TextSlot) == 288);
static_assert(offsetof(OutCH_Data, Phase) == 249);
static_assert(sizeof(Group_Head) == 296);
static_assert(sizeof(Group_Data) == 7272);
static_assert(offsetof(Group_Data, In) == 296 && offsetof(Group_Data, Out) == 2536);
static_assert(sizeof(SYS_Data) == 128);
static_assert(offsetof(SYS_Data, MasterVolume) == 8 && offsetof(SYS_Data, HiLevelType) == 10);
static_assert(offsetof(SYS_Data, MainSourceAtten) == 13 && offsetof(SYS_Data, HiLevelCHNum) == 16);
static_assert(offsetof(SYS_Data, ShutdownDelay) == 21 && offsetof(SYS_Data, InPairHiLevel) == 24);
static_assert(offsetof(SYS_Data, InRole) == 32 && offsetof(SYS_Data, OutRole) == 48);
static_assert(offsetof(SYS_Data, GenType) == 64 && offsetof(SYS_Data, GenFreq) == 66);
static_assert(offsetof(SYS_Data, GenCHMask) == 68 && offsetof(SYS_Data, Reserved70) == 70);
static_assert(offsetof(SYS_Data, Reserved80) == 80 && offsetof(SYS_Data, SerialText) == 88);
static_assert(offsetof(SYS_Data, MixSource) == 1 && offsetof(SYS_Data, SourceEnable) == 2);
static_assert(offsetof(SYS_Data, AUXType) == 11 && offsetof(SYS_Data, OutModeType) == 12);
static_assert(offsetof(SYS_Data, MasterSoundOn) == 14 && offsetof(SYS_Data, AUXCHNum) == 17);
static_assert(offsetof(SYS_Data, OutCHNum) == 18 && offsetof(SYS_Data, RTAChannel) == 19);
static_assert(offsetof(SYS_Data, CloseGuideFlg) == 22 && offsetof(SYS_Data, GenVolume) == 65);

class TuningEdit;
class BufDataProce;
class DataCommunication;
struct FrameHeader;
struct TestTuning;

// The live tuning's records. Everyone reads them as CurGroup and SysData,
// which are const: a window or a core writer gets them to write only from a
// TuningEdit (which refuses while the tuning is locked) or, for the few system
// fields the lock leaves free, a SystemEdit; the worker only in its stores of
// what the processor holds.
class LiveTuning
{
    static Group_Data &group;
    static SYS_Data &system;
    friend class TuningEdit;
    friend class SystemEdit;
    friend class DataCommunication;
    friend bool StoreHeldInput(int, const uint8_t *, int);
    friend bool StoreHeldOutput(int, const uint8_t *, int);
    friend bool StoreHeldSystem(const uint8_t *, int);
    friend void StoreHeldMainSource(int);
    friend struct TestTuning; // tests set up the model
};

// The last-sent copy's records, written only by the frame builder and its
// change tracker, for exactly what a batch carries or the processor told.
class SentCopy
{
    static Group_Data &group;
    static SYS_Data &system;
    friend class BufDataProce;
    friend bool StoreHeldInput(int, const uint8_t *, int);
    friend bool StoreHeldOutput(int, const uint8_t *, int);
    friend bool StoreHeldSystem(const uint8_t *, int);
    friend void StoreHeldMainSource(int);
    friend void StartSentCopy();
    friend void TakeSent(const FrameHeader &);
    friend void TakeSentMasterSoundOn(int);
    friend struct TestTuning;
};

// Global tuning instances (zero at start, filled by InitDefaultData).
extern const Group_Data &CurGroup;        // live tuning; the only one the UI edits
extern const Group_Data &SentGroup;       // what the processor holds, as far as we know
extern Group_Data UserGroup[PresetCount]; // UserGroup[g - 1] is device preset g
extern Group_Data DefGroup;
extern Group_Data BandMemGroup;
extern Group_Data SwitchMemGroup;
extern const SYS_Data &SysData; // live system block
extern const SYS_Data &SentSysData;
extern InCH_Data InCHClip;
extern OutCH_Data OutCHClip;

// Link tables: channels with the same non-zero group follow each other's edits.
extern int32_t InLinkGroup[InCHCount];
extern int32_t OutLinkGroup[OutCHCount];
// [0] EQ, [1] crossover, [2] mute, [3] phase, [4] gain, [5] delay (inputs: stored only)
extern uint8_t InLinkSet[LinkSetCount];
extern uint8_t OutLinkSet[LinkSetCount];

// True when either lock marker of the tuning says locked.
bool IsGroupLocked(const Group_Data &group);
