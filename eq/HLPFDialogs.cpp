// The two crossover dialog classes: their forms.
#include "core/ChannelOps.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/Output_HLPFDlg.h"

// The form's widgets exist only after setupUi, so Init, which works through the pointers in w, has
// to come last and cannot run from the base constructor.
Input_HLPFDlg::Input_HLPFDlg(QWidget *parent) : HLPFDlgBase(CHKindIn, parent)
{
    ui.setupUi(this);
    // In the pairs, index 1 is the high-pass and 0 the low-pass, because the base class indexes
    // them with its bool hp. Swapped entries would compile and edit the wrong filter.
    Widgets w;
    w.channelName = ui.Qlabel_HL_CHType_Name;
    w.max = ui.QBtn_Max_Window;
    w.graph = ui.QInputEQ_Map;
    w.type[1] = ui.QCOM_HiType;
    w.slope[1] = ui.QCOM_HiOct;
    w.freq[1] = ui.QSP_HiFreq;
    w.toggle[1] = ui.QB_HiFreq_switch;
    w.type[0] = ui.QCOM_LoType;
    w.slope[0] = ui.QCOM_LoOct;
    w.freq[0] = ui.QSP_LoFreq;
    w.toggle[0] = ui.QB_LoFreq_switch;
    Init(w);
}

Output_HLPFDlg::Output_HLPFDlg(QWidget *parent) : HLPFDlgBase(CHKindOut, parent)
{
    ui.setupUi(this);
    Widgets w;
    w.channelName = ui.Qlabel_HL_CHType_Name;
    w.max = ui.QBtn_Max_Window;
    w.graph = ui.QOutputEQ_Map;
    w.type[1] = ui.QCOM_HiType;
    w.slope[1] = ui.QCOM_HiOct;
    w.freq[1] = ui.QSP_HiFreq;
    w.toggle[1] = ui.QB_HiFreq_switch;
    w.type[0] = ui.QCOM_LoType;
    w.slope[0] = ui.QCOM_LoOct;
    w.freq[0] = ui.QSP_LoFreq;
    w.toggle[0] = ui.QB_LoFreq_switch;
    Init(w);
}
