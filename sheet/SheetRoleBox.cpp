/*
 * Shows a channel's role caption from the sheet's model copy, which it holds by reference and
 * which must outlive the box. After changing CHType or CHIndex, call updateTypeText; the caption
 * does not follow by itself.
 */
#include "sheet/SheetRoleBox.h"

#include "core/SpeakerRoles.h"
#include "sheet/SheetModel.h"

SheetRoleBox::SheetRoleBox(const SheetModel &sheetModel, QWidget *parent)
    : QPushButton(parent), model(sheetModel)
{
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

int SheetRoleBox::role() const
{
    if (CHIndex < 0) return 0;
    return CHType == 3 ? model.InRoleOf(CHIndex) : model.OutRoleOf(CHIndex);
}

void SheetRoleBox::updateTypeText()
{
    setText(RoleCaption(role(), "CH_Map_Button"));
}

void SheetRoleBox::setLocked(bool locked)
{
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setEnabled(!locked);
}
