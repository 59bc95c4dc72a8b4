#include "shell/Zentor.h"

#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/UpgradeData.h"
#include "core/WindowState.h"
#include "platform/DeviceWatcher.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/QMsgBox.h"
#include "shell/SetLanguage.h"
#include "tools/UpgradeDlg.h"
#include "tools/UpgradeProcessDlg.h"
#include "widgets/FramelessFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

Zentor *MainDlgPtr = nullptr;

Zentor::Zentor(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    InitWindow();
    RegisterUSBNotify();
}

Zentor::~Zentor()
{
    ShutdownLink();
    if (MainDlgPtr == this) MainDlgPtr = nullptr;
    delete loadDlg;
}

void Zentor::InitWindow()
{
    RemoveUSBPath_Regedit();
    ReadRegedit();
    connect(SetLanguage::instance(), &SetLanguage::LanguageChaned, this, &Zentor::OnLanguageChanged);
    ui.QB_Option_Menu->UpdateLangActions();

    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options frameOptions;
    frameOptions.titleTop = 3;
    frameOptions.titleBottom = 49;
    frameOptions.titleSideInset = 3; // x > 2 and x < width - 2
    frameOptions.resizable = true;
    frameCtl = new FramelessFrame(this, frameOptions);
    frameCtl->setMaxButton(ui.btnMenu_Max);
    setMouseTracking(true);

    MainDlgPtr = this;
    MarqueeDimImage = ThemePublicPath + "Point_Normal";
    MarqueeLitImage = ThemePublicPath + "Point_Sel";
    ui.btnMenu_Max->setPixmaps(ThemePublicPath + "Main/Main_max_Normal",
                               ThemePublicPath + "Main/Main_max_Focus",
                               ThemePublicPath + "Main/Main_max_Sel_Normal",
                               ThemePublicPath + "Main/Main_max_Sel_Focus", QString(), QString());

    loadDlg = new LoadDisplayDlg(nullptr);
    loadDlg->hide();
    connect(loadDlg, &LoadDisplayDlg::resetMQ, this, &Zentor::SLOT_ResetMQ);

    connect(ui.QB_File_Menu, &PresetFileBtn::updateControls, this, &Zentor::SLOT_ReDataOver);
    connect(ui.QB_File_Menu, &PresetFileBtn::updateEffName, this, &Zentor::SLOT_Show_CurEffName);

    // Centred on the primary screen's available area (its own offset not added).
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.width() / 2 - width() / 2, a.height() / 2 - height() / 2);
    }
}

void Zentor::ReadRegedit()
{
    ReadHexFileSettings();
    ReadLinkSettings();
    MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
}

void Zentor::SLOT_Write_Regedit()
{
    WriteLinkSettings();
}

// ---- link to the processor ------------------------------------------------

void Zentor::RegisterUSBNotify()
{
    watcher = new DeviceWatcher(this);
    connect(watcher, &DeviceWatcher::deviceArrived, this, &Zentor::OnDeviceArrived);
    connect(watcher, &DeviceWatcher::deviceRemoved, this, &Zentor::OnDeviceRemoved);
    if (!watcher->start()) qDebug() << "no udev monitor: the processor connects on request only";
}

HidTransport *Zentor::transport()
{
    if (!enumerator) enumerator = CreateHidTransport();
    return enumerator.get();
}

bool Zentor::FindUSBDevices()
{
    FoundUSBList.clear();
    usbPorts.clear();
    const QList<HidDeviceInfo> present = transport()->enumerate(ProcessorVendorId, ProcessorProductId);
    for (const HidDeviceInfo &d : present) {
        if (d.vendorId != ProcessorVendorId || d.productId != ProcessorProductId ||
            d.release != ProcessorRelease)
            continue;
        FoundUSBList.append(d.path);
        usbPorts.insert(d.path, d.usbPort);
    }
    if (FoundUSBList.isEmpty()) {
        ResetUSB_Regedit();
        USBOpenFlg = 0;
        return false;
    }
    return true;
}

bool Zentor::ProcessorIdsMatch(const QString &path)
{
    if (!FindUSBDevices()) return false;
    return FoundUSBList.contains(path);
}

bool Zentor::IsUSBPathFree(const QString &path) const
{
    // The kernel lock is the claim; a copy that ended in any way holds none.
    return !claim.isClaimedByOther(path);
}

void Zentor::WriteUSBPath_Regedit()
{
    WriteUSBClaim(CurUSBPath);
}

void Zentor::RemoveUSBPath_Regedit()
{
    RemoveUSBClaim();
    claim.release();
}

void Zentor::ResetUSB_Regedit()
{
    WriteUSBNotFound();
}

bool Zentor::OpenUSBDevice()
{
    if (CurUSBPath.isEmpty() || !claim.claim(CurUSBPath)) return false;
    std::unique_ptr<HidTransport> d = CreateHidTransport();
    const HidOpenResult r = d->open(CurUSBPath);
    if (r != HidOpenResult::Ok) {
        claim.release();
        if (r == HidOpenResult::AccessDenied) accessDenied = true;
        return false;
    }
    d->purge();
    device = std::move(d);
    USBOpenFlg = 1;
    WriteUSBPath_Regedit();
    return true;
}

bool Zentor::SelectUSBDevice()
{
    if (!CurUSBPath.isEmpty() && IsUSBPathFree(CurUSBPath) && ProcessorIdsMatch(CurUSBPath)) return true;
    if (!FindUSBDevices()) return false;
    for (const QString &p : FoundUSBList) {
        if (IsUSBPathFree(p)) {
            CurUSBPath = p;
            return true;
        }
    }
    CurUSBPath.clear();
    return false;
}

bool Zentor::ConnectUSBDevice()
{
    if (SelectUSBDevice() && OpenUSBDevice()) return true;
    for (const QString &p : FoundUSBList) {
        if (!IsUSBPathFree(p)) continue;
        CurUSBPath = p;
        if (OpenUSBDevice()) return true;
    }
    CurUSBPath.clear();
    return false;
}

void Zentor::TryConnectUSB(bool silent)
{
    if (USBConnected.load()) return;
    accessDenied = false;
    if (ConnectUSBDevice()) {
        StartUSBComm();
        return;
    }
    if (silent) return;
    if (accessDenied)
        ShowMsgBox(
            tr("没有打开处理器的权限：请安装 udev 规则 70-trv-m42.rules（见 README），然后重新插入处理器。"),
            1, 0, 0);
    else
        ShowMsgBox(tr("未找到设备！"), 1, 0, 2000);
}

bool Zentor::OpenUSBPath(const QString &path)
{
    // Only an interface with the processor's vendor, product and release is tried.
    if (!IsUSBPathFree(path) || !ProcessorIdsMatch(path)) return false;
    CurUSBPath = path;
    if (!OpenUSBDevice()) return false;
    StartUSBComm();
    return true;
}

void Zentor::StartUSBComm()
{
    if (!device) return;
    ui.QB_File_Menu->setAllPresetActionsDisabled(false);
    lossShown = false;
    {
        ModelLocker lock;
        USBConnected = 1;
    }
    emit usbLinkChanged(true);
    auto *w = new DataCommunication(std::move(device));
    comm = w;
    connect(w, &QThread::finished, w, &QObject::deleteLater);
    connect(w, &DataCommunication::USB_Closed, this, qOverload<>(&Zentor::SLOT_USB_UnLink));
    connect(w, &DataCommunication::reDataOver, this, [this] { SLOT_ReDataOver(false); });
    connect(w, &DataCommunication::reLampDataOver, this, &Zentor::SLOT_ReLampDataOver);
    connect(w, &DataCommunication::readOutAllData, ui.QB_File_Menu, &PresetFileBtn::SaveAllPresetFile);
    connect(w, &DataCommunication::updateEffName, this, &Zentor::SLOT_Show_CurEffName);
    connect(w, &DataCommunication::showProcessBar, this, &Zentor::SLOT_showProcessBar, Qt::QueuedConnection);
    connect(w, &DataCommunication::submitPersent, loadDlg, &LoadDisplayDlg::setPersent, Qt::QueuedConnection);
    connect(w, &DataCommunication::sendDownPresetFile, this, &Zentor::SLOT_PresetFile_Func,
            Qt::QueuedConnection);
    const bool shake = w->StartHandshake();
    w->start(QThread::TimeCriticalPriority);
    if (shake) loadDlg->setMaxRange(w->GetProcessMax());
    QTimer::singleShot(3000, this, [this] { emit checkMarquee(); });
}

void Zentor::StopUSBComm()
{
    if (comm) comm->StopAndClose();
}

void Zentor::CloseUSBDevice()
{
    if (device) {
        qDebug() << "CloseUSB";
        device->close();
        device.reset();
    }
    ui.QLabel_CurEffName->clear();
    {
        ModelLocker lock;
        USBConnected = 0;
        USBOpenFlg = 0;
    }
    RemoveUSBPath_Regedit();
    SLOT_ResetMQ();
}

QString Zentor::curUSBPath() const
{
    return CurUSBPath;
}

void Zentor::SLOT_AutoConnectUSB()
{
    TryConnectUSB(true);
}

void Zentor::SLOT_LinkUSB_Func(bool mFlag)
{
    if (mFlag)
        TryConnectUSB(false);
    else
        SLOT_USB_UnLink(true);
}

void Zentor::SLOT_USB_UnLink()
{
    SLOT_USB_UnLink(true);
}

void Zentor::SLOT_USB_UnLink(bool mShowDlg)
{
    if (USBConnected.load()) {
        StopUSBComm();
        bool firmwareShown = false;
        if (UpgradeModeFlg.load()) {
            {
                ModelLocker lock;
                UpgradeModeFlg = 0;
                UpgradeBusyFlg = 0;
            }
            firmwareShown = true;
        }
        CloseUSBDevice();
        loadDlg->hide();
        ui.QB_File_Menu->setAllPresetActionsDisabled(!USBConnected.load());
        emit usbLinkChanged(false);
        // The worker and the removal may both report one loss: tell the user once.
        const bool tell = !lossShown;
        lossShown = true;
        if (firmwareShown) {
            if (upgradeProgress) upgradeProgress->close();
            MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
            ShowMsgBox(tr("固件更新失败"), 4, 0, 0);
        } else if (mShowDlg && tell && !closing) {
            emit linkLostShown();
            ShowMsgBox(tr("USB连接已断开！"), 6, 0, 2200);
        }
    }
    if (mShowDlg && upgradeProgress) upgradeProgress->close();
}

void Zentor::OnDeviceArrived(const QString &node, bool isProcessor)
{
    Q_UNUSED(isProcessor); // the enumeration decides, with the release too
    if (USBConnected.load() || UpgradeBusyFlg.load()) return;
    OpenUSBPath(node);
}

void Zentor::OnDeviceRemoved(const QString &node, bool isProcessor)
{
    Q_UNUSED(isProcessor);
    if (node != CurUSBPath || !USBOpenFlg.load()) return;
    if (!USBConnected.load()) return;
    if (UpgradeModeFlg.load()) {
        const int cmd = UpgradeCurCmd.load();
        if (cmd == 54) { // restarting into the loader
            USBOpenFlg = 0;
            return;
        }
        // The processor restarts once it has taken the end command: the
        // worker's reply (completion) or its time limit (failure) decides.
        if (cmd == 57) return;
        if (cmd == 255) return; // connect pattern
    }
    SLOT_USB_UnLink(true);
    UpgradeModeFlg = 0;
    CurUSBPath.clear();
}

void Zentor::ShutdownLink()
{
    closing = true;
    if (comm) {
        comm->StopAndClose();
        // The thread has ended (or the destructor joins it): no running thread
        // outlives the window.
        delete comm.data();
    }
    if (device) {
        device->close();
        device.reset();
    }
    {
        ModelLocker lock;
        USBConnected = 0;
        USBOpenFlg = 0;
    }
    RemoveUSBPath_Regedit();
}

void Zentor::SLOT_CloseWindows()
{
    ShutdownLink();
    QCoreApplication::exit(0);
}

void Zentor::closeEvent(QCloseEvent *event)
{
    ShutdownLink();
    QDialog::closeEvent(event);
}

// ---- refreshes (filled in by the windows as they are placed) ---------------

void Zentor::SLOT_ReDataOver(bool refreshOnly)
{
    Q_UNUSED(refreshOnly);
    emit refreshed();
}

void Zentor::SLOT_ReLampDataOver() {}

void Zentor::SLOT_Show_CurEffName()
{
    QString name;
    {
        ModelLocker lock;
        name = BufToQString(CurGroup.Head.Name, 16);
    }
    ui.QLabel_CurEffName->setText(name);
}

void Zentor::SLOT_showProcessBar()
{
    // Queued: the worker may be gone by now.
    if (!comm) return;
    loadDlg->setMaxRange(comm->GetProcessMax());
    loadDlg->show();
}

void Zentor::SLOT_PresetFile_Func(bool down)
{
    Q_UNUSED(down);
}

void Zentor::SLOT_ResetMQ() {}

void Zentor::SLOT_Show_First_GuideDlg()
{
    // Until the guide's pages are placed, a first run simply shows the window.
    ShowMainWindow();
}

void Zentor::ShowMainWindow()
{
    if (isHidden()) show();
    if (isMinimized())
        showNormal();
    else
        activateWindow();
    SLOT_ResetMQ();
}

void Zentor::OnLanguageChanged()
{
    ui.retranslateUi(this);
    ui.QB_File_Menu->Retranslate();
    ui.QB_Option_Menu->Retranslate();
}

// ---- window buttons ---------------------------------------------------------

void Zentor::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void Zentor::on_btnMenu_Max_clicked()
{
    frameCtl->toggleMaximised();
}

void Zentor::on_btnMenu_Close_clicked()
{
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(1000);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &Zentor::SLOT_CloseWindows);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- firmware upgrade --------------------------------------------------------

void Zentor::SLOT_Show_Upgrade_Dlg()
{
    auto *dlg = new UpgradeDlg(nullptr);
    connect(dlg, &UpgradeDlg::updateUSB, this, &Zentor::SLOT_UpData_Usb_ForUpgrade, Qt::DirectConnection);
    connect(dlg, &UpgradeDlg::openProcess, this, &Zentor::SLOT_Show_UpgradeProcess_Dlg, Qt::QueuedConnection);
    AssertNoModelLock("Zentor::SLOT_Show_Upgrade_Dlg");
    dlg->exec();
    dlg->deleteLater();
}

void Zentor::SLOT_UpData_Usb_ForUpgrade()
{
    SLOT_USB_UnLink(false);
    FindUSBDevices();
    UpgradeDevList.append(FoundUSBList);
    upgradeOnlyOne = FoundUSBList.size() == 1;
    MarqueeOffFlg = 1;
    SLOT_ResetMQ();
}

void Zentor::SLOT_Show_UpgradeProcess_Dlg()
{
    QTimer::singleShot(500, this, &Zentor::OpenUpdateHex_Usb_Connect);
    auto *dlg = new UpgradeProcessDlg(nullptr);
    upgradeProgress = dlg;
    AssertNoModelLock("Zentor::SLOT_Show_UpgradeProcess_Dlg");
    dlg->exec();
    dlg->deleteLater();
    upgradeProgress = nullptr;
}

void Zentor::OpenUpdateHex_Usb_Connect()
{
    const QString path = UpgradeDevList.value(UpgradeDevIndex);
    upgradePort = usbPorts.value(path);
    bool opened = false;
    if (!path.isEmpty() && IsUSBPathFree(path)) {
        CurUSBPath = path;
        opened = OpenUSBDevice();
    }
    if (!opened) {
        // Without a processor the progress window would wait for ever.
        UpgradeBusyFlg = 0;
        MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
        if (upgradeProgress) upgradeProgress->close();
        ShowMsgBox(tr("固件更新失败"), 4, 0, 0);
        return;
    }
    {
        ModelLocker lock;
        UpgradeModeFlg = 1;
        UpgradeBusyFlg = 1;
        USBConnected = 1;
    }
    lossShown = false;
    auto *w = new DataCommunication(std::move(device));
    comm = w;
    connect(w, &QThread::finished, w, &QObject::deleteLater);
    connect(w, &DataCommunication::USB_Closed, this, qOverload<>(&Zentor::SLOT_USB_UnLink));
    connect(w, &DataCommunication::submitPersent, this, &Zentor::SLOT_SetHexPersent);
    connect(w, &DataCommunication::showHexProcess, this, &Zentor::SLOT_SetHexProcess);
    connect(w, &DataCommunication::closeUpDateHex, this, &Zentor::SLOT_Close_UpdateHex_Func);
    // Queued, not blocking: the worker waits for the re-open by itself, and a
    // GUI thread that waits for the worker to stop cannot deadlock against it.
    connect(w, &DataCommunication::ReOpenUSB, this, &Zentor::SLOT_UpData_ReOpenUSB, Qt::QueuedConnection);
    w->start(QThread::TimeCriticalPriority);
}

void Zentor::SLOT_SetHexPersent(int mPos)
{
    if (upgradeProgress) upgradeProgress->SetHexPersent(mPos);
}

void Zentor::SLOT_SetHexProcess(const QString &str)
{
    if (upgradeProgress) upgradeProgress->SetHexProcess(str);
}

void Zentor::SLOT_UpData_ReOpenUSB()
{
    if (!comm) return;
    claim.release();
    // The processor that restarted into its loader: the same USB port; the only
    // one present counts only when it was the only one when the upgrade began.
    const QString path = UpgradeDevList.value(UpgradeDevIndex);
    if (comm->ReOpenDevice(upgradePort, path, upgradeOnlyOne) && claim.claim(CurUSBPath)) {
        WriteUSBPath_Regedit();
        return;
    }
    SLOT_USB_UnLink(true);
}

void Zentor::SLOT_Close_UpdateHex_Func()
{
    {
        ModelLocker lock;
        UpgradeModeFlg = 0;
        UpgradeBusyFlg = 0;
    }
    MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
    SLOT_USB_UnLink(false);
    if (upgradeProgress) upgradeProgress->close();
    ShowMsgBox(tr("固件更新完成！"), 5, 0, 0);
}
