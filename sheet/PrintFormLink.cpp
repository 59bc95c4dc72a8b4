// The system-connection page (sources, inputs, processor, outputs and their
// lines) and the painting of the sheet.
#include "core/GlobalStrings.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetRoleBox.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

// Centre height of a widget as whole pixels: (top + bottom) / 2.
int CentreY(const QWidget *w)
{
    // QRect::bottom() is top + height - 1, so a box at y 1580 with height 20 gives (1580 + 1599) /
    // 2 = 1589.
    const QRect g = w->geometry();
    return (g.top() + g.bottom()) / 2;
}

// Terminals on the processor picture of input j (0 optical, 1 coaxial,
// 2 Bluetooth, 3..18 analogue).
void InputTerminals(int j, QPointF &a, QPointF &b)
{
    // Inputs 0 to 2 must return here: the formula below counts from j = 3 and would give them a
    // negative k.
    switch (j) {
    case 0:
        a = {285, 1952};
        b = {310, 1952};
        return;
    case 1:
        a = {290, 1960};
        b = {330, 1960};
        return;
    case 2:
        a = {290, 1988};
        b = {310, 1988};
        return;
    default:
        break;
    }
    // Even and odd k end in two separate columns, x 310 and x 330. Input 3 (k = 0) lands at y 1726
    // and input 4 (k = 1) at 1720 + 13.2 = 1733.2.
    const int k = j - 3;
    if (k % 2 == 0) {
        const double y = 1726 + 13.2 * k;
        a = {j <= 9 ? 290.0 : 287.0, y};
        b = {310, y};
    } else {
        const double y = 1720 + 13.2 * k;
        a = {j <= 7 ? 287.0 : 290.0, y};
        b = {330, y};
    }
}

// Terminals of output position p (0..15) on the processor picture.
void OutputTerminals(int p, QPointF &a, QPointF &b)
{
    // Position 0 is the topmost, at y 1743; position 15 is at 1736 + 13.3 * 15 = 1935.5.
    const double y = (p % 2 == 1 ? 1736 : 1743) + 13.3 * p;
    if (p % 2 == 1) {
        a = {617, y};
        b = {p <= 7 ? 660.0 : 657.0, y};
    } else {
        a = {637, y};
        b = {p <= 7 ? 657.0 : 659.0, y};
    }
}

} // namespace

AMP_Button::AMP_Button(QWidget *parent) : QPushButton(parent)
{
    setText(tr("功放"));
}

SPK_Button::SPK_Button(QWidget *parent) : QPushButton(parent)
{
    setText(tr("喇叭"));
}

// The boxes come first, then the labels placed from them, then the lines measured from both, so
// the order of the blocks matters.
void PrintForm::Init_InputLink()
{
    mInShowList.clear();
    // An analogue channel needs a role other than 0 to be shown, while channels 0 to 2 only need
    // to be active. Values outside 0 to 18 are dropped.
    for (const int j : mModel.activeIn) {
        if (j >= 0 && j <= 2)
            mInShowList << j;
        else if (j >= 3 && j <= 18 && mModel.InRoleOf(j - 3) != 0)
            mInShowList << j;
    }

    for (int k = 0; k < 16; ++k) {
        auto *box = new SheetRoleBox(mModel, this);
        box->setObjectName(QString("CFP_In_TypeName_%1").arg(k));
        box->setGeometry(120, 1580 + 29 * k, 62, 20);
        box->CHType = 3;
        box->CHIndex = k;
        box->updateTypeText();
        // Box k belongs to input k + 3. Unshown boxes are hidden, not left out, because the labels
        // below take their position from them.
        box->setVisible(mInShowList.contains(k + 3));
        box->setLocked(true);
        mInTypeBtn[k] = box;
    }

    for (int j = 0; j < 19; ++j) {
        auto *label = new QLabel(mModel.inName[j], this);
        // The style has to be applied before the text is measured, or the width could come from a
        // different font.
        label->ensurePolished();
        // Wide enough for the longest name ("Bluetooth" in English); the line starts at its right edge.
        label->setFixedSize(std::max(50, label->fontMetrics().horizontalAdvance(label->text()) + 4), 20);
        // Analogue labels sit 10 px above their box; channels 0 to 2 follow below the last box, at
        // y 2034, 2063 and 2092. Each of those leans on the label before it, so j must run
        // upwards.
        int y = 0;
        if (j == 0)
            y = mInTypeBtn[15]->y() + 19;
        else if (j <= 2)
            y = mInLabel[j - 1]->y() + 29;
        else
            y = mInTypeBtn[j - 3]->y() - 10;
        label->move(190, y);
        label->setVisible(mInShowList.contains(j));
        mInLabel[j] = label;
    }

    const char *icons[5] = {"Config_ico_0", "Config_ico_1", "Config_ico_2", "Config_ico_3", "Config_ico_4"};
    for (int k = 0; k < 5; ++k) {
        QLabel *icon = findChild<QLabel *>(icons[k]);
        // (0, 0) marks a source without a starting point; it stays so when the icon is missing or
        // the source is switched off.
        mSourcePoint[k] = QPointF(0, 0);
        if (!icon) continue;
        if (mModel.sourceEnable[k])
            mSourcePoint[k] = QPointF(86, icon->y() + 45);
        else
            icon->hide();
    }

    // Both lists grow together, one owner per line, because paintEvent() picks the pen style by
    // the same index.
    mInLines.clear();
    mInLineOwner.clear();
    for (int j = 0; j < 19; ++j) {
        if (!mInShowList.contains(j)) continue;
        QPointF s(0, 0), p1, p2, a, b;
        const QLabel *label = mInLabel[j];
        if (j >= 3) {
            // The high-level list wins if a channel is in both; a channel in neither keeps the
            // null point and gets no source segment.
            if (mModel.hiLevelIn.contains(j))
                s = mSourcePoint[3];
            else if (mModel.auxIn.contains(j))
                s = mSourcePoint[4];
            const SheetRoleBox *box = mInTypeBtn[j - 3];
            p1 = QPointF(box->x(), CentreY(box));
            p2 = QPointF(label->x() + label->width(), CentreY(box));
        } else {
            s = mSourcePoint[j];
            // The 10 px bring the line down to the label's bottom edge, where the analogue lines
            // run too: label 0 spans 2034 to 2053, and 2043 + 10 = 2053.
            p1 = QPointF(120, CentreY(label) + 10);
            p2 = QPointF(label->x() + label->width(), CentreY(label) + 10);
        }
        InputTerminals(j, a, b);
        QVector<QPointF> line;
        // A switched-off source has no icon to start from: the line starts at its channel.
        if (!s.isNull()) line << s << p1;
        // drawLines() takes the points in pairs, so inner corners appear twice: six points give
        // the segments p1-p2, p2-a and a-b.
        line << p1 << p2 << p2 << a << a << b;
        mInLines << line;
        mInLineOwner << j;
    }
}

// mOutRoleList must be filled before this runs, as it decides which outputs are visible and which
// get a line.
void PrintForm::Init_OutputLink()
{
    const QPixmap speaker(ThemePath + "ConfigPrint/KX_ico");
    for (int i = 0; i < 16; ++i) {
        const int r = 15 - i; // output 0 at the bottom
        auto *label = new QLabel(mModel.outName[i], this);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(700, 1565 + 35 * r, 50, 20);
        mOutLabel[i] = label;

        auto *box = new SheetRoleBox(mModel, this);
        box->setObjectName(QString("CFP_Out_TypeName_%1").arg(i));
        box->setGeometry(750, 1575 + 35 * r, 62, 20);
        box->CHType = 4;
        box->CHIndex = i;
        box->updateTypeText();
        box->setLocked(true);
        mOutTypeBtn[i] = box;

        auto *amp = new AMP_Button(this);
        amp->setObjectName(QString("CFP_Out_AMP_%1").arg(i));
        amp->setGeometry(box->x() + 70, box->y(), 60, 20);
        mAmpBtn[i] = amp;

        auto *spk = new SPK_Button(this);
        spk->setObjectName(QString("CFP_Out_SPK_%1").arg(i));
        spk->setGeometry(amp->x() + 70, amp->y(), 60, 20);
        mSpkBtn[i] = spk;

        auto *icon = new QLabel(this);
        // The 32 px icon starts 6 px above the 20 px button, so both share one centre line. It
        // spans x 970 to 1001, which makes DrawingWidth() widen page 2 beyond 999.
        icon->setGeometry(spk->x() + 80, spk->y() - 6, 32, 32);
        icon->setPixmap(speaker);
        mSpkIcon[i] = icon;

        const bool shown = mOutRoleList.contains(i);
        for (QWidget *w : std::initializer_list<QWidget *>{label, box, amp, spk, icon}) w->setVisible(shown);
    }

    mOutLines.clear();
    for (int j = 0; j < 16; ++j) {
        if (!mOutRoleList.contains(j)) continue;
        QPointF a, b;
        // Mirrored like the rows above: output 0 is in the bottom row and takes the lowest
        // terminal, position 15, so the lines keep their order.
        OutputTerminals(15 - j, a, b);
        const int cy = CentreY(mOutTypeBtn[j]);
        const QPointF l(mOutLabel[j]->x(), cy);
        const QPointF in(mSpkIcon[j]->x(), cy);
        // Five segments: terminal, slope to the label, run to the speaker icon, and two short
        // strokes that go back 6 px and 4 px up or down as an arrow head.
        mOutLines << QVector<QPointF>{
            a, b, b, l, l, in, in, QPointF(in.x() - 6, cy - 4), in, QPointF(in.x() - 6, cy + 4)};
    }
}

// Page_Picture() renders the widget through here as well, so whatever is painted also reaches the
// PDF and the printout.
void PrintForm::paintEvent(QPaintEvent *)
{
    if (mLogo.isNull()) mLogo.load(ThemePath + "ConfigPrint/Print_Logo");
    if (mMacPic.isNull()) mMacPic.load(ThemePath + "ConfigPrint/MacPic");
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(rect(), QColor("#ffffff"));
    p.drawPixmap(QRect(860, 10, 120, 25), mLogo);
    // Drawn before the lines, since their terminals (x 285 to 660) lie on this picture and would
    // be covered otherwise.
    p.drawPixmap(QRect(270, 1580, 420, 520), mMacPic);

    QPen pen(QColor("#4c4c4c"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    for (int n = 0; n < mInLines.size(); ++n) {
        const int j = mInLineOwner[n];
        pen.setStyle(j == 0   ? Qt::DashLine
                     : j == 1 ? Qt::DotLine
                     : j == 2 ? Qt::DashDotDotLine
                              : Qt::SolidLine);
        p.setPen(pen);
        p.drawLines(mInLines[n]);
    }
    // The last input line may have left a dashed or dotted style in the pen; the output lines are
    // solid.
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    for (const QVector<QPointF> &line : mOutLines) p.drawLines(line);

    p.setPen(Qt::NoPen);
    // The band fills y 1450 to 1459, between the pages: page 1 ends at 1449 and page 2 starts at
    // 1460 for the PDF or 1510 for print, so it shows on neither.
    p.fillRect(QRect(0, 1450, width(), 10), QColor("#ededed"));
}
