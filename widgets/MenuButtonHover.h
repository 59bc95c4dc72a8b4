// A button that opens a menu loses the pointer's leave while the menu (or a
// window opened from it) holds the pointer: its hover look would stay lit.
// Once the menu has closed and whenever its window takes input again, the
// look follows where the pointer is now.
#pragma once

class QAbstractButton;
class QMenu;

void FollowPointerAfterMenu(QAbstractButton *button, QMenu *menu);
