// Crossover dialog of an output channel (0..15); items 31 and 32, both 4.
#pragma once

#include "eq/HLPFDlgBase.h"

#include "ui_Output_HLPFDlg.h"

class Output_HLPFDlg : public HLPFDlgBase
{
    Q_OBJECT
public:
    explicit Output_HLPFDlg(QWidget *parent = nullptr);

protected:
    void RetranslateForm() override { ui.retranslateUi(this); }

private:
    Ui::Output_HLPFDlg ui;
};
