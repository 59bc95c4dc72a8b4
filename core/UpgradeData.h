// What a firmware transfer works from: the images the firmware-file check
// loaded, the transfer's state, and the chunking of the images into packets.
// The GUI thread fills these before it starts the worker in upgrade mode; only
// the worker touches them while the transfer runs.
#pragma once

#include "core/HidTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

constexpr int McuChunkSize = 48;
constexpr int DspChunkData = 44; // image bytes per DSP chunk, after the 4-byte address
constexpr int DspChunkSize = 48;
constexpr int DspImageSize = 262143;

extern QByteArray MCUImage;        // controller image, consumed from the front
extern QByteArray DSPImage;        // DSP image, consumed from the front
extern uint8_t MCUCheckByte;       // sent with the end command
extern int32_t UpgradeAddr;        // address of the next DSP chunk
extern int UpgradePackCount;       // replies the whole transfer produces (progress total)
extern int DSPUpgradeState;        // 0..4, see the worker's QueueDSPImage
extern int MCUUpgradeState;        // 0..4, see QueueMCUImage
extern uint8_t UpgradeConnectFlg;  // the connect pattern is still to be sent
extern QStringList UpgradeDevList; // processors found for the upgrade
extern int UpgradeDevIndex;        // the one chosen

// The same values under the names the upgrade dialogs use.
extern uint8_t &UpgradeCheckByte;
extern int &UpgradeDSPStep;
extern int &UpgradeMCUStep;

// Sets the transfer state to its start: states, address, count and images.
void Reset_UpgradeState();

// Takes the start command's data: the first 4 bytes of the controller image.
QByteArray TakeMcuStart(QByteArray &image);
// Takes the next 48-byte controller chunk. With 48 bytes or fewer left it is
// the last one, filled up with 0xFF.
QByteArray TakeMcuChunk(QByteArray &image, bool &last);
// Takes the next DSP chunk: the address in bytes 0..3 (little-endian), then
// the next 44 image bytes. With 44 bytes or fewer left it is the last one:
// the remaining bytes after the address, the rest 0, the address not advanced.
QByteArray TakeDspChunk(QByteArray &image, int32_t &addr, bool &last);

// The processor to re-open after it restarted into its loader: the one on the
// same USB port (or, with no port known, the same path), else the only one
// present, when allowOnlyOne (with several attached at the start a processor
// that does not come back must not be swapped for another). -1 when none fits.
int ChooseSameProcessor(const QList<HidDeviceInfo> &present, const QString &usbPort, const QString &path,
                        bool allowOnlyOne = true);
