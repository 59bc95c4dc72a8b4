// The change tracker: one request or one difference per call, in a fixed order
// (requests, system items, input bands, input blocks, output bands, output
// blocks), so that a burst of edits goes out as a predictable stream of items.
#include "core/BufDataProce.h"

#include "core/ModelLock.h"
#include "core/SharedState.h"

#include <cstring>

namespace {

uint8_t *Bytes(void *p)
{
    return static_cast<uint8_t *>(p);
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

// Copies a whole 8-byte block when any byte of it differs.
bool SyncBlock(const uint8_t *live, uint8_t *shadow, int offset)
{
    if (std::memcmp(live + offset, shadow + offset, 8) == 0) return false;
    std::memcpy(shadow + offset, live + offset, 8);
    return true;
}

// Copies only the first differing byte of a block.
bool SyncFirstByte(const uint8_t *live, uint8_t *shadow, int offset)
{
    for (int i = offset; i < offset + 8; ++i) {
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
        Req_Batch = 0;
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
    struct Range
    {
        int type, from, size;
    };
    static constexpr Range items[] = {
        {SysSources, 0, 8}, {SysVolume, 8, 8}, {SysLayout, 16, 48}, {SysGenerator, 64, 8}};
    const auto *live = Bytes(&SysData);
    auto *shadow = Bytes(&SentSysData);
    for (const Range &r : items) {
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
        auto *shadow = Bytes(&SentGroup.In[ch]);
        for (int band = 0; band < InEQBandCount; ++band) {
            if (SyncBlock(live, shadow, 8 * band)) {
                EffEditedFlg = 1;
                emit sendMusicData(ch, band);
                return true;
            }
        }
    }
    for (int ch = 0; ch < InCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.In[ch]);
        auto *shadow = Bytes(&SentGroup.In[ch]);
        if (SyncBlock(live, shadow, 80)) { // mute, phase, gain, mode, link: the sound's name stays
            emit sendMusicData(ch, 10);
            return true;
        }
        if (SyncBlock(live, shadow, 88)) {
            EffEditedFlg = 1;
            emit sendMusicData(ch, 11);
            return true;
        }
        if (SyncBlock(live, shadow, 96)) {
            EffEditedFlg = 1;
            emit sendMusicData(ch, 12);
            return true;
        }
        if (SyncFirstByte(live, shadow, 104)) { // text slot: lock marker, not the sound
            emit sendMusicData(ch, 13);
            return true;
        }
    }
    return false;
}

bool BufDataProce::SendOutputDiff()
{
    for (int ch = 0; ch < OutCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.Out[ch]);
        auto *shadow = Bytes(&SentGroup.Out[ch]);
        for (int band = 0; band < OutEQBandCount; ++band) {
            if (SyncBlock(live, shadow, 8 * band)) {
                EffEditedFlg = 1;
                emit sendOutputData(ch, band);
                return true;
            }
        }
    }
    for (int ch = 0; ch < OutCHCount; ++ch) {
        const auto *live = Bytes(&CurGroup.Out[ch]);
        auto *shadow = Bytes(&SentGroup.Out[ch]);
        if (SyncBlock(live, shadow, 248)) {
            emit sendOutputData(ch, 31);
            return true;
        }
        if (SyncBlock(live, shadow, 256)) {
            EffEditedFlg = 1;
            emit sendOutputData(ch, 32);
            return true;
        }
        // Mix rows and the text slot interleaved byte by byte: row j of each
        // block before row j + 1 of any.
        for (int j = 0; j < 8; ++j) {
            for (int block = 0; block < 4; ++block) {
                const int at = 264 + 8 * block + j;
                if (live[at] == shadow[at]) continue;
                shadow[at] = live[at];
                if (block < 3) EffEditedFlg = 1;
                emit sendOutputData(ch, 33 + block);
                return true;
            }
        }
    }
    return false;
}
