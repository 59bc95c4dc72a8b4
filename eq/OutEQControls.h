// Band row of an output channel's equaliser (31 per output EQ dialog).
#pragma once

#include "eq/EQBandRow.h"

#include "ui_OutEQControls.h"

// Passes edits from the form's widgets to the commit functions inherited from EQBandRow, and turns
// the base's gain hook into this row's own signal.
class OutEQControls : public EQBandRow
{
    Q_OBJECT
public:
    explicit OutEQControls(QWidget *parent = nullptr);

signals:
    void submit_DB_Changed();

public slots:
    void On_Change_EQFreq() { CommitFreq(); }
    void On_Change_EQBW() { CommitQ(); }
    void On_Change_EQdBToSlider() { CommitGain(); }
    // Commits nothing itself; it only announces this row's band.
    void submit_EQ_Changed() { emit eqChanged(Band()); }

private slots:
    void on_QB_ByPass_clicked() { ToggleByPass(); }

protected:
    void EmitGainChanged() override { emit submit_DB_Changed(); }

private:
    Ui::OutEQControls ui;
};
