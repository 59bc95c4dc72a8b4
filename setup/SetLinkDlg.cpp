/*
 * Shows one link set as check boxes and writes it back when confirmed. SetLinkType must run before
 * the dialog is used: it picks the input or output set, loads the boxes and notes the loaded flags
 * in shown. Later model changes are compared with shown, so only boxes whose stored flag changed
 * are reloaded. The buttons just emit signals; the dialog stays open until its owner acts on them.
 */
#include "setup/SetLinkDlg.h"

#include "ui_SetLinkDlg.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"

#include <QCheckBox>

SetLinkDlg::SetLinkDlg(QWidget *parent)
    : QDialog(parent), ModelView(this, "LinkSettings"), ui(new Ui::SetLinkDlg)
{
    ui->setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 0;
    o.titleBottom = 24;
    frame = new FramelessFrame(this, o);
    // retranslateUi writes the form's own texts again, so the title that depends on the type has
    // to be set after it.
    frame->onLanguageChange = [this]() {
        ui->retranslateUi(this);
        applyTitle();
    };
    // The lookup by name makes list index i match QCB_Config i whatever the order in the form; it
    // needs setupUi to have run.
    for (int i = 0; i < LinkSetCount; ++i)
        boxes << findChild<QCheckBox *>(QStringLiteral("QCB_Config%1").arg(i));
}

SetLinkDlg::~SetLinkDlg()
{
    delete ui;
}

void SetLinkDlg::SetLinkType(int mType)
{
    type = mType;
    uint8_t set[LinkSetCount];
    {
        ModelLocker lock;
        for (int i = 0; i < LinkSetCount; ++i) set[i] = mType == CHKindIn ? InLinkSet[i] : OutLinkSet[i];
    }
    shown.clear();
    for (int i = 0; i < LinkSetCount; ++i) {
        boxes[i]->setChecked(set[i] != 0);
        shown << (set[i] != 0);
    }
    if (mType == CHKindIn) {
        // Inputs have no delay: its box goes, and the others close the gap.
        ui->QCB_Config3->move(40, 100);
        ui->QCB_Config4->move(190, 100);
        ui->QCB_Config2->move(40, 130);
        ui->QCB_Config5->hide();
    }
    applyTitle();
}

void SetLinkDlg::applyTitle()
{
    const QString title = type == CHKindIn ? tr("输入联调设置") : tr("输出联调设置");
    ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
}

void SetLinkDlg::reject()
{
    emit closeDlg();
    QDialog::reject();
}

void SetLinkDlg::on_QB_CloseDlg_clicked()
{
    emit closeDlg();
}

void SetLinkDlg::on_QB_skip_clicked()
{
    emit closeDlg();
}

// The set and its digit text are rebuilt together under one lock: boxes 0, 2 and 4 checked give
// "024" and ones in those entries. The signal goes out after the lock is released, so connected
// slots do not run under it.
void SetLinkDlg::on_QB_next_clicked()
{
    {
        ModelLocker lock;
        uint8_t *set = type == CHKindIn ? InLinkSet : OutLinkSet;
        QString &text = type == CHKindIn ? InLinkSetText : OutLinkSetText;
        text.clear();
        for (int i = 0; i < LinkSetCount; ++i) set[i] = 0;
        // A hidden box counts with the state it was loaded with, so the input
        // delay flag survives a save of the input settings.
        for (int i = 0; i < LinkSetCount; ++i) {
            if (boxes[i]->objectName() == QStringLiteral("QCB_Config%1").arg(i) && boxes[i]->isChecked()) {
                text += QChar('0' + i);
                set[i] = 1;
            }
        }
    }
    emit submitRegData();
}

SetLinkDlg *SetLinkDlg::OpenOrRaise(QPointer<SetLinkDlg> &slot, int type)
{
    if (slot) {
        slot->show();
        slot->activateWindow();
        return nullptr;
    }
    slot = new SetLinkDlg(nullptr);
    slot->SetLinkType(type);
    slot->show();
    return slot;
}

void SetLinkDlg::CloseLater(QPointer<SetLinkDlg> &slot)
{
    if (!slot) return;
    // The slot is emptied before the deferred delete, so an OpenOrRaise in between makes a new
    // dialog instead of raising the dying one.
    SetLinkDlg *dlg = slot;
    slot = nullptr;
    DeleteWindowLater(dlg);
}

ModelChangeSet SetLinkDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::Links);
}

void SetLinkDlg::FollowModelChanges(const ModelChangeSet &)
{
    uint8_t set[LinkSetCount];
    {
        ModelLocker lock;
        for (int i = 0; i < LinkSetCount; ++i) set[i] = type == CHKindIn ? InLinkSet[i] : OutLinkSet[i];
    }
    // A tick not yet confirmed stays until the stored flag it started from changes.
    for (int i = 0; i < LinkSetCount; ++i) {
        // With stored flag 0 and a fresh tick, shown is still false and equals the store, so the
        // tick stays. Once the store becomes 1, shown and box both take it.
        if (i < shown.size() && shown[i] == (set[i] != 0)) continue;
        if (i >= shown.size()) shown << false;
        shown[i] = set[i] != 0;
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setChecked(shown[i]);
    }
}
