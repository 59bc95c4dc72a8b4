// Firmware transfer: the worker's upgrade mode. Every command is one report;
// the loader answers each one, within a time limit per command, before the
// next goes out.
#include "core/DataCommunication.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/UpgradeData.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

void DataCommunication::QueueUpgradePacket(int type, int length, const QByteArray &data)
{
    FrameHeader h;
    h.command = CmdWrite;
    h.cls = ClassSystem;
    h.type = uint8_t(type);
    h.length = uint16_t(length);
    AppendUpgradePacket(BufDataProce::BuildFrame(h, data), type);
}

// Not a frame: a placeholder whose bytes are the pattern itself.
void DataCommunication::QueueConnectPacket()
{
    QByteArray pattern;
    for (int i = 0; i < (HidReportSize - 1) / 2; ++i) pattern.append(char(0x43)).append(char(0x11));
    AppendUpgradePacket(pattern, FwConnect);
}

void DataCommunication::QueueDSPImage()
{
    switch (DSPUpgradeState) {
    case 0:
        QueueUpgradePacket(FwEnterLoader, 16, QByteArray());
        QueueUpgradePacket(FwErase, 16, QByteArray());
        DSPUpgradeState = 1;
        break;
    case 1: {
        bool last = false;
        QueueUpgradePacket(FwDspChunk, DspChunkSize, TakeDspChunk(DSPImage, UpgradeAddr, last));
        if (!last) break;
        if (MCUImage.isEmpty()) {
            QueueUpgradePacket(FwEnd, 1, QByteArray(1, char(MCUCheckByte)));
            DSPUpgradeState = 4;
        } else {
            DSPUpgradeState = 3; // the controller image follows with its own sequence
        }
        break;
    }
    case 2:
        QueueUpgradePacket(FwEnd, 1, QByteArray(1, char(MCUCheckByte)));
        DSPUpgradeState = 4;
        break;
    default:
        break;
    }
}

void DataCommunication::QueueMCUImage()
{
    for (;;) {
        switch (MCUUpgradeState) {
        case 0:
            QueueUpgradePacket(FwEnterLoader, 16, QByteArray());
            MCUUpgradeState = 1;
            break;
        case 1:
            QueueUpgradePacket(FwStart, 4, TakeMcuStart(MCUImage));
            MCUUpgradeState = 2;
            break;
        case 2: {
            bool last = false;
            QueueUpgradePacket(FwMcuChunk, McuChunkSize, TakeMcuChunk(MCUImage, last));
            if (!last) return; // one full chunk per call
            MCUUpgradeState = 3;
            break;
        }
        case 3:
            QueueUpgradePacket(FwEnd, 1, QByteArray(1, char(MCUCheckByte)));
            MCUUpgradeState = 4;
            return;
        default:
            return;
        }
    }
}

void DataCommunication::UpgradeStep()
{
    m_stepClock.restart();
    if (SendUpgradePacket()) WaitUpgradeReply();
}

bool DataCommunication::SendUpgradePacket()
{
    if (!m_device || !m_device->isOpen() || !USBOpenFlg) {
        Pause(10);
        return false;
    }
    auto head = [](int &cmd) {
        QueueLocker lock;
        if (SendCmdList.isEmpty()) return QByteArray();
        cmd = SendCmdList.first();
        return SendPackList.first();
    };
    int cmd = 0;
    QByteArray packet = head(cmd);
    if (packet.isEmpty()) {
        if (UpgradeConnectFlg) {
            UpgradeConnectFlg = 0;
            QueueConnectPacket();
        } else if (!DSPImage.isEmpty()) {
            QueueDSPImage();
        } else if (!MCUImage.isEmpty()) {
            QueueMCUImage();
        }
        packet = head(cmd);
        if (packet.isEmpty()) {
            Pause(50);
            return false;
        }
    }
    m_cmd = cmd;
    UpgradeCurCmd = cmd;
    if (m_headFresh) {
        // The command's limit runs from its first send, not from a resend.
        m_headFresh = false;
        m_headClock.restart();
        m_headResends = 0;
        m_headNotTaken = 0;
    }

    if (cmd == FwConnect) {
        // The pattern about every 20 ms for a second; nothing answers it.
        uint8_t tx[HidReportSize] = {};
        std::memcpy(tx + 1, packet.constData(), std::min(int(packet.size()), HidReportSize - 1));
        while (!Stopping() && USBOpenFlg) {
            QElapsedTimer t;
            t.start();
            if (m_device->write(tx, m_limits.ConnectReportMs) == HidIoResult::Cancelled) return false;
            emit showHexProcess(tr("连接Usb"));
            if (ElapsedMs() > m_limits.ConnectPatternMs) {
                PopHeadPacket();
                return false;
            }
            Pause(int(std::max<qint64>(0, m_limits.ConnectReportMs - t.elapsed())));
        }
        return false;
    }

    m_tracker->SetPacket(packet, packet.size());
    if (!m_tracker->NextReport()) return false;
    // A failed write is not reported by itself: the wait runs into its limit.
    if (m_device->write(m_tracker->TxReport(), m_limits.WriteMs) == HidIoResult::Cancelled) return false;
    // The restarting processor may vanish as soon as it has the loader
    // command; its wait then goes on to the restart handling.
    return USBOpenFlg || cmd == FwEnterLoader;
}

void DataCommunication::WaitUpgradeReply()
{
    const int limit = m_limits.UpgradeLimitMs(m_cmd);
    const bool loader = m_cmd == FwEnterLoader;
    if (m_cmd == FwErase) emit showHexProcess(tr("擦除中..."));
    for (;;) {
        if (Stopping()) return;
        if (!USBOpenFlg) {
            // The handle went away: during the loader command that is the
            // processor restarting, otherwise the link is lost.
            if (loader)
                LoaderGone();
            else
                ReportLinkLost();
            return;
        }
        const int left = limit - int(m_headClock.elapsed());
        if (left <= 0) {
            ReportLinkLost(); // no reply within the command's limit: the upgrade failed
            return;
        }
        const HidIoResult r = m_device->read(m_rx, std::min(m_limits.UpgradeReadSliceMs, left));
        if (r == HidIoResult::Cancelled) return;
        if (r == HidIoResult::Timeout) continue;
        if (r == HidIoResult::Error) {
            if (loader)
                LoaderGone(); // gone before its reply reached us: it restarts
            else
                ReportLinkLost();
            return;
        }
        if (!TakeUpgradeReply(m_rx + 1, m_cmd, m_collector)) {
            // The link before the upgrade may have left a reply in the
            // processor: a whole frame of another kind is not the loader's answer.
            if (loader && IsWholeFrame(m_rx + 1)) continue;
            qWarning() << "Upgrade: unexpected report while waiting for command" << m_cmd;
            ReportLinkLost();
            return;
        }
        if (!UpgradeReply()) continue; // not taken: its real reply follows
        if (m_lost) return;
        if (loader && m_headFresh) LoaderRestart(); // taken
        return;
    }
}

bool DataCommunication::UpgradeReply()
{
    const ReplyEffect effect = ClassifyReply(m_collector.Status(), m_collector.Class());
    if (effect == ReplyEffect::KeepWaiting) {
        m_collector.Clear();
        return HeadFault(true);
    }
    int headCmd = -1;
    {
        QueueLocker lock;
        if (!SendCmdList.isEmpty()) headCmd = SendCmdList.first();
    }
    // Only a reply that takes the command counts: one the loader did not
    // accept leaves the command to be sent again, and for the end command it
    // must not report a completed upgrade (nor report it twice).
    if (effect == ReplyEffect::StoreAndPop || effect == ReplyEffect::Pop) {
        emit submitPersent(NextSeq());
        if (headCmd == FwEnd) {
            emit submitPersent(UpgradePackCount);
            UpgradeCurCmd = 0;
            emit closeUpDateHex();
        }
        PopHeadPacket();
    } else {
        HeadFault(false); // refused: sent again a few times, then the upgrade fails
    }
    m_collector.Clear();
    return true;
}

// The processor went away during the loader command without a reply: it took
// the command and restarts, so the command is done as if acknowledged.
void DataCommunication::LoaderGone()
{
    emit submitPersent(NextSeq());
    PopHeadPacket();
    LoaderRestart();
}

// The processor restarts into its loader: give it time, then have the GUI
// thread re-open it and go on only once that has happened.
void DataCommunication::LoaderRestart()
{
    Pause(m_limits.LoaderRestartMs);
    if (Stopping()) return;
    {
        std::lock_guard<std::mutex> lock(m_reopenMutex);
        m_reopenDone = false;
        m_reopenOk = false;
    }
    m_awaitingReopen = true;
    emit ReOpenUSB();
    bool ok = false;
    {
        std::unique_lock<std::mutex> lock(m_reopenMutex);
        m_reopened.wait_for(lock, std::chrono::milliseconds(m_limits.ReopenWaitMs),
                            [this] { return m_reopenDone || isInterruptionRequested() || m_pause; });
        ok = m_reopenOk;
    }
    m_awaitingReopen = false;
    if (!ok) ReportLinkLost();
}

bool DataCommunication::ReOpenDevice(const QString &usbPort, const QString &path, bool allowOnlyOne,
                                     const std::function<void(bool open, const QString &path)> &flags,
                                     const std::function<bool(const HidDeviceInfo &device)> &claimed)
{
    if (!m_upgrade || !m_awaitingReopen || Stopping() || !m_device) return false;
    m_device->close();
    if (flags) flags(false, QString());
    const QList<HidDeviceInfo> present = m_device->enumerate(ProcessorVendorId, ProcessorProductId);
    const int i = ChooseSameProcessor(present, usbPort, path, allowOnlyOne);
    // Another copy's processor is never sent the image: the claim is settled
    // before the worker hears that it may go on.
    const bool mine = i >= 0 && (!claimed || claimed(present[i]));
    const bool ok = mine && m_device->open(present[i].path) == HidOpenResult::Ok;
    if (ok && flags) flags(true, present[i].path);
    {
        std::lock_guard<std::mutex> lock(m_reopenMutex);
        m_reopenDone = true;
        m_reopenOk = ok;
    }
    m_reopened.notify_all();
    return ok;
}
