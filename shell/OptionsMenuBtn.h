// The Options menu of the main window: the tools that open in windows of
// their own, factory reset, language and the about box. Entries that change
// the tuning refuse while it is locked.
#pragma once

#include <QPushButton>

class QMenu;
class QAction;

class OptionsMenuBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit OptionsMenuBtn(QWidget *parent = nullptr);

    void Retranslate();
    void UpdateLangActions();

    QMenu *optionsMenu() const { return menu; }
    // What an entry of the menu does, run once the menu's loop has returned.
    void Choose(QAction *a);

signals:
    void showSignalGen_Dlg();
    void openMixInput_Dlg();
    void openAdv_Dlg();
    void openGuideDlg();
    void openUpgradeDlg();
    void openInLinkDlg();
    void openOutLinkDlg();

public slots:
    void ResetFactoryFunc();
    void On_Open_Language_CN_Dlg();
    void On_Open_Language_EN_Dlg();

private slots:
    void popupmenu();
    void ShowAboutDlg();
    void On_Open_SignalGen_Dlg();
    void On_Open_MixInput_Dlg();
    void On_Open_Advanced_Dlg();
    void On_Open_GuideFlag_Dlg();
    void On_Open_Upgrade_Dlg();
    void On_Open_InLinkSet_Dlg();
    void On_Open_OutLinkSet_Dlg();

private:
    bool Locked();
    void ChooseLanguage(int lang);

    QMenu *menu = nullptr;
    QMenu *langMenu = nullptr;
    QAction *actMix = nullptr;
    QAction *actSignalGen = nullptr;
    QAction *actInLink = nullptr;
    QAction *actOutLink = nullptr;
    QAction *actAdvanced = nullptr;
    QAction *actGuide = nullptr;
    QAction *actUpgrade = nullptr;
    QAction *actReset = nullptr;
    QAction *actLangCN = nullptr;
    QAction *actLangEN = nullptr;
    QAction *actAbout = nullptr;
};
