/*
 * Builds the options menu and turns the chosen entry into a signal, a dialog or a request to the
 * device. A click runs the menu through AskLoop, which hands the chosen action to Choose, and
 * Choose looks up the handler for it. The actions have no triggered connections here, so a new
 * entry needs both an action in the constructor and a row in that table. Some handlers first ask
 * Locked, which refuses while the data lock is set.
 */
#include "shell/OptionsMenuBtn.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "shell/AboutDlg.h"
#include "shell/SetLanguage.h"
#include "widgets/AskLoop.h"
#include "widgets/LinkReady.h"
#include "widgets/MenuButtonHover.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

QIcon MenuIcon(const char *name)
{
    return QIcon(ThemePath + "Menu_ico/" + name);
}

} // namespace

OptionsMenuBtn::OptionsMenuBtn(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    menu = new QMenu(this);
    FollowPointerAfterMenu(this, menu);
    // Takes the member pointer by reference and fills it; the order of the calls is the order of
    // the entries in the menu.
    auto add = [this](QAction *&a, const char *icon) {
        a = new QAction(this);
        if (icon) a->setIcon(MenuIcon(icon));
        menu->addAction(a);
    };
    add(actMix, "mix_ico");
    add(actSignalGen, "signalgen_ico");
    add(actInLink, "inlink_ico");
    add(actOutLink, "outlink_ico");
    add(actAdvanced, "Advanced_ico");
    add(actGuide, "guide_ico");
    add(actUpgrade, "upgrade_ico");
    add(actReset, "reset_ico");
    langMenu = menu->addMenu(QString());
    langMenu->setIcon(MenuIcon("Lang_ico"));
    actLangCN = new QAction(this);
    actLangEN = new QAction(this);
    langMenu->addAction(actLangCN);
    langMenu->addAction(actLangEN);
    add(actAbout, "about_ico");
    // Needs all actions and the language submenu to exist, as it sets the text of each; until here
    // they have none.
    Retranslate();
    connect(this, &QPushButton::clicked, this, &OptionsMenuBtn::popupmenu);
}

void OptionsMenuBtn::Retranslate()
{
    actMix->setText(tr("混音混频"));
    actSignalGen->setText(tr("信号发生器"));
    actInLink->setText(tr("输入联调设置"));
    actOutLink->setText(tr("输出联调设置"));
    actAdvanced->setText(tr("高级"));
    actGuide->setText(tr("配置向导"));
    actUpgrade->setText(tr("固件更新"));
    actReset->setText(tr("恢复出厂设置"));
    langMenu->setTitle(tr("语言"));
    actLangCN->setText(tr("中文"));
    actLangEN->setText(tr("英文"));
    actAbout->setText(tr("关于"));
}

void OptionsMenuBtn::UpdateLangActions()
{
    // 2 is Chinese, as in On_Open_Language_CN_Dlg. The language in use is greyed out, so just the
    // other one can be chosen.
    const bool chinese = LangType.load() == 2;
    actLangCN->setEnabled(!chinese);
    actLangEN->setEnabled(chinese);
}

void OptionsMenuBtn::popupmenu()
{
    AskLoop ask("options menu", this);
    ask.run(menu, mapToGlobal(QPoint(0, height())), [this](QAction *a) { Choose(a); });
}

void OptionsMenuBtn::Choose(QAction *a)
{
    const QList<QPair<QAction *, void (OptionsMenuBtn::*)()>> entries = {
        {actMix, &OptionsMenuBtn::On_Open_MixInput_Dlg},
        {actSignalGen, &OptionsMenuBtn::On_Open_SignalGen_Dlg},
        {actInLink, &OptionsMenuBtn::On_Open_InLinkSet_Dlg},
        {actOutLink, &OptionsMenuBtn::On_Open_OutLinkSet_Dlg},
        {actAdvanced, &OptionsMenuBtn::On_Open_Advanced_Dlg},
        {actGuide, &OptionsMenuBtn::On_Open_GuideFlag_Dlg},
        {actUpgrade, &OptionsMenuBtn::On_Open_Upgrade_Dlg},
        {actReset, &OptionsMenuBtn::ResetFactoryFunc},
        {actLangCN, &OptionsMenuBtn::On_Open_Language_CN_Dlg},
        {actLangEN, &OptionsMenuBtn::On_Open_Language_EN_Dlg},
        {actAbout, &OptionsMenuBtn::ShowAboutDlg},
    };
    // A null action equals none of the entries, so isEnabled is not reached for it and nothing
    // happens.
    for (const auto &e : entries)
        if (e.first == a && a->isEnabled()) (this->*e.second)();
}

// Tells the user as well as the caller: when it returns true the message has been shown, so
// handlers just stop. Advanced settings, upgrade, reset, language and about do not ask it and stay
// reachable under the lock.
bool OptionsMenuBtn::Locked()
{
    if (!DataLockFlg.load()) return false;
    ShowMsgBox(tr("数据已加密!"), 1, 0, 2200, this);
    return true;
}

void OptionsMenuBtn::On_Open_MixInput_Dlg()
{
    if (!Locked()) emit openMixInput_Dlg();
}

void OptionsMenuBtn::On_Open_SignalGen_Dlg()
{
    if (!Locked()) emit showSignalGen_Dlg();
}

void OptionsMenuBtn::On_Open_InLinkSet_Dlg()
{
    if (!Locked()) emit openInLinkDlg();
}

void OptionsMenuBtn::On_Open_OutLinkSet_Dlg()
{
    if (!Locked()) emit openOutLinkDlg();
}

void OptionsMenuBtn::On_Open_Advanced_Dlg()
{
    emit openAdv_Dlg();
}

void OptionsMenuBtn::On_Open_GuideFlag_Dlg()
{
    if (Locked()) return;
    // Both flags are set before the signal, so a slot called directly by it already sees them.
    ShowGuideFlg = 1;
    GuideByMenuFlg = 1;
    emit openGuideDlg();
}

void OptionsMenuBtn::On_Open_Upgrade_Dlg()
{
    emit openUpgradeDlg();
}

void OptionsMenuBtn::ResetFactoryFunc()
{
    if (RefusedWhileReading(this)) return;
    AskLoop ask("factory reset question", this);
    // Only the processor the question was asked of is reset.
    ask.message(tr("是否恢复出厂设置？"), 1, 4, 0, [this] {
        // The link is tested when the answer comes, not when the question is put, since the device
        // can be unplugged in between. Under the model lock only a request flag is set; the reset
        // itself is not done here.
        if (USBConnected.load()) {
            ModelLocker lock;
            Req_FactoryReset = 1;
            return;
        }
        ShowMsgBox(tr("未找到设备！"), 1, 0, 2200, this);
    });
}

void OptionsMenuBtn::ChooseLanguage(int lang)
{
    // Set first, so that whatever setLanguage sets off reads the new language; UpdateLangActions
    // reads it too and must come after.
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
    WriteLangSetting(lang);
    UpdateLangActions();
}

void OptionsMenuBtn::On_Open_Language_CN_Dlg()
{
    ChooseLanguage(2);
}

void OptionsMenuBtn::On_Open_Language_EN_Dlg()
{
    ChooseLanguage(1);
}

void OptionsMenuBtn::ShowAboutDlg()
{
    // The dialog lives on the stack and is destroyed on return, so show has to last until it is
    // closed.
    AboutDlg dlg(nullptr);
    AskLoop ask("about dialog", this);
    ask.show(&dlg);
}
