// Typed text is taken before anything else acts. One filter on the
// application, installed by the first value box: a mouse press anywhere but
// in the focused box, a shortcut, or the box's window going inactive first
// takes the text pending in the focused box, as Return would. A button, a
// switch or a graph handle then sees the value the installer typed, not the
// one it replaces.
//
// The same filter keeps Return and Enter inside an open list (a drop-down, a
// menu): they pick its entry and press none of the window's shortcuts. And it
// takes away the context menu Qt gives a box, a scroll bar or a selectable
// label when one is asked for: that menu's exec() would run inside the right
// click or the Menu key, a loop no helper accounts for. Every frameless
// window installs it.
#pragma once

class QWidget;

namespace TypedTextRule {

// Installs the filter once; later calls do nothing.
void Install();

// Takes the text pending in the focused value box, as Return would.
void TakePending();

// True for a widget the keyboard types text into: line edits (also those of
// a spin box, a combo box or a table cell), text edits, spin boxes.
bool IsTextField(const QWidget *w);

// Return or Enter: both take what was typed.
bool IsEnter(int key);

// Longer than any number a box shows: a paste of more is refused whole.
constexpr int TypedTextLimit = 24;

} // namespace TypedTextRule
