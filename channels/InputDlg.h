// One input-channel strip of the main window: name, speaker role, link group,
// EQ and crossover thumbnails, phase, gain and mute, the signal lamp and the
// input part of the running light.
#pragma once

#include <QTimer>
#include <QWidget>

namespace Ui {
class InputDlg;
}
class CHGainSpin;
class myPushButton;
class CustomButton;
class CH_Map_Button;
class EQButton;
class DelayButton;

class SignalWidget;

class InputDlg : public QWidget
{
    Q_OBJECT
public:
    explicit InputDlg(QWidget *parent = nullptr);
    ~InputDlg() override;

    void SetRoute(int mRoute);
    int Route() const { return mRoute; }
    void UpdateGainMutePhase();
    void SetEQByPass(bool mFlag);
    void UpdateSignalLamp();
    void UpdateAllCtrls();
    void Retranslate();
    void SaveCtrlPosition();
    void ResetMarqueePoints();
    void SetMarqueeStep(int mStep);
    int MarqueeStep() const { return marqueeStep; }
    void UpdateNameCtrls(bool mKeepType);
    bool UpdatePairLook();
    void UpdateTypeLock();
    void UpdateEnableByRole();
    void UpdatePhaseFont();

    // The dots the next paint draws lit (for the running light's callers and tests).
    QList<int> LitDots() const;
    SignalWidget *Lamp() const { return lamp; }
    // The controls, for the main window's key handling and the tests.
    CHGainSpin *Knob() const;
    myPushButton *MuteButton() const;
    myPushButton *PhaseButton() const;
    CustomButton *LinkButton() const;
    CH_Map_Button *RoleButton() const;
    EQButton *EQThumb() const;
    EQButton *XoverThumb() const;

    // Written by the main window (see the header of the strip).
    bool customLayoutFlg = false; // after a custom input layout; cleared by UpdateAllCtrls
    bool firstStripFlg = false;   // topmost visible strip: no top edge dot
    bool lastStripFlg = false;    // lowest visible strip: no bottom edge dot

signals:
    void Update_Controls(int ch);
    void CHPormpt_Clicked(int ch);
    void enteredPhase(int ch);
    void leavedPhase();
    void rightButtonClicked(int ch, QPoint globalPos);
    void showSetLink();
    // In place of the main window's ShowInputEQDlg / ShowInputHLPFDlg.
    void showInputEQDlg(int ch);
    void showInputHLPFDlg(int ch);

public slots:
    void UpdataEQButton();
    void UpdateHLF_Button();
    void UpdateHLPCtrls();

private slots:
    void CHGain_Changed();
    void On_CHGain_Clicked();
    void SLOT_QEQButton_clicked();
    void on_QB_Hi_Lo_FREQ_clicked();
    void on_QB_Mute_clicked();
    void on_QB_Phase_clicked();
    void MouseEenterd_Phase();
    void MouseLeaved_Phase();
    void on_QB_Link_mouseClicked();
    void on_QB_Link_doubleClicked();
    void On_RightButton_Clicked(QPoint globalPos);
    void CloseSingle_Buffer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool IsAnalog() const { return mRoute >= 3 && mRoute < 19; }
    QRect DotsRect(int step) const;
    void SetPhaseTexts();

    Ui::InputDlg *ui; // owned
    SignalWidget *lamp;
    QTimer *lampTimer;
    int mRoute = 0;
    int marqueeStep = -1;
};
