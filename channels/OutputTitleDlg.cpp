/*
 * Lines the column titles up over the output strips and turns a click on the layout button into a
 * signal, unless the tuning is locked. ResetTitlePosition does not measure the strips, so
 * OutColumnX must be up to date before it runs.
 */
#include "channels/OutputTitleDlg.h"

#include "core/ChannelOps.h"
#include "widgets/WindowState.h"

OutputTitleDlg::OutputTitleDlg(QWidget *parent) : TitleRowBase(CHKindOut, 2, parent)
{
    ui.setupUi(this);
    BindControls({ui.QCHTypelabelName_Output, ui.Qlabel_Gain_Limit, ui.label_link_title, ui.QOutput_SetType,
                  ui.QB_SetLink});
}

void OutputTitleDlg::Retranslate()
{
    ui.retranslateUi(this);
    // retranslateUi sets the form's texts again, so the button is emptied after it, not before.
    ui.QB_SetLink->setText(QString());
}

void OutputTitleDlg::ResetTitlePosition()
{
    QLabel *const titles[] = {ui.QOutput_EQ_Title,    ui.QOutput_HLP_Title,  ui.QOutput_Delay_Title,
                              ui.QOutput_Phase_Title, ui.QOutput_Gain_Title, ui.QOutput_Mute_Title};
    for (int i = 0; i < 6; ++i) titles[i]->move(OutColumnX[i], TitleY);
    const int captionX = width() / 2 - ui.QCHTypelabelName_Output->width() / 2;
    // Columns 0 to 5 carry the titles; 6 is for the layout button and 7 for the link title.
    PlaceControls(OutColumnX[6], OutColumnX[7], captionX, ui.QOutput_Gain_Title);
}

void OutputTitleDlg::on_QOutput_SetType_clicked()
{
    if (RefusedWhileLocked(tr("数据已加密!"), "OutputTitleDlg::on_QOutput_SetType_clicked")) return;
    emit OutputType_Clicked();
}
