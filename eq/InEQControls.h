// Band row of an input channel's equaliser (ten per input EQ dialog).
#pragma once

#include "eq/EQBandRow.h"

#include "ui_InEQControls.h"

class InEQControls : public EQBandRow
{
    Q_OBJECT
public:
    explicit InEQControls(QWidget *parent = nullptr);

signals:
    void checkByPass();

public slots:
    void Freq_ValueChanged() { CommitFreq(); }
    void Q_ValueChanged() { CommitQ(); }
    void DB_ValueChanged() { CommitGain(); }
    void On_MousePressed() { mousePressed = true; } // nothing reads it

private slots:
    void on_QB_ByPass_clicked() { ToggleByPass(); }

protected:
    void EmitGainChanged() override { emit checkByPass(); }

private:
    Ui::InEQControls ui;
    bool mousePressed = false;
};
