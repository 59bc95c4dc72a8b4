// The main window: the title band with the File and Options menus, the lock
// button and the window buttons, and below it the input pane, the master pane
// and the output pane. It owns the link to the processor (finding, claiming,
// opening, hot-plug, the worker) and the table of child windows.
#pragma once

#include "core/DataCommunication.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "platform/DeviceClaim.h"
#include "tools/RTADlg.h"
#include "tools/UpgradeProcessDlg.h"
#include "ui_Zentor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class CH_LinkDlg;
class CHGainSpin;
class ChannelAnimationFrame;
class InputDlg;
class InputTitleDlg;
class MainGain_Dlg;
class MCUPresetDlg;
class NumLabel;
class OutputDlg;
class OutputTitleDlg;
class QLabel;

class myPushButton;

class DeviceWatcher;
class FramelessFrame;
class HidTransport;
class LoadDisplayDlg;
class QTimer;

class Zentor : public QDialog
{
    Q_OBJECT
public:
    explicit Zentor(QWidget *parent = nullptr);
    ~Zentor() override;

    // --- link to the processor ---------------------------------------------
    bool FindUSBDevices();
    bool IsUSBPathFree(const QString &path) const;
    void WriteUSBPath_Regedit();
    void RemoveUSBPath_Regedit();
    void ResetUSB_Regedit();
    bool OpenUSBDevice();
    void CloseUSBDevice();
    bool SelectUSBDevice();
    bool ConnectUSBDevice();
    void TryConnectUSB(bool silent);
    bool OpenUSBPath(const QString &path);
    void StartUSBComm();
    void StopUSBComm();
    void RegisterUSBNotify();

    QString curUSBPath() const;
    QStringList foundUSBList() const { return FoundUSBList; }
    DataCommunication *worker() const { return comm; }
    UpgradeProcessDlg *upgradeProgressDlg() const { return upgradeProgress; }
    DeviceWatcher *deviceWatcher() const { return watcher; }
    LoadDisplayDlg *loadOverlay() const { return loadDlg; }
    FramelessFrame *frame() const { return frameCtl; }
    Ui::Zentor &form() { return ui; }

    void ReadRegedit();
    void InitCHName();

    // Panes.
    void PlaceMasterPanel();
    void LayoutMasterPane();

    InputDlg *inputStrip(int n) const { return n >= 0 && n < InCHCount - 1 ? inStrips[n] : nullptr; }
    OutputDlg *outputStrip(int n) const { return n >= 0 && n < OutCHCount ? outStrips[n] : nullptr; }
    InputTitleDlg *inputTitle() const { return inTitle; }
    OutputTitleDlg *outputTitle() const { return outTitle; }
    MainGain_Dlg *masterPanel() const { return mainGain; }
    MCUPresetDlg *presetPane() const { return presetDlg; }
    RTADlg *analyzer() const { return rta; }
    CH_LinkDlg *inputCaption(int k) const { return inCaptions[k]; }
    CH_LinkDlg *outputCaption(int k) const { return outCaptions[k]; }
    const QList<CHGainSpin *> &gainBoxes() const { return gainSpins; }
    EQDlgBase *eqDialog(int kind, int ch) const;
    HLPFDlgBase *crossoverDialog(int kind, int ch) const;

public slots:
    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool mFlag);
    void SLOT_USB_UnLink(bool mShowDlg);
    void SLOT_USB_UnLink();
    void SLOT_CloseWindows();
    void SLOT_Write_Regedit();
    void SLOT_ReDataOver(bool refreshOnly = false);
    void SLOT_ReLampDataOver();
    void SLOT_Show_CurEffName();
    void SLOT_showProcessBar();
    void SLOT_PresetFile_Func(bool down);
    void SLOT_ResetMQ();
    void OnLanguageChanged();
    void SLOT_Show_First_GuideDlg();

    // Firmware upgrade.
    void SLOT_Show_Upgrade_Dlg();
    void SLOT_UpData_Usb_ForUpgrade();
    void SLOT_Show_UpgradeProcess_Dlg();
    void OpenUpdateHex_Usb_Connect();
    void SLOT_SetHexPersent(int mPos);
    void SLOT_SetHexProcess(const QString &str);
    void SLOT_UpData_ReOpenUSB();
    void SLOT_Close_UpdateHex_Func();
    void ShowMainWindow();

    void SLOT_ResetInCtrl_Postion();
    void SLOT_ResetOutCtrl_Postion();
    void SLOT_CheckInputChannel_Hight();
    void SLOT_Build_RTA_Windows();
    void UpdateInLink_Ctrl(int mRouteID);
    void UpdateOutLink_Ctrl(int mRouteID);
    void SLOT_CHMute_Clicked(int mRoute, int mType = 0);

    // Per-channel EQ and crossover dialogs: one per channel, made on first
    // open, raised afterwards, deleted when they ask to close.
    void ShowInputEQDlg(int mRoute);
    void ShowInputHLPFDlg(int mRoute);
    void SLOT_ShowOutputEQDlg(int mRoute);
    void SLOT_ShowOutputHLPFDlg(int mRoute);
    void UpdataEQButtonSlot(int mRoute);
    void UpdataOutEQButtonSlot(int mRoute);
    void UpdateHLButtonSlot(int mRoute, int mType);
    void UpdataOutHLButtonSlot(int mRoute, int mType);

    void OnDeviceArrived(const QString &node, bool isProcessor);
    void OnDeviceRemoved(const QString &node, bool isProcessor);

signals:
    // After each link loss the user was told about (tests count them).
    void linkLostShown();
    // The link came up (true) or was dropped (false): the input header's USB button follows.
    void usbLinkChanged(bool up);
    // 3000 ms after the link came up: the running lights check their switch.
    void checkMarquee();
    // Every control has been refreshed from the model.
    void refreshed();

private slots:
    void on_btnMenu_Min_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitWindow();
    HidTransport *transport();
    bool ProcessorIdsMatch(const QString &path);
    void ShutdownLink();

    void BuildPanes();
    void ShowEQDialog(int kind, int ch);
    void ShowCrossoverDialog(int kind, int ch);
    void RefreshEQOf(int kind, int ch);
    void RefreshCrossoverOf(int kind, int ch, int item);
    void UpdatePairCaptions();

    Ui::Zentor ui;
    InputDlg *inStrips[InCHCount] = {};
    OutputDlg *outStrips[OutCHCount] = {};
    InputTitleDlg *inTitle = nullptr;
    OutputTitleDlg *outTitle = nullptr;
    MainGain_Dlg *mainGain = nullptr;
    MCUPresetDlg *presetDlg = nullptr;
    QPointer<RTADlg> rta;
    QPointer<EQDlgBase> inEQ[InCHCount], outEQ[OutCHCount];
    QPointer<HLPFDlgBase> inXover[InCHCount], outXover[OutCHCount];
    myPushButton *pairSwitch[AnalogPairCount] = {};
    NumLabel *sourceIcons[11] = {};
    CH_LinkDlg *inCaptions[AnalogPairCount] = {};
    CH_LinkDlg *outCaptions[AnalogPairCount] = {};
    ChannelAnimationFrame *inFrame = nullptr;
    ChannelAnimationFrame *outFrame = nullptr;
    NumLabel *inPhaseTip = nullptr;
    NumLabel *outPhaseTip = nullptr;
    QLabel *inLockLabel = nullptr;
    QLabel *outLockLabel = nullptr;
    QTimer *marqueeTimer = nullptr;
    QList<CHGainSpin *> gainSpins;
    QPixmap sourcePics[5]; // optical, coaxial, Bluetooth, high level, AUX
    int inLockHeight = 940;
    int outLockHeight = 934;
    FramelessFrame *frameCtl = nullptr;
    LoadDisplayDlg *loadDlg = nullptr;
    DeviceWatcher *watcher = nullptr;
    QPointer<DataCommunication> comm;
    std::unique_ptr<HidTransport> device; // open device until the worker takes it
    std::unique_ptr<HidTransport> enumerator;
    QHash<QString, QString> usbPorts; // path -> USB port of the last enumeration
    DeviceClaim claim;
    QStringList FoundUSBList;
    bool lossShown = false; // "USB连接已断开！" shown for the current link
    bool closing = false;
    QPointer<UpgradeProcessDlg> upgradeProgress;
    QString upgradePort;         // USB port of the processor being upgraded
    bool upgradeOnlyOne = false; // exactly one processor was present when the upgrade began
    bool accessDenied = false;   // the last open failed for lack of rights
};

extern Zentor *MainDlgPtr;
