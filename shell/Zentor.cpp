#include "shell/Zentor.h"

#include "channels/CHGainSpin.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "channels/StripEdits.h"
#include "core/BufDataProce.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/UpgradeData.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "link/LinkController.h"
#include "setup/CH_LinkDlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/SetLanguage.h"
#include "tools/MCUPresetDlg.h"
#include "tools/RTADlg.h"
#include "tools/UpgradeDlg.h"
#include "tools/UpgradeProcessDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

Zentor *MainDlgPtr = nullptr;

Zentor::Zentor(QWidget *parent) : QDialog(parent), ModelView(this, "MainWindow")
{
    ui.setupUi(this);
    link = new LinkController(this);
    InitWindow();
    RegisterUSBNotify();
}

Zentor::~Zentor()
{
    ShutdownLink();
    // The per-channel dialogs have no parent.
    for (auto &d : inEQ) delete d.data();
    for (auto &d : outEQ) delete d.data();
    for (auto &d : inXover) delete d.data();
    for (auto &d : outXover) delete d.data();
    delete delayDlg.data();
    delete signalGen.data();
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
    // The main window words its maximise tips differently from the dialogs.
    static const char *const tips[] = {QT_TR_NOOP("最大化"), QT_TR_NOOP("还原")};
    Q_UNUSED(tips);
    frameOptions.tipContext = "Zentor";
    frameCtl = new FramelessFrame(this, frameOptions);
    frameCtl->setMaxButton(ui.btnMenu_Max);
    setMouseTracking(true);

    MainDlgPtr = this;
    InitCHName();
    MarqueeDimImage = ThemePublicPath + "Point_Normal";
    MarqueeLitImage = ThemePublicPath + "Point_Sel";
    ui.btnMenu_Max->setPixmaps(ThemePublicPath + "Main/Main_max_Normal",
                               ThemePublicPath + "Main/Main_max_Focus",
                               ThemePublicPath + "Main/Main_max_Sel_Normal",
                               ThemePublicPath + "Main/Main_max_Sel_Focus", QString(), QString());

    BuildPanes();
    // Whatever gives a pane a new width (a scroll bar coming or going after a
    // new strip count, a resize, a show after the guide), its strips and
    // header rows are placed again for it.
    FollowPaneWidth(ui.InputWidgetContents, &Zentor::SLOT_ResetInCtrl_Postion);
    FollowPaneWidth(ui.OutputWidgetContents, &Zentor::SLOT_ResetOutCtrl_Postion);

    loadDlg = new LoadDisplayDlg(nullptr);
    loadDlg->hide();
    connect(loadDlg, &LoadDisplayDlg::resetMQ, this, &Zentor::SLOT_ResetMQ);

    QTimer::singleShot(50, this, &Zentor::SLOT_Build_RTA_Windows);
    QTimer::singleShot(800, this, &Zentor::SLOT_ResetInCtrl_Postion);
    connect(ui.QB_File_Menu, &PresetFileBtn::updateControls, this, &Zentor::ShowWholeTuning);
    setupSeq = new SetupSequence(this);
    // Each concern connects its own signals; everything they connect to exists by now.
    WireChannels();
    WireSources();
    WireGuide();
    WireMarquee();
    // The strips' first load; from here on they follow the model's changes.
    for (InputDlg *st : inStrips)
        if (st) st->FollowModelChanges(ModelChangeSet::Everything());
    for (OutputDlg *st : outStrips) st->FollowModelChanges(ModelChangeSet::Everything());

    // Centred on the primary screen's available area (its own offset not added).
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.width() / 2 - width() / 2, a.height() / 2 - height() / 2);
    }
}

namespace {

class PaneWidthFollower : public QObject
{
public:
    PaneWidthFollower(QWidget *pane, std::function<void()> place) : QObject(pane), place(std::move(place))
    {
        pane->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *r = static_cast<QResizeEvent *>(event);
            if (r->size().width() != r->oldSize().width()) {
                // After the resize has reached the pane's children.
                QPointer<QObject> alive(watched);
                QTimer::singleShot(0, this, [this, alive] {
                    if (alive) place();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> place;
};

} // namespace

void Zentor::FollowPaneWidth(QWidget *pane, void (Zentor::*place)())
{
    new PaneWidthFollower(pane, [this, place] { (this->*place)(); });
}

void Zentor::InitCHName()
{
    InCHName[0] = tr("光纤");
    InCHName[1] = tr("同轴");
    InCHName[2] = tr("蓝牙");
    for (int i = 3; i < InCHCount; ++i) InCHName[i] = tr("输入") + QString::number(i - 2);
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = tr("输出") + QString::number(i + 1);
}

void Zentor::BuildPanes()
{
    QWidget *inPane = ui.InputWidgetContents;
    QWidget *outPane = ui.OutputWidgetContents;
    sourcePics[0] = QPixmap(ThemeInputPath + "Optical_icon");
    sourcePics[1] = QPixmap(ThemeInputPath + "Coaxial_icon");
    sourcePics[2] = QPixmap(ThemeInputPath + "BLE_icon");
    sourcePics[3] = QPixmap(ThemeInputPath + "Hilevel_icon");
    sourcePics[4] = QPixmap(ThemeInputPath + "aux_icon");

    inFrame = new ChannelAnimationFrame(inPane);
    outFrame = new ChannelAnimationFrame(outPane);
    for (ChannelAnimationFrame *f : {inFrame, outFrame}) {
        f->setGeometry(QRect(0, 0, 0, 0));
        f->lower();
        f->hide();
    }

    auto *inTitleLayout = new QVBoxLayout(ui.MainInputTitle);
    inTitleLayout->setContentsMargins(0, 0, 0, 0);
    inTitle = new InputTitleDlg(ui.MainInputTitle);
    inTitleLayout->addWidget(inTitle);
    inTitle->show();
    ui.QInputscrollArea->verticalScrollBar()->setCursor(Qt::PointingHandCursor);
    ui.QInputscrollArea->raise();
    inPane->raise();
    for (int n = 0; n < InCHCount - 1; ++n) {
        inStrips[n] = new InputDlg(inPane);
        inStrips[n]->SetRoute(n);
        inStrips[n]->show();
    }
    mainGain = new MainGain_Dlg(ui.MainGainDLG);
    auto *outTitleLayout = new QVBoxLayout(ui.MainOutputTitle);
    outTitleLayout->setContentsMargins(0, 0, 0, 0);
    outTitle = new OutputTitleDlg(ui.MainOutputTitle);
    outTitleLayout->addWidget(outTitle);
    for (int n = 0; n < OutCHCount; ++n) {
        outStrips[n] = new OutputDlg(outPane);
        outStrips[n]->SetRoute(n);
        outStrips[n]->show();
    }
    ui.QOutputscrollArea->verticalScrollBar()->setCursor(Qt::PointingHandCursor);
    presetDlg = new MCUPresetDlg(ui.MainGainDLG);
    presetDlg->hide();
    QTimer::singleShot(200, presetDlg, &QWidget::show);

    for (int k = 0; k < AnalogPairCount; ++k) {
        auto *b = new myPushButton(inPane);
        b->setGeometry(0, 0, 30, 18);
        b->setPixmaps(ThemeInputPath + "In_AUX_Flag", ThemeInputPath + "In_AUX_Flag_Focus",
                      ThemeInputPath + "In_Hi_Flag", ThemeInputPath + "In_Hi_Flag_Focus",
                      ThemeInputPath + "In_AUX_Disabled", ThemeInputPath + "In_Hi_Disabled");
        b->setObjectName(QString("HiAUX%1").arg(k));
        b->show();
        pairSwitch[k] = b;
        inCaptions[k] = new CH_LinkDlg(inPane);
        inCaptions[k]->mIndex = k;
        inCaptions[k]->mType = CHKindIn;
        inCaptions[k]->setGeometry(95, 100 * k, 80, 75);
        inCaptions[k]->hide();
        outCaptions[k] = new CH_LinkDlg(outPane);
        outCaptions[k]->mIndex = k;
        outCaptions[k]->mType = CHKindOut;
        outCaptions[k]->setGeometry(0, 0, 80, 75);
        outCaptions[k]->hide();
    }
    for (int i = 0; i < 11; ++i) {
        auto *icon = new NumLabel(inPane);
        icon->setClickable(true);
        icon->setGeometry(0, 0, 38, 38);
        icon->setScaledContents(true);
        if (i < 3) icon->setPixmap(sourcePics[i]);
        icon->setToolTip(tr("双击切换主音源"));
        icon->show();
        sourceIcons[i] = icon;
    }

    marqueeTimer = new QTimer(this);
    inPhaseTip = new NumLabel(inPane);
    inPhaseTip->setCHType(CHKindIn);
    inPhaseTip->hide();
    outPhaseTip = new NumLabel(outPane);
    outPhaseTip->setCHType(CHKindOut);
    outPhaseTip->hide();
    inLockLabel = new QLabel(tr("数据已加密"), inPane);
    inLockLabel->setObjectName("InputEncryDlg");
    outLockLabel = new QLabel(tr("数据已加密"), outPane);
    outLockLabel->setObjectName("OutputEncryDlg");
    for (QLabel *l : {inLockLabel, outLockLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->hide();
    }
    gainSpins = findChildren<CHGainSpin *>();

    connect(inTitle, &InputTitleDlg::USB_Click, this, &Zentor::SLOT_LinkUSB_Func);
    connect(inTitle, &InputTitleDlg::submitReg, this, &Zentor::SLOT_Write_Regedit);
    connect(outTitle, &OutputTitleDlg::submitReg, this, &Zentor::SLOT_Write_Regedit);
    connect(this, &Zentor::usbLinkChanged, inTitle, &InputTitleDlg::SetUSBLink);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openInLinkDlg, inTitle,
            &InputTitleDlg::on_QB_SetLink_clicked);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openOutLinkDlg, outTitle,
            &OutputTitleDlg::on_QB_SetLink_clicked);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openUpgradeDlg, this, &Zentor::SLOT_Show_Upgrade_Dlg);
    for (int n = 0; n < InCHCount - 1; ++n) {
        connect(inStrips[n], &InputDlg::showInputEQDlg, this, &Zentor::ShowInputEQDlg);
        connect(inStrips[n], &InputDlg::showInputHLPFDlg, this, &Zentor::ShowInputHLPFDlg);
        connect(inStrips[n], &InputDlg::showSetLink, inTitle, &InputTitleDlg::on_QB_SetLink_clicked);
    }
    for (int n = 0; n < OutCHCount; ++n) {
        connect(outStrips[n], &OutputDlg::showEQDlg, this, &Zentor::SLOT_ShowOutputEQDlg);
        connect(outStrips[n], &OutputDlg::showHLPDlg, this, &Zentor::SLOT_ShowOutputHLPFDlg);
        connect(outStrips[n], &OutputDlg::showSetLink, outTitle, &OutputTitleDlg::on_QB_SetLink_clicked);
        connect(outStrips[n], &OutputDlg::chmuteClicked, this,
                [this](int ch) { SLOT_CHMute_Clicked(ch, 0); });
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
// The link itself lives in LinkController; the window adds what the user sees.

void Zentor::RegisterUSBNotify()
{
    connect(link, &LinkController::deviceArrived, this, &Zentor::OnDeviceArrived, Qt::UniqueConnection);
    connect(link, &LinkController::deviceRemoved, this, &Zentor::OnDeviceRemoved, Qt::UniqueConnection);
    link->StartWatcher();
}

bool Zentor::FindUSBDevices()
{
    return link->FindUSBDevices();
}
bool Zentor::IsUSBPathFree(const QString &path) const
{
    return link->IsUSBPathFree(path);
}
void Zentor::WriteUSBPath_Regedit()
{
    link->WriteUSBPath_Regedit();
}
void Zentor::RemoveUSBPath_Regedit()
{
    link->RemoveUSBPath_Regedit();
}
void Zentor::ResetUSB_Regedit()
{
    link->ResetUSB_Regedit();
}
bool Zentor::OpenUSBDevice()
{
    return link->OpenUSBDevice();
}
bool Zentor::SelectUSBDevice()
{
    return link->SelectUSBDevice();
}
bool Zentor::ConnectUSBDevice()
{
    return link->ConnectUSBDevice();
}
QStringList Zentor::foundUSBList() const
{
    return link->FoundUSBList();
}
DataCommunication *Zentor::worker() const
{
    return link->Worker();
}
DeviceWatcher *Zentor::deviceWatcher() const
{
    return link->Watcher();
}

namespace {

// A processor that is there but may not be opened is never passed over in
// silence, whoever tried (the button, the start's connect, a plug-in). One box
// at a time: a plug-in brings several arrivals.
void TellNoRights()
{
    static bool asking = false;
    if (asking) return;
    asking = true;
    ShowMsgBox(
        QCoreApplication::translate(
            "Zentor",
            "没有打开处理器的权限：请安装 udev 规则 70-trv-m42.rules（见 README），然后重新插入处理器。"),
        1, 0, 0);
    asking = false;
}

} // namespace

void Zentor::TryConnectUSB(bool silent)
{
    if (USBConnected.load()) return;
    if (ConnectUSBDevice()) {
        StartUSBComm();
        return;
    }
    if (link->AccessDenied())
        TellNoRights();
    else if (!silent)
        ShowMsgBox(tr("未找到设备！"), 1, 0, 2000);
}

bool Zentor::OpenUSBPath(const QString &path)
{
    if (!link->OpenUSBPath(path)) return false;
    StartUSBComm();
    return true;
}

void Zentor::StartUSBComm()
{
    DataCommunication *w = link->StartLink(false);
    if (!w) return;
    ui.QB_File_Menu->setAllPresetActionsDisabled(false);
    lossShown = false;
    emit usbLinkChanged(true);
    const int gen = w->Generation();
    link->Bind(w, &DataCommunication::USB_Closed, this, [this] { SLOT_USB_UnLink(true); });
    link->Bind(w, &DataCommunication::reDataOver, this, [this, gen] {
        link->ReadOutApplied(gen);
        SLOT_ReDataOver(true);
    });
    link->Bind(w, &DataCommunication::reLampDataOver, this, [this] { SLOT_ReLampDataOver(); });
    link->Bind(w, &DataCommunication::dataRepaired, this,
               [this](quint32 in, quint32 out, bool sys) { ShowRepairs(in, out, sys); });
    link->Bind(w, &DataCommunication::presetEmpty, this, [this](int n) { ShowPresetEmpty(n); });
    link->Bind(w, &DataCommunication::readOutAllData, ui.QB_File_Menu,
               [this] { ui.QB_File_Menu->SaveAllPresetFile(); });
    link->Bind(
        w, &DataCommunication::showProcessBar, this, [this] { SLOT_showProcessBar(); }, Qt::QueuedConnection);
    link->Bind(
        w, &DataCommunication::submitPersent, loadDlg, [this](int value) { loadDlg->setPersent(value); },
        Qt::QueuedConnection);
    link->Bind(
        w, &DataCommunication::sendDownPresetFile, this, [this](bool down) { SLOT_PresetFile_Func(down); },
        Qt::QueuedConnection);
    const bool shake = w->StartHandshake();
    link->StartWorker();
    if (shake) loadDlg->setMaxRange(w->GetProcessMax());
    QTimer::singleShot(3000, this, [this] { emit checkMarquee(); });
}

void Zentor::StopUSBComm()
{
    link->StopWorker();
}

void Zentor::CloseUSBDevice()
{
    link->CloseDevice();
    ui.QLabel_CurEffName->clear();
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
    const LinkController::LinkEnd end = link->EndLink();
    // No transfer of it ends now: hiding the overlay says nothing to a guide that waits for one.
    setupSeq->LinkEnded();
    if (end.wasUp) {
        ui.QLabel_CurEffName->clear();
        SLOT_ResetMQ();
        loadDlg->hide();
        ui.QB_File_Menu->setAllPresetActionsDisabled(true);
        // A save of all presets asked of this link is not written from another.
        const bool saveDropped = ui.QB_File_Menu->DropPendingSave();
        emit usbLinkChanged(false);
        // The worker and the removal may both report one loss: tell the user once.
        const bool tell = !lossShown;
        lossShown = true;
        if (end.upgrade) {
            if (upgradeProgress) upgradeProgress->Finish();
            MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
            ShowMsgBox(tr("固件更新失败"), 4, 0, 0);
        } else if (mShowDlg && tell && !closing) {
            emit linkLostShown();
            // One message: what did not happen, or else that the link is gone.
            if (end.loaderWaiting)
                ShowMsgBox(tr("处理器正在等待固件：固件更新没有完成，请重新运行固件更新。"), 1, 0, 0);
            else if (end.allPresetsLost || saveDropped)
                ui.QB_File_Menu->ShowSaveAllFailed();
            else if (end.dataUnreadable)
                ShowMsgBox(tr("无法读取设备数据！"), 1, 0, 2200);
            else if (end.requestLost)
                ShowMsgBox(tr("未连接设备！"), 1, 0, 2200);
            else
                ShowMsgBox(tr("USB连接已断开！"), 6, 0, 2200);
        }
    }
    if (mShowDlg && upgradeProgress) upgradeProgress->Finish();
}

void Zentor::OnDeviceArrived(const QString &node, bool isProcessor)
{
    Q_UNUSED(isProcessor); // the enumeration decides, with the release too
    // Back from the restart after the upgrade's last command, the processor
    // can arrive before the worker's report of the completion: it is linked
    // then. Earlier arrivals (its loader) are not kept.
    const int cmd = UpgradeCurCmd.load();
    if (link->UpgradeRunning() && (cmd == FwEnd || cmd == 0)) backDuringUpgrade = node;
    if (USBConnected.load() || UpgradeBusyFlg.load()) return;
    if (!OpenUSBPath(node) && link->AccessDenied()) TellNoRights();
}

void Zentor::OnDeviceRemoved(const QString &node, bool isProcessor)
{
    Q_UNUSED(isProcessor);
    if (node == backDuringUpgrade) backDuringUpgrade.clear();
    if (link->RemovalOf(node) == RemovalAction::DropLink) SLOT_USB_UnLink(true);
}

void Zentor::ShutdownLink()
{
    closing = true;
    link->Shutdown();
}

// Both ways of closing (the title band's button after its fade, and the
// window system's close) end here: the edits the window shows go out first,
// bounded, then the link ends and every window goes with the program.
void Zentor::SLOT_CloseWindows()
{
    if (RefuseCloseWhileUpgrading()) return;
    closing = true;
    if (closeWait) return; // already waiting
    closeMark = link->IdleMark();
    closeClock.start();
    closeWait = new QTimer(this);
    closeWait->setInterval(10);
    connect(closeWait, &QTimer::timeout, this, [this] {
        if (!link->TrackerDrained(closeMark) && closeClock.elapsed() < link->Limits().CloseWaitMs) return;
        closeWait->stop();
        EndProgram();
    });
    closeWait->start();
}

// A firmware transfer cut short leaves the processor in its loader: the
// program does not end under it.
bool Zentor::RefuseCloseWhileUpgrading()
{
    if (programEnded || (!upgradeProgress && !link->UpgradeRunning())) return false;
    ShowMsgBox(tr("固件升级中，升级完成后才能关闭程序。"), 1, 0, 2200, upgradeProgress);
    return true;
}

void Zentor::EndProgram()
{
    if (programEnded) return;
    programEnded = true;
    ShutdownLink();
    CloseChildWindows();
    // A dialog of the program's own left open must not keep it alive.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible()) top->close();
    close();
    emit programEnding();
    if (quitOnEnd) QCoreApplication::exit(0);
}

void Zentor::closeEvent(QCloseEvent *event)
{
    if (!programEnded) {
        // The window system's close (Alt+F4, the task bar): the same bounded
        // wait for unsent edits as the close button.
        event->ignore();
        SLOT_CloseWindows();
        return;
    }
    QDialog::closeEvent(event);
}

// The strip's thumbnail, and those of the channels that followed the edit.
void Zentor::UpdatePairCaptions()
{
    for (int k = 0; k < AnalogPairCount; ++k) {
        inCaptions[k]->UpdateLinkName();
        inCaptions[k]->setVisible(CH_LinkDlg::IsPairShown(CHKindIn, k) && !inStrips[3 + 2 * k]->isHidden());
        outCaptions[k]->UpdateLinkName();
        outCaptions[k]->setVisible(CH_LinkDlg::IsPairShown(CHKindOut, k) && !outStrips[2 * k]->isHidden());
    }
}

void Zentor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QTimer::singleShot(50, this, &Zentor::SLOT_ResetInCtrl_Postion);
    QTimer::singleShot(50, this, &Zentor::SLOT_ResetOutCtrl_Postion);
}

void Zentor::SLOT_CheckInputChannel_Hight()
{
    if (ui.InputWidgetContents->height() > ui.QInputscrollArea->height()) SLOT_ResetInCtrl_Postion();
}

void Zentor::SLOT_ResetInCtrl_Postion()
{
    QWidget *pane = ui.InputWidgetContents;
    const int W = pane->width();
    ActiveInList.clear();
    for (int n = 0; n < InCHCount - 1; ++n) {
        inStrips[n]->firstStripFlg = inStrips[n]->lastStripFlg = false;
        if (!inStrips[n]->isHidden()) ActiveInList.append(n);
    }
    for (int k = 0; k < ActiveInList.size(); ++k) inStrips[ActiveInList[k]]->setGeometry(0, 50 * k, W, 40);
    if (!ActiveInList.isEmpty()) {
        inStrips[ActiveInList.first()]->firstStripFlg = true;
        inStrips[ActiveInList.last()]->lastStripFlg = true;
    }
    const int n = ActiveInList.size();
    const int needed = n ? 50 * (n - 1) + 40 : 40;
    pane->setFixedHeight(std::max(needed, ui.QInputscrollArea->height()));
    const int area = ui.QInputscrollArea->height();
    inLockHeight = std::max((area > 940 || area < pane->height()) ? 940 : area, needed);
    auto centre = [this](int ch) { return inStrips[ch]->y() + inStrips[ch]->height() / 2; };
    for (int k = 0; k < AnalogPairCount; ++k) {
        pairSwitch[k]->move(InColumnX[0], centre(3 + 2 * k) + 16);
        inCaptions[k]->move(int(W * 0.12 + 43), centre(3 + 2 * k) - 11);
    }
    for (int i = 0; i < 3; ++i) sourceIcons[i]->move(0, centre(i) - sourceIcons[i]->height() / 2);
    for (int i = 3; i < 11; ++i) sourceIcons[i]->move(0, centre(3 + 2 * (i - 3)));
    if (!ActiveInList.isEmpty()) {
        inStrips[ActiveInList.first()]->SaveCtrlPosition();
        inStrips[ActiveInList.first()]->ResetMarqueePoints();
    }
    inTitle->ResetTitlePosition();
    PlaceMasterPanel();
    FrameFollowsStrip(CHKindIn);
    // Every path that changes what is shown ends here: the source dialog reads the flags. The
    // counts stay the model's: this may run while a read-out is storing them, before the
    // strips show the new pairs.
    CountShownPairs();
    if (inLockLabel->isVisible()) inLockLabel->setGeometry(0, 0, W, inLockHeight);
}

void Zentor::SLOT_ResetOutCtrl_Postion()
{
    QWidget *pane = ui.OutputWidgetContents;
    const int W = pane->width();
    ActiveOutList.clear();
    for (int n = 0; n < OutCHCount; ++n) {
        outStrips[n]->firstStripFlg = outStrips[n]->lastStripFlg = false;
        if (!outStrips[n]->isHidden()) ActiveOutList.append(n);
    }
    for (int k = 0; k < ActiveOutList.size(); ++k) {
        outStrips[ActiveOutList[k]]->setGeometry(0, 59 * k, W, 50);
        outStrips[ActiveOutList[k]]->update();
    }
    if (!ActiveOutList.isEmpty()) {
        outStrips[ActiveOutList.first()]->firstStripFlg = true;
        outStrips[ActiveOutList.last()]->lastStripFlg = true;
    }
    const int n = ActiveOutList.size();
    const int needed = n ? 59 * (n - 1) + 50 : 50;
    pane->setFixedHeight(std::max(needed, ui.QOutputscrollArea->height()));
    const int area = ui.QOutputscrollArea->height();
    // Never short of the last strip: a row left uncovered could still be clicked.
    outLockHeight = std::max((area > 934 || area < pane->height()) ? 934 : area, needed);
    int c[OutCHCount];
    for (int i = 0; i < OutCHCount; ++i) c[i] = outStrips[i]->y() + outStrips[i]->height() / 2;
    int d = 0;
    if (n > 15)
        d = (c[15] - c[14]) / 2;
    else if (n >= 2)
        d = (c[n] - c[n - 1]) / 2;
    if (n > 1) d -= outCaptions[0]->height() / 2;
    for (int k = 0; k < AnalogPairCount; ++k) outCaptions[k]->move(int((W - 60) - W * 0.26), c[2 * k] + d);
    LayoutMasterPane();
    if (!outStrips[0]->isHidden()) {
        outStrips[0]->SaveCtrlPosition();
        outStrips[0]->ResetMarqueePoints(pane->height() > ui.QOutputscrollArea->height());
    }
    outTitle->ResetTitlePosition();
    FrameFollowsStrip(CHKindOut);
    if (rta) rta->Retranslate();
    if (outLockLabel->isVisible()) outLockLabel->setGeometry(0, 0, W, outLockHeight);
}

void Zentor::LayoutMasterPane()
{
    QWidget *P = ui.MainGainDLG;
    if (!RTALargeMode && rta)
        rta->setGeometry(P->x() + 5, P->height() > 1000 ? 915 : P->height() - 81, P->width() - 10, 107);
    presetDlg->setGeometry(0, 0, P->width(), 70);
    PlaceMasterPanel();
}

void Zentor::PlaceMasterPanel()
{
    QWidget *P = ui.MainGainDLG;
    const int h = mainGain->height();
    const int y = (ActiveOutList.size() > 5 && ActiveInList.size() > 6)
                      ? std::min(P->height(), 990) / 2 - h / 2
                      : presetDlg->height();
    mainGain->setGeometry(0, y, P->width(), h);
}

void Zentor::SLOT_Build_RTA_Windows()
{
    if (rta) {
        QWidget *old = rta;
        rta = nullptr;
        DeleteWindowLater(old); // may be running its own Rebuild_RTA_Window emission
    }
    auto *dlg = RTALargeMode ? new RTADlg(nullptr) : new RTADlg(this);
    rta = dlg;
    connect(dlg, &RTADlg::Rebuild_RTA_Window, this, &Zentor::SLOT_Build_RTA_Windows, Qt::QueuedConnection);
    connect(dlg, &RTADlg::outCH_Changed, this, &Zentor::SLOT_OutputAnimationFrame);
    // The large window opens over the main window, not at a corner of the screen.
    if (RTALargeMode) FramelessFrame::PlaceOver(dlg, this);
    dlg->show();
    if (RTALargeMode) {
        if (RTAMaxFlg) dlg->MaxWindow_Switch();
    } else {
        LayoutMasterPane();
    }
    dlg->UpdateLampData();
    dlg->UpdateLMD();
}

void Zentor::on_btnMenu_Max_clicked()
{
    frameCtl->toggleMaximised();
}

void Zentor::on_btnMenu_Close_clicked()
{
    if (closing) return; // one fade
    if (RefuseCloseWhileUpgrading()) return;
    // The window is going: the running light ends now, and neither its
    // pending re-check nor the late start after the link came up runs another.
    closing = true;
    marqueeTimer->stop();
    marqueeRecheck->stop();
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
    bool started = false;
    connect(
        dlg, &UpgradeDlg::openProcess, this, [&started] { started = true; }, Qt::DirectConnection);
    // It chooses its processor and starts from its own buttons, on the link as
    // it is at the press; what follows only undoes a link held for nothing.
    AskLoop ask("upgrade dialog", this);
    ask.show(dlg);
    DeleteWindowLater(dlg);
    if (ask.ownerGone()) return;
    if (!started) {
        // Given up (Cancel, or no processor found): the link may come again,
        // and the running light goes back to its setting.
        link->CancelUpgrade();
        MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
        SLOT_ResetMQ();
    }
}

void Zentor::SLOT_UpData_Usb_ForUpgrade()
{
    SLOT_USB_UnLink(false);
    link->BeginUpgrade();
    MarqueeOffFlg = 1;
    SLOT_ResetMQ();
}

void Zentor::SLOT_Show_UpgradeProcess_Dlg()
{
    QTimer::singleShot(500, this, &Zentor::OpenUpdateHex_Usb_Connect);
    auto *dlg = new UpgradeProcessDlg(nullptr);
    upgradeProgress = dlg;
    AskLoop ask("upgrade progress", nullptr);
    ask.show(dlg);
    DeleteWindowLater(dlg);
    upgradeProgress = nullptr;
}

void Zentor::OpenUpdateHex_Usb_Connect()
{
    if (!link->OpenForUpgrade()) {
        // Without a processor the progress window would wait for ever.
        link->CancelUpgrade();
        MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
        SLOT_ResetMQ();
        if (upgradeProgress) upgradeProgress->Finish();
        ShowMsgBox(tr("固件更新失败"), 4, 0, 0);
        return;
    }
    lossShown = false;
    backDuringUpgrade.clear();
    DataCommunication *w = link->StartLink(true);
    link->Bind(w, &DataCommunication::USB_Closed, this, [this] { SLOT_USB_UnLink(true); });
    link->Bind(w, &DataCommunication::submitPersent, this, [this](int v) { SLOT_SetHexPersent(v); });
    link->Bind(w, &DataCommunication::showHexProcess, this,
               [this](const QString &t) { SLOT_SetHexProcess(t); });
    link->Bind(w, &DataCommunication::closeUpDateHex, this, [this] { SLOT_Close_UpdateHex_Func(); });
    // Queued, not blocking: the worker waits for the re-open by itself, and a
    // GUI thread that waits for the worker to stop cannot deadlock against it.
    link->Bind(
        w, &DataCommunication::ReOpenUSB, this, [this] { SLOT_UpData_ReOpenUSB(); }, Qt::QueuedConnection);
    link->StartWorker();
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
    if (!link->Worker()) return;
    if (!link->ReOpenForUpgrade()) SLOT_USB_UnLink(true);
}

void Zentor::SLOT_Close_UpdateHex_Func()
{
    MarqueeOffFlg = ReadMarqueeFlag() ? 1 : 0;
    // Completed: the link ends silently (EndLink clears the upgrade flags).
    link->EndLink();
    ui.QLabel_CurEffName->clear();
    SLOT_ResetMQ();
    ui.QB_File_Menu->setAllPresetActionsDisabled(true);
    emit usbLinkChanged(false);
    const QString back = std::exchange(backDuringUpgrade, QString());
    if (!back.isEmpty()) QTimer::singleShot(0, this, [this, back] { OnDeviceArrived(back, true); });
    if (upgradeProgress) upgradeProgress->Finish();
    ShowMsgBox(tr("固件更新完成！"), 5, 0, 0);
}
