// The change tracker: one request or one difference per call, in a fixed order
// (requests, system items, input bands, input blocks, output bands, output
// blocks), so that a burst of edits goes out as a predictable stream of items.
#include "core/BufDataProce.h"

#include "core/ModelLock.h"
#include "core/SharedState.h"

#include <cstddef>
#include <cstring>

namespace {

uint8_t *Bytes(void *p)
{
    return static_cast<uint8_t *>(p);
}

const uint8_t *Bytes(const void *p)
{
    return static_cast<const uint8_t *>(p);
}

// Copies the differing bytes of [from, from + size) into the shadow; true
// when any differed.
bool SyncBytes(const uint8_t *live, uint8_t *shadow, int from, int size)
{
    bool changed = false;
    for (int i = from; i < from + size; ++i) {
        if (live[i] != shadow[i]) {
            shadow[i] = live[i];
            changed = true;
        }
    }
    return changed;
}

// Copies a whole item block when any byte of it differs.
bool SyncBlock(const uint8_t *live, uint8_t *shadow, std::size_t offset)
{
    if (std::memcmp(live + offset, shadow + offset, ItemSize) == 0) return false;
    std::memcpy(shadow + offset, live + offset, ItemSize);
    return true;
}

// Copies only the first differing byte of a block.
bool SyncFirstByte(const uint8_t *live, uint8_t *shadow, std::size_t offset)
{
    for (std::size_t i = offset; i < offset + ItemSize; ++i) {
        if (live[i] != shadow[i]) {
            shadow[i] = live[i];
            return true;
        }
    }
    return false;
}

} // namespace

int BufDataProce::NextChange()
{
    ModelLocker lock;
    if (Req_Batch) {
        ServeBatch();
        return 1;
    }
    if (ServeRequest()) return 1;
    if (SendSystemDiff() || SendInputDiff() || SendOutputDiff()) return 1;
    emit sendSYSData(SysLevels);
    return 1;
}

// Whole-tuning operations. While the gate is set without any of them, only
// levels are read, so that half-replaced records never go out item by item.
bool BufDataProce::ServeBatch()
{
    if (Req_DownSingle || Req_DownAll) {
        Req_Batch = 0;
        emit sendPresetFile();
        return true;
    }
    if (Req_InConfig) {
        Req_Batch = 0;
        Req_InConfig = 0;
        emit setConfigFlg(3);
        return true;
    }
    if (Req_OutConfig) {
        Req_OutConfig = 0;
        Req_Batch = 0;
        emit setConfigFlg(4);
    }
    if (Req_DownMCUPreset) {
        Req_DownMCUPreset = 0;
        Req_Batch = 0;
        emit setDownMCUPreset();
    }
    if (Req_UpMCUPreset) {
        Req_UpMCUPreset = 0;
        // A recall that the whole tuning follows keeps the gate shut until that
        // download is asked for: no diff (nor the sound) goes out in between.
        if (!PresetTransferFlg) Req_Batch = 0;
        emit setUpMCUPreset();
    }
    emit sendSYSData(SysLevels);
    return true;
}

bool BufDataProce::ServeRequest()
{
    if (Req_GetAllPreset) {
        Req_GetAllPreset = 0;
        emit getAllUserProgrom();
        return true;
    }
    if (Req_FactoryReset) {
        Req_FactoryReset = 0;
        emit sendSYSData(SysFactoryReset);
        return true;
    }
    if (const int preset = Req_DelPreset.exchange(0)) {
        emit delPGGroup(preset);
        return true;
    }
    if (Req_SendName) {
        Req_SendName = 0;
        emit sendSYSData(SysName);
        return true;
    }
    return false;
}

bool BufDataProce::SendSystemDiff()
{
    const auto *live = Bytes(&SysData);
    auto *shadow = Bytes(&SentCopy::system);
    for (const SysItemRange &r : SysItemRanges) {
        if (SyncBytes(live, shadow, r.from, r.size)) {
            emit sendSYSData(r.type);
            return true;
        }
    }
    return false;
}

bool BufDataProce::SendInputDiff()
{
    for (int ch = 0; ch < InCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.In[ch]);
        auto *shadow = Bytes(&SentCopy::group.In[ch]);
        for (int band = 0; band < InEQBandCount; ++band) {
            if (SyncBlock(live, shadow, offsetof(InCH_Data, EQ) + sizeof(EQ_Band) * band)) {
                MarkEdited();
                emit sendMusicData(ch, band);
                return true;
            }
        }
    }
    for (int ch = 0; ch < InCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.In[ch]);
        auto *shadow = Bytes(&SentCopy::group.In[ch]);
        constexpr std::size_t levels = offsetof(InCH_Data, SoundOn);
        constexpr std::size_t xover = offsetof(InCH_Data, HLPF);
        constexpr std::size_t reserved = offsetof(InCH_Data, Reserved96);
        constexpr std::size_t text = offsetof(InCH_Data, TextSlot);
        if (SyncBlock(live, shadow, levels)) { // mute, phase, gain, mode, link: the sound's name stays
            emit sendMusicData(ch, ItemAt(levels));
            return true;
        }
        if (SyncBlock(live, shadow, xover)) {
            MarkEdited();
            emit sendMusicData(ch, ItemAt(xover));
            return true;
        }
        if (SyncBlock(live, shadow, reserved)) {
            MarkEdited();
            emit sendMusicData(ch, ItemAt(reserved));
            return true;
        }
        if (SyncFirstByte(live, shadow, text)) { // text slot: lock marker, not the sound
            emit sendMusicData(ch, ItemAt(text));
            return true;
        }
    }
    return false;
}

bool BufDataProce::SendOutputDiff()
{
    for (int ch = 0; ch < OutCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.Out[ch]);
        auto *shadow = Bytes(&SentCopy::group.Out[ch]);
        for (int band = 0; band < OutEQBandCount; ++band) {
            if (SyncBlock(live, shadow, offsetof(OutCH_Data, EQ) + sizeof(EQ_Band) * band)) {
                MarkEdited();
                emit sendOutputData(ch, band);
                return true;
            }
        }
    }
    for (int ch = 0; ch < OutCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.Out[ch]);
        auto *shadow = Bytes(&SentCopy::group.Out[ch]);
        constexpr std::size_t levels = offsetof(OutCH_Data, SoundOn);
        constexpr std::size_t xover = offsetof(OutCH_Data, HLPF);
        constexpr std::size_t mix = offsetof(OutCH_Data, MixLevel);
        constexpr int mixBlocks = MixRowCount / ItemSize;
        static_assert(offsetof(OutCH_Data, TextSlot) == mix + ItemSize * mixBlocks);
        if (SyncBlock(live, shadow, levels)) {
            emit sendOutputData(ch, ItemAt(levels));
            return true;
        }
        if (SyncBlock(live, shadow, xover)) {
            MarkEdited();
            emit sendOutputData(ch, ItemAt(xover));
            return true;
        }
        // Mix rows and the text slot interleaved byte by byte: row j of each
        // block before row j + 1 of any.
        for (int j = 0; j < ItemSize; ++j) {
            for (int block = 0; block <= mixBlocks; ++block) {
                const std::size_t at = mix + ItemSize * block + j;
                if (live[at] == shadow[at]) continue;
                shadow[at] = live[at];
                if (block < mixBlocks) MarkEdited(); // the text slot does not rename
                emit sendOutputData(ch, ItemAt(mix) + block);
                return true;
            }
        }
    }
    return false;
}
