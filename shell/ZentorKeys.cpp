// The application-wide key and wheel handling: every key press and wheel
// turn of every window passes here first (the main window is the
// application's event filter).
#include "shell/Zentor.h"

#include "channels/CHGainSpin.h"
#include "core/SharedState.h"
#include "core/WindowState.h"

#include <QKeyEvent>
#include <QWheelEvent>

bool Zentor::eventFilter(QObject *watched, QEvent *event)
{
    return QDialog::eventFilter(watched, event);
}

bool Zentor::HandleKeyPress(QKeyEvent *event)
{
    Q_UNUSED(event);
    return false;
}

bool Zentor::HandleWheel(QWheelEvent *event)
{
    Q_UNUSED(event);
    return false;
}
