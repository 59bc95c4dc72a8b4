/*
 * Offers the copy choice as radio buttons. Next accepts, while skip and close both reject, so the
 * result alone does not tell those two apart.
 */
#include "setup/Msg_LinkCH_Dlg.h"

#include "ui_Msg_LinkCH_Dlg.h"

#include "widgets/FramelessFrame.h"

Msg_LinkCH_Dlg::Msg_LinkCH_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::Msg_LinkCH_Dlg)
{
    ui->setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 0;
    o.titleBottom = 30;
    frame = new FramelessFrame(this, o);
    frame->onLanguageChange = [this]() { ui->retranslateUi(this); };
}

Msg_LinkCH_Dlg::~Msg_LinkCH_Dlg()
{
    delete ui;
}

int Msg_LinkCH_Dlg::copyMode() const
{
    // Left to right is the fallback: 0 also comes back when neither button tested here is checked.
    if (ui->QRB_RightToLeft->isChecked()) return 1;
    if (ui->QRB_NoCopy->isChecked()) return 2;
    return 0;
}

void Msg_LinkCH_Dlg::on_QB_next_clicked()
{
    accept();
}

void Msg_LinkCH_Dlg::on_QB_skip_clicked()
{
    reject();
}

void Msg_LinkCH_Dlg::on_QB_CloseDlg_clicked()
{
    reject();
}
