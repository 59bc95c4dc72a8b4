#include "channels/TitleRowBase.h"

#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "widgets/QMsgBox.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

const int SetupY = 21;

} // namespace

TitleRowBase::TitleRowBase(int linkKind, int ruleStartX, QWidget *parent)
    : QWidget(parent), m_linkKind(linkKind), m_ruleStartX(ruleStartX)
{}

TitleRowBase::~TitleRowBase()
{
    delete m_linkDlg.data(); // top level: nothing else owns it
}

void TitleRowBase::BindControls(const RowControls &controls)
{
    m_controls = controls;
    m_controls.setLink->hide();
}

void TitleRowBase::PlaceControls(int setupX, int linkX, int captionX, const QWidget *gainTitle)
{
    // A row lower than the set-up button's bottom edge at y 21 keeps the button inside it.
    QPushButton *setup = m_controls.setup;
    setup->move(setupX, std::min(SetupY, height() - setup->height()));
    m_controls.linkTitle->move(linkX - m_controls.linkTitle->width() / 2, TitleY);
    m_controls.caption->move(captionX, 0);
    // The range label ends at the row's bottom edge instead of running past it.
    const QRect gain = gainTitle->geometry();
    const int limitY = gain.y() + 15;
    m_controls.gainLimit->setGeometry(gain.center().x() - 45, limitY, m_controls.gainLimit->width(),
                                      std::min(16, height() - limitY));
}

bool TitleRowBase::RefusedWhileLocked(const QString &message, const char *where)
{
    if (!DataLockFlg) return false;
    AssertNoModelLock(where);
    ShowMsgBox(message, 1, 0, 2200, this);
    return true;
}

void TitleRowBase::on_QB_SetLink_clicked()
{
    if (DataLockFlg) return;
    if (SetLinkDlg *dlg = SetLinkDlg::OpenOrRaise(m_linkDlg, m_linkKind)) {
        connect(dlg, &SetLinkDlg::closeDlg, this, &TitleRowBase::On_CloseSetLink);
        connect(dlg, &SetLinkDlg::submitRegData, this, &TitleRowBase::On_SubmitReg);
    }
}

void TitleRowBase::On_CloseSetLink()
{
    SetLinkDlg::CloseLater(m_linkDlg);
}

void TitleRowBase::On_SubmitReg()
{
    emit submitReg(); // while the dialog is still open, so its texts are stored first
    On_CloseSetLink();
}

void TitleRowBase::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor("#36414c"));
    const QRect cap = m_controls.caption->geometry();
    const int c = cap.center().y();
    p.drawLine(m_ruleStartX, c, cap.x(), c);
    p.drawLine(cap.x() + cap.width(), c, width(), c);
}
