/*
 * Builds the header row over the input strips and lines its titles up with their columns.
 * ResetTitlePosition reads InColumnX, so an input strip must have stored its positions first. The
 * two buttons handled here only emit signals; the USB button's look comes back through SetUSBLink.
 */
#include "channels/InputTitleDlg.h"

#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"

namespace {

// Names, widths and m_titles share one order, and title i stands over column 2 + i.
const char *const TitleNames[InputTitleDlg::TitleCount] = {
    "label_EQ_Title", "label_LP_Title", "label_Phase_Title", "label_Gain_Title", "label_Mute_Title"};
const int TitleWidths[InputTitleDlg::TitleCount] = {46, 46, 46, 60, 40};
const int RuleStartX = 50; // the rule leaves room for the USB button

} // namespace

InputTitleDlg::InputTitleDlg(QWidget *parent) : TitleRowBase(CHKindIn, RuleStartX, parent)
{
    ui.setupUi(this);
    BindControls({ui.QCHTypelabelName_Input, ui.Qlabel_Gain_Limit, ui.label_link_title, ui.QB_SetInputType,
                  ui.QB_SetLink});
    const QString usbNormal = ThemePublicPath + "USB_Link_Normal";
    const QString usbSel = ThemePublicPath + "USB_Link_Sel";
    ui.QUSB_Link->setPixmaps(usbNormal, usbNormal, usbSel, usbSel, QString(), QString());
    for (int i = 0; i < TitleCount; ++i) {
        m_titles[i] = new NumLabel(this);
        m_titles[i]->setObjectName(TitleNames[i]);
        m_titles[i]->setFixedWidth(TitleWidths[i]);
        m_titles[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    m_titles[0]->setText(QStringLiteral("EQ"));
    // Only the column titles are needed here, as setupUi has already set the form's own texts.
    Retranslate(true);
}

void InputTitleDlg::Retranslate(bool mTitleOnly)
{
    m_titles[1]->setText(tr("分频器"));
    m_titles[2]->setText(tr("相位"));
    m_titles[3]->setText(tr("音量(dB)"));
    m_titles[4]->setText(tr("静音"));
    if (mTitleOnly) return;
    ui.retranslateUi(this);
    // Has to follow retranslateUi, which can write a form text back onto the picture button.
    ui.QUSB_Link->setText(QString());
}

void InputTitleDlg::ResetTitlePosition()
{
    for (int i = 0; i < TitleCount; ++i) m_titles[i]->move(InColumnX[2 + i], TitleY);
    // A row 850 wide with a caption 100 wide gives 400 + 50 = 450.
    const int captionX = (width() - 50) / 2 + ui.QCHTypelabelName_Input->width() / 2;
    PlaceControls(InColumnX[1], InColumnX[7], captionX, m_titles[3]);
}

void InputTitleDlg::SetUSBLink(bool mFlag)
{
    ui.QUSB_Link->setSelected(mFlag, true);
}

void InputTitleDlg::on_QUSB_Link_clicked()
{
    // The look follows the link only through SetUSBLink, once it is made or dropped.
    emit USB_Click(!ui.QUSB_Link->isSelected());
}

void InputTitleDlg::on_QB_SetInputType_clicked()
{
    // While the tuning is locked, neither the flag is set nor the signal sent.
    if (RefusedWhileLocked(tr("数据已加密!"), "InputTitleDlg::on_QB_SetInputType_clicked")) return;
    {
        ModelLocker lock;
        // Set before the signal, so a slot called directly by it already sees the flag.
        KeepInputSetupFlg = 1;
    }
    emit InputType_Clicked();
}
