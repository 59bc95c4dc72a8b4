#include "setup/MixControl.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"

#include <QPainter>
#include <algorithm>

MixControl::MixControl(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.QSP_MixEdit->setRange(0, 100);
    ui.QSP_MixEdit->setDisplayType(NumSpin::TypeMixLevel, false);
    ui.QSlider_Mix->setRange(0, 100);
    ui.QSlider_Mix->setFocusPartner(ui.QSP_MixEdit, true);
    connect(ui.QSP_MixEdit, &NumSpin::spinValue_Changed, this, &MixControl::On_SPMIXEdit_Changed);
    connect(ui.QSlider_Mix, &QSlider::valueChanged, this, &MixControl::On_SliderMix_Changed);
    connect(ui.QSP_MixEdit, &NumSpin::spinClicked, this, &MixControl::On_Spin_Clicked);
    connect(ui.QSP_MixEdit, &NumSpin::spinFocusOut, this, &MixControl::On_SpinFocus_Out);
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
    if (ui.QSlider_Mix->value() == v && ui.QSP_MixEdit->value() == v) return;
    const QSignalBlocker block(ui.QSlider_Mix);
    ui.QSlider_Mix->setValue(v);
    ui.QSP_MixEdit->setValue(v);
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
    ui.QSP_MixEdit->QSpinBox::setValue(nPos);
}

void MixControl::On_SPMIXEdit_Changed()
{
    const int v = ui.QSP_MixEdit->value();
    if (!Store(v)) return;
    ui.QSlider_Mix->setValue(v); // comes back to On_SliderMix_Changed, which stops there
}

void MixControl::On_Spin_Clicked()
{
    highlight = true;
    ui.QSP_MixEdit->setTextColor("#fff");
    update();
}

void MixControl::On_SpinFocus_Out()
{
    highlight = false;
    ui.QSP_MixEdit->setTextColor("#aabccf");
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
}
