/*
 * Shows the transfer's progress and refuses to close until Finish is called. SetHexPersent takes
 * the number of packs done, moves the bar and rewrites the status line through SetHexProcess. The
 * flag ended is the one gate: reject and closeEvent both test it, and Finish sets it before
 * closing.
 */
#include "tools/UpgradeProcessDlg.h"

#include "core/UpgradeData.h"
#include "widgets/FramelessFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>

UpgradeProcessDlg::UpgradeProcessDlg(QWidget *parent) : QDialog(parent)
{
    if (objectName().isEmpty()) setObjectName("UpgradeProcessDlg");
    setFixedSize(330, 228);
    setWindowTitle(tr("固件升级中，请勿关闭"));
    label = new QLabel(this);
    label->setObjectName("Qlabel_Upgrade_Text");
    label->setGeometry(0, 196, 331, 21);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(tr("固件升级中，请勿关闭！"));
    progress = new QProgressBar(this);
    progress->setObjectName("QUpgrade_Bar");
    progress->setGeometry(20, 170, 291, 20);
    progress->setTextVisible(false);
    progress->setValue(24);
    progress->setRange(0, 0); // busy until the transfer counts
    FramelessFrame::SetWindowFlags(this);
    setAttribute(Qt::WA_TranslucentBackground);
    FramelessFrame::Options o;
    o.titleBottom = 149;
    new FramelessFrame(this, o);
    // Percent per pack, worked out once, so UpgradePackCount must be set before the dialog is
    // built. With 400 packs it is 0.25, and report 100 reads "25.00%"; a count of zero gives 0
    // instead of a division by zero.
    factor = UpgradePackCount > 0 ? 100.0 / UpgradePackCount : 0.0;
}

void UpgradeProcessDlg::SetHexProcess(const QString &text)
{
    label->setText(tr("固件升级中，当前进度：%1").arg(text));
}

void UpgradeProcessDlg::SetHexPersent(int n)
{
    // The bar leaves its busy state on the report after 2: report 2 sets the value, and report 3
    // finds it and sets the maximum. Reports that skip 2 would leave it busy.
    if (progress->value() == 2) progress->setMaximum(UpgradePackCount);
    if (n > 1) progress->setValue(n);
    SetHexProcess(QString::number(n * factor, 'f', 2) + "%");
    if (n == UpgradePackCount) label->setText(tr("固件更新完成！"));
}

void UpgradeProcessDlg::Finish()
{
    // Must precede close(), or closeEvent would ignore it.
    ended = true;
    close();
}

void UpgradeProcessDlg::reject()
{
    if (ended) QDialog::reject();
}

void UpgradeProcessDlg::closeEvent(QCloseEvent *event)
{
    if (!ended) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpgradeProcessDlg::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void UpgradeProcessDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape would leave a transfer running without its window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
