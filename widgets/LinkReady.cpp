/*
 * Turns the caller away with a message box while both link flags are set; otherwise returns false
 * silently.
 */
#include "widgets/LinkReady.h"

#include "core/LinkState.h"
#include "core/SharedState.h"
#include "widgets/QMsgBox.h"

#include <QCoreApplication>

bool RefusedWhileReading(QWidget *owner)
{
    if (!USBConnected.load() || !LinkReadingFlg.load()) return false;
    ShowMsgBox(QCoreApplication::translate("LoadDisplayDlg", "数据加载中"), 1, 0, 2200, owner);
    return true;
}
