// One input-channel strip of the main window: name, speaker role, link group,
// EQ and crossover thumbnails, phase, gain and mute, the signal lamp and the
// input part of the running light.
#pragma once

#include "channels/StripBase.h"

#include <QTimer>

namespace Ui {
class InputDlg;
}
class SignalWidget;

class InputDlg : public StripBase
{
    Q_OBJECT
public:
    explicit InputDlg(QWidget *parent = nullptr);
    ~InputDlg() override;

    void SetRoute(int route);
    void UpdateSignalLamp();
    void UpdateAllCtrls() override;
    void Retranslate();
    void SaveCtrlPosition();
    void ResetMarqueePoints();
    void UpdateNameCtrls(bool keepType);
    bool UpdatePairLook();
    void UpdateTypeLock() override;
    void UpdateEnableByRole();
    // After a custom input layout only a link locks the role button, until the
    // next refresh: the layout's look, not a stored value.
    void ShowCustomLayoutLook();

    SignalWidget *Lamp() const { return lamp; }

signals:
    // In place of the main window's ShowInputEQDlg / ShowInputHLPFDlg.
    void showInputEQDlg(int ch);
    void showInputHLPFDlg(int ch);

public slots:
    void UpdateHLF_Button();
    void UpdateHLPCtrls();

private slots:
    void SLOT_QEQButton_clicked();
    void on_QB_Hi_Lo_FREQ_clicked();
    void CloseSingle_Buffer();

protected:
    bool event(QEvent *event) override;
    bool LightAllowed() const override;
    QPoint TopEdgeDot() const override { return QPoint(width() - 6, 3); }
    QPoint BottomEdgeDot() const override { return QPoint(width() - 6, height() - 5); }

private:
    bool IsAnalog() const { return m_route >= 3 && m_route < 19; }
    void SetPhaseTexts();

    Ui::InputDlg *ui; // owned
    SignalWidget *lamp;
    QTimer *lampTimer;
};
