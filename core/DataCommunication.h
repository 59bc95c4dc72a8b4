// The link worker: one thread per connected processor that drains the send
// queue one packet at a time, writes it as HID reports, waits for the reply
// and stores what it carries. The change tracker runs in the worker thread
// too, between steps, and calls the framing slots below directly; only the
// signals to the windows cross to the GUI thread.
//
// Use (the main window's part):
//     auto device = CreateHidTransport();        // or a test's transport
//     if (device->open(path) == HidOpenResult::Ok) {
//         USBOpenFlg = 1; USBConnected = 1;
//         auto *w = new DataCommunication(std::move(device));
//         ... connect the signals, finished() to deleteLater() ...
//         w->StartHandshake();                   // before start(): nothing
//         w->start(QThread::TimeCriticalPriority);   // goes out unidentified
//     }
//     ... on USB_Closed or removal: w->StopAndClose();
//
// Upgrade mode (SetUpgradeMode(true) before start, no handshake): the worker
// sends the connect pattern, the loader command, waits for the restart and
// emits ReOpenUSB; the receiver calls ReOpenDevice(), and the worker goes on
// once that has run. Connect it queued: the worker waits for the re-open by
// itself (bounded, and a stop ends the wait). Blocking-queued would hold the
// worker inside the emit, where only the GUI thread's event loop could free
// it, and a GUI thread that joins the worker runs none.
//
// The worker owns the open transport it is given and is the only one that
// reads and writes it. The device is closed only after the thread has left
// its loop: by StopAndClose() once the thread has finished, or else by the
// destructor after joining it.
#pragma once

#include "core/BufDataProce.h"
#include "core/HidTransport.h"
#include "core/TimeLimits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The send queue: three lists used as one, guarded by the queue lock.
extern QList<QByteArray> SendPackList; // framed packets, head first
extern QList<int> SendSeqList;         // normal mode: progress number (0 = not counted)
extern QList<int> SendCmdList;         // upgrade mode: command type of each packet

// Queue helpers; each takes the queue lock itself.
void AppendSendPacket(const QByteArray &packet, int seq);
void AppendUpgradePacket(const QByteArray &packet, int cmd);
void ClearSendQueue();
int SendQueueSize();

class DataCommunication : public QThread
{
    Q_OBJECT
public:
    explicit DataCommunication(std::unique_ptr<HidTransport> device, QObject *parent = nullptr);
    ~DataCommunication() override;

    // The time limits (core/TimeLimits.h); tests give scaled ones. Before start().
    void SetTimeLimits(const TimeLimits &limits) { m_limits = limits; }
    const TimeLimits &Limits() const { return m_limits; }
    // Firmware transfer instead of the normal link; this worker's own, fixed before start().
    void SetUpgradeMode(bool upgrade) { m_upgrade = upgrade; }
    bool UpgradeMode() const { return m_upgrade; }
    // The link this worker serves (LinkGeneration when it was made).
    void SetGeneration(int generation) { m_generation = generation; }
    int Generation() const { return m_generation; }

    // The whole-tuning operation whose packets are still queued, if any.
    enum class Transfer
    {
        None,
        ReadOut,    // identification done, the whole processor being read
        Recall,     // a device preset read into the live tuning
        AllPresets, // the six presets read for a file
        Write,      // a download, a preset store, a layout change, a factory reset
    };
    Transfer PendingTransfer() const { return m_transfer; }
    // The master sound the processor last took (system item 5): 0 muted, 1
    // on, -1 none sent on this link.
    int SoundOnTaken() const { return m_soundOnTaken; }
    // The link before ended with this processor muted by a transfer: its
    // read-out gives the sound back. Before start().
    void SetRestoreSound(bool restore) { m_restoreSound = restore; }
    // Counts the tracker calls that found nothing to send: two more than a
    // count read earlier mean everything edited before that read has gone out
    // and been answered.
    int IdlePasses() const { return m_idlePasses; }
    // The tracker runs (identification and read-out done).
    bool Running() const { return m_phase == Phase::Running; }

    // Clears the queue and queues the identification read. Nothing else is
    // sent before the processor has identified itself and been read out.
    bool StartHandshake();
    // The full read-out, numbered 1..45.
    bool QueueReadOut();
    // Empties the queue, pauses the steps, asks the thread to end, lets the
    // frame being written end (bounded) and cancels pending I/O. Safe from any
    // thread.
    void StopComm();
    // StopComm, then waits (bounded) for the thread and closes the device.
    // False when the thread did not end in time; the destructor then closes it.
    bool StopAndClose(int waitMs = 2 * ProductionLimits.StepMs);
    int GetProcessMax() const;
    void MarkCustomName();
    void SendMasterSoundOn(int on);
    void SendMasterSoundBack();
    // live: a batch's item write, which carries the live bytes (FrameHeader::live).
    bool QueueWritePacket(int cls, int chOrType, int item, int group, bool whole, int seq, bool live = false);
    bool QueueReadPacket(int cls, int chOrType, int item, int group, int seq);

    // Hands one received report to the reply collector and acts on a whole
    // reply (stores it, removes or keeps the head packet). True when the reply
    // ends the wait for the packet sent.
    bool HandleReport(const uint8_t *report);

    // Upgrade queueing, one call per empty queue (see UpgradeTransfer.cpp).
    void QueueConnectPacket();
    void QueueDSPImage();
    void QueueMCUImage();
    // GUI thread, while the worker waits after ReOpenUSB: closes the device and
    // opens the same processor again (same USB port, else the only one
    // present). Does nothing outside that wait. False when none opens.
    // flags(open, path) runs as the device closes and once it is open again,
    // before the worker goes on: the caller keeps the link flags. claimed(d)
    // runs before the processor found is opened: false refuses it.
    bool ReOpenDevice(const QString &usbPort, const QString &path, bool allowOnlyOne = true,
                      const std::function<void(bool open, const QString &path)> &flags = nullptr,
                      const std::function<bool(const HidDeviceInfo &device)> &claimed = nullptr);

    BufDataProce *Tracker() const { return m_tracker; }
    // Whether a link loss has been reported (once per worker).
    bool LinkLost() const { return m_lost; }
    // The link ended because the processor's answers could not be taken:
    // short every time they were asked.
    bool DataUnreadable() const { return m_dataUnreadable; }
    // The link ended because the processor refused to identify itself, as its
    // loader does while it waits for its firmware.
    bool LoaderWaiting() const { return m_loaderWaiting; }
    // Replies that answered no packet sent and were dropped.
    int UnmatchedReplies() const { return m_unmatchedReplies; }

public slots:
    // The framing slots: called directly, in the worker thread, from the
    // tracker's signals; safe from the GUI thread as well.
    void SendSYSID(int mID);
    void SendOutDataID(int nChannelID, int nDataID);
    void SendMusicDataID(int nChannelID, int nDataID);
    void DelPGGroupID(int mPGID);
    void DownPresetFile();
    void GetAllUserProgroms();
    void SetCHType_Config(int type);
    void DownMCUPreset(bool nFlag);
    void DownMCUPreset();
    void UpMCUPreset();

signals:
    void USB_Closed();
    void showProcessBar();
    void submitPersent(int value);
    void reLampDataOver();
    void reDataOver();
    void readOutAllData();
    void sendDownPresetFile(bool down);
    void updateEffName();
    void showHexProcess(const QString &text);
    void ReOpenUSB();
    void closeUpDateHex();
    // Records the processor answered out of range were put into range and
    // are written back: bit ch of inputs and outputs, and the system block.
    // Once per transfer.
    void dataRepaired(quint32 inputs, quint32 outputs, bool system);
    // The preset asked to be recalled holds nothing (never filled): it was
    // not recalled, and the processor sounds as before.
    void presetEmpty(int preset);

protected:
    void run() override;

private:
    // Where the link stands; the tracker runs only once the processor has
    // identified itself and its whole tuning has been read.
    enum class Phase
    {
        Idle,
        Identifying,
        ReadingOut,
        Running,
    };

    void ReportLinkLost();
    void CancelAfterFrame();
    int ElapsedMs() const;
    bool Stopping() const;
    void Pause(int ms);

    void SendStep();
    bool SendHeadPacket();
    QByteArray TrackNextChange();
    void WaitReply();
    bool CheckReply();
    bool ReplyWhole() const;
    bool AnswersHead(const QByteArray &head) const;
    bool HeadFault(bool notTaken, bool badData = false);
    void DispatchReply();
    void SaveInputReply();
    void SaveOutputReply();
    void SaveSystemReply();
    // Transfers land whole: their replies are collected apart and applied in one step.
    void BeginStage(Transfer kind);
    void ApplyStaged();
    void ReportRepairs();
    void RecallChecked();
    bool EndWithSoundBack();
    int HeadLeftMs() const;
    void SetTransfer(Transfer kind);
    void CheckIdentification();
    void PopHeadPacket();
    int NextSeq() { return ++m_packetCount; }
    void QueueWholeTuning(int group);

    // Firmware upgrade mode (UpgradeTransfer.cpp).
    void UpgradeStep();
    bool SendUpgradePacket();
    void WaitUpgradeReply();
    bool UpgradeReply();
    void LoaderRestart();
    void LoaderGone();
    void QueueUpgradePacket(int type, int length, const QByteArray &data);

    BufDataProce *m_tracker;
    std::unique_ptr<HidTransport> m_device;
    ReplyCollector m_collector;
    uint8_t m_rx[HidReportSize] = {};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_writingFrame{false}; // between a frame's first and last report
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_dataUnreadable{false};
    std::atomic<bool> m_loaderWaiting{false};
    bool m_identRefused = false; // the identification was refused on this link
    std::atomic<int> m_unmatchedReplies{0};
    TimeLimits m_limits = ProductionLimits;
    std::mutex m_reopenMutex;
    std::condition_variable m_reopened;
    std::atomic<Phase> m_phase{Phase::Idle};
    std::atomic<int> m_packetCount{0};
    int m_cmd = 0; // upgrade command being sent
    std::atomic<bool> m_awaitingReopen{false};
    // Set as run() returns; read after the join, so the joining thread sees
    // every write of the worker even when QThread::wait() returned at once.
    std::atomic<bool> m_runExited{false};
    bool m_reopenDone = false; // m_reopenMutex
    bool m_reopenOk = false;
    QElapsedTimer m_stepClock;
    bool m_upgrade = false;
    int m_generation = 0;
    std::atomic<Transfer> m_transfer{Transfer::None};
    std::atomic<int> m_soundOnTaken{-1};
    bool m_restoreSound = false; // model lock
    std::atomic<int> m_idlePasses{0};
    // The head packet: when it first went out, how often it was refused or
    // answered short, how often not taken. A new head starts them again.
    QElapsedTimer m_headClock;
    bool m_headFresh = true;
    int m_headResends = 0;
    int m_headNotTaken = 0;
    struct Staged;
    std::unique_ptr<Staged> m_stage; // model lock
    // Repairs made since they were last reported (model lock).
    uint32_t m_repairIn = 0, m_repairOut = 0;
    bool m_repairSys = false;
    // A recall reads its preset first without recalling it: the preset being
    // read so (0 none) and the progress number its last read took.
    int m_recallPreset = 0;
    int m_recallSeq = 0;
    // The link ends once the sound-back packet has gone.
    bool m_endAfterSoundBack = false;
};
