/*
 * Names the two channels of a pair from their role codes and draws the bracket that joins the
 * captions. The owner sets mIndex and mType and then calls UpdateLinkName, since setting them
 * refreshes nothing; later changes to the system record call it through FollowModelChanges.
 * IsPairShown is a separate static test of whether a pair gets a caption at all.
 */
#include "setup/CH_LinkDlg.h"

#include "ui_CH_LinkDlg.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"

#include <QPainter>

CH_LinkDlg::CH_LinkDlg(QWidget *parent)
    : QWidget(parent), ModelView(this, "PairCaption"), ui(new Ui::CH_LinkDlg)
{
    ui->setupUi(this);
}

CH_LinkDlg::~CH_LinkDlg()
{
    delete ui;
}

// Gives the position half of a role, while DriverCaption gives the other half from the same code:
// 13 reads "后左" here and "高频" there. A new role code needs a case in both.
QString CH_LinkDlg::SideCaption(int role)
{
    switch (role) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return tr("前左");
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return tr("前右");
    case 13:
    case 14:
    case 15:
    case 25:
    case 30:
        return tr("后左");
    case 16:
    case 17:
    case 18:
    case 26:
    case 31:
        return tr("后右");
    case 20:
        return tr("前");
    case 22:
        return tr("左超低");
    case 23:
        return tr("右超低");
    case 27:
        return tr("左环绕");
    case 28:
        return tr("右环绕");
    case 29:
        return tr("后");
    default:
        return tr("空");
    }
}

QString CH_LinkDlg::DriverCaption(int role)
{
    switch (role) {
    case 1:
    case 7:
    case 13:
    case 16:
        return tr("高频");
    case 2:
    case 8:
    case 25:
    case 26:
        return tr("中频");
    case 3:
    case 9:
    case 14:
    case 17:
        return tr("低频");
    case 4:
    case 10:
        return tr("中高频");
    case 5:
    case 11:
    case 30:
    case 31:
        return tr("中低频");
    case 6:
    case 12:
    case 15:
    case 18:
        return tr("全频");
    case 20:
    case 29:
        return tr("中置");
    case 22:
    case 23:
        return tr("超低");
    case 27:
    case 28:
        return tr("环绕");
    default:
        return tr("空");
    }
}

bool CH_LinkDlg::IsPairShown(int type, int k)
{
    // Keeps 2k and 2k + 1 inside the role arrays for the reads below.
    if (k < 0 || k >= AnalogPairCount) return false;
    ModelLocker lock;
    if (type == CHKindIn) {
        const bool hi = SysData.SourceEnable[3] != 0;
        const bool aux = SysData.SourceEnable[4] != 0;
        // A disabled kind adds no channels. With 4 high-level and 2 AUX inputs there are 3 pairs,
        // k 0 to 2; with high level disabled just pair 0 is left.
        const int pairs = ((hi ? SysData.HiLevelCHNum : 0) + (aux ? SysData.AUXCHNum : 0)) / 2;
        return Check_InPair_Template(k) && k < pairs &&
               Check_Role_Pair(SysData.InRole[2 * k], SysData.InRole[2 * k + 1]);
    }
    // Any type other than CHKindIn is treated as outputs. An odd last channel has no partner: 7
    // outputs give pairs 0 to 2.
    return SysData.OutModeType != 0 && k < SysData.OutCHNum / 2 &&
           Check_Role_Pair(SysData.OutRole[2 * k], SysData.OutRole[2 * k + 1]);
}

void CH_LinkDlg::UpdateLinkName()
{
    // An index out of range leaves both roles at 0, so all three captions read "空". For index 2
    // the roles come from entries 4 and 5.
    int first = 0;
    int second = 0;
    if (mIndex >= 0 && mIndex < AnalogPairCount) {
        ModelLocker lock;
        const uint8_t *roles = mType == CHKindIn ? SysData.InRole : SysData.OutRole;
        first = roles[2 * mIndex];
        second = roles[2 * mIndex + 1];
    }
    ui->Qlabel_CHLink_Top->setText(SideCaption(first));
    ui->Qlabel_CHLink_Bottom->setText(SideCaption(second));
    // One driver caption serves both channels, taken from the first, as IsPairShown asks for two
    // roles that match as a pair.
    ui->Qlabel_CHLink_Right->setText(DriverCaption(first));
}

void CH_LinkDlg::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#77a2bf"), 1, Qt::DashLine));
    p.setBrush(QColor("#121d27"));
    p.setOpacity(0.5);
    p.drawRoundedRect(QRect(0, 0, width(), height()), 4, 4);

    p.setPen(QPen(QColor("#46535f"), 1, Qt::SolidLine));
    p.setOpacity(1);
    // The label positions are read at each paint, so the lines follow the layout. The vertical
    // line stops 10 pixels short of each side caption's centre, and the branch ends 5 pixels
    // before the driver caption.
    const QPoint top = ui->Qlabel_CHLink_Top->geometry().center();
    const QPoint bottom = ui->Qlabel_CHLink_Bottom->geometry().center();
    const QRect right = ui->Qlabel_CHLink_Right->geometry();
    p.drawLine(QPoint(top.x(), top.y() + 10), QPoint(bottom.x(), bottom.y() - 10));
    p.drawLine(QPoint(top.x(), right.center().y()), QPoint(right.x() - 5, right.center().y()));
}

ModelChangeSet CH_LinkDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void CH_LinkDlg::FollowModelChanges(const ModelChangeSet &)
{
    UpdateLinkName();
}
