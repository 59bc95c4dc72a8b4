// Taking a dialog down without its children reaching it. QDialog's destructor
// hides the window after the dialog's own members are gone, and the focused
// value box commits its text on that focus-out: a slot of the dialog would run
// on a half-destroyed object, and a box's own handler would store text that
// was never committed (after a read-out, over the fresh values).
#pragma once

#include <QObject>
#include <QWidget>

// Called first in the destructor of a dialog whose children signal it.
inline void DetachFromChildren(QWidget *dialog)
{
    if (QWidget *focused = dialog->focusWidget()) focused->blockSignals(true);
    for (QObject *child : dialog->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, dialog, nullptr);
}
