// Header row above the input strips: the column titles aligned over the
// strips, the input-type button and the USB connect button.
#pragma once

#include "channels/TitleRowBase.h"
#include "ui_InputTitleDlg.h"

class NumLabel;

class InputTitleDlg : public TitleRowBase
{
    Q_OBJECT
public:
    explicit InputTitleDlg(QWidget *parent = nullptr);

    // Column titles always; the form's texts too unless mTitleOnly.
    void Retranslate(bool mTitleOnly);
    // Aligns the titles to InColumnX, which the input strips store after layout.
    void ResetTitlePosition();
    void SetUSBLink(bool mFlag);

    static constexpr int TitleCount = 5; // EQ, crossover, phase, gain, mute
    NumLabel *titleLabel(int i) const { return (i >= 0 && i < TitleCount) ? m_titles[i] : nullptr; }

signals:
    void USB_Click(bool connect);
    void InputType_Clicked();

private slots:
    void on_QUSB_Link_clicked();
    void on_QB_SetInputType_clicked();

private:
    Ui::InputTitleDlg ui;
    NumLabel *m_titles[TitleCount] = {};
};
