// Header row above the input strips: the pane caption on a rule, the column
// titles aligned over the strips, the input-type button, the USB connect
// button, and the input link-settings dialog it owns.
#pragma once

#include <QPointer>
#include <QWidget>

class NumLabel;
#include "setup/SetLinkDlg.h" // held by QPointer, which needs the whole class

namespace Ui {
class InputTitleDlg;
}

class InputTitleDlg : public QWidget
{
    Q_OBJECT
public:
    explicit InputTitleDlg(QWidget *parent = nullptr);
    ~InputTitleDlg() override;

    // Column titles always; the form's texts too unless mTitleOnly.
    void Retranslate(bool mTitleOnly);
    // Aligns the titles to InColumnX, which the input strips store after layout.
    void ResetTitlePosition();
    void SetUSBLink(bool mFlag);

    SetLinkDlg *linkDialog() const { return setLinkDlg; }
    static constexpr int TitleCount = 5; // EQ, crossover, phase, gain, mute
    NumLabel *titleLabel(int i) const { return (i >= 0 && i < TitleCount) ? titles[i] : nullptr; }

public slots:
    void on_QB_SetLink_clicked();
    void On_CloseSetLink();

signals:
    void USB_Click(bool connect);
    void InputType_Clicked();
    void submitReg();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_QUSB_Link_clicked();
    void on_QB_SetInputType_clicked();
    void On_SubmitReg();

private:
    Ui::InputTitleDlg *ui; // owned
    NumLabel *titles[TitleCount] = {};
    QPointer<SetLinkDlg> setLinkDlg; // top level, no parent; null when none is open
};
