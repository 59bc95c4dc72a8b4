/*
 * Turns mouse input on a link button into either a delayed menu or a double-click signal, and
 * writes the chosen group to the model. A left press starts clickTimer; a double click stops it,
 * otherwise its timeout opens the menu through AskLoop, and the picked action reaches
 * SLOT_Link_Changed. That slot stores the group in the link table and in the tuning record, then
 * refreshes the text and emits mouseClicked. Group 0 means unlinked throughout.
 */
#include "channels/CustomButton.h"

#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/AskLoop.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {
constexpr int ClickDelayMs = 220; // long enough to tell a double click from a click
}

CustomButton::CustomButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    connect(&clickTimer, &QTimer::timeout, this, &CustomButton::slotTimerTimeOut);
}

QMenu *CustomButton::LinkMenu()
{
    if (!linkMenu) BuildLinkMenu();
    return linkMenu;
}

void CustomButton::BuildLinkMenu()
{
    linkMenu = new QMenu(this);
    linkMenu->setObjectName("QMenu_LinkBtn");
    for (int k = 1; k <= 9; ++k) {
        auto *act = new QWidgetAction(linkMenu);
        auto *label = new QLabel;
        // Each label needs its own name because the style sheet below selects by it; only the
        // first entry goes without a top border.
        const QString name = "LinkActLabel" + QString::number(k);
        label->setObjectName(name);
        label->setText(k <= 8 ? tr("联调 ") + QString::number(k) : tr("取消联调"));
        label->setFixedSize(80, 30);
        label->setAlignment(Qt::AlignCenter);
        const QString border = k == 1 ? QString() : QStringLiteral("border-top:1px solid #8b969d;");
        label->setStyleSheet("QLabel#" + name + "{color:#010001;background:#c7cdd1;" + border + "}" +
                             "QLabel#" + name + ":hover{background:#58646e;color:#fff;}");
        act->setDefaultWidget(label);
        // Entries 1 to 8 carry their own number and the ninth carries 0, so unlinking is stored by
        // the same path as a group.
        act->setData(k <= 8 ? k : 0);
        linkMenu->addAction(act);
    }
}

void CustomButton::RebuildLinkMenu()
{
    if (!linkMenu) return;
    delete linkMenu;
    // The null pointer is what makes LinkMenu build a new menu.
    linkMenu = nullptr;
}

// A route outside its table gives 0, the same as an unlinked channel, so the button then shows no
// text.
int CustomButton::CurrentGroup() const
{
    ModelLocker lock;
    if (mType == CHKindOut) return mRoute >= 0 && mRoute < OutCHCount ? OutLinkGroup[mRoute] : 0;
    return mRoute >= 0 && mRoute < InCHCount ? InLinkGroup[mRoute] : 0;
}

void CustomButton::UpdateLinkText()
{
    const int g = CurrentGroup();
    setText(g != 0 ? QString::number(g) : QString());
}

void CustomButton::slotTimerTimeOut()
{
    // The timer is not single-shot: without this stop it would fire again every 220 ms.
    clickTimer.stop();
    if (DataLockFlg) return; // nothing to choose while the tuning is locked
    AskLoop ask("link menu", this);
    ask.run(LinkMenu(), mapToGlobal(QPoint(width(), 0)), [this](QAction *a) { SLOT_Link_Changed(a); });
}

void CustomButton::SLOT_Link_Changed(QAction *mAct)
{
    if (!mAct || DataLockFlg) return;
    const int g = mAct->data().toInt();
    if (g < 0 || g > 8) return;
    if (g == CurrentGroup()) return; // the group it is in: nothing changed, nothing to tell
    {
        // The edit ends with this block, before UpdateLinkText takes the model lock and before
        // mouseClicked reaches its listeners.
        TuningEdit edit;
        if (!edit) return;
        if (mType == CHKindOut) {
            if (mRoute < 0 || mRoute >= OutCHCount) return;
            OutLinkGroup[mRoute] = g;
            edit.Out(mRoute).LinkGroup = uint8_t(g);
        } else {
            if (mRoute < 0 || mRoute >= InCHCount) return;
            InLinkGroup[mRoute] = g;
            edit.In(mRoute).LinkGroup = uint8_t(g);
        }
    }
    UpdateLinkText();
    emit mouseClicked();
}

void CustomButton::mousePressEvent(QMouseEvent *event)
{
    // Not passed on: the button never toggles itself; the strip keeps the checked state.
    if (event->button() == Qt::LeftButton) clickTimer.start(ClickDelayMs);
}

void CustomButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit rightButtonClicked(event->globalPos());
}

void CustomButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Qt's default double-click handler calls mousePressEvent, which starts the timer again.
        // The stop must therefore follow the base call, or the menu would open as well.
        clickTimer.stop();
        emit doubleClicked();
    }
}
