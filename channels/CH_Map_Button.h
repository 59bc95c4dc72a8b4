// Speaker-role button of the strips: shows the channel's role and opens the
// role menu grouped by position. A choice writes the role into SysData and
// re-derives the crossover and mixer defaults from the roles.
#pragma once

#include "core/SpeakerRoles.h"

#include <QPushButton>

class QMenu;
class QAction;
class QWidgetAction;
class MyMenuItem;

class CH_Map_Button : public QPushButton
{
    Q_OBJECT
public:
    explicit CH_Map_Button(QWidget *parent = nullptr);

    void updateTypeText();
    void setPlainLook(bool mFlag);
    void setLocked(bool mFlag);
    void rebuildMenu();

    bool IsPlain() const { return plainFlag; }
    bool IsLocked() const { return lockedFlag; }
    int CurrentRole() const { return curRole; }
    // The menu is made on first use: every strip has one, and most are never opened.
    QMenu *RoleMenu();
    QAction *RoleAction(int role);
    // Applies the greying rule as an opening does (for callers that show the menu themselves).
    void PrepareMenu();

    int CHIndex = -1; // slot 0..15 of the role table; -1 until bound
    int CHType = 0;   // 3 analogue-input roles, 4 output roles

signals:
    void eqChanged();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

private slots:
    void CH_Map_Changed(QAction *mAct);
    void popupmenu();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void TakeCaptions();
    void BuildMenu();
    const uint8_t *RoleTable() const; // the 16 roles of this button's kind, or null

    QMenu *roleMenu = nullptr;
    QMenu *frontMenu = nullptr;
    QMenu *rearMenu = nullptr;
    QMenu *centreMenu = nullptr;
    QMenu *subMenu = nullptr;
    QMenu *surroundMenu = nullptr;
    QAction *roleActs[RoleCount] = {};
    QWidgetAction *titleActs[4] = {};
    MyMenuItem *titleItems[4] = {};
    QString wTweeter, wMid, wWoofer, wMidWoofer, wFull, wLeft, wRight;
    bool plainFlag = false;
    bool lockedFlag = false;
    int curRole = 0;
    QString captions[RoleCount];
};
