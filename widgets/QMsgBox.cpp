/*
 * Shows a message and brings back a yes or no. ShowMsgBox() hands the request to an AskLoop and
 * returns its answer. QMsgBox fills a designed form: the button set decides which of three buttons
 * stay, and retranslate() gives them their words. QB_next and the Return key accept; the other
 * buttons, the title's close button and the timer all end in a rejected dialog.
 */
#include "widgets/QMsgBox.h"

#include "ui_QMsgBox.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"

#include <QShortcut>

bool ShowMsgBox(const QString &text, int kind, int buttons, int msec, QWidget *owner)
{
    // The caller is held here until the box is answered, so it must not keep the model lock
    // meanwhile.
    AssertNoModelLock("ShowMsgBox");
    AskLoop ask("message", owner);
    return ask.notice(text, kind, buttons, msec);
}

// autoClose is both a member and a child: its own destructor takes it off the child list before
// the dialog deletes its children.
QMsgBox::QMsgBox(QWidget *parent, const QString &msgText, int msgKind, int msgButtons, int msgMsec)
    : QDialog(parent), ui(new Ui::QMsgBox), buttons(msgButtons), msec(msgMsec), kind(msgKind), text(msgText),
      autoClose(this)
{
    // setupUi() also connects the on_..._clicked slots by object name, so renaming a button or its
    // slot breaks the link without a compile error.
    ui->setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options frame;
    frame.titleBottom = 24; // the top 25 pixels move the box
    auto *frameless = new FramelessFrame(this, frame);
    frameless->onLanguageChange = [this] { retranslate(); };
    // The first fill; the hook above repeats it on a language change. It reads kind and buttons,
    // which the initializer list has set.
    retranslate();
    // The picture name carries no extension; Qt tries those of the formats it can read.
    ui->QMsg_ICON->setPixmap(QPixmap(ThemePath + kindIcon(kind)));

    switch (buttons) {
    case 0:
        ui->QB_skip->hide();
        ui->QB_cancel->hide();
        break;
    case 1:
    case 4:
        ui->QB_skip->hide();
        break;
    case 6:
        ui->QB_cancel->hide();
        ui->QB_next->hide();
        break;
    case 3:
    default:
        break;
    }
    // Processor and file texts reach the box too; never take them as markup.
    ui->QMSG_content->setTextFormat(Qt::PlainText);
    ui->QMSG_content->setText(text);

    // A negative time starts no timer, like 0.
    autoClose.setSingleShot(true);
    // Closing a visible dialog rejects it, so a box that times out never counts as a yes.
    connect(&autoClose, &QTimer::timeout, this, &QWidget::close);
    if (msec > 0) autoClose.start(msec);

    ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    // Bound to the dialog and not to QB_next, so Return accepts even in set 6, where that button
    // is hidden.
    auto *returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &QMsgBox::on_QB_next_clicked);
}

QMsgBox::~QMsgBox()
{
    delete ui;
}

QString QMsgBox::kindTitle(int kind)
{
    switch (kind) {
    case 2:
        return tr("提示");
    case 3:
        return tr("错误");
    case 4:
        return tr("固件更新失败");
    case 5:
        return tr("固件更新成功");
    case 6:
        return tr("USB连接已断开");
    default:
        return tr("警告");
    }
}

QString QMsgBox::kindIcon(int kind)
{
    switch (kind) {
    case 2:
        return "MsgBox/Info_ico";
    case 3:
        return "MsgBox/Error_ico";
    case 4:
        return "MsgBox/Upgrade_fail";
    case 5:
        return "MsgBox/Upgrade_success";
    case 6:
        return "MsgBox/CloseUSB";
    default:
        return "MsgBox/Warn_ico";
    }
}

// Renews only the title and the button words; the message stays in the language it was passed in.
void QMsgBox::retranslate()
{
    const QString title = kindTitle(kind);
    ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
    switch (buttons) {
    case 0:
        ui->QB_next->setText(tr("确定"));
        break;
    case 1:
        ui->QB_cancel->setText(tr("取消"));
        ui->QB_next->setText(tr("确定"));
        break;
    case 3:
        ui->QB_skip->setText(tr("忽略"));
        ui->QB_cancel->setText(tr("取消"));
        ui->QB_next->setText(tr("确定"));
        break;
    case 4:
        ui->QB_cancel->setText(tr("否"));
        ui->QB_next->setText(tr("是"));
        break;
    case 6:
        ui->QB_skip->setText(tr("退出"));
        break;
    default:
        break; // three blank buttons
    }
}

void QMsgBox::on_QB_CloseDlg_clicked()
{
    close();
}

void QMsgBox::on_QB_skip_clicked()
{
    close();
}

void QMsgBox::on_QB_next_clicked()
{
    accept();
}

void QMsgBox::on_QB_cancel_clicked()
{
    reject();
}
