#include "setup/MixControl.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/NumSpin.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int NumberWidth = 26;
constexpr int NumberHeight = 18;

} // namespace

MixControl::MixControl(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    // The number box's place, until the box is made.
    ui.horizontalLayout->insertItem(
        0, new QSpacerItem(NumberWidth, NumberHeight, QSizePolicy::Fixed, QSizePolicy::Fixed));
    ui.QSlider_Mix->setRange(0, 100);
    // A click on the slider gives the focus to the number box, made then.
    ui.QSlider_Mix->setFocusPartner(this, true);
    connect(ui.QSlider_Mix, &QSlider::valueChanged, this, &MixControl::On_SliderMix_Changed);
}

NumSpin *MixControl::spin()
{
    if (box) return box;
    box = new NumSpin(this);
    box->setObjectName("QSP_MixEdit");
    box->setFixedWidth(NumberWidth);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette pal = box->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Text,
                     g == QPalette::Disabled ? QColor(120, 120, 120) : QColor(170, 188, 207));
        pal.setColor(g, QPalette::Base, Qt::transparent);
        pal.setColor(g, QPalette::Window, Qt::transparent);
    }
    box->setPalette(pal);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setRange(0, 100);
    box->setDisplayType(NumSpin::TypeMixLevel, false);
    box->setValue(shown);
    delete ui.horizontalLayout->takeAt(0);
    ui.horizontalLayout->insertWidget(0, box);
    ui.QSlider_Mix->setFocusPartner(box, true);
    connect(box, &NumSpin::spinValue_Changed, this, &MixControl::On_SPMIXEdit_Changed);
    connect(box, &NumSpin::spinClicked, this, &MixControl::On_Spin_Clicked);
    connect(box, &NumSpin::spinFocusOut, this, &MixControl::On_SpinFocus_Out);
    ui.horizontalLayout->activate();
    box->show();
    update();
    return box;
}

int MixControl::shownLevel() const
{
    return box ? box->value() : shown;
}

QRect MixControl::numberRect() const
{
    const QRect place = box ? box->geometry() : ui.horizontalLayout->itemAt(0)->geometry();
    return QRect(place.x(), (height() - NumberHeight) / 2, NumberWidth, NumberHeight);
}

void MixControl::SetRoute(int mRoute)
{
    outIndex = mRoute;
}

void MixControl::SetMixRow(int nRow)
{
    rowIndex = nRow;
    if (nRow >= 0 && nRow < MixRowCount) setToolTip(MixRowName[nRow]);
}

void MixControl::UpdateCtrls()
{
    if (outIndex < 0 || outIndex >= OutCHCount || rowIndex < 0 || rowIndex >= MixRowCount) return;
    int v;
    {
        ModelLocker lock;
        v = CurGroup.Out[outIndex].MixLevel[rowIndex];
    }
    ShowLevel(v);
}

void MixControl::ShowLevel(int v)
{
    // A level above 100 (from a file) shows as 100; the byte stays until edited.
    v = std::min(v, 100);
    // Shown already (the window's refresh and its follow of the same change).
    if (ui.QSlider_Mix->value() == v && shownLevel() == v) return;
    const QSignalBlocker block(ui.QSlider_Mix);
    ui.QSlider_Mix->setValue(v);
    if (box)
        box->setValue(v);
    else
        ShowNumber(v);
}

void MixControl::ShowNumber(int v)
{
    if (box) {
        box->QSpinBox::setValue(v);
    } else if (shown != v) {
        shown = v;
        update(numberRect());
    }
}

bool MixControl::Store(int v)
{
    if (outIndex < 0 || outIndex >= OutCHCount || rowIndex < 0 || rowIndex >= MixRowCount) return false;
    v = MixLevelRange.Clamp(v);
    // The lock refuses edits here too, although the mixer does not open while locked.
    TuningEdit edit;
    if (!edit) return false;
    uint8_t &level = edit.Out(outIndex).MixLevel[rowIndex];
    if (level == v) return false;
    level = uint8_t(v);
    return true;
}

void MixControl::On_SliderMix_Changed(int nPos)
{
    if (!Store(nPos)) return;
    ShowNumber(nPos);
}

void MixControl::On_SPMIXEdit_Changed()
{
    const int v = box->value();
    if (!Store(v)) return;
    ui.QSlider_Mix->setValue(v); // comes back to On_SliderMix_Changed, which stops there
}

void MixControl::On_Spin_Clicked()
{
    highlight = true;
    box->setTextColor("#fff");
    update();
}

void MixControl::On_SpinFocus_Out()
{
    highlight = false;
    box->setTextColor("#aabccf");
    update();
}

void MixControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor pen("#3b4756"), brush("#242c34");
    if (!isEnabled()) {
        pen = QColor("#1b2228");
        brush = QColor("#151a1e");
    } else if (highlight) {
        pen = QColor("#4791ec");
        brush = QColor("#263647");
    }
    p.setPen(pen);
    p.setBrush(brush);
    p.drawRect(0, 0, width() - 2, height() - 2);
    if (box) return;
    // The level as the number box shows it.
    const QRect r = numberRect();
    p.setPen(QColor("#364656"));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The box's font (the theme's style sheet), in place of the window's families.
    QFont f = font();
    f.setFamily("Arial");
    f.setFamilies({"Arial"});
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(QColor("#c0c9d1"));
    // Placed as the box places its text (inside its border and text margins),
    // in whole pixels from the centre.
    const QString text = QString::number(shown);
    const QFontMetrics fm(f);
    const QRect field = r.adjusted(2, 1, -3, -1);
    const int used = qRound(QFontMetricsF(f).horizontalAdvance(text)) + 1;
    const int x = field.x() - (used - field.width()) / 2;
    const int y = field.y() + (field.height() - fm.height() + 1) / 2;
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

void MixControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    spin()->setFocus(event->reason());
}

void MixControl::mousePressEvent(QMouseEvent *event)
{
    // The number box took the focus on a click of any button.
    if (!box && numberRect().contains(event->pos())) {
        spin()->setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
