#include "tools/FirmwareFile.h"

#include "core/GlobalStrings.h"
#include "core/UpgradeData.h"

#include <QFile>

namespace {

// A controller part: its tag, the 4 start bytes, the payload. Below 9 bytes
// there is no payload: the transfer would have nothing to send; beyond the
// controller's flash the processor could not hold it.
bool TakeControllerPart(const QByteArray &part, FirmwareImage &out)
{
    if (part.size() < 9 || part.size() > 4 + FirmwareMcuImageMax || part.left(4) != MCUTag.toLatin1())
        return false;
    out.mcuImage = part.mid(4);
    uint8_t check = 0x12;
    for (int i = 4; i < out.mcuImage.size(); ++i) check ^= uint8_t(out.mcuImage[i]);
    out.checkByte = check;
    return true;
}

} // namespace

bool ParseFirmwareFile(const QByteArray &file, FirmwareImage &out)
{
    out = FirmwareImage();
    if (file.size() < 4) return false;
    const QByteArray tag = file.left(4);
    if (file.size() < FirmwareDspSplit) {
        if (!TakeControllerPart(file, out)) {
            out = FirmwareImage();
            return false;
        }
        out.packCount = file.size() / 48 + 6;
        return true;
    }
    // A controller tag on a file of DSP size fits neither kind.
    if (tag != DSPTag.toLatin1()) return false;
    // What follows the DSP image goes to the processor too, or nothing does.
    if (file.size() > FirmwareDspSplit && !TakeControllerPart(file.mid(FirmwareDspSplit), out)) {
        out = FirmwareImage();
        return false;
    }
    out.dsp = true;
    out.dspImage = file.mid(4, DspImageSize);
    out.packCount = (file.size() - FirmwareDspSplit) / 48 + 5963;
    return true;
}

bool ReadFirmwareFile(const QString &path, FirmwareImage &out)
{
    out = FirmwareImage();
    if (!IsRegularFile(path)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.read(FirmwareMaxBytes + 1);
    if (bytes.size() > FirmwareMaxBytes || f.error() != QFileDevice::NoError) return false;
    return ParseFirmwareFile(bytes, out);
}

void CommitFirmwareImage(const FirmwareImage &image)
{
    Reset_UpgradeState();
    UpgradeDSPStep = 0;
    UpgradeMCUStep = 0;
    UpgradeAddr = 0;
    UpgradeConnectFlg = 1;
    MCUImage = image.mcuImage;
    DSPImage = image.dspImage;
    // The end command carries the controller payload's check byte; a DSP
    // image alone ends with 0.
    UpgradeCheckByte = image.mcuImage.isEmpty() ? 0 : image.checkByte;
    // A controller transfer that follows a DSP image starts after the loader entry.
    if (image.dsp) UpgradeMCUStep = 1;
    UpgradePackCount = image.packCount;
}

void ClearFirmwareImage()
{
    CommitFirmwareImage(FirmwareImage());
    UpgradeCheckByte = 0;
}
