// The two band-row classes: their forms and connections.
#include "eq/InEQControls.h"
#include "eq/OutEQControls.h"

#include "core/ChannelOps.h"

// setupUi has to run before SetupControls, because the label, spins and button handed over exist
// only once the form has built them.
InEQControls::InEQControls(QWidget *parent) : EQBandRow(CHKindIn, parent)
{
    ui.setupUi(this);
    SetupControls(ui.QLabel_EQ_Number, ui.QSP_Freq, ui.QSP_Q, ui.QSP_dB, ui.QB_ByPass, "EQ/EQByPass_Focus");
    // The three connections stand here and not in EQBandRow, since the slots carry names that
    // belong to this class.
    connect(ui.QSP_Freq, &NumSpin::spinValue_Changed, this, &InEQControls::Freq_ValueChanged);
    connect(ui.QSP_Q, &NumSpin::spinValue_Changed, this, &InEQControls::Q_ValueChanged);
    connect(ui.QSP_dB, &NumSpin::spinValue_Changed, this, &InEQControls::DB_ValueChanged);
}

OutEQControls::OutEQControls(QWidget *parent) : EQBandRow(CHKindOut, parent)
{
    ui.setupUi(this);
    // No hover picture of its own.
    SetupControls(ui.QLabel_EQ_Number, ui.QSpin_Freq, ui.QSpin_EQBW, ui.QSpin_EQDB, ui.QB_ByPass,
                  "EQ/EQByPass_Normal");
    // The bandwidth spin plays the part of QSpin in the base row; the slot names differ from the
    // input row's, the wiring does not.
    connect(ui.QSpin_Freq, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EQFreq);
    connect(ui.QSpin_EQBW, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EQBW);
    connect(ui.QSpin_EQDB, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EQdBToSlider);
}
