/*
 * Gives the dialogs a common look and window behaviour: one function paints the rim, ground and
 * panel, another sets up the frameless window, and two small ones answer questions about the
 * model.
 */
#include "eq/DialogFrame.h"

#include "core/ChannelOps.h"
#include "core/SharedState.h"
#include "widgets/FramelessFrame.h"

#include <QDialog>
#include <QPainter>

void PaintDialogFrame(QWidget *dialog, int panelBottom)
{
    const int w = dialog->width();
    const int h = dialog->height();
    QPainter p(dialog);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#707172"));
    p.drawRoundedRect(QRectF(0, 0, w, h), 10, 10);
    p.setBrush(QColor("#0d0d0d"));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
    // The panel's 1-pixel outline on whole pixels: no smoothing, so it stays sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor("#0d1d2f"), 1));
    p.setBrush(QColor("#06101c"));
    // A 1-pixel pen paints one pixel beyond the given width and height, so the rectangle is cut by
    // 1: at w = 400 the outline still runs from x 3 to 396.
    p.drawRect(QRect(QPoint(3, 30), QPoint(w - 4, h - panelBottom)).adjusted(0, 0, -1, -1));
}

FramelessFrame *InstallDialogFrame(QDialog *dialog, int titleBottom, myPushButton *maxButton)
{
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    FramelessFrame::SetWindowFlags(dialog);
    FramelessFrame::Options o;
    o.titleTop = 3;
    o.titleBottom = titleBottom;
    o.titleSideInset = 3;
    o.resizable = true;
    o.doubleClickTop = 3;
    o.doubleClickBottom = 49;
    auto *frame = new FramelessFrame(dialog, o);
    frame->setMaxButton(maxButton);
    return frame;
}

int BandCountOf(int kind)
{
    // Any kind but CHKindIn counts as an output.
    return kind == CHKindIn ? InEQBandCount : OutEQBandCount;
}

bool EditsLocked()
{
    return DataLockFlg != 0;
}
