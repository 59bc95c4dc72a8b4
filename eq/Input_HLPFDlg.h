// Crossover dialog of an input channel (0..18); items 10 and 11, both 0.
#pragma once

#include "eq/HLPFDlgBase.h"

#include "ui_Input_HLPFDlg.h"

class Input_HLPFDlg : public HLPFDlgBase
{
    Q_OBJECT
public:
    explicit Input_HLPFDlg(QWidget *parent = nullptr);

protected:
    void RetranslateForm() override { ui.retranslateUi(this); }

private:
    Ui::Input_HLPFDlg ui;
};
