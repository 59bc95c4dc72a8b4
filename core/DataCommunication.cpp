#include "core/DataCommunication.h"

#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <algorithm>
#include <cstring>
#include <utility>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

// What a transfer has read so far, apart from the model, with what of it came.
struct DataCommunication::Staged
{
    Group_Data cur;
    SYS_Data sys;
    Group_Data user[PresetCount];
    uint32_t in = 0, out = 0; // channels of the live tuning read
    uint32_t userIn[PresetCount] = {}, userOut[PresetCount] = {};
    uint32_t names = 0; // bit g: the name of group g read
    bool sysRead = false;
};

QList<QByteArray> SendPackList;
QList<int> SendSeqList;
QList<int> SendCmdList;

void AppendSendPacket(const QByteArray &packet, int seq)
{
    QueueLocker lock;
    SendPackList.append(packet);
    SendSeqList.append(seq);
}

void AppendUpgradePacket(const QByteArray &packet, int cmd)
{
    QueueLocker lock;
    SendPackList.append(packet);
    SendCmdList.append(cmd);
}

void ClearSendQueue()
{
    QueueLocker lock;
    SendPackList.clear();
    SendSeqList.clear();
    SendCmdList.clear();
}

int SendQueueSize()
{
    QueueLocker lock;
    return SendPackList.size();
}

DataCommunication::DataCommunication(std::unique_ptr<HidTransport> device, QObject *parent)
    : QThread(parent), m_tracker(new BufDataProce), m_device(std::move(device))
{
    // Emitted in the worker thread inside NextChange, under the model lock:
    // framed right there, before the step goes on.
    connect(m_tracker, &BufDataProce::sendSYSData, this, &DataCommunication::SendSYSID, Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::sendOutputData, this, &DataCommunication::SendOutDataID,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::sendMusicData, this, &DataCommunication::SendMusicDataID,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::sendPresetFile, this, &DataCommunication::DownPresetFile,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::getAllUserProgrom, this, &DataCommunication::GetAllUserProgroms,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::setConfigFlg, this, &DataCommunication::SetCHType_Config,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::setDownMCUPreset, this, qOverload<>(&DataCommunication::DownMCUPreset),
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::setUpMCUPreset, this, &DataCommunication::UpMCUPreset,
            Qt::DirectConnection);
    connect(m_tracker, &BufDataProce::delPGGroup, this, &DataCommunication::DelPGGroupID,
            Qt::DirectConnection);
    m_stepClock.start();
}

DataCommunication::~DataCommunication()
{
    m_pause = true;
    requestInterruption();
    CancelAfterFrame();
    {
        std::lock_guard<std::mutex> lock(m_reopenMutex); // no lost wake-up
    }
    // A worker waiting for the re-open stops waiting now. The join runs no
    // events of this thread: a handler that deletes a worker is not re-entered.
    m_reopened.notify_all();
    quit();
    wait();
    (void)m_runExited.load(std::memory_order_acquire);
    if (m_device && m_device->isOpen()) m_device->close();
    delete m_tracker;
}

// ---------------------------------------------------------------- control

bool DataCommunication::StartHandshake()
{
    {
        // A preset transfer does not outlive its link: its gate would stay shut.
        ModelLocker model;
        if (PresetTransferFlg) {
            PresetTransferFlg = 0;
            Req_Batch = 0;
        }
    }
    FrameHeader h;
    h.command = CmdRead;
    h.cls = ClassSystem;
    h.type = SysIdent;
    const QByteArray frame = BufDataProce::BuildFrame(h);
    QueueLocker lock;
    SendPackList.clear();
    SendSeqList.clear();
    SendCmdList.clear();
    SendPackList.append(frame);
    SendSeqList.append(0);
    m_phase = Phase::Identifying;
    return true;
}

bool DataCommunication::QueueReadOut()
{
    BeginStage(Transfer::ReadOut);
    m_packetCount = 0;
    QueueReadPacket(ClassSystem, SysBlock, 0, 0, NextSeq());
    QueueReadPacket(ClassSystem, SysItem18, 0, 0, NextSeq());
    for (int g = 0; g < GroupCount; ++g) QueueReadPacket(ClassSystem, SysName, 0, g, NextSeq());
    for (int ch = 0; ch < InCHCount; ++ch) QueueReadPacket(ClassInput, ch, ItemWhole, 0, NextSeq());
    for (int ch = 0; ch < OutCHCount; ++ch) QueueReadPacket(ClassOutput, ch, ItemWhole, 0, NextSeq());
    QueueLocker lock;
    m_phase = Phase::ReadingOut;
    return true;
}

void DataCommunication::StopComm()
{
    ClearSendQueue();
    m_pause = true;
    requestInterruption();
    CancelAfterFrame();
    {
        std::lock_guard<std::mutex> lock(m_reopenMutex); // no lost wake-up
    }
    m_reopened.notify_all();
}

// A frame cut between two of its reports stays half-received in the
// processor, which then takes the next link's first command for the rest of
// it and answers nothing: the frame being written ends first (bounded, for a
// hung write), then every wait is cancelled. The pause is set before this, so
// no new frame starts.
void DataCommunication::CancelAfterFrame()
{
    if (QThread::currentThread() != this) {
        QDeadlineTimer frameEnd(m_limits.FrameEndMs);
        while (m_writingFrame.load() && !frameEnd.hasExpired()) QThread::usleep(200);
    }
    if (m_device) m_device->cancel();
}

bool DataCommunication::StopAndClose(int waitMs)
{
    StopComm();
    if (QThread::currentThread() == this || !wait(waitMs)) return false;
    (void)m_runExited.load(std::memory_order_acquire);
    // The link flags are the link controller's: a worker stopped after the
    // next link opened its device must not mark that one closed.
    if (m_device && m_device->isOpen()) m_device->close();
    return true;
}

int DataCommunication::GetProcessMax() const
{
    return m_packetCount + (PresetTransferFlg ? 37 : 0);
}

void DataCommunication::MarkCustomName()
{
    bool renamed = false;
    {
        ModelLocker lock;
        if (m_tracker->TakeEdited()) {
            std::memset(LiveTuning::group.Head.Name, 0, 14);
            QStringToBuf(LiveTuning::group.Head.Name, 14, CustomName);
            Req_SendName = 1;
            renamed = true;
        }
    }
    if (renamed) emit updateEffName();
}

void DataCommunication::SendMasterSoundOn(int on)
{
    ModelLocker lock;
    const int seq = NextSeq();
    TakeSentMasterSoundOn(on);
    QueueWritePacket(ClassSystem, SysVolume, 0, 0, false, seq);
}

// The end of a muted transfer: the processor's master as the tuning has it
// (sound on or muted), with the volume and types that go with it.
void DataCommunication::SendMasterSoundBack()
{
    ModelLocker lock;
    QueueWritePacket(ClassSystem, SysVolume, 0, 0, false, NextSeq(), true);
}

bool DataCommunication::QueueWritePacket(int cls, int chOrType, int item, int group, bool whole, int seq,
                                         bool live)
{
    FrameHeader h;
    h.command = CmdWrite;
    h.group = uint8_t(group);
    h.cls = uint8_t(cls);
    h.type = uint8_t(chOrType);
    h.item = uint8_t(item);
    h.live = live;
    if (cls == ClassInput)
        h.length = whole ? sizeof(InCH_Data) : ItemSize;
    else if (cls == ClassOutput)
        h.length = whole ? sizeof(OutCH_Data) : ItemSize;
    else if (cls == ClassSystem)
        h.length = uint16_t(SysItemLength(chOrType));
    else
        h.length = ItemSize;
    if (group < 0 || group >= GroupCount || chOrType < 0 || chOrType > 255 || item < 0 || item > 255)
        return false;
    ModelLocker lock; // the data are copied from the records
    const QByteArray frame = BufDataProce::BuildFrame(h);
    if (frame.isEmpty()) return false;
    AppendSendPacket(frame, seq);
    return true;
}

// A whole tuning, written whole record by record. The last output carries
// the lock's password with its marker, input 0 the marker that locks: the
// password goes first, so that a link lost in between never leaves a locked
// processor without its password.
void DataCommunication::QueueWholeTuning(int group)
{
    QueueWritePacket(ClassOutput, OutCHCount - 1, 0, group, true, NextSeq());
    for (int ch = 0; ch < InCHCount; ++ch) QueueWritePacket(ClassInput, ch, 0, group, true, NextSeq());
    for (int ch = 0; ch < OutCHCount - 1; ++ch) QueueWritePacket(ClassOutput, ch, 0, group, true, NextSeq());
}

bool DataCommunication::QueueReadPacket(int cls, int chOrType, int item, int group, int seq)
{
    if (group < 0 || group >= GroupCount || chOrType < 0 || chOrType > 255 || item < 0 || item > 255)
        return false;
    FrameHeader h;
    h.command = CmdRead;
    h.group = uint8_t(group);
    h.cls = uint8_t(cls);
    h.type = uint8_t(chOrType);
    h.item = uint8_t(item);
    h.length = ItemSize;
    const QByteArray frame = BufDataProce::BuildFrame(h);
    if (frame.isEmpty()) return false;
    AppendSendPacket(frame, seq);
    return true;
}

// ---------------------------------------------------------------- framing slots

void DataCommunication::SendSYSID(int mID)
{
    if (mID == SysLevels) {
        QueueReadPacket(ClassSystem, SysLevels, 0, 0, 0);
    } else if (mID == SysFactoryReset) {
        // The processor then holds its factory tuning: read it all again, so
        // that the window and the shadow never keep the old one.
        QueueWritePacket(ClassSystem, mID, 0, 0, false, 0);
        // A read-out like the link's first: nothing is asked of it meanwhile.
        LinkReadingFlg = 1;
        QueueReadOut();
        SetTransfer(Transfer::Write); // asked by the installer: a loss tells them
        emit showProcessBar();
    } else {
        QueueWritePacket(ClassSystem, mID, 0, 0, false, 0);
    }
}

void DataCommunication::SendOutDataID(int nChannelID, int nDataID)
{
    ModelLocker lock;
    QueueWritePacket(ClassOutput, nChannelID, nDataID, 0, false, 0);
    MarkCustomName();
}

void DataCommunication::SendMusicDataID(int nChannelID, int nDataID)
{
    ModelLocker lock;
    QueueWritePacket(ClassInput, nChannelID, nDataID, 0, false, 0);
    MarkCustomName();
}

void DataCommunication::DelPGGroupID(int mPGID)
{
    if (mPGID < 1 || mPGID > PresetCount) return; // no such preset
    SetTransfer(Transfer::Write);
    QueueWritePacket(ClassSystem, SysName, 0, mPGID, false, 0);
}

void DataCommunication::DownPresetFile()
{
    bool transfer = false;
    {
        ModelLocker lock;
        transfer = PresetTransferFlg;
        if (!transfer) {
            m_packetCount = 0;
            SendMasterSoundOn(0);
        }
        SetTransfer(Transfer::Write);
        auto wholeTuning = [this](int group) { QueueWholeTuning(group); };
        if (Req_DownSingle) {
            Req_DownSingle = 0;
            wholeTuning(0);
        }
        if (Req_DownAll) {
            Req_DownAll = 0;
            // Item 5 keeps the mute; the closing sound write carries the file's volume and types.
            for (int type : {int(SysSources), int(SysVolume), int(SysLayout), int(SysGenerator)})
                QueueWritePacket(ClassSystem, type, 0, 0, false, NextSeq(), type != SysVolume);
            wholeTuning(0);
            for (int g = 1; g <= PresetCount; ++g) {
                QueueWritePacket(ClassSystem, SysName, 0, g, false, NextSeq());
                wholeTuning(g);
            }
        }
        SendMasterSoundBack();
        if (transfer) PresetTransferFlg = 0;
    }
    if (!transfer) emit sendDownPresetFile(true);
}

void DataCommunication::GetAllUserProgroms()
{
    BeginStage(Transfer::AllPresets);
    m_packetCount = 0;
    for (int g = 1; g <= PresetCount; ++g) {
        for (int ch = 0; ch < InCHCount; ++ch) QueueReadPacket(ClassInput, ch, ItemWhole, g, NextSeq());
        for (int ch = 0; ch < OutCHCount; ++ch) QueueReadPacket(ClassOutput, ch, ItemWhole, g, NextSeq());
    }
    emit sendDownPresetFile(false);
}

void DataCommunication::SetCHType_Config(int type)
{
    {
        ModelLocker lock;
        SetTransfer(Transfer::Write);
        m_packetCount = 0;
        SendMasterSoundOn(0);
        QueueWritePacket(ClassSystem, SysSources, 0, 0, false, NextSeq(), true);
        QueueWritePacket(ClassSystem, SysLayout, 0, 0, false, NextSeq(), true);
        if (type == 3) {
            for (int ch = 0; ch < InCHCount; ++ch) QueueWritePacket(ClassInput, ch, 0, 0, true, NextSeq());
            // The mix rows follow the inputs' roles; the rest of each output keeps its own edits.
            for (int ch = 0; ch < OutCHCount; ++ch)
                for (int item = 33; item <= 35; ++item)
                    QueueWritePacket(ClassOutput, ch, item, 0, false, NextSeq(), true);
        } else {
            for (int ch = 0; ch < OutCHCount; ++ch) QueueWritePacket(ClassOutput, ch, 0, 0, true, NextSeq());
        }
        SendMasterSoundBack();
    }
    emit showProcessBar();
}

void DataCommunication::DownMCUPreset(bool nFlag)
{
    const int p = Req_PresetNum;
    if (p < 0 || p > PresetCount) return; // no such preset
    {
        ModelLocker lock;
        SetTransfer(Transfer::Write);
        m_packetCount = 0;
        if (nFlag && p != 0) {
            QueueWritePacket(ClassSystem, SysName, 0, p, false, NextSeq());
            QueueWritePacket(ClassSystem, SysName, 0, 0, false, NextSeq());
        } else {
            SendMasterSoundOn(0);
            if (p != 0) QueueWritePacket(ClassSystem, SysName, 0, p, false, NextSeq());
        }
        QueueWholeTuning(p);
        if (!(nFlag && p != 0)) SendMasterSoundBack();
    }
    emit showProcessBar();
    if (p != 0) emit updateEffName();
}

void DataCommunication::DownMCUPreset()
{
    DownMCUPreset(true);
}

void DataCommunication::UpMCUPreset()
{
    const int p = Req_PresetNum;
    if (p < 0 || p > PresetCount) return; // no such preset
    BeginStage(Transfer::Recall);
    {
        ModelLocker lock;
        m_packetCount = 0;
        if (p != 0) {
            // A read with item 0 is the recall itself: the processor plays the
            // records at once. The preset is read first without recalling it,
            // so that one never filled is not recalled.
            SendMasterSoundOn(0);
            m_recallPreset = p;
            for (int ch = 0; ch < InCHCount; ++ch) QueueReadPacket(ClassInput, ch, ItemWhole, p, NextSeq());
            for (int ch = 0; ch < OutCHCount; ++ch) QueueReadPacket(ClassOutput, ch, ItemWhole, p, NextSeq());
            m_recallSeq = m_packetCount;
            // The recall's own packets are counted from the start.
            m_packetCount += InCHCount + OutCHCount + 1 + (PresetTransferFlg ? 0 : 1);
        } else {
            for (int ch = 0; ch < InCHCount; ++ch) QueueReadPacket(ClassInput, ch, 0, p, NextSeq());
            for (int ch = 0; ch < OutCHCount; ++ch) QueueReadPacket(ClassOutput, ch, 0, p, NextSeq());
        }
    }
    emit showProcessBar();
    emit updateEffName();
}

// The preset to recall has been read without recalling it.
void DataCommunication::RecallChecked()
{
    const int p = m_recallPreset;
    m_recallPreset = 0;
    bool empty = true;
    {
        ModelLocker lock;
        if (!m_stage) return;
        const Group_Data &u = m_stage->user[p - 1];
        for (const InCH_Data &c : u.In)
            empty =
                empty && std::all_of(reinterpret_cast<const uint8_t *>(&c),
                                     reinterpret_cast<const uint8_t *>(&c + 1), [](uint8_t b) { return !b; });
        for (const OutCH_Data &c : u.Out)
            empty =
                empty && std::all_of(reinterpret_cast<const uint8_t *>(&c),
                                     reinterpret_cast<const uint8_t *>(&c + 1), [](uint8_t b) { return !b; });
        m_stage.reset(); // the check's reads never enter the model
        if (empty) {
            // Not recalled: the live tuning, its name and its sound stay as they were.
            const int last = GetProcessMax();
            if (PresetTransferFlg) {
                PresetTransferFlg = 0;
                Req_Batch = 0; // the download that would have followed holds the gate no longer
            }
            QueueReadPacket(ClassSystem, SysName, 0, 0, 0);
            QueueWritePacket(ClassSystem, SysVolume, 0, 0, false, last, true);
        } else {
            BeginStage(Transfer::Recall);
            m_packetCount = m_recallSeq;
            for (int ch = 0; ch < InCHCount; ++ch) QueueReadPacket(ClassInput, ch, 0, p, NextSeq());
            for (int ch = 0; ch < OutCHCount; ++ch) QueueReadPacket(ClassOutput, ch, 0, p, NextSeq());
            QueueWritePacket(ClassSystem, SysName, 0, 0, false, NextSeq());
            if (!PresetTransferFlg) SendMasterSoundBack();
        }
    }
    if (empty) emit presetEmpty(p);
}

// ---------------------------------------------------------------- thread

void DataCommunication::run()
{
#ifdef Q_OS_LINUX
    // The 3 ms pause of every step is the protocol's pacing: the kernel's
    // default 50 us of timer slack would add a sixtieth to each step.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    while (!isInterruptionRequested()) {
        if (USBConnected && !m_pause && !m_lost) {
            if (m_upgrade)
                UpgradeStep();
            else
                SendStep();
        } else {
            msleep(2); // idle: nothing to do until stopped
        }
    }
    UpgradeCurCmd = 0; // no upgrade command is in progress any more
    m_runExited.store(true, std::memory_order_release);
}

bool DataCommunication::Stopping() const
{
    return isInterruptionRequested() || m_pause;
}

void DataCommunication::Pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!Stopping()) {
        const qint64 left = ms - t.elapsed();
        if (left <= 0) break;
        msleep(std::min<qint64>(left, 20));
    }
}

int DataCommunication::ElapsedMs() const
{
    return int(m_stepClock.elapsed());
}

// One loss, one signal; the worker then sends nothing more until stopped.
void DataCommunication::ReportLinkLost()
{
    if (Stopping()) return;           // asked to stop: the owner knows already
    if (m_upgrade) UpgradeCurCmd = 0; // the upgrade has failed: no command is in progress
    if (!m_lost.exchange(true)) emit USB_Closed();
}

void DataCommunication::SendStep()
{
    m_stepClock.restart();
    if (SendHeadPacket()) WaitReply();
    msleep(m_limits.StepPauseMs);
}

bool DataCommunication::SendHeadPacket()
{
    if (!m_device || !m_device->isOpen() || !USBOpenFlg) return false;
    QByteArray head;
    Phase phase;
    {
        QueueLocker lock;
        phase = m_phase;
        if (!SendPackList.isEmpty())
            head = SendPackList.first();
        else if (phase == Phase::ReadingOut)
            m_phase = phase = Phase::Running; // the whole tuning is in
    }
    if (phase == Phase::Idle) return false; // no handshake asked for yet
    if (head.isEmpty()) {
        if (phase == Phase::Identifying) {
            // The handshake went without an identification: not our processor.
            qWarning() << "Link: the handshake ended without an identification; the link ends";
            ReportLinkLost();
            return false;
        }
        if (m_endAfterSoundBack) {
            ReportLinkLost();
            return false;
        }
        if (phase != Phase::Running) return false;
        head = TrackNextChange();
        if (head.isEmpty()) return false;
    }
    if (m_headFresh) {
        // A command's limits run from its first send, not from a resend.
        m_headFresh = false;
        m_headClock.restart();
        m_headResends = 0;
        m_headNotTaken = 0;
    }
    // Set before the stop is looked at, as the stop sets its pause before it
    // looks at this: either no frame starts or the stop lets it end.
    m_writingFrame = true;
    if (Stopping()) {
        m_writingFrame = false;
        return false;
    }
    m_tracker->SetPacket(head, head.size());
    HidIoResult r = HidIoResult::Ok;
    while (r == HidIoResult::Ok && USBOpenFlg && m_tracker->NextReport()) {
        const int left = m_limits.StepMs - ElapsedMs();
        r = m_device->write(m_tracker->TxReport(), std::clamp(left, 1, m_limits.WriteMs));
    }
    m_writingFrame = false;
    if (r == HidIoResult::Cancelled) return false;
    if (r != HidIoResult::Ok || !USBOpenFlg) {
        qWarning() << "Link: a report could not be written; the link ends";
        ReportLinkLost();
        return false;
    }
    return true;
}

// One tracker step in this thread: its signals frame the result at once
// (direct connections), under the model lock and then the queue lock, so the
// new head packet goes out in this very step.
QByteArray DataCommunication::TrackNextChange()
{
    ModelLocker model;
    m_tracker->NextChange();
    QueueLocker queue;
    if (SendPackList.isEmpty()) return QByteArray();
    const QByteArray &head = SendPackList.first();
    // Only the level read came of it: nothing was left to send.
    if (SendPackList.size() == 1 && head.size() > 8 && uint8_t(head[4]) == CmdRead &&
        uint8_t(head[7]) == ClassSystem && uint8_t(head[8]) == SysLevels)
        ++m_idlePasses;
    return head;
}

int DataCommunication::HeadLeftMs() const
{
    return m_limits.StepMs - int(m_headClock.elapsed());
}

// The head packet was refused, answered short or out of range (or not taken
// once more): it goes again, a few times. True when it is given up and the
// link ends as a fault.
bool DataCommunication::HeadFault(bool notTaken, bool badData)
{
    if (notTaken ? ++m_headNotTaken <= MaxNotTaken : ++m_headResends <= MaxResends) return false;
    qWarning() << "Link: the processor keeps refusing a packet; the link ends";
    if (badData) m_dataUnreadable = true;
    if (m_identRefused && m_phase == Phase::Identifying) m_loaderWaiting = true;
    if (!EndWithSoundBack()) ReportLinkLost();
    return true;
}

// A transfer that muted the processor cannot go on, and the processor still
// answers: the tuning's master goes back first, then the link ends. True
// when that packet is queued.
bool DataCommunication::EndWithSoundBack()
{
    if (m_upgrade || m_endAfterSoundBack || m_soundOnTaken != 0) return false;
    m_endAfterSoundBack = true;
    ClearSendQueue();
    {
        ModelLocker lock;
        m_stage.reset();
        m_recallPreset = 0;
        QueueWritePacket(ClassSystem, SysVolume, 0, 0, false, 0, true);
    }
    m_headFresh = true;
    return true;
}

void DataCommunication::WaitReply()
{
    m_collector.Clear();
    std::memset(m_rx, 0, sizeof m_rx);
    for (;;) {
        if (Stopping() || !USBOpenFlg) return;
        const int left = HeadLeftMs();
        if (left <= 0) {
            qWarning() << "Link: no reply within the step limit; the link ends";
            ReportLinkLost();
            return;
        }
        const HidIoResult r = m_device->read(m_rx, std::min(m_limits.ReadMs, left));
        switch (r) {
        case HidIoResult::Cancelled:
            return;
        case HidIoResult::Error:
            qWarning() << "Link: a report could not be read; the link ends";
            ReportLinkLost();
            return;
        case HidIoResult::Timeout:
            m_device->purge();
            qWarning() << "Link: no report within the read limit; the link ends";
            ReportLinkLost();
            return;
        case HidIoResult::Ok:
            break;
        }
        if (HandleReport(m_rx)) return;
    }
}

bool DataCommunication::HandleReport(const uint8_t *report)
{
    return m_collector.Feed(report + 1) && CheckReply();
}

bool DataCommunication::CheckReply()
{
    int seq = 0;
    QByteArray head;
    bool identifying = false;
    {
        QueueLocker lock;
        if (!SendSeqList.isEmpty()) seq = SendSeqList.first();
        if (!SendPackList.isEmpty()) head = SendPackList.first();
        identifying = m_phase == Phase::Identifying;
    }
    // Only the answer of the head packet ends its wait. Anything else is a late
    // answer of an earlier request (of this link, or of the one before, which
    // the processor still held at the re-open): taken, it would stand for the
    // head's answer and the head's own answer for the next one's.
    if (!AnswersHead(head)) {
        ++m_unmatchedReplies;
        qDebug() << "Link: reply of class" << m_collector.Class() << "type" << m_collector.Type() << "group"
                 << m_collector.Group() << "answers nothing pending; dropped";
        m_collector.Clear();
        return false;
    }
    const ReplyEffect effect = ClassifyReply(m_collector.Status(), m_collector.Class());
    // A reply shorter than its record is not stored: the request goes again
    // (bounded), like a refused one. Values out of range are the store's to repair.
    if (effect == ReplyEffect::StoreAndPop && !ReplyWhole()) {
        qWarning() << "Link: short reply for class" << m_collector.Class() << "type" << m_collector.Type()
                   << "length" << m_collector.Length() << "- asked again";
        m_collector.Clear();
        HeadFault(false, true);
        return true;
    }
    if (seq > 0) emit submitPersent(seq);
    switch (effect) {
    case ReplyEffect::KeepWaiting:
        m_collector.Clear();
        return HeadFault(true);
    case ReplyEffect::StoreAndPop:
        DispatchReply();
        PopHeadPacket();
        break;
    case ReplyEffect::Pop:
        PopHeadPacket();
        break;
    case ReplyEffect::Consume:
        break;
    case ReplyEffect::Resend:
        // The processor's loader refuses every read: a processor that will not
        // even identify itself is waiting for its firmware.
        if (identifying) m_identRefused = true;
        HeadFault(false);
        break;
    }
    m_collector.Clear();
    return true;
}

bool DataCommunication::AnswersHead(const QByteArray &head) const
{
    // A reply repeats the group, class and type of the packet it answers.
    return head.size() > 8 && m_collector.Group() == uint8_t(head[6]) &&
           m_collector.Class() == uint8_t(head[7]) && m_collector.Type() == uint8_t(head[8]);
}

// A whole-record reply carries the whole record (the system block its 80 bytes).
bool DataCommunication::ReplyWhole() const
{
    return m_collector.Data() &&
           m_collector.Length() >= ReplyBytesNeeded(m_collector.Class(), m_collector.Type());
}

void DataCommunication::SetTransfer(Transfer kind)
{
    m_transfer = kind;
}

void DataCommunication::BeginStage(Transfer kind)
{
    ModelLocker lock;
    SetTransfer(kind);
    m_stage = std::make_unique<Staged>();
    m_stage->cur = CurGroup;
    m_stage->sys = SysData;
    for (int g = 0; g < PresetCount; ++g) m_stage->user[g] = UserGroup[g];
}

// The one step in which a whole transfer enters the model: the live tuning,
// its shadow, the presets and the system block, under one lock.
void DataCommunication::ApplyStaged()
{
    ModelLocker lock;
    if (!m_stage) return;
    const Staged &s = *m_stage;
    for (int ch = 0; ch < InCHCount; ++ch) {
        if ((s.in >> ch & 1u) &&
            StoreHeldInput(ch, reinterpret_cast<const uint8_t *>(&s.cur.In[ch]), sizeof s.cur.In[ch]))
            m_repairIn |= 1u << ch;
        for (int g = 0; g < PresetCount; ++g)
            if (s.userIn[g] >> ch & 1u) StorePresetInput(g + 1, ch, s.user[g].In[ch]);
    }
    for (int ch = 0; ch < OutCHCount; ++ch) {
        if ((s.out >> ch & 1u) &&
            StoreHeldOutput(ch, reinterpret_cast<const uint8_t *>(&s.cur.Out[ch]), sizeof s.cur.Out[ch]))
            m_repairOut |= 1u << ch;
        for (int g = 0; g < PresetCount; ++g)
            if (s.userOut[g] >> ch & 1u) StorePresetOutput(g + 1, ch, s.user[g].Out[ch]);
    }
    if (s.names & 1u) std::memcpy(LiveTuning::group.Head.Name, s.cur.Head.Name, sizeof CurGroup.Head.Name);
    for (int g = 0; g < PresetCount; ++g)
        if (s.names >> (g + 1) & 1u)
            std::memcpy(UserGroup[g].Head.Name, s.user[g].Head.Name, sizeof UserGroup[g].Head.Name);
    RecallAppliedFlg = m_transfer == Transfer::Recall ? 1 : 0;
    if (s.sysRead) {
        if (StoreHeldSystem(reinterpret_cast<const uint8_t *>(&s.sys), SysBlockReplyBytes))
            m_repairSys = true;
        // The link before ended inside a transfer that had muted this processor:
        // the sound comes back as the installer had it.
        if (m_restoreSound && !SysData.MasterSoundOn) LiveTuning::system.MasterSoundOn = 1;
    }
    m_restoreSound = false;
    m_stage.reset();
}

// One message for what a transfer (or a reply outside one) repaired.
void DataCommunication::ReportRepairs()
{
    uint32_t in, out;
    bool sys;
    {
        ModelLocker lock;
        in = std::exchange(m_repairIn, 0u);
        out = std::exchange(m_repairOut, 0u);
        sys = std::exchange(m_repairSys, false);
    }
    if (in || out || sys) emit dataRepaired(in, out, sys);
}

void DataCommunication::PopHeadPacket()
{
    QueueLocker lock;
    m_headFresh = true;
    if (!SendPackList.isEmpty()) {
        const QByteArray &p = SendPackList.first();
        // What the processor now has for its master sound (system item 5, byte 14).
        if (!m_upgrade && p.size() > 20 && uint8_t(p[4]) == CmdWrite && uint8_t(p[7]) == ClassSystem &&
            uint8_t(p[8]) == SysVolume)
            m_soundOnTaken = uint8_t(p[14 + 6]);
        SendPackList.removeFirst();
    }
    if (!SendSeqList.isEmpty()) SendSeqList.removeFirst();
    if (!SendCmdList.isEmpty()) SendCmdList.removeFirst();
    // A transfer given up stays pending to the end of its link: the sound-back is not its end.
    if (m_transfer != Transfer::None && !m_endAfterSoundBack &&
        std::none_of(SendSeqList.cbegin(), SendSeqList.cend(), [](int seq) { return seq > 0; }))
        m_transfer = Transfer::None;
}

void DataCommunication::DispatchReply()
{
    switch (m_collector.Class()) {
    case ClassInput:
        SaveInputReply();
        break;
    case ClassOutput:
        SaveOutputReply();
        break;
    case ClassSystem:
        SaveSystemReply();
        break;
    default:
        break;
    }
    bool staged;
    {
        ModelLocker lock;
        staged = bool(m_stage);
    }
    if (!staged) ReportRepairs(); // a transfer tells at its end, once
}

// Channel replies land in the preset slot (whole-record read of a preset) or
// in the live tuning and its shadow (everything else). Only records that
// exist are written, and never more than the record holds.
void DataCommunication::SaveInputReply()
{
    const int ch = m_collector.Type();
    const int g = m_collector.Group();
    if (ch >= InCHCount || g >= GroupCount) {
        qWarning() << "Link: reply for input" << ch << "of group" << g << "ignored";
        return;
    }
    const int n = std::min(m_collector.Length(), int(sizeof(InCH_Data)));
    ModelLocker lock;
    const bool preset = m_collector.Item() == ItemWhole && g > 0;
    if (m_stage) {
        if (preset) {
            std::memcpy(&m_stage->user[g - 1].In[ch], m_collector.Data(), n);
            m_stage->userIn[g - 1] |= 1u << ch;
        } else {
            std::memcpy(&m_stage->cur.In[ch], m_collector.Data(), n);
            m_stage->in |= 1u << ch;
        }
    } else if (preset) {
        InCH_Data c;
        std::memcpy(&c, m_collector.Data(), sizeof c);
        StorePresetInput(g, ch, c);
    } else if (StoreHeldInput(ch, m_collector.Data(), n)) {
        m_repairIn |= 1u << ch;
    }
}

void DataCommunication::SaveOutputReply()
{
    const int ch = m_collector.Type();
    const int g = m_collector.Group();
    const int item = m_collector.Item();
    if (ch >= OutCHCount || g >= GroupCount) {
        qWarning() << "Link: reply for output" << ch << "of group" << g << "ignored";
        return;
    }
    const int n = std::min(m_collector.Length(), int(sizeof(OutCH_Data)));
    const bool preset = item == ItemWhole && g > 0;
    {
        ModelLocker lock;
        if (m_stage) {
            if (preset) {
                std::memcpy(&m_stage->user[g - 1].Out[ch], m_collector.Data(), n);
                m_stage->userOut[g - 1] |= 1u << ch;
            } else {
                std::memcpy(&m_stage->cur.Out[ch], m_collector.Data(), n);
                m_stage->out |= 1u << ch;
            }
        } else if (preset) {
            OutCH_Data c;
            std::memcpy(&c, m_collector.Data(), sizeof c);
            StorePresetOutput(g, ch, c);
        } else if (StoreHeldOutput(ch, m_collector.Data(), n)) {
            m_repairOut |= 1u << ch;
        }
    }
    if (ch != OutCHCount - 1) return;
    // The transfer's last record: what it read enters the model now, whole.
    if (preset && m_recallPreset == g) {
        RecallChecked();
    } else if (preset && g == PresetCount) {
        ApplyStaged();
        emit readOutAllData();
    } else if (!preset) {
        ApplyStaged();
        emit reDataOver();
    }
}

void DataCommunication::SaveSystemReply()
{
    const int n = m_collector.Length();
    const uint8_t *data = m_collector.Data();
    switch (m_collector.Type()) {
    case SysLevels: {
        {
            ModelLocker lock;
            const int count = std::min(n, LampDataCount);
            const int32_t source = LampData[LevelSourceByte];
            const int before = LampDataLength;
            for (int i = 0; i < count; ++i) LampData[i] = data[i];
            LampDataLength = count;
            // The playing source is only shown: a byte that names none says
            // nothing of it, and the one shown before stays.
            if (count > LevelSourceByte && !LevelSourceValid(data, n)) {
                LampData[LevelSourceByte] = source;
                if (before <= LevelSourceByte) LampDataLength = LevelSourceByte;
            }
        }
        emit reLampDataOver();
        break;
    }
    case SysBlock: {
        ModelLocker lock;
        if (m_stage) {
            std::memcpy(&m_stage->sys, data, std::min(n, SysBlockReplyBytes));
            m_stage->sysRead = true;
            break;
        }
        if (StoreHeldSystem(data, std::min(n, SysBlockReplyBytes))) m_repairSys = true;
        break;
    }
    case SysName: {
        const int g = m_collector.Group();
        if (g >= GroupCount) break;
        bool liveName = false;
        {
            ModelLocker lock;
            char *name = (g == 0 ? LiveTuning::group : UserGroup[g - 1]).Head.Name;
            if (m_stage) {
                name = (g == 0 ? m_stage->cur : m_stage->user[g - 1]).Head.Name;
                m_stage->names |= 1u << g;
            }
            liveName = !m_stage && g == 0;
            const int count = std::min(n, 13);
            std::memcpy(name, data, count);
            std::memset(name + count, 0, 15 - count); // a name keeps 13 characters at most
        }
        if (liveName) emit updateEffName(); // the live name, read back alone
        break;
    }
    case SysIdent:
        CheckIdentification();
        break;
    default:
        break; // item 18 and anything else: nothing to keep
    }
}

void DataCommunication::CheckIdentification()
{
    const uint8_t *data = m_collector.Data();
    const int max = std::min(m_collector.Length(), 11);
    int len = 0;
    while (len < max && data[len] != 0) ++len;
    const QString id = QString::fromLatin1(reinterpret_cast<const char *>(data), len);
    bool match = false;
    {
        ModelLocker lock;
        match = id.size() >= 9 && id.left(9) == DeviceIDExpect.left(9);
        DeviceVersion = match ? id : QString();
    }
    if (!match) {
        qWarning() << "Link: device identified as" << id << "- not the processor";
        ReportLinkLost();
        return;
    }
    // One read-out per link: an identification is asked for by the handshake only.
    if (m_phase != Phase::Identifying) return;
    QueueReadOut();
    emit showProcessBar();
}
