/*
 * Builds the frames for the processor, cuts them into HID reports and puts the replies together
 * again. Beside the live tuning it keeps a copy of what was sent: writes of group 0 carry bytes of
 * that copy, which TakeSent brings up to date from the live data. The StoreHeld functions put
 * received data into both sides and then correct only the live one, so a correction remains
 * visible as a difference. ReplyCollector gathers a frame byte by byte, across several reports if
 * need be.
 */
#include "core/BufDataProce.h"

#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"

#include <algorithm>
#include <cstring>

FrameFixedBytes SendHead = {{0x7C, 0x7C, 0x7C, 0xEE}, 0x01};

void InitFrameHead()
{
    SendHead = FrameFixedBytes{{0x7C, 0x7C, 0x7C, 0xEE}, 0x01};
}

const SysItemRange *FindSysItem(int type)
{
    for (const SysItemRange &r : SysItemRanges)
        if (r.type == type) return &r;
    return nullptr;
}

int SysItemLength(int type)
{
    if (type == SysName) return int(sizeof(Group_Head::Name));
    // Borrows the length of SysLayout; a type found nowhere in the table gets ItemSize.
    if (type == SysItem18) return SysItemLength(SysLayout);
    const SysItemRange *r = FindSysItem(type);
    return r ? r->size : ItemSize;
}

namespace {

constexpr int HeaderSize = 14;

bool ValidGroup(int group)
{
    return group >= 0 && group < GroupCount;
}

const Group_Data &PresetOrLive(int group)
{
    // Presets count from 1 but are stored from 0, so group 3 is UserGroup[2]. The caller must have
    // checked the group.
    return group == 0 ? CurGroup : UserGroup[group - 1];
}

// Copies the data of a write into dst (length bytes, zero filled). False when
// the header names nothing that exists.
bool FillWriteData(const FrameHeader &h, uint8_t *dst)
{
    if (!ValidGroup(h.group)) return false;
    const int n = h.length;
    if (h.cls == ClassInput) {
        if (h.type >= InCHCount) return false;
        // The length tells the two kinds of write apart: exactly one record long means the whole
        // channel, anything else is a single item, which must fit in ItemSize bytes.
        if (n == int(sizeof(InCH_Data))) {
            std::memcpy(dst, h.group == 0 ? &SentGroup.In[h.type] : &UserGroup[h.group - 1].In[h.type], n);
            return true;
        }
        if (h.item >= InItemCount || n > ItemSize) return false;
        std::memcpy(dst, reinterpret_cast<const uint8_t *>(&SentGroup.In[h.type]) + ItemSize * h.item, n);
        return true;
    }
    if (h.cls == ClassOutput) {
        if (h.type >= OutCHCount) return false;
        if (n == int(sizeof(OutCH_Data))) {
            std::memcpy(dst, h.group == 0 ? &SentGroup.Out[h.type] : &UserGroup[h.group - 1].Out[h.type], n);
            return true;
        }
        if (h.item >= OutItemCount || n > ItemSize) return false;
        std::memcpy(dst, reinterpret_cast<const uint8_t *>(&SentGroup.Out[h.type]) + ItemSize * h.item, n);
        return true;
    }
    if (h.cls == ClassSystem) {
        if (h.type == SysName) {
            // 15 name bytes and a closing 0
            const Group_Data &g = PresetOrLive(h.group);
            std::memcpy(dst, g.Head.Name, std::min(n, int(sizeof g.Head.Name) - 1));
            return true;
        }
        const SysItemRange *r = FindSysItem(h.type);
        if (!r) return true; // factory reset, item 18 and loader commands carry zeros
        const auto *sys = reinterpret_cast<const uint8_t *>(&SentSysData);
        const int from = r->from;
        const int size = r->size;
        // A write longer than the item keeps zeros in its remaining bytes, as dst comes zero
        // filled.
        std::memcpy(dst, sys + from, std::min(n, size));
        return true;
    }
    return true;
}

// Where the bytes a write of the live tuning carries lie in its record:
// [from, from + size), or size 0 when it carries none of the copy.
struct SentSpan
{
    uint8_t *sent = nullptr;
    const uint8_t *live = nullptr;
    int from = 0;
    int size = 0;
};

// Follows the same cases as FillWriteData, so the two must be changed together, or bytes would be
// sent that were never refreshed from the live data. Reads, preset writes and unknown targets
// leave size at 0. One offset serves both pointers, because the live and the sent record have the
// same layout.
SentSpan SpanOf(const FrameHeader &h, Group_Data &sent, SYS_Data &sentSys)
{
    SentSpan s;
    if (h.command != CmdWrite || h.group != 0) return s;
    if (h.cls == ClassInput && h.type < InCHCount) {
        s.sent = reinterpret_cast<uint8_t *>(&sent.In[h.type]);
        s.live = reinterpret_cast<const uint8_t *>(&CurGroup.In[h.type]);
        if (h.length == int(sizeof(InCH_Data))) {
            s.size = h.length;
        } else if (h.item < InItemCount && h.length <= ItemSize) {
            s.from = ItemSize * h.item;
            s.size = h.length;
        }
    } else if (h.cls == ClassOutput && h.type < OutCHCount) {
        s.sent = reinterpret_cast<uint8_t *>(&sent.Out[h.type]);
        s.live = reinterpret_cast<const uint8_t *>(&CurGroup.Out[h.type]);
        if (h.length == int(sizeof(OutCH_Data))) {
            s.size = h.length;
        } else if (h.item < OutItemCount && h.length <= ItemSize) {
            s.from = ItemSize * h.item;
            s.size = h.length;
        }
    } else if (h.cls == ClassSystem) {
        if (const SysItemRange *r = FindSysItem(h.type)) {
            s.sent = reinterpret_cast<uint8_t *>(&sentSys);
            s.live = reinterpret_cast<const uint8_t *>(&SysData);
            s.from = r->from;
            s.size = std::min(int(h.length), r->size);
        }
    }
    return s;
}

bool WholeRecord(const FrameHeader &h)
{
    return (h.cls == ClassInput && h.length == int(sizeof(InCH_Data))) ||
           (h.cls == ClassOutput && h.length == int(sizeof(OutCH_Data)));
}

} // namespace

// BuildFrame calls this with the model lock already held, so ModelLocker has to allow nesting
// within a thread.
void TakeSent(const FrameHeader &head)
{
    ModelLocker lock;
    const SentSpan s = SpanOf(head, SentCopy::group, SentCopy::system);
    if (s.size > 0) std::memcpy(s.sent + s.from, s.live + s.from, s.size);
}

bool StoreHeldInput(int ch, const uint8_t *data, int n)
{
    if (ch < 0 || ch >= InCHCount) return false;
    n = std::clamp(n, 0, int(sizeof(InCH_Data)));
    ModelLocker lock;
    // Both sides get the same bytes and only the live one is repaired afterwards, so a repaired
    // field differs from the sent copy. A short n leaves the rest of both records as it was.
    std::memcpy(&LiveTuning::group.In[ch], data, n);
    std::memcpy(&SentCopy::group.In[ch], data, n);
    // The first two inputs have a default record of their own.
    return RepairInput(LiveTuning::group.In[ch], 0, ch < 2 ? InCHDefault01 : InCHDefault);
}

bool StoreHeldOutput(int ch, const uint8_t *data, int n)
{
    if (ch < 0 || ch >= OutCHCount) return false;
    n = std::clamp(n, 0, int(sizeof(OutCH_Data)));
    ModelLocker lock;
    std::memcpy(&LiveTuning::group.Out[ch], data, n);
    std::memcpy(&SentCopy::group.Out[ch], data, n);
    return RepairOutput(LiveTuning::group.Out[ch], 0, OutCHDefault);
}

bool StoreHeldSystem(const uint8_t *data, int n)
{
    n = std::clamp(n, 0, SysBlockReplyBytes);
    ModelLocker lock;
    SYS_Data &live = LiveTuning::system;
    std::memcpy(&live, data, n);
    SentCopy::system = live; // the rest is ours and never sent
    // After the copy: the processor gets the corrections.
    const bool repaired = RepairSystem(live);
    // What this changes is not part of the result, which reports the repair alone.
    KeepSystemRules(live);
    return repaired;
}

void StorePresetInput(int group, int ch, const InCH_Data &c)
{
    // Group 0 is refused, since it is the live tuning and not a preset. Presets have no sent copy
    // to keep in step.
    if (group < 1 || group > PresetCount || ch < 0 || ch >= InCHCount) return;
    ModelLocker lock;
    InCH_Data &to = UserGroup[group - 1].In[ch];
    to = c;
    RepairInput(to, group, ch < 2 ? InCHDefault01 : InCHDefault);
}

void StorePresetOutput(int group, int ch, const OutCH_Data &c)
{
    if (group < 1 || group > PresetCount || ch < 0 || ch >= OutCHCount) return;
    ModelLocker lock;
    OutCH_Data &to = UserGroup[group - 1].Out[ch];
    to = c;
    RepairOutput(to, group, OutCHDefault);
}

void StoreHeldMainSource(int source)
{
    if (!SourceRange.Holds(source)) return;
    ModelLocker lock;
    LiveTuning::system.MainSource = uint8_t(source);
    SentCopy::system.MainSource = uint8_t(source);
    // Applied to the live side only, so whatever the rules change there differs from the sent
    // copy.
    KeepSourceRules(LiveTuning::system);
}

void StartSentCopy()
{
    ModelLocker lock;
    // From here on the live group and its sent copy are equal; the system data is not touched.
    SentCopy::group = CurGroup;
}

void TakeSentMasterSoundOn(int on)
{
    ModelLocker lock;
    SentCopy::system.MasterSoundOn = uint8_t(on);
}

BufDataProce::BufDataProce(QObject *parent) : QObject(parent) {}

QByteArray BufDataProce::BuildFrame(const FrameHeader &head, const QByteArray &firmware)
{
    const int n = head.length;
    // An empty result means that no frame could be built, either for its size here or for an
    // unknown target below, so the caller has to test for it.
    if (n + FrameOverhead > PacketCapacity) return QByteArray();
    // The zero fill matters: header bytes 10 and 11 are never set, and data that a write does not
    // supply goes out as zeros.
    QByteArray frame(n + FrameOverhead, '\0');
    auto *p = reinterpret_cast<uint8_t *>(frame.data());
    std::memcpy(p, SendHead.Sync, 4);
    p[4] = head.command;
    p[5] = SendHead.Device;
    p[6] = head.group;
    p[7] = head.cls;
    p[8] = head.type;
    p[9] = head.item;
    // Low byte first: a length of 300 is 0x012C, so byte 12 is 0x2C and byte 13 is 0x01.
    p[12] = uint8_t(n & 0xFF);
    p[13] = uint8_t(n >> 8);
    uint8_t *data = p + HeaderSize;

    const bool firmwareType = head.cls == ClassSystem && (head.type == FwStart || head.type == FwMcuChunk ||
                                                          head.type == FwEnd || head.type == FwDspChunk);
    if (head.command == CmdWrite) {
        if (firmwareType) {
            // A piece of firmware shorter than the stated length is padded with the zeros already
            // there.
            std::memcpy(data, firmware.constData(), std::min(n, int(firmware.size())));
        } else {
            // Held over both the refresh and the fill, so the bytes sent are exactly those noted
            // in the sent copy.
            ModelLocker lock;
            // An item write without the live mark sends what the copy holds, even if the model has
            // moved on; a whole record of group 0 is always refreshed first.
            if (head.group == 0 && (head.live || WholeRecord(head))) TakeSent(head);
            if (!FillWriteData(head, data)) return QByteArray();
        }
    } else if (!ValidGroup(head.group)) {
        return QByteArray();
    }

    uint8_t sum = 0;
    // The check byte is the XOR from the command at byte 4 to the last data byte. The sync bytes
    // are left out, and ReplyCollector::Finish checks replies the same way.
    for (int i = 4; i < HeaderSize + n; ++i) sum ^= p[i];
    p[HeaderSize + n] = sum;
    p[HeaderSize + n + 1] = 0xAA;
    return frame;
}

void BufDataProce::SetPacket(const QByteArray &packet, int len)
{
    m_len = std::clamp(std::min(len, int(packet.size())), 0, PacketCapacity);
    std::memcpy(m_packet, packet.constData(), m_len);
    m_pos = 0;
}

bool BufDataProce::NextReport()
{
    if (m_pos >= m_len) return false;
    // Clears what the previous chunk left behind, so a short last report ends in zeros. Byte 0
    // stays 0, the place of the HID report ID. If a report carries 64 bytes, a packet of 150 goes
    // out as 64, 64 and 22.
    std::memset(m_tx, 0, sizeof m_tx);
    const int chunk = std::min(HidReportSize - 1, m_len - m_pos);
    std::memcpy(m_tx + 1, m_packet + m_pos, chunk);
    m_pos += chunk;
    return true;
}

// Data is stored only for the three known classes and otherwise just consumed. A status that is
// not listed leads to a resend.
ReplyEffect ClassifyReply(uint8_t status, uint8_t cls)
{
    switch (status) {
    case StatusData:
        return (cls == ClassInput || cls == ClassOutput || cls == ClassSystem) ? ReplyEffect::StoreAndPop
                                                                               : ReplyEffect::Consume;
    case StatusAck:
        return ReplyEffect::Pop;
    case StatusNotTaken:
        return ReplyEffect::KeepWaiting;
    default:
        return ReplyEffect::Resend;
    }
}

void ReplyCollector::Clear()
{
    Restart();
    // Restart leaves this count alone; a fresh start must also forget sync bytes seen so far.
    m_syncCount = 0;
}

void ReplyCollector::Restart()
{
    m_count = 0;
    m_expected = 0;
    m_length = 0;
    m_started = false;
    m_ready = false;
}

// Checks a frame whose expected count has been collected.
bool ReplyCollector::Finish()
{
    const int n = m_length;
    uint8_t sum = 0;
    // The buffer begins at 0xEE, the fourth sync byte, so each index is 3 lower than in the frame.
    // With 8 data bytes the sum runs over 1 to 18, the check byte is at 19 and the closing 0xAA at
    // 20.
    for (int i = 1; i <= n + 10; ++i) sum ^= m_buf[i];
    if (m_buf[n + 12] != 0xAA || sum != m_buf[n + 11]) return false;
    m_ready = true;
    return true;
}

bool ReplyCollector::Feed(const uint8_t *payload, int size)
{
    // A finished frame is dropped by the next call, so the caller must read it before feeding
    // more. An unfinished one is kept and continued.
    if (m_ready) Clear();
    for (int i = 0; i < size; ++i) {
        const uint8_t b = payload[i];
        if (!m_started) {
            // Exactly three 0x7C must stand right before the 0xEE: a fourth makes the count 4, and
            // the 0xEE is then passed over.
            if (b == 0x7C) {
                ++m_syncCount;
            } else if (b == 0xEE && m_syncCount == 3) {
                m_syncCount = 0;
                m_started = true;
                m_buf[0] = b;
                m_count = 1;
            } else {
                m_syncCount = 0;
            }
            continue;
        }
        m_buf[m_count++] = b;
        // At 13 bytes both length bytes, at 9 and 10, are in. A frame without data is just 13
        // bytes long here, so it is completed in this same pass.
        if (m_expected == 0 && m_count > 12) {
            m_length = m_buf[9] | (m_buf[10] << 8);
            if (m_length > MaxDataLength) {
                Restart(); // cannot be held: drop it and look for the next sync
                continue;
            }
            m_expected = m_length + 13;
        }
        if (m_expected != 0 && m_count == m_expected) {
            // Returns at the first good frame; bytes after it in this payload are not looked at.
            if (Finish()) return true;
            // After a broken frame the search goes on behind its last byte, not inside it.
            Restart();
        }
    }
    return false;
}

namespace {
// Feeds c the whole frame at the start of the report; false when the report
// does not start with one that fits.
bool TakeWholeFrame(const uint8_t *payload, ReplyCollector &c)
{
    static constexpr uint8_t sync[4] = {0x7C, 0x7C, 0x7C, 0xEE};
    if (std::memcmp(payload, sync, 4) != 0) return false;
    // Only the frame that starts at byte 0: a broken one there is not made
    // good by another frame further on in the report.
    const int n = payload[12] | (payload[13] << 8);
    // The frame must fit in one report, which also keeps Feed within the payload. The caller has
    // to supply HidReportSize - 1 readable bytes.
    if (n + FrameOverhead > HidReportSize - 1) return false;
    // Drops a half-collected frame, which would otherwise swallow the first bytes of this one.
    c.Clear();
    return c.Feed(payload, n + FrameOverhead) && c.Length() == n;
}
} // namespace

bool IsWholeFrame(const uint8_t *payload)
{
    // A collector of its own, so the test does not disturb a frame being gathered elsewhere.
    ReplyCollector c;
    return TakeWholeFrame(payload, c);
}

bool TakeUpgradeReply(const uint8_t *payload, int cmd, ReplyCollector &c)
{
    // Byte 8 is the type, where BuildFrame puts it too. Testing it first leaves c untouched when
    // the report answers another command.
    return payload[8] == cmd && TakeWholeFrame(payload, c) && c.Type() == cmd;
}
