// One output-channel strip of the main window: EQ and crossover thumbnails,
// delay, phase, gain, mute, speaker role, link group and name, and the output
// part of the running light, which enters from the left edge.
#pragma once

#include <QWidget>

namespace Ui {
class OutputDlg;
}
class CHGainSpin;
class myPushButton;
class CustomButton;
class CH_Map_Button;
class EQButton;
class DelayButton;

class OutputDlg : public QWidget
{
    Q_OBJECT
public:
    explicit OutputDlg(QWidget *parent = nullptr);
    ~OutputDlg() override;

    void SetRoute(int mRoute);
    int Route() const { return mRoute; }
    void UpdateGainMutePhase();
    void SetEQByPass(bool mFlag);
    void UpdateAllCtrls();
    void Retranslate();
    void UpdateDelayText();
    void SaveCtrlPosition();
    void ResetMarqueePoints(bool mScrollBar);
    void SetMarqueeStep(int mStep);
    int MarqueeStep() const { return marqueeStep; }
    void UpdateTypeLock();
    void UpdatePhaseFont();

    QList<int> LitDots() const;
    // The controls, for the main window's key handling and the tests.
    CHGainSpin *Knob() const;
    myPushButton *MuteButton() const;
    myPushButton *PhaseButton() const;
    CustomButton *LinkButton() const;
    CH_Map_Button *RoleButton() const;
    EQButton *EQThumb() const;
    EQButton *XoverThumb() const;
    DelayButton *DelayBtn() const;

    bool firstStripFlg = false; // topmost visible strip: no top edge dot
    bool lastStripFlg = false;  // lowest visible strip: no bottom edge dot

signals:
    void showEQDlg(int ch);
    void showHLPDlg(int ch);
    void showDelayDlg(int ch);
    void Update_Controls(int ch);
    void updateDelayDlg(bool linkChanged);
    void CHPormpt_Clicked(int ch);
    void enteredPhase(int ch);
    void leavedPhase();
    void rightButtonClicked(int ch, QPoint globalPos);
    void showSetLink();
    void chmuteClicked(int ch);

public slots:
    void UpdataEQButton();
    void UpdateHLButton();
    void UpdateCtrls();
    void UpdateDelayCtrls();

private slots:
    void CHGain_Changed();
    void On_CHGain_Clicked();
    void on_QEQButton_clicked();
    void on_QB_Hi_Lo_FREQ_clicked();
    void on_QB_Delay_clicked();
    void on_QB_Mute_clicked();
    void on_QB_Phase_clicked();
    void MouseEenterd_Phase();
    void MouseLeaved_Phase();
    void on_QB_Link_mouseClicked();
    void on_QB_Link_doubleClicked();
    void On_RightButton_Clicked(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetPhaseTexts();

    int mRoute = 0;
    int marqueeStep = -1;
    Ui::OutputDlg *ui; // owned
};
