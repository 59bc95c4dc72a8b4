/*
 * Shows one remembered text as a menu row with a small delete button at its left edge, and reports
 * either action together with that text. A left release on the row emits clicked, while the
 * button's click goes through On_Del_Item_Func to delItem. Entering and leaving set mHover and ask
 * for a repaint, which fills the row blue.
 */
#include "sheet/CPFMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

CPFMenuItem::CPFMenuItem(QWidget *parent, const QString &text) : QWidget(parent), mTitleText(text)
{
    setMinimumHeight(30);
    titleLabel = new QLabel(text);
    titleLabel->setObjectName("CFP_MenuTitle");
    titleLabel->setWordWrap(true);
    delButton = new QPushButton(this);
    delButton->setFixedSize(20, 20);
    delButton->setCursor(Qt::PointingHandCursor);
    delButton->setObjectName("CFP_MenuDelBtn");
    delButton->move(0, 5);
    layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleLabel);
    setLayout(layout);
    // setLayout makes the label a child after the button and so stacks it on top; raising the
    // button keeps it visible and clickable.
    delButton->raise();
    connect(delButton, &QPushButton::clicked, this, &CPFMenuItem::On_Del_Item_Func);
}

CPFMenuItem::~CPFMenuItem()
{
    delete titleLabel;
    delete delButton;
    delete layout;
}

void CPFMenuItem::On_Del_Item_Func()
{
    emit delItem(mTitleText);
}

void CPFMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit clicked(mTitleText);
}

void CPFMenuItem::enterEvent(QEvent *)
{
    mHover = true;
    update();
}

void CPFMenuItem::leaveEvent(QEvent *)
{
    mHover = false;
    update();
}

void CPFMenuItem::paintEvent(QPaintEvent *)
{
    if (!mHover) return;
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.fillRect(rect(), QColor("#4fa5ff"));
}
