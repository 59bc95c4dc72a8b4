// The firmware file (*.bin): a four-character kind tag, then the image.
//   "WMCU", whole file below 262,148 bytes: the controller image is the file
//     from offset 4 on (4 start bytes, then the payload covered by the check byte).
//   "WDSP", whole file of 262,148 bytes or more: the DSP image is the 262,143
//     bytes from offset 4. Bytes from 262,148 on are a second part: a whole
//     controller part ("WMCU", start bytes, payload), flashed after the DSP
//     image, bounded like a "WMCU" file's. A file with anything else there
//     is refused: a part it carries is either sent or the file is not taken.
// Everything is checked before the transfer state is touched.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr int FirmwareDspSplit = 262148; // 0x40004: a file this size or larger is a DSP file
// The controller's flash: its image (start bytes and payload) is at most this
// long, whether it comes as a "WMCU" file or as the second part of a "WDSP" one.
constexpr int FirmwareMcuImageMax = 262143;
constexpr int FirmwareMaxBytes = 16 * 1024 * 1024;

struct FirmwareImage
{
    bool dsp = false;
    QByteArray mcuImage;
    QByteArray dspImage;
    uint8_t checkByte = 0x12;
    int packCount = 0; // replies of the whole transfer: the progress total
};

// False for a file the processor must not get: an unknown tag, a tag that
// does not fit the size, a controller part without payload (under 9 bytes)
// or larger than the controller's flash,
// a DSP file whose bytes after the DSP image are not a whole controller part.
bool ParseFirmwareFile(const QByteArray &file, FirmwareImage &out);

// Reads and parses the file at path; false when it cannot be read or is
// refused. Only a regular file is opened: a pipe or a device would block.
bool ReadFirmwareFile(const QString &path, FirmwareImage &out);

// Puts a parsed image into the transfer state (images, check byte, steps,
// address, progress total, connect pattern pending).
void CommitFirmwareImage(const FirmwareImage &image);

// A refused file leaves no image behind: both images empty, the transfer
// state reset, so nothing checked earlier can be sent in its place.
void ClearFirmwareImage();
