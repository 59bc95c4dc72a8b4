// Caption box of one channel's speaker role on the printed sheet: the role
// button's public face (CHType, CHIndex, updateTypeText, setLocked) without its
// menu, since the sheet never edits a role. It reads the role from the sheet's
// own copy of the model.
#pragma once

#include <QPushButton>

struct SheetModel;

class SheetRoleBox : public QPushButton
{
    Q_OBJECT
public:
    SheetRoleBox(const SheetModel &model, QWidget *parent);

    int CHType = 4;   // 3 input (analogue slot), 4 output
    int CHIndex = -1; // slot 0..15; -1 none

    int role() const; // 0 for none or an unbound box
    void updateTypeText();
    void setLocked(bool locked);

private:
    const SheetModel &model;
};
