/*
 * Applies each change the moment it is made; there is no OK step. The constructor loads both
 * controls before connecting them. A new delay goes from the box through On_Spin_Changed into the
 * model, and a delay changed elsewhere comes back through FollowModelChanges with the box's
 * signals blocked, so the two paths cannot feed each other. The model lock is held just long
 * enough to copy or store a value, not while a widget is set.
 */
#include "setup/Advanced_Dlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/FramelessFrame.h"
#include "widgets/WindowState.h"

Advanced_Dlg::Advanced_Dlg(QWidget *parent) : QDialog(parent), ModelView(this, "Advanced")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});
    frame->onLanguageChange = [this]() { Retranslate(); };

    int delay;
    {
        ModelLocker lock;
        delay = SysData.ShutdownDelay;
    }
    ui.QBtn_MQ_Switch->setChecked(MarqueeOffFlg != 0);
    ui.QSP_DelayOff->setSpecialValueText(tr("关闭"));
    // Set before the value: a spin box starts with a maximum of 99 and would cut a stored 200 down
    // to it. At 0, the minimum, it shows the special text.
    ui.QSP_DelayOff->setRange(0, 255);
    ui.QSP_DelayOff->setValue(delay);
    // Connected after loading, so that opening writes nothing.
    connect(ui.QSP_DelayOff, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Advanced_Dlg::On_Spin_Changed);
    connect(ui.QBtn_MQ_Switch, &QPushButton::clicked, this, &Advanced_Dlg::On_MQSwitch_clicked);
}

void Advanced_Dlg::Retranslate()
{
    const QSignalBlocker block(ui.QSP_DelayOff);
    ui.retranslateUi(this);
    ui.QSP_DelayOff->setSpecialValueText(tr("关闭"));
}

void Advanced_Dlg::On_MQSwitch_clicked(bool mFlag)
{
    {
        ModelLocker lock;
        MarqueeOffFlg = mFlag ? 1 : 0;
    }
    WriteMarqueeFlag(mFlag);
    emit resetMQ();
}

void Advanced_Dlg::On_Spin_Changed(int nPos)
{
    if (nPos < 0 || nPos > 255) return;
    SystemEdit edit; // advanced settings may change while the tuning is locked: a system write
    if (edit.ShutdownDelay() != nPos) edit.ShutdownDelay() = uint8_t(nPos);
}

void Advanced_Dlg::DelayOffStepUp()
{
    if (ui.QSP_DelayOff->value() >= 255) return;
    int delay;
    {
        ModelLocker lock;
        delay = SysData.ShutdownDelay;
    }
    // Steps from the stored delay; setValue clamps to the range. If the box already shows the
    // result it emits no signal, so the explicit call below stores it; otherwise that call finds
    // nothing to change.
    ui.QSP_DelayOff->setValue(delay + 1);
    On_Spin_Changed(ui.QSP_DelayOff->value());
}

void Advanced_Dlg::DelayOffStepDown()
{
    if (ui.QSP_DelayOff->value() <= 0) return;
    int delay;
    {
        ModelLocker lock;
        delay = SysData.ShutdownDelay;
    }
    ui.QSP_DelayOff->setValue(delay - 1);
    On_Spin_Changed(ui.QSP_DelayOff->value());
}

void Advanced_Dlg::on_QB_CloseDlg_clicked()
{
    close();
}

int Advanced_Dlg::exec()
{
    AssertNoModelLock("Advanced_Dlg::exec");
    return QDialog::exec();
}

ModelChangeSet Advanced_Dlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void Advanced_Dlg::FollowModelChanges(const ModelChangeSet &)
{
    int delay;
    {
        ModelLocker lock;
        delay = SysData.ShutdownDelay;
    }
    if (ui.QSP_DelayOff->value() == delay) return; // typed text stays while its value did not change
    const QSignalBlocker quiet(ui.QSP_DelayOff);
    ui.QSP_DelayOff->setValue(delay);
}
