// The two EQ dialog classes: their forms and rows.
#include "core/ChannelOps.h"
#include "eq/InEQControls.h"
#include "eq/InputEQDlg.h"
#include "eq/OutEQControls.h"
#include "eq/OutputEQDlg.h"

// Init is called from this constructor and not from the base one, because it calls the pure
// virtual NewRow, which reaches this class's version only after the base part is complete.
InputEQDlg::InputEQDlg(QWidget *parent) : EQDlgBase(CHKindIn, parent)
{
    ui.setupUi(this);
    Widgets w;
    w.title = ui.Input_Title;
    w.channelName = ui.Qlabel_EQ_CHType_Name;
    w.mini = ui.QB_Mini;
    w.max = ui.QBtn_Max_Window;
    w.close = ui.QB_Close;
    w.graph = ui.QInputEQ_Map;
    w.rowsBox = ui.Input_EQ_Controls;
    w.rowsLayout = ui.horizontalLayout_rows;
    w.reset = ui.QButton_ResetEQ;
    w.bypassAll = ui.QButton_AllBYPASS;
    w.geq = ui.QRB_GEQ;
    w.peq = ui.QRB_PEQ;
    w.titlesLayout = ui.verticalLayout;
    // The order must match TitledControls in the base class, number first and bypass last:
    // LevelTitles pairs title i with control i.
    w.titles = {ui.EQ_Number_Title, ui.EQ_Freq_Title, ui.EQ_Q_Title, ui.EQ_dB_Title, ui.EQ_Bypass_Title};
    Init(w);
}

EQBandRow *InputEQDlg::NewRow(QWidget *parent)
{
    auto *row = new InEQControls(parent);
    // checkByPass is a signal of the derived row, so it is connected here; Init connects the
    // signals that every row shares. The new row belongs to parent.
    connect(row, &InEQControls::checkByPass, this, &EQDlgBase::SLOT_CheckEQByPass);
    return row;
}

OutputEQDlg::OutputEQDlg(QWidget *parent) : EQDlgBase(CHKindOut, parent)
{
    ui.setupUi(this);
    Widgets w;
    w.title = ui.Input_Title;
    w.channelName = ui.Qlabel_EQ_CHType_Name;
    w.mini = ui.QB_Mini;
    w.max = ui.QBtn_Max_Window;
    w.close = ui.QB_Close;
    w.graph = ui.QOutputEQ_Map;
    w.rowsBox = ui.Output_EQ_Controls;
    w.rowsLayout = ui.horizontalLayout_rows;
    w.reset = ui.QButton_ResetEQ;
    w.bypassAll = ui.QButton_AllBYPASS;
    w.geq = ui.QRB_GEQ;
    w.peq = ui.QRB_PEQ;
    w.titlesLayout = ui.verticalLayout;
    w.titles = {ui.EQ_Number_Title, ui.EQ_Freq_Title, ui.EQ_Q_Title, ui.EQ_dB_Title, ui.EQ_Bypass_Title};
    Init(w);
}

// Init calls this once per band and sets the band number afterwards, so the row is still without
// one here.
EQBandRow *OutputEQDlg::NewRow(QWidget *parent)
{
    auto *row = new OutEQControls(parent);
    connect(row, &OutEQControls::submit_DB_Changed, this, &EQDlgBase::SLOT_CheckEQByPass);
    return row;
}
