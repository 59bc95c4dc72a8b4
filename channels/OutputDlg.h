// One output-channel strip of the main window: EQ and crossover thumbnails,
// delay, phase, gain, mute, speaker role, link group and name, and the output
// part of the running light, which enters from the left edge.
#pragma once

#include "channels/StripBase.h"

namespace Ui {
class OutputDlg;
}
class DelayButton;

class OutputDlg : public StripBase
{
    Q_OBJECT
public:
    explicit OutputDlg(QWidget *parent = nullptr);
    ~OutputDlg() override;

    void SetRoute(int route);
    void UpdateAllCtrls() override;
    void Retranslate();
    void SaveCtrlPosition();
    void ResetMarqueePoints(bool scrollBar);
    void UpdateTypeLock() override;

    DelayButton *DelayBtn() const;

signals:
    void showEQDlg(int ch);
    void showHLPDlg(int ch);
    void showDelayDlg(int ch);
    void updateDelayDlg(bool linkChanged);
    void chmuteClicked(int ch);

public slots:
    void UpdateHLButton();
    void UpdateCtrls();
    void UpdateDelayCtrls();

private slots:
    void on_QEQButton_clicked();
    void on_QB_Hi_Lo_FREQ_clicked();
    void on_QB_Delay_clicked();

protected:
    QPoint TopEdgeDot() const override { return QPoint(0, 2); }
    QPoint BottomEdgeDot() const override { return QPoint(0, height() - 7); }
    // The main window mirrors the mute into the link group (MirrorOutputMute).
    void MuteEdited() override { emit chmuteClicked(m_route); }
    void LinkClicked() override { emit updateDelayDlg(true); }

private:
    void SetPhaseTexts();

    Ui::OutputDlg *ui; // owned
};
