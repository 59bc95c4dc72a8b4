#include "channels/OutputTitleDlg.h"

#include "ui_OutputTitleDlg.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "setup/SetLinkDlg.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QPainter>

OutputTitleDlg::OutputTitleDlg(QWidget *parent) : QWidget(parent), ui(new Ui::OutputTitleDlg)
{
    ui->setupUi(this);
    ui->QB_SetLink->hide();
}

OutputTitleDlg::~OutputTitleDlg()
{
    delete setLinkDlg.data(); // top level: nothing else owns it
    delete ui;
}

void OutputTitleDlg::Retranslate()
{
    ui->retranslateUi(this);
    ui->QB_SetLink->setText(QString());
}

void OutputTitleDlg::ResetTitlePosition()
{
    const int w = width();
    ui->QOutput_EQ_Title->move(OutColumnX[0], 23);
    ui->QOutput_HLP_Title->move(OutColumnX[1], 23);
    ui->QOutput_Delay_Title->move(OutColumnX[2], 23);
    ui->QOutput_Phase_Title->move(OutColumnX[3], 23);
    ui->QOutput_Gain_Title->move(OutColumnX[4], 23);
    ui->QOutput_Mute_Title->move(OutColumnX[5], 23);
    ui->QOutput_SetType->move(OutColumnX[6], 21);
    ui->label_link_title->move(OutColumnX[7] - ui->label_link_title->width() / 2, 23);
    QLabel *caption = ui->QCHTypelabelName_Output;
    caption->move(w / 2 - caption->width() / 2, 0);
    const QRect gain = ui->QOutput_Gain_Title->geometry();
    ui->Qlabel_Gain_Limit->move(gain.center().x() - 45, gain.y() + 15);
}

void OutputTitleDlg::on_QOutput_SetType_clicked()
{
    if (DataLockFlg) {
        AssertNoModelLock("OutputTitleDlg::on_QOutput_SetType_clicked");
        ShowMsgBox(tr("数据已加密!"), 1, 0, 2200);
        return;
    }
    emit OutputType_Clicked();
}

void OutputTitleDlg::on_QB_SetLink_clicked()
{
    if (DataLockFlg) return;
    if (SetLinkDlg *dlg = SetLinkDlg::OpenOrRaise(setLinkDlg, CHKindOut)) {
        connect(dlg, &SetLinkDlg::closeDlg, this, &OutputTitleDlg::On_CloseSetLink);
        connect(dlg, &SetLinkDlg::submitRegData, this, &OutputTitleDlg::On_SubmitReg);
    }
}

void OutputTitleDlg::On_CloseSetLink()
{
    SetLinkDlg::CloseLater(setLinkDlg);
}

void OutputTitleDlg::On_SubmitReg()
{
    emit submitReg();
    On_CloseSetLink();
}

void OutputTitleDlg::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor("#36414c"));
    const QRect cap = ui->QCHTypelabelName_Output->geometry();
    const int c = cap.center().y();
    p.drawLine(2, c, cap.x(), c);
    p.drawLine(cap.x() + cap.width(), c, width(), c);
}
