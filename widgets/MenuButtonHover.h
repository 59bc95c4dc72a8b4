// A widget under a pop-up (a menu, or a window opened from it) loses the
// pointer's leave while the pop-up holds the pointer: its hover look would
// stay lit. Once the pop-up has closed and whenever its window takes input
// again, the looks follow where the pointer is now.
#pragma once

class QAbstractButton;
class QMenu;
class QWidget;

void FollowPointerAfterMenu(QAbstractButton *button, QMenu *menu);
// Every widget of window that still counts the pointer as over it, though it
// is not, hears of the leave; once the events under way have been handled.
void FollowPointerLater(QWidget *window);
