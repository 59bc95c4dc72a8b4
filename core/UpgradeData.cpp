/*
 * Holds the state of a firmware transfer and cuts the images into fixed-size chunks. Each Take
 * function removes what it returns from the front of the image, so the bytes left are themselves
 * the progress, and calls must follow sending order.
 */
#include "core/UpgradeData.h"

#include <algorithm>
#include <cstring>

QByteArray MCUImage;
QByteArray DSPImage;
uint8_t MCUCheckByte = 0;
int32_t UpgradeAddr = 0;
int UpgradePackCount = 0;
int DSPUpgradeState = 0;
int MCUUpgradeState = 0;
uint8_t UpgradeConnectFlg = 0;
QStringList UpgradeDevList;
int UpgradeDevIndex = 0;

// References to the same storage, not copies: a write through either name is seen through both.
uint8_t &UpgradeCheckByte = MCUCheckByte;
int &UpgradeDSPStep = DSPUpgradeState;
int &UpgradeMCUStep = MCUUpgradeState;

// The device list and chosen index are left alone.
void Reset_UpgradeState()
{
    DSPUpgradeState = 0;
    MCUUpgradeState = 0;
    UpgradeAddr = 0;
    UpgradePackCount = 0;
    UpgradeConnectFlg = 0;
    MCUCheckByte = 0;
    MCUImage.clear();
    DSPImage.clear();
}

QByteArray TakeMcuStart(QByteArray &image)
{
    QByteArray start = image.left(4);
    // A shorter image is padded with zeros to 4 bytes.
    start.append(4 - start.size(), '\0');
    image.remove(0, 4);
    return start;
}

QByteArray TakeMcuChunk(QByteArray &image, bool &last)
{
    // Decided before removal. Exactly 48 bytes left count as last, so no chunk of pure filler
    // follows.
    last = image.size() <= McuChunkSize;
    QByteArray chunk(McuChunkSize, '\xFF');
    const int n = std::min(int(image.size()), McuChunkSize);
    std::memcpy(chunk.data(), image.constData(), n);
    image.remove(0, n);
    return chunk;
}

QByteArray TakeDspChunk(QByteArray &image, int32_t &addr, bool &last)
{
    last = image.size() <= DspChunkData;
    QByteArray chunk(DspChunkSize, '\0');
    const uint32_t a = uint32_t(addr);
    for (int i = 0; i < 4; ++i) chunk[i] = char((a >> (8 * i)) & 0xFF);
    const int n = std::min(int(image.size()), DspChunkData);
    std::memcpy(chunk.data() + 4, image.constData(), n);
    image.remove(0, n);
    if (!last) addr += DspChunkData;
    return chunk;
}

int ChooseSameProcessor(const QList<HidDeviceInfo> &present, const QString &usbPort, const QString &path,
                        bool allowOnlyOne)
{
    // A known port decides; a path alone may have passed to another device.
    if (!usbPort.isEmpty()) {
        // A known port without a match does not fall back to the path.
        for (int i = 0; i < present.size(); ++i)
            if (present[i].usbPort == usbPort) return i;
    } else if (!path.isEmpty()) {
        for (int i = 0; i < present.size(); ++i)
            if (present[i].path == path) return i;
    }
    return allowOnlyOne && present.size() == 1 ? 0 : -1;
}
