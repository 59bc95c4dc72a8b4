#include "tools/UpgradeDlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/StartFolder.h"
#include "core/UpgradeData.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"
#include "widgets/QMsgBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

std::function<QString(const QString &dir)> UpgradeDlg::FileDialog;

UpgradeDlg::UpgradeDlg(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleBottom = 24;
    auto *frame = new FramelessFrame(this, o);
    frame->onLanguageChange = [this] { ui.retranslateUi(this); };
    ui.m_EHexFile->setText(HexFilePath);
    ui.QButton_Upgrade->installEventFilter(this);
}

bool UpgradeDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Once the processors are listed, a press drops their menu down.
    if (watched == ui.QButton_Upgrade && devMenu &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        DropDeviceMenu();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void UpgradeDlg::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void UpgradeDlg::on_m_bBrowse_clicked()
{
    const QString start = DialogStartFolder(HexDirPath);
    QString name;
    if (FileDialog) {
        name = FileDialog(start);
    } else {
        // On the heap: this dialog (its parent) may go while it is open.
        QPointer<QFileDialog> dlg =
            new QFileDialog(this, tr("请选择固件文件"), start, "files(*.bin);;All files (*.*)");
        dlg->setAcceptMode(QFileDialog::AcceptOpen);
        dlg->setFileMode(QFileDialog::ExistingFile);
        // A file is no part of the tuning or the link: only this dialog's life counts
        // (the processor is often plugged in while the file is looked for).
        AskLoop ask("firmware file dialog", this);
        ask.ownerOnly();
        ask.run(dlg, [&] {
            if (dlg && !dlg->selectedFiles().isEmpty()) name = dlg->selectedFiles().first();
        });
        delete dlg;
        if (ask.ownerGone()) return;
    }
    fileName = name;
    if (!name.isEmpty()) {
        HexFilePath = name;
        HexDirPath = QFileInfo(name).absolutePath();
        ui.m_EHexFile->setText(name);
        WriteHexFileSettings(HexFilePath, HexDirPath);
        return;
    }
    if (HexFilePath.isEmpty()) ShowMsgBox(tr("请选择固件文件"), 1, 0, 2200, this);
}

bool UpgradeDlg::CheckHexFile()
{
    // Only a regular file is opened: a pipe or a device would block the
    // window in open() or read(). Anything else counts as one that cannot be opened.
    QFile f(HexFilePath);
    if (!IsRegularFile(HexFilePath) || !f.open(QIODevice::ReadOnly)) {
        HexFilePath.clear();
        ShowMsgBox(tr("更新固件错误!"), 3, 0, 0, this);
        return false;
    }
    f.close();
    if (!ReadFirmwareFile(HexFilePath, image)) {
        ClearFirmwareImage();
        ShowMsgBox(tr("更新固件错误!"), 3, 0, 0, this);
        return false;
    }
    return true;
}

void UpgradeDlg::CommitImage()
{
    CommitFirmwareImage(image);
}

void UpgradeDlg::on_QButton_Upgrade_clicked()
{
    if (devMenu) {
        DropDeviceMenu();
        return;
    }
    // The file is checked first: a refused file leaves the link as it is.
    if (!CheckHexFile()) return;
    UpgradeDevList.clear();
    emit updateUSB();
    if (UpgradeDevList.isEmpty()) {
        ShowMsgBox(tr("没有连接可以打开！"), 1, 0, 2200, this);
        return;
    }
    if (UpgradeDevList.size() == 1) {
        Start(0);
        return;
    }
    delete devMenu;
    devMenu = new QMenu(this);
    for (int i = 0; i < UpgradeDevList.size(); ++i) {
        auto *a = new QAction(QString("USB%1").arg(i + 1), this);
        a->setData(i);
        devMenu->addAction(a);
    }
}

// The menu runs through the helper, below the button as Qt's own button menu
// would; the choice is applied once its loop has returned.
void UpgradeDlg::DropDeviceMenu()
{
    QPushButton *button = ui.QButton_Upgrade;
    button->setDown(true);
    const QPointer<QPushButton> pressed(button);
    AskLoop ask("upgrade processor menu", this);
    // A processor plugged in or out meanwhile changes what the entries name:
    // then the choice is refused with the helper's message.
    ask.run(devMenu, button->mapToGlobal(QPoint(0, button->height())),
            [this](QAction *chosen) { On_Select_USB(chosen); });
    if (pressed) pressed->setDown(false);
}

void UpgradeDlg::On_Select_USB(QAction *mAct)
{
    if (!mAct) return;
    const int index = mAct->data().toInt();
    // The file shown now is the one that goes: another one (or one that must
    // be refused) may have been picked since the menu was built.
    const QPointer<UpgradeDlg> self(this);
    const bool ok = CheckHexFile();
    if (!self || !ok || isHidden()) return;
    Start(index);
}

void UpgradeDlg::Start(int index)
{
    if (index < 0 || index >= UpgradeDevList.size()) return;
    UpgradeDevIndex = index;
    CommitImage();
    emit openProcess();
    close();
}

void UpgradeDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void UpgradeDlg::on_QButton_Cancle_clicked()
{
    close();
}
