// Equaliser dialog of an output channel (0..15): 31 bands.
#pragma once

#include "eq/EQDlgBase.h"

#include "ui_OutputEQDlg.h"

// Leaves the equaliser's behaviour to EQDlgBase, filling in only the making of a row and the
// form's texts.
class OutputEQDlg : public EQDlgBase
{
    Q_OBJECT
public:
    explicit OutputEQDlg(QWidget *parent = nullptr);

protected:
    EQBandRow *NewRow(QWidget *parent) override;
    void RetranslateForm() override { ui.retranslateUi(this); }

private:
    Ui::OutputEQDlg ui;
};
