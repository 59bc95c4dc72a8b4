// Equaliser dialog of an input channel (0..18): ten bands.
#pragma once

#include "eq/EQDlgBase.h"

#include "ui_InputEQDlg.h"

class InputEQDlg : public EQDlgBase
{
    Q_OBJECT
public:
    explicit InputEQDlg(QWidget *parent = nullptr);

signals:
    void UpdateHLButton(); // declared for the main window's table; never emitted

protected:
    EQBandRow *NewRow(QWidget *parent) override;
    void RetranslateForm() override { ui.retranslateUi(this); }

private:
    Ui::InputEQDlg ui;
};
