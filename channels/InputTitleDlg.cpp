#include "channels/InputTitleDlg.h"

#include "ui_InputTitleDlg.h"

#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "setup/SetLinkDlg.h"
#include "widgets/NumLabel.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QPainter>
#include <algorithm>

namespace {

const char *const TitleNames[InputTitleDlg::TitleCount] = {
    "label_EQ_Title", "label_LP_Title", "label_Phase_Title", "label_Gain_Title", "label_Mute_Title"};
const int TitleWidths[InputTitleDlg::TitleCount] = {46, 46, 46, 60, 40};

} // namespace

InputTitleDlg::InputTitleDlg(QWidget *parent) : QWidget(parent), ui(new Ui::InputTitleDlg)
{
    ui->setupUi(this);
    ui->QB_SetLink->hide();
    const QString usbNormal = ThemePublicPath + "USB_Link_Normal";
    const QString usbSel = ThemePublicPath + "USB_Link_Sel";
    ui->QUSB_Link->setPixmaps(usbNormal, usbNormal, usbSel, usbSel, QString(), QString());
    for (int i = 0; i < TitleCount; ++i) {
        titles[i] = new NumLabel(this);
        titles[i]->setObjectName(TitleNames[i]);
        titles[i]->setFixedWidth(TitleWidths[i]);
        titles[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    titles[0]->setText(QStringLiteral("EQ"));
    Retranslate(true);
}

InputTitleDlg::~InputTitleDlg()
{
    delete setLinkDlg.data(); // top level: nothing else owns it
    delete ui;
}

void InputTitleDlg::Retranslate(bool mTitleOnly)
{
    titles[1]->setText(tr("分频器"));
    titles[2]->setText(tr("相位"));
    titles[3]->setText(tr("音量(dB)"));
    titles[4]->setText(tr("静音"));
    if (mTitleOnly) return;
    ui->retranslateUi(this);
    ui->QUSB_Link->setText(QString());
}

void InputTitleDlg::ResetTitlePosition()
{
    const int w = width();
    // The header is 50 high: the set-up button (30 high) keeps its bottom edge inside it.
    ui->QB_SetInputType->move(InColumnX[1], std::min(21, height() - ui->QB_SetInputType->height()));
    for (int i = 0; i < TitleCount; ++i) titles[i]->move(InColumnX[2 + i], 23);
    QLabel *caption = ui->QCHTypelabelName_Input;
    caption->move((w - 50) / 2 + caption->width() / 2, 0);
    ui->label_link_title->move(InColumnX[7] - ui->label_link_title->width() / 2, 23);
    const QRect gain = titles[3]->geometry();
    // The range label ends at the header's bottom edge instead of running past it.
    const int limitY = gain.y() + 15;
    ui->Qlabel_Gain_Limit->setGeometry(gain.center().x() - 45, limitY, ui->Qlabel_Gain_Limit->width(),
                                       std::min(16, height() - limitY));
}

void InputTitleDlg::SetUSBLink(bool mFlag)
{
    ui->QUSB_Link->setSelected(mFlag, true);
}

void InputTitleDlg::on_QUSB_Link_clicked()
{
    // The look follows the link only through SetUSBLink, once it is made or dropped.
    emit USB_Click(!ui->QUSB_Link->isSelected());
}

void InputTitleDlg::on_QB_SetInputType_clicked()
{
    if (DataLockFlg) {
        AssertNoModelLock("InputTitleDlg::on_QB_SetInputType_clicked");
        ShowMsgBox(tr("数据已加密!"), 1, 0, 2200);
        return;
    }
    {
        ModelLocker lock;
        KeepInputSetupFlg = 1;
    }
    emit InputType_Clicked();
}

void InputTitleDlg::on_QB_SetLink_clicked()
{
    if (DataLockFlg) return;
    if (SetLinkDlg *dlg = SetLinkDlg::OpenOrRaise(setLinkDlg, CHKindIn)) {
        connect(dlg, &SetLinkDlg::closeDlg, this, &InputTitleDlg::On_CloseSetLink);
        connect(dlg, &SetLinkDlg::submitRegData, this, &InputTitleDlg::On_SubmitReg);
    }
}

void InputTitleDlg::On_CloseSetLink()
{
    SetLinkDlg::CloseLater(setLinkDlg);
}

void InputTitleDlg::On_SubmitReg()
{
    emit submitReg();
    On_CloseSetLink();
}

void InputTitleDlg::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor("#36414c"));
    const QRect cap = ui->QCHTypelabelName_Input->geometry();
    const int c = cap.center().y();
    p.drawLine(50, c, cap.x(), c);
    p.drawLine(cap.x() + cap.width(), c, width(), c);
}
