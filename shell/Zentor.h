// The main window: the title band with the File and Options menus, the lock
// button and the window buttons, and below it the input pane, the master pane
// and the output pane. It owns the table of child windows and a LinkController
// (finding, claiming, opening, hot-plug, the worker), and tells the user what
// the link does.
#pragma once

#include "channels/DelayDlg.h"
#include "core/DataCommunication.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "setup/Advanced_Dlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MixInputDlg.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "tools/RTADlg.h"
#include "tools/SignalGenDlg.h"
#include "tools/UpgradeProcessDlg.h"
#include "ui_Zentor.h"
#include "widgets/ModelView.h"

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRect>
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
class Advanced_Dlg;
class ConfigPrint_Dlg;
class DelayDlg;
class EncryPwd_Dlg;
class MixInputDlg;
class SetupSequence;
class SignalGenDlg;
class QAction;
class QKeyEvent;
class QMouseEvent;
class QShowEvent;
class QWheelEvent;

class DeviceWatcher;
class LinkController;
class FramelessFrame;
class LoadDisplayDlg;
class QTimer;

class Zentor : public QDialog, public ModelView
{
    Q_OBJECT
public:
    explicit Zentor(QWidget *parent = nullptr);
    ~Zentor() override;

    // The window's own controls that show stored values: the pair switches and
    // their source icons, the live tuning's name.
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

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
    QStringList foundUSBList() const;
    DataCommunication *worker() const;
    UpgradeProcessDlg *upgradeProgressDlg() const { return upgradeProgress; }
    DeviceWatcher *deviceWatcher() const;
    // The link itself (discovery, claim, hot-plug, worker); tests set its time limits.
    LinkController *linkController() const { return link; }
    LoadDisplayDlg *loadOverlay() const { return loadDlg; }
    // Whether the end of the program ends the application's event loop (tests keep it).
    void SetQuitOnEnd(bool quit) { quitOnEnd = quit; }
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

    // --- channels (ZentorChannels.cpp)
    void HideInFrame();
    void HideOutFrame();
    ChannelAnimationFrame *inputFrame() const { return inFrame; }
    ChannelAnimationFrame *outputFrame() const { return outFrame; }
    NumLabel *inputPhaseTip() const { return inPhaseTip; }
    NumLabel *outputPhaseTip() const { return outPhaseTip; }
    DelayDlg *delayDialog() const { return delayDlg; }
    SignalGenDlg *signalGenerator() const { return signalGen; }
    MixInputDlg *mixerDialog() const { return mixerDlg; }
    Advanced_Dlg *advancedDialog() const { return advancedDlg; }
    ConfigPrint_Dlg *sheetDialog() const { return sheetDlg; }
    int inputFrameChannel() const { return inFrameCH; }
    int outputFrameChannel() const { return outFrameCH; }
    QRect inputFrameRect() const { return inFrameRect; }
    QRect outputFrameRect() const { return outFrameRect; }
    // The frame's running move, if any.
    class QPropertyAnimation *inputFrameMove() const;
    QPropertyAnimation *outputFrameMove() const;
    // --- end channels

    // --- sources (ZentorSources.cpp)
    void SetMainSource(int mSourceID);
    void UpdateInputVisible();
    void CountInputPairs();
    void ShowCopyPasteMenu(int mKind, int mRoute, QPoint mPos);
    void CopySelCH();
    void PasteSelCH();
    myPushButton *pairSwitchOf(int k) const { return pairSwitch[k]; }
    NumLabel *sourceIcon(int i) const { return sourceIcons[i]; }
    bool sourceSwitchGuarded() const { return sourceGuard; }
    QTimer *sourceGuardTimer() const { return sourceSwitchTimer; }
    bool clipboardFilled(int mKind) const { return mKind == 3 ? inClipFilled : outClipFilled; }
    // --- end sources

    // --- guide and lock (ZentorGuide.cpp)
    void RefreshAllCtrls(bool mGuide);
    void SaveCloseGuideFlg();
    void ApplyInputMode();
    void ApplyInputConfig();
    void ApplyOutputConfig();
    void UpdateLockState();
    // The lock button's and the covers' texts in the current language (the form's retranslation
    // sets the button to its unlocked text).
    void RetranslateLock();
    // Closes and deletes every child window (the set-up pages call it by its other name).
    void CloseChildWindows();
    void CloseChildDlgs() { CloseChildWindows(); }
    SetupSequence *setupSequence() const { return setupSeq; }
    EncryPwd_Dlg *lockDialog() const { return lockDlg; }
    QLabel *inputLockLabel() const { return inLockLabel; }
    QLabel *outputLockLabel() const { return outLockLabel; }
    // --- end guide

    // --- keys and wheel (ZentorKeys.cpp)
    bool HandleKeyPress(QKeyEvent *event);
    // over: the widget the turn was delivered to (null: the one under the pointer).
    bool HandleWheel(QWheelEvent *event, QObject *over = nullptr);
    // The boxes of an open EQ, crossover or generator window in key order.
    const QList<NumSpin *> &keyRing(QWidget *window);
    // --- end keys

    // --- running light (ZentorMarquee.cpp)
    void StepMixSourceMarquee();
    int marqueeStepNow() const { return marqueeStep; }
    QTimer *marqueeTicker() const { return marqueeTimer; }
    // The 3000 ms wait before the next run may start.
    QTimer *marqueeRecheckTimer() const { return marqueeRecheck; }
    // --- end running light

public slots:
    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool mFlag);
    void SLOT_USB_UnLink(bool mShowDlg);
    void SLOT_USB_UnLink();
    void SLOT_CloseWindows();
    void SLOT_Write_Regedit();

    // Firmware upgrade.
    void SLOT_Show_Upgrade_Dlg();
    void SLOT_UpData_Usb_ForUpgrade();
    void SLOT_Show_UpgradeProcess_Dlg();
    void OpenUpdateHex_Usb_Connect();
    void SLOT_SetHexPersent(int mPos);
    void SLOT_SetHexProcess(const QString &str);
    void SLOT_UpData_ReOpenUSB();
    void SLOT_Close_UpdateHex_Func();

    void SLOT_ResetInCtrl_Postion();
    void SLOT_ResetOutCtrl_Postion();
    void SLOT_CheckInputChannel_Hight();
    void SLOT_Build_RTA_Windows();

    void OnDeviceArrived(const QString &node, bool isProcessor);
    void OnDeviceRemoved(const QString &node, bool isProcessor);

    // --- channels: selection frames, phase pop-ups, per-channel dialogs (ZentorChannels.cpp)
    void SLOT_InputAnimationFrame(int mRoute);
    void SLOT_OutputAnimationFrame(int mRoute);
    void Update_Delay_Dlg(bool mFlag = false);
    void SLOT_Show_InPhase_Status(int mRoute);
    void SLOT_Hide_InPhase_Status();
    void SLOT_Show_OutPhase_Status(int mRoute);
    void SLOT_Hide_OutPhase_Status();
    // One per channel, made on first open, raised afterwards, deleted when they ask to close.
    void ShowInputEQDlg(int mRoute);
    void ShowInputHLPFDlg(int mRoute);
    void SLOT_ShowOutputEQDlg(int mRoute);
    void SLOT_ShowOutputHLPFDlg(int mRoute);
    void SLOT_CloseInEQDlg(int mRoute);
    void SLOT_CloseInHLPFDlg(int mRoute);
    void SLOT_CloseOutEQDlg(int mRoute);
    void SLOT_CloseOutHLPFDlg(int mRoute);
    void UpdataEQButtonSlot(int mRoute);
    void UpdataOutEQButtonSlot(int mRoute);
    void UpdateHLButtonSlot(int mRoute, int mType);
    void UpdataOutHLButtonSlot(int mRoute, int mType);
    void SLOT_ShowDelayDlg(int mRoute);
    void SLOT_CloseDelayDlg();
    void SLOT_Show_SignalGenDlg();
    void SLOT_CloseSignalGenDlg();
    void SLOT_CHMute_Clicked(int mRoute, int mType = 0);
    void SLOT_Show_CFP_Dlg();
    void SLOT_Show_MixIput_Dlg();
    void SLOT_Show_Advanced_Dlg();
    // --- end channels

    // --- sources, levels, language, copy and paste, pair switches (ZentorSources.cpp)
    void SLOT_Changed_InputSource(int mSourceID);
    void SLOT_ReLampDataOver();
    void SLOT_OpenInputSourceDlg();
    void SLOT_InputSource_Changed();
    void SLOT_InputSource_Close();
    void SLOT_OpenAudioMixDlg();
    void SLOT_AudioMix_Changed();
    void SLOT_AudioMix_Close();
    void OnLanguageChanged();
    void SLOT_Show_CurEffName();
    void SLOT_showProcessBar();
    void SLOT_Show_InCopyPasteMenu(int mRoute, QPoint mPos);
    void SLOT_Show_OutCopyPasteMenu(int mRoute, QPoint mPos);
    void SLOT_CopyPaste_Triggered(QAction *mAct);
    void SLOT_HiLevel_AUX_Switch_Func();
    // --- end sources

    // --- guide, read-out refresh, configuration apply, data lock (ZentorGuide.cpp)
    // mGuide: the automatic call after a read-out or a load, which may start the guide.
    // A read-out (or a recalled preset) has been applied: the one step that
    // follows a whole tuning, then the window shows it.
    void SLOT_ReDataOver(bool mGuide = true);
    // Shows a whole tuning that has come in and been followed (FollowWholeTuning).
    void ShowWholeTuning(bool mGuide);
    // What the processor answered out of range was repaired and written back:
    // one message names the channels (bit ch of inputs and outputs).
    void ShowRepairs(quint32 inputs, quint32 outputs, bool system);
    // A recall of a preset never filled was not made.
    void ShowPresetEmpty(int preset);
    void SLOT_PresetFile_Func(bool mFlag);
    void SLOT_Show_First_GuideDlg();
    void SLOT_Show_InputTypeSelect_Dlg();
    void SLOT_Show_OutputModeSelect_Dlg();
    void ShowMainWindow();
    void on_QBtn_Encry_clicked();
    // --- end guide

    // --- running light (ZentorMarquee.cpp)
    void SLOT_ResetMQ();
    void SLOT_CheckMQ_Switch();
    void SLOT_MarqueeAnimationFun();
    // --- end running light

signals:
    // After each link loss the user was told about (tests count them).
    void linkLostShown();
    // The link came up (true) or was dropped (false): the input header's USB button follows.
    void usbLinkChanged(bool up);
    // 3000 ms after the link came up: the running lights check their switch.
    void checkMarquee();
    // Every control has been refreshed from the model.
    void refreshed();
    // The program ends: the link is down and every window closed.
    void programEnding();

private slots:
    void on_btnMenu_Min_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override; // ZentorKeys.cpp
    void mousePressEvent(QMouseEvent *event) override;          // ZentorGuide.cpp
    void showEvent(QShowEvent *event) override;                 // ZentorGuide.cpp

private:
    void InitWindow();
    void ShutdownLink();
    void EndProgram();
    // While a firmware transfer runs: tells so and returns true.
    bool RefuseCloseWhileUpgrading();

    void BuildPanes();
    void FollowPaneWidth(QWidget *pane, void (Zentor::*place)());
    void UpdatePairCaptions();
    void ShowPairSwitches();
    // Each part of the window connects its own signals, once, at construction.
    void WireChannels(); // ZentorChannels.cpp
    void WireSources();  // ZentorSources.cpp
    void WireGuide();    // ZentorGuide.cpp
    void WireMarquee();  // ZentorMarquee.cpp

    // --- channels (ZentorChannels.cpp), private
    void ShowEQDialog(int kind, int ch);
    void ShowCrossoverDialog(int kind, int ch);
    // Moves the pane's selection to the channel; false when it has no strip.
    bool SelectChannel(int kind, int ch);
    void MoveFrame(ChannelAnimationFrame *frame, QPointer<QPropertyAnimation> &anim, const QRect &from,
                   const QRect &to);
    // After a re-layout the frame goes to where its strip stands now; a strip laid away takes the
    // selection with it.
    void FrameFollowsStrip(int kind);
    bool StripShown(int kind, int ch) const;
    // The selected channel the screen marks (its frame on it, its strip shown), else -1.
    int ShownSelection(int kind) const;
    QPointer<QPropertyAnimation> inFrameMove;
    QPointer<QPropertyAnimation> outFrameMove;
    QPointer<DelayDlg> delayDlg;
    QPointer<SignalGenDlg> signalGen;
    QPointer<MixInputDlg> mixerDlg;
    QPointer<Advanced_Dlg> advancedDlg;
    QPointer<ConfigPrint_Dlg> sheetDlg;
    QRect inFrameRect{0, 0, -1, -1};
    QRect outFrameRect{0, 0, -1, -1};
    int inFrameCH = -1;
    int outFrameCH = -1;
    // --- end channels, private

    // --- sources (ZentorSources.cpp), private
    bool sourceGuard = false;
    QTimer *sourceSwitchTimer = nullptr;
    bool inClipFilled = false;
    bool outClipFilled = false;
    bool overlayRunning = false; // the progress overlay's own event loop runs
    // What every switch of the main source does on screen, whoever made it.
    void OnMainSourceSwitched();
    void RepaintSourceIcons();
    // The high-level and AUX channels of the shown pairs; sets the two configured flags.
    QPair<int, int> CountShownPairs();
    bool RefuseLockedPaste();
    // --- end sources, private

    // --- guide and lock (ZentorGuide.cpp), private
    SetupSequence *setupSeq = nullptr;
    QPointer<EncryPwd_Dlg> lockDlg;
    bool inRefreshOnly = false;
    bool outRefreshOnly = false;
    // After a configuration apply or a refresh: captions, selection frame, re-layout 100 ms later
    // (the outputs also show as many strips as the layout has).
    void FinishInputLayout();
    void FinishOutputLayout();
    // --- end guide, private

    // --- keys and wheel (ZentorKeys.cpp), private
    // Which of the child windows the focused box belongs to.
    enum class KeyOwner
    {
        None,
        Gain,
        EQ,
        Crossover,
        Delay,
        Mixer,
        Generator,
        Advanced,
        Slider
    };
    KeyOwner KeyOwnerOf(QWidget *focus) const;
    // True while the main window has the keyboard: it is the active window
    // and nothing modal (a loop, the loading overlay) is up.
    bool HoldsChannelKeys() const;
    bool HandleKey(QKeyEvent *event, bool firstReceiver);
    bool GainBoxKey(CHGainSpin *box, int key);
    bool RingKey(KeyOwner owner, NumSpin *box, int key);
    bool DelayKey(NumSpin *box, int key);
    // Rings are built once per window and forgotten when it goes.
    QHash<const QObject *, QList<NumSpin *>> keyRings;
    // --- end keys, private

    // --- running light (ZentorMarquee.cpp), private
    void StepSourceMarquee(int source, int step);
    void StepOutputMarquee(int step);
    static constexpr int NoMixSourceCode = 255;
    int marqueeStep = 0;
    QTimer *marqueeRecheck = nullptr;
    // --- end running light, private

    // Set by the context menu's link entry: the next left press on the window keeps the link settings open.
    bool linkMenuFlg = false;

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
    LinkController *link = nullptr;
    bool lossShown = false; // "USB连接已断开！" shown for the current link
    bool closing = false;   // the window is going (close fade or shutdown): no message, no new light
    bool programEnded = false;
    bool quitOnEnd = true;
    QTimer *closeWait = nullptr; // closing waits for the tracker to have sent everything
    // The processor back from its last restart before the upgrade's link
    // had ended: linked once the upgrade has completed.
    QString backDuringUpgrade;
    int closeMark = 0;
    QElapsedTimer closeClock;
    QPointer<UpgradeProcessDlg> upgradeProgress;
};

extern Zentor *MainDlgPtr;
