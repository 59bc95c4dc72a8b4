// The processor's packet protocol: frame building, cutting frames into HID
// reports, collecting replies out of incoming reports, and the change tracker
// that turns edits of the live tuning into packets.
//
// Frame (n data bytes, n + 16 in all):
//   0..3  sync 7C 7C 7C EE      4  command (A1 write, A2 read) / reply status
//   5     device, always 01     6  group (0 live, 1..6 preset)
//   7     class (3 in, 4 out, 9 system)   8  channel or system type
//   9     item                 10..11 zero   12..13 length n, little-endian
//   14..  data                 14+n XOR of bytes 4..13+n   15+n  AA
#pragma once

#include "core/DataStruct.h"
#include "core/HidTransport.h"

#include <QByteArray>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <utility>

constexpr uint8_t CmdWrite = 0xA1;
constexpr uint8_t CmdRead = 0xA2;

constexpr uint8_t StatusData = 0x53;     // 'S': data reply
constexpr uint8_t StatusAck = 0x51;      // 'Q': acknowledgement
constexpr uint8_t StatusNotTaken = 0x52; // 'R': not taken, a further reply follows

constexpr uint8_t ClassInput = 3;
constexpr uint8_t ClassOutput = 4;
constexpr uint8_t ClassSystem = 9;

constexpr int ItemWhole = 119;   // read of a whole channel record
constexpr int InItemCount = 14;  // items 0..13 of an input
constexpr int OutItemCount = 37; // items 0..36 of an output
constexpr int FrameOverhead = 16;

// System item types.
enum SysItem : int
{
    SysName = 0,
    SysSources = 2,
    SysLevels = 3,
    SysIdent = 4,
    SysVolume = 5,
    SysLayout = 6,
    SysBlock = 7,
    SysGenerator = 10,
    SysItem18 = 18,
    SysFactoryReset = 96,
    FwEnterLoader = 54,
    FwStart = 55,
    FwMcuChunk = 56,
    FwEnd = 57,
    FwErase = 58,
    FwDspChunk = 59,
    FwConnect = 255, // not a frame: the connect pattern
};

// A channel item is one 8-byte block of the record, numbered by its offset.
constexpr int ItemSize = 8;
constexpr int ItemAt(std::size_t offset)
{
    return int(offset / ItemSize);
}

// The system items that carry a part of the system block, in the order the
// tracker sends them: where each lies in SYS_Data. The framer copies the
// same bytes out of the shadow.
struct SysItemRange
{
    int type;
    int from;
    int size;
};
inline constexpr SysItemRange SysItemRanges[] = {
    {SysSources, offsetof(SYS_Data, MainSource),
     offsetof(SYS_Data, MasterVolume) - offsetof(SYS_Data, MainSource)},
    {SysVolume, offsetof(SYS_Data, MasterVolume),
     offsetof(SYS_Data, HiLevelCHNum) - offsetof(SYS_Data, MasterVolume)},
    {SysLayout, offsetof(SYS_Data, HiLevelCHNum),
     offsetof(SYS_Data, GenType) - offsetof(SYS_Data, HiLevelCHNum)},
    // generator fields and the two reserved bytes after them
    {SysGenerator, offsetof(SYS_Data, GenType), ItemSize},
};
// The range of a system item, null for the items that carry no part of it.
const SysItemRange *FindSysItem(int type);
// The data length of a system item's write: the name 16 bytes, item 18 as
// long as the layout, the block items their range, anything else one item.
int SysItemLength(int type);
// A read of the system block stores this much of it; the rest is ours.
constexpr int SysBlockReplyBytes = offsetof(SYS_Data, Reserved80);

// The fixed bytes every frame starts with (sync and device).
struct FrameFixedBytes
{
    uint8_t Sync[4];
    uint8_t Device;
};
extern FrameFixedBytes SendHead;
// (Re)sets the fixed frame bytes; part of the start-up fill of the model.
void InitFrameHead();

// The variable part of a frame header, filled by whoever queues a packet.
struct FrameHeader
{
    uint8_t command = CmdWrite;
    uint8_t group = 0;
    uint8_t cls = 0;
    uint8_t type = 0; // channel (class 3, 4) or system type (class 9)
    uint8_t item = 0;
    uint16_t length = 8;
    // A write of the live tuning (group 0) that carries the live bytes of what
    // it writes, not the last-sent copy's: a batch. A whole record is always
    // one. See TakeSent.
    bool live = false;
};

// The last-sent copy (SentGroup, SentSysData) says what the processor holds,
// and changes only here (SentCopy) and in the change tracker, which copies each
// difference into it as it sends it:
// - a write of the live tuning marked live (every whole record) takes the
//   live bytes it writes into the copy as its frame is built, and the frame
//   carries them; nothing else of the copy changes, so a record or item the
//   write does not carry keeps its pending edits for the tracker;
// - a stored reply is what the processor holds: the copy takes it as it
//   came, the live record put into range (ModelRanges.h), so that the
//   tracker writes the repair back. True when the record needed one.
void TakeSent(const FrameHeader &head);
bool StoreHeldInput(int ch, const uint8_t *data, int n);
bool StoreHeldOutput(int ch, const uint8_t *data, int n);
bool StoreHeldSystem(const uint8_t *data, int n);
// A preset's record as the processor holds it, put into range; it is never
// sent back from here (a recall brings it into the live tuning and repairs it there).
void StorePresetInput(int group, int ch, const InCH_Data &c);
void StorePresetOutput(int group, int ch, const OutCH_Data &c);
// The source the processor reports it plays is its main source.
void StoreHeldMainSource(int source);
// The master's sound-on state a write of the system volume is to carry in
// place of the tuning's (a transfer's mute): the copy holds it from now on, so
// the tracker sends the tuning's state back once it differs.
void TakeSentMasterSoundOn(int on);
// Before any processor is read there is nothing to send: the copy of the
// tuning is the start-up tuning (the system block's stays empty until a
// processor fills it).
void StartSentCopy();

// What an accepted reply does to the packet at the head of the send queue.
enum class ReplyEffect
{
    StoreAndPop, // data reply of class 3, 4 or 9: store it, remove the head
    Consume,     // data reply of any other class: taken, the head stays
    Pop,         // acknowledgement: remove the head
    KeepWaiting, // not taken: discard it and wait for the next reply
    Resend,      // anything else: the step ends, the head is sent again
};
ReplyEffect ClassifyReply(uint8_t status, uint8_t cls);

// Collects one reply frame out of a stream of 64-byte report payloads. The
// sync may be split across reports; a bad end byte, a bad checksum or a length
// beyond the buffer discards the frame and the search starts again.
class ReplyCollector
{
public:
    static constexpr int Capacity = 400;
    static constexpr int MaxDataLength = Capacity - 13; // 387

    // Feeds one report's payload. True when a whole good frame is ready; the
    // bytes after its end byte are dropped. Feeding again starts a new frame.
    bool Feed(const uint8_t *payload, int size = HidReportSize - 1);
    void Clear();

    bool HasReply() const { return m_ready; }
    uint8_t Status() const { return m_buf[1]; }
    uint8_t Group() const { return m_buf[3]; }
    uint8_t Class() const { return m_buf[4]; }
    uint8_t Type() const { return m_buf[5]; }
    uint8_t Item() const { return m_buf[6]; }
    int Length() const { return m_length; }
    const uint8_t *Data() const { return m_buf + 11; }

private:
    void Restart();
    bool Finish();

    uint8_t m_buf[Capacity] = {};
    int m_count = 0;    // bytes collected; byte 0 is the EE of the sync
    int m_expected = 0; // length + 13 once the length is known
    int m_length = 0;
    int m_syncCount = 0; // consecutive 7C bytes, carried across reports
    bool m_started = false;
    bool m_ready = false;
};

// In upgrade mode a report is the loader's reply to cmd only when a good frame
// starts at payload byte 0 and carries cmd as its type; c then holds it.
bool TakeUpgradeReply(const uint8_t *payload, int cmd, ReplyCollector &c);
// A whole, well-formed frame of any kind at the start of the report.
bool IsWholeFrame(const uint8_t *payload);

// Frame builder, report cutter and change tracker. Created and owned by the
// link worker; the tracker runs in the worker thread, its signals are queued
// to the worker object's framing slots.
class BufDataProce : public QObject
{
    Q_OBJECT
public:
    static constexpr int PacketCapacity = 416;

    explicit BufDataProce(QObject *parent = nullptr);

    // The frame for head. Write data come from the records (writes of the
    // live tuning from SentGroup, after TakeSent for a live one; whole records
    // of a preset from it; system items from SentSysData) or, for the firmware types, from
    // firmware (placed from byte 0, the rest zero). Empty when the header
    // names a group, channel or item that does not exist.
    static QByteArray BuildFrame(const FrameHeader &head, const QByteArray &firmware = QByteArray());

    // Report cutter: the packet being written and the report it gives next.
    void SetPacket(const QByteArray &packet, int len);
    bool NextReport();
    const uint8_t *TxReport() const { return m_tx; }

    // One tracker step: serve the first pending request or send the first
    // difference between the live records and the shadows. Returns 1.
    int NextChange();

signals:
    void sendSYSData(int type);
    void sendMusicData(int channel, int item);
    void sendOutputData(int channel, int item);
    void delPGGroup(int preset);
    void sendPresetFile();
    void getAllUserProgrom();
    void setConfigFlg(int kind);
    void setDownMCUPreset();
    void setUpMCUPreset();

public:
    // A change that alters the sound went out: the tuning is renamed as the
    // change is framed (TakeEdited). The tracker's own, so its link's: it
    // ends with the worker. Under the model lock.
    void MarkEdited() { m_edited = true; }
    bool TakeEdited() { return std::exchange(m_edited, false); }

private:
    bool ServeBatch();
    bool ServeRequest();
    bool SendSystemDiff();
    bool SendInputDiff();
    bool SendOutputDiff();

    bool m_edited = false;
    uint8_t m_packet[PacketCapacity] = {};
    int m_pos = 0;
    int m_len = 0;
    uint8_t m_tx[HidReportSize] = {};
};
