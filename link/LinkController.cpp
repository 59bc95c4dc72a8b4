#include "link/LinkController.h"

#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/UpgradeData.h"
#include "platform/DeviceWatcher.h"

#include <QDebug>
#include <algorithm>

LinkController::LinkController(QObject *parent) : QObject(parent) {}

LinkController::~LinkController()
{
    Shutdown();
}

bool LinkController::StartWatcher()
{
    if (!m_watcher) {
        m_watcher = new DeviceWatcher(this);
        connect(m_watcher, &DeviceWatcher::deviceArrived, this, &LinkController::deviceArrived);
        connect(m_watcher, &DeviceWatcher::deviceRemoved, this, &LinkController::deviceRemoved);
    }
    if (m_watcher->isRunning() || m_watcher->start()) return true;
    qDebug() << "no udev monitor: the processor connects on request only";
    return false;
}

HidTransport *LinkController::Enumerator()
{
    if (!m_enumerator) m_enumerator = CreateHidTransport();
    return m_enumerator.get();
}

bool LinkController::FindUSBDevices()
{
    m_found.clear();
    m_ports.clear();
    m_serials.clear();
    HidTransport *e = Enumerator();
    const QList<HidDeviceInfo> present =
        e ? e->enumerate(ProcessorVendorId, ProcessorProductId) : QList<HidDeviceInfo>();
    for (const HidDeviceInfo &d : present) {
        if (d.vendorId != ProcessorVendorId || d.productId != ProcessorProductId ||
            d.release != ProcessorRelease)
            continue;
        m_found.append(d.path);
        m_ports.insert(d.path, d.usbPort);
        m_serials.insert(d.path, d.serial);
    }
    if (m_found.isEmpty()) {
        ResetUSB_Regedit();
        USBOpenFlg = 0;
        return false;
    }
    return true;
}

bool LinkController::ProcessorIdsMatch(const QString &path)
{
    if (!FindUSBDevices()) return false;
    return m_found.contains(path);
}

QString LinkController::ClaimKeyOf(const QString &path) const
{
    // A serial that two processors present share names neither: their ports do.
    QString serial = m_serials.value(path);
    if (!serial.isEmpty() && std::count(m_serials.cbegin(), m_serials.cend(), serial) > 1) serial.clear();
    return DeviceClaim::KeyOf(serial, m_ports.value(path), path);
}

bool LinkController::IsUSBPathFree(const QString &path) const
{
    // The kernel lock is the claim; a copy that ended in any way holds none.
    // The port is held beside the serial: the loader may come back without it.
    return !HeldByOther(ClaimKeyOf(path)) && !HeldByOther(DeviceClaim::PortKeyOf(m_ports.value(path)));
}

bool LinkController::HeldByOther(const QString &key) const
{
    if (key.isEmpty() || key == m_claim.claimedPath() || key == m_portClaim.claimedPath()) return false;
    return m_claim.isClaimedByOther(key);
}

void LinkController::WriteUSBPath_Regedit()
{
    WriteUSBClaim(CurUSBPath);
}

void LinkController::RemoveUSBPath_Regedit()
{
    RemoveUSBClaim();
    ReleaseClaims();
}

void LinkController::ReleaseClaims()
{
    m_claim.release();
    m_portClaim.release();
}

void LinkController::ResetUSB_Regedit()
{
    WriteUSBNotFound();
}

bool LinkController::OpenUSBDevice()
{
    if (CurUSBPath.isEmpty()) return false;
    // The processor and its port, from the open to the end of the link
    // (an upgrade's restart included).
    const QString key = ClaimKeyOf(CurUSBPath), port = DeviceClaim::PortKeyOf(m_ports.value(CurUSBPath));
    if (!m_claim.claim(key) || (!port.isEmpty() && port != key && !m_portClaim.claim(port))) {
        ReleaseClaims();
        return false;
    }
    std::unique_ptr<HidTransport> d = CreateHidTransport();
    if (!d) {
        ReleaseClaims();
        return false;
    }
    const HidOpenResult r = d->open(CurUSBPath);
    if (r != HidOpenResult::Ok) {
        ReleaseClaims();
        if (r == HidOpenResult::AccessDenied) m_accessDenied = true;
        return false;
    }
    d->purge();
    m_device = std::move(d);
    USBOpenFlg = 1;
    WriteUSBPath_Regedit();
    return true;
}

bool LinkController::SelectUSBDevice()
{
    // The enumeration first: it says which processor the path is.
    if (!CurUSBPath.isEmpty() && ProcessorIdsMatch(CurUSBPath) && IsUSBPathFree(CurUSBPath)) return true;
    if (!FindUSBDevices()) return false;
    for (const QString &p : m_found) {
        if (IsUSBPathFree(p)) {
            CurUSBPath = p;
            return true;
        }
    }
    CurUSBPath.clear();
    return false;
}

bool LinkController::ConnectUSBDevice()
{
    m_accessDenied = false;
    if (SelectUSBDevice() && OpenUSBDevice()) return true;
    for (const QString &p : m_found) {
        if (!IsUSBPathFree(p)) continue;
        CurUSBPath = p;
        if (OpenUSBDevice()) return true;
    }
    CurUSBPath.clear();
    return false;
}

bool LinkController::OpenUSBPath(const QString &path)
{
    // Only an interface with the processor's vendor, product and release is tried.
    m_accessDenied = false;
    if (!ProcessorIdsMatch(path) || !IsUSBPathFree(path)) return false;
    CurUSBPath = path;
    return OpenUSBDevice();
}

DataCommunication *LinkController::CreateWorker(bool upgrade)
{
    if (!m_device) return nullptr;
    if (m_worker) {
        // One worker at a time: the one before is stopped and joined first.
        m_worker->StopAndClose();
        delete m_worker.data();
    }
    auto *w = new DataCommunication(std::move(m_device));
    w->SetTimeLimits(m_limits);
    w->SetUpgradeMode(upgrade);
    connect(w, &QThread::finished, w, &QObject::deleteLater);
    m_worker = w;
    return w;
}

DataCommunication *LinkController::StartLink(bool upgrade)
{
    if (!m_device) return nullptr;
    DropRequests(); // nothing asked while no link ran is carried out on this one
    DataCommunication *w = CreateWorker(upgrade);
    {
        ModelLocker lock;
        ++LinkGeneration;
        USBConnected = 1;
        LinkReadingFlg = 1;
        if (upgrade) {
            UpgradeModeFlg = 1;
            UpgradeBusyFlg = 1;
        }
    }
    w->SetGeneration(LinkGeneration);
    // The processor, not the node: the kernel gives a node that went to the
    // next device plugged in. Without a serial no two links are known to be
    // the same processor.
    m_linkProcessor = m_serials.value(CurUSBPath);
    if (!upgrade) {
        w->SetRestoreSound(!m_mutedProcessor.isEmpty() && m_mutedProcessor == m_linkProcessor);
        m_mutedProcessor.clear();
    }
    return w;
}

bool LinkController::IsCurrent(int generation) const
{
    return generation == LinkGeneration && USBConnected && m_worker && m_worker->Generation() == generation;
}

void LinkController::ReadOutApplied(int generation)
{
    if (!IsCurrent(generation)) return;
    ModelLocker lock; // the windows that show the reading phase follow it
    LinkReadingFlg = 0;
}

void LinkController::DropRequests()
{
    ModelLocker lock;
    Req_Batch = 0;
    Req_DownSingle = 0;
    Req_DownAll = 0;
    Req_InConfig = 0;
    Req_OutConfig = 0;
    Req_DownMCUPreset = 0;
    Req_UpMCUPreset = 0;
    Req_PresetNum = 0;
    Req_GetAllPreset = 0;
    Req_FactoryReset = 0;
    Req_DelPreset = 0;
    Req_SendName = 0;
    PresetTransferFlg = 0;
    FileLoadBusy = 0;
    // A load's mark is for the read-out after its own transfer, on this link only.
    DataLoadedFlg = 0;
    ClearSendQueue();
}

LinkController::LinkEnd LinkController::EndLink()
{
    LinkEnd end;
    if (!USBConnected && !m_worker && !m_device) return end;
    end.wasUp = USBConnected != 0;
    end.upgrade = m_worker ? m_worker->UpgradeMode() : UpgradeModeFlg != 0;
    if (m_worker) {
        m_worker->StopAndClose();
        end.dataUnreadable = !end.upgrade && m_worker->DataUnreadable();
        end.loaderWaiting = !end.upgrade && m_worker->LoaderWaiting();
    }
    {
        ModelLocker lock;
        if (m_worker && !end.upgrade) {
            // Edits and name sends are not requests: the next read-out shows
            // what the processor holds.
            const DataCommunication::Transfer t = m_worker->PendingTransfer();
            end.allPresetsLost = Req_GetAllPreset || t == DataCommunication::Transfer::AllPresets;
            end.requestLost = end.allPresetsLost || Req_DownSingle || Req_DownAll || Req_InConfig ||
                              Req_OutConfig || Req_DownMCUPreset || Req_UpMCUPreset || Req_FactoryReset ||
                              Req_DelPreset || t == DataCommunication::Transfer::Recall ||
                              t == DataCommunication::Transfer::Write;
            // A transfer's mute went and its unmute did not: the sound comes
            // back when this processor is the next one linked.
            if (m_worker->SoundOnTaken() == 0 && SysData.MasterSoundOn) m_mutedProcessor = m_linkProcessor;
        }
        UpgradeModeFlg = 0;
        UpgradeBusyFlg = 0;
    }
    DropRequests();
    CloseDevice();
    return end;
}

RemovalAction LinkController::RemovalOf(const QString &node)
{
    if (node != CurUSBPath || !USBOpenFlg || !USBConnected) return RemovalAction::Ignore;
    const RemovalAction a = ClassifyRemoval();
    // The processor restarts into its loader: only the handle is gone. Any
    // other removal during an upgrade is left to the worker, whose failed I/O
    // reports it in order with its own completion report.
    if (a == RemovalAction::LoaderRestart) USBOpenFlg = 0;
    if (a != RemovalAction::DropLink || (m_worker && m_worker->UpgradeMode())) return RemovalAction::Ignore;
    // Gone: a later link chooses anew. Cleared now, before anything waits on
    // the user, so that it never clears the path of a link made meanwhile.
    CurUSBPath.clear();
    return RemovalAction::DropLink;
}

int LinkController::IdleMark() const
{
    return m_worker ? m_worker->IdlePasses() : 0;
}

bool LinkController::TrackerDrained(int mark) const
{
    if (!m_worker || !USBConnected || m_worker->UpgradeMode() || m_worker->LinkLost() ||
        !m_worker->isRunning())
        return true;
    // A tracker call that began after the mark found nothing left to send.
    return m_worker->Running() && m_worker->IdlePasses() >= mark + 2;
}

void LinkController::StartWorker()
{
    if (m_worker && !m_worker->isRunning()) m_worker->start(QThread::TimeCriticalPriority);
}

void LinkController::StopWorker()
{
    // The running worker's device is the open one.
    if (m_worker && m_worker->StopAndClose()) USBOpenFlg = 0;
}

void LinkController::CloseDevice()
{
    if (m_device) {
        qDebug() << "CloseUSB";
        m_device->close();
        m_device.reset();
    }
    {
        ModelLocker lock;
        USBConnected = 0;
        USBOpenFlg = 0;
        LinkReadingFlg = 0;
    }
    RemoveUSBPath_Regedit();
}

void LinkController::Shutdown()
{
    if (m_worker) {
        m_worker->StopAndClose();
        // The thread has ended (or the destructor joins it): no running thread
        // outlives the controller.
        delete m_worker.data();
    }
    CloseDevice();
}

void LinkController::BeginUpgrade()
{
    UpgradeBusyFlg = 1;
    FindUSBDevices();
    UpgradeDevList.append(m_found);
    m_upgradeOnlyOne = m_found.size() == 1;
    m_upgradeSerials = m_serials;
}

void LinkController::CancelUpgrade()
{
    if (!m_worker || !m_worker->UpgradeMode()) UpgradeBusyFlg = 0;
}

bool LinkController::OpenForUpgrade()
{
    const QString path = UpgradeDevList.value(UpgradeDevIndex);
    // The node must still be the processor chosen: one unplugged since the
    // list was made leaves its node to the next device plugged in.
    if (path.isEmpty() || !ProcessorIdsMatch(path) || m_serials.value(path) != m_upgradeSerials.value(path) ||
        !IsUSBPathFree(path))
        return false;
    m_upgradePort = m_ports.value(path);
    CurUSBPath = path;
    return OpenUSBDevice();
}

bool LinkController::ReOpenForUpgrade()
{
    if (!m_worker) return false;
    // The processor that restarted into its loader: the same USB port; the only
    // one present counts only when it was the only one when the upgrade began.
    // The claim stays held through the restart, and what comes back is taken
    // only when this copy holds it too, before the worker goes on.
    const QString path = UpgradeDevList.value(UpgradeDevIndex);
    const auto claimed = [this](const HidDeviceInfo &d) {
        const QString key = DeviceClaim::KeyOf(d);
        if (key == m_claim.claimedPath() || key == m_portClaim.claimedPath()) return true;
        // Another processor found by the only-one rule, or the loader without
        // the serial on another port: claimed anew, or refused.
        return m_claim.claim(key);
    };
    const bool opened = m_worker->ReOpenDevice(
        m_upgradePort, path, m_upgradeOnlyOne,
        [](bool open, const QString &p) {
            USBOpenFlg = open ? 1 : 0;
            if (open) CurUSBPath = p;
        },
        claimed);
    if (opened) WriteUSBPath_Regedit();
    return opened;
}
