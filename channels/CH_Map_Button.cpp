#include "channels/CH_Map_Button.h"

#include "channels/MyMenuItem.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/AskLoop.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {
// Re-applying an unchanged style sheet repolishes the button; a refresh of all strips would pay it 35 times.
void SetSheet(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

QString FontRule()
{
    return LangType == 1 ? QStringLiteral("font-size:9px;") : QStringLiteral("font-size:12px;");
}
} // namespace

CH_Map_Button::CH_Map_Button(QWidget *parent) : QPushButton(parent)
{
    TakeCaptions();
    connect(this, &QPushButton::clicked, this, &CH_Map_Button::popupmenu);
}

const uint8_t *CH_Map_Button::RoleTable() const
{
    if (CHType == CHKindIn) return SysData.InRole;
    if (CHType == CHKindOut) return SysData.OutRole;
    return nullptr;
}

QMenu *CH_Map_Button::RoleMenu()
{
    if (!roleMenu) BuildMenu();
    return roleMenu;
}

QAction *CH_Map_Button::RoleAction(int role)
{
    RoleMenu();
    return role >= 0 && role < RoleCount ? roleActs[role] : nullptr;
}

void CH_Map_Button::TakeCaptions()
{
    for (int r = 0; r < RoleCount; ++r) captions[r] = RoleCaption(r, "CH_Map_Button");
}

void CH_Map_Button::BuildMenu()
{
    wTweeter = tr("高频");
    wMid = tr("中频");
    wWoofer = tr("低频");
    wMidWoofer = tr("中低频");
    wFull = tr("全频");
    wLeft = tr("左");
    wRight = tr("右");

    const QString titles[4] = {wLeft, wRight, wLeft, wRight};
    for (int i = 0; i < 4; ++i) {
        titleItems[i] = new MyMenuItem(titles[i]);
        titleItems[i]->setMinimumHeight(28);
    }

    roleMenu = new QMenu(this);
    for (int r = 0; r < RoleCount; ++r) {
        delete roleActs[r]; // the previous language's actions; nothing else refers to them
        roleActs[r] = new QAction(this);
        roleActs[r]->setData(r);
        roleActs[r]->setCheckable(true);
    }
    roleActs[0]->setText(captions[0]);
    roleMenu->addAction(roleActs[0]);

    frontMenu = roleMenu->addMenu(tr("前置"));
    rearMenu = roleMenu->addMenu(tr("后置"));
    centreMenu = roleMenu->addMenu(tr("中置"));
    subMenu = roleMenu->addMenu(tr("超低"));
    surroundMenu = roleMenu->addMenu(tr("环绕"));

    const auto addTitle = [this](QMenu *menu, int i) {
        titleActs[i] = new QWidgetAction(menu);
        titleActs[i]->setDefaultWidget(titleItems[i]);
        titleActs[i]->setEnabled(false);
        menu->addAction(titleActs[i]);
    };
    const auto addRoles = [this](QMenu *menu, std::initializer_list<int> roles, const QStringList &texts) {
        int k = 0;
        for (int r : roles) {
            roleActs[r]->setText(texts.isEmpty() ? captions[r] : texts[k++]);
            menu->addAction(roleActs[r]);
        }
    };
    const QStringList words = {wTweeter, wMid, wWoofer, wMidWoofer, wFull};
    addTitle(frontMenu, 0);
    addRoles(frontMenu, {1, 2, 3, 5, 6}, words);
    addTitle(frontMenu, 1);
    addRoles(frontMenu, {7, 8, 9, 11, 12}, words);
    addTitle(rearMenu, 2);
    addRoles(rearMenu, {13, 25, 14, 30, 15}, words);
    addTitle(rearMenu, 3);
    addRoles(rearMenu, {16, 26, 17, 31, 18}, words);
    addRoles(centreMenu, {20, 29, 19, 21}, {});
    addRoles(subMenu, {22, 23, 24}, {});
    addRoles(surroundMenu, {27, 28}, {});
    roleMenu->setStyleSheet(FontRule());
}

void CH_Map_Button::rebuildMenu()
{
    delete roleMenu;    // takes the submenus, title actions and their title widgets along
    roleMenu = nullptr; // made again, in the new language, on its next use
    TakeCaptions();
    updateTypeText();
}

void CH_Map_Button::updateTypeText()
{
    // A button not bound yet (the digital inputs never are) reads no table.
    if (CHIndex < 0 || CHIndex >= AnalogInCount) return;
    {
        ModelLocker lock;
        const uint8_t *table = RoleTable();
        if (!table) return;
        // A code of 32 or more (a broken file or reply) shows as no role and
        // stays as it is: a refresh writes nothing.
        curRole = table[CHIndex] < RoleCount ? table[CHIndex] : 0;
    }
    SetSheet(this, FontRule());
    setText(captions[curRole]);
}

void CH_Map_Button::setPlainLook(bool mFlag)
{
    plainFlag = mFlag;
    if (mFlag) {
        setCursor(Qt::ArrowCursor);
        SetSheet(this, "background:transparent;border:none;");
        setText(QString());
        return;
    }
    setCursor(Qt::PointingHandCursor);
    // The framed look is the theme's rule for QB_CH_TypeName (border #4b6272, face #1c252c,
    // text #cdd6e1, hover #3599ff / #3caaff, disabled #2f3b42 / #68829e); only the font size
    // is the button's own. The same sheet as updateTypeText's, so a refresh never repolishes.
    SetSheet(this, FontRule());
}

void CH_Map_Button::setLocked(bool mFlag)
{
    lockedFlag = mFlag;
    setCursor(mFlag ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setEnabled(!mFlag);
    update();
}

void CH_Map_Button::PrepareMenu()
{
    int roles[AnalogInCount] = {};
    int own = 0;
    {
        ModelLocker lock;
        const uint8_t *table = RoleTable();
        if (!table) return;
        for (int i = 0; i < AnalogInCount; ++i) roles[i] = table[i];
        if (CHIndex >= 0 && CHIndex < AnalogInCount) own = table[CHIndex];
    }
    RoleMenu();
    for (QAction *a : roleActs) {
        a->setChecked(false);
        a->setEnabled(true);
    }
    // A role held by two channels of this kind is taken; role 0 and invalid codes never grey anything.
    for (int i = 0; i < AnalogInCount; ++i) {
        const int r = roles[i];
        if (r <= 0 || r >= RoleCount) continue;
        for (int j = 0; j < AnalogInCount; ++j)
            if (j != i && roles[j] == r) roleActs[r]->setEnabled(false);
    }
    if (own > 0 && own < RoleCount) roleActs[own]->setChecked(true);
}

void CH_Map_Button::popupmenu()
{
    if (plainFlag || lockedFlag || DataLockFlg || CHIndex < 0 || CHIndex >= AnalogInCount) return;
    if (!RoleChoosable(CHType, CHIndex)) return;
    PrepareMenu();
    AskLoop ask("role menu", this);
    // The greyed roles were those of the tuning shown when the menu opened.
    ask.run(RoleMenu(), mapToGlobal(QPoint(0, height())), [this](QAction *a) { CH_Map_Changed(a); });
}

void CH_Map_Button::CH_Map_Changed(QAction *mAct)
{
    if (!mAct || DataLockFlg || CHIndex < 0 || CHIndex >= AnalogInCount) return;
    const int role = mAct->data().toInt();
    if (role < 0 || role >= RoleCount) return;
    {
        // A role brings its crossover and mixer rows: an edit of the tuning.
        TuningEdit edit;
        // What the layout fixes, or a linked channel's role, stays as it is.
        if (!edit || !RoleChoosable(CHType, CHIndex)) return;
        if (CHType == CHKindIn) {
            edit.System().InRole[CHIndex] = uint8_t(role);
            SetInHLPF_ByRole(CHIndex);
            // The output mixer defaults follow the input roles.
            for (int k = 0; k < OutCHCount; ++k) SetOutMix_ByRole(k);
        } else if (CHType == CHKindOut) {
            edit.System().OutRole[CHIndex] = uint8_t(role);
            SetOutHLPF_ByRole(CHIndex);
            SetOutMix_ByRole(CHIndex);
        } else {
            return;
        }
    }
    updateTypeText();
    emit eqChanged();
}

void CH_Map_Button::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit rightButtonClicked(mapToGlobal(event->localPos().toPoint()));
}

void CH_Map_Button::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}
