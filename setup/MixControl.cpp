#include "setup/MixControl.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/NumSpin.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

constexpr int NumberWidth = 26;

// One hidden cell with its box, for the window whose cells show it, draws
// the levels of the cells without a box: they look as the box does in any theme.
struct NumberPictures
{
    QPointer<MixControl> model;
    int boxHeight = 0; // the box's own height, asked once: asking is slow
    const QWidget *window = nullptr;
    QHash<QString, QPixmap> pictures; // by level, enabling and place
};

NumberPictures &Pictures()
{
    static NumberPictures p;
    return p;
}

} // namespace

NumSpin *MixControl::ModelBox() const
{
    NumberPictures &p = Pictures();
    const QWidget *win = window();
    if (!p.model || p.window != win) {
        delete p.model;
        auto *m = new MixControl(nullptr, true);
        m->resize(size().expandedTo(QSize(65, 25)));
        m->spin();
        m->ui.horizontalLayout->activate();
        p.model = m;
        p.boxHeight = m->box->sizeHint().height();
        p.window = win;
        p.pictures.clear();
        // Gone with its window: the next window may have another theme.
        if (win != this)
            QObject::connect(win, &QObject::destroyed, [win] {
                NumberPictures &q = Pictures();
                if (q.window != win) return;
                delete q.model;
                q.pictures.clear();
                q.window = nullptr;
            });
    }
    return p.model->box;
}

QPixmap MixControl::NumberPicture(const QRect &r) const
{
    NumberPictures &p = Pictures();
    NumSpin *model = ModelBox();
    const QString key = QString("%1 %2 %3x%4 %5,%6 %7x%8")
                            .arg(shown)
                            .arg(isEnabled())
                            .arg(width())
                            .arg(height())
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height());
    QPixmap &picture = p.pictures[key];
    if (!picture.isNull()) return picture;
    if (model->window()->isEnabled() != isEnabled()) model->window()->setEnabled(isEnabled());
    if (model->value() != shown) model->QSpinBox::setValue(shown);
    // The box drawn over the cell's own ground, as it would be in place.
    picture = QPixmap(r.size());
    {
        QPainter q(&picture);
        q.translate(-r.topLeft());
        PaintGround(q);
    }
    model->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

MixControl::MixControl(QWidget *parent, bool pictureModel) : QWidget(parent)
{
    ui.setupUi(this);
    // The number box's place, until the box is made.
    int h = 0;
    if (!pictureModel) {
        ModelBox();
        h = Pictures().boxHeight;
    }
    ui.horizontalLayout->insertItem(0,
                                    new QSpacerItem(NumberWidth, h, QSizePolicy::Fixed, QSizePolicy::Fixed));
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
    if (box) return box->geometry();
    const QRect place = ui.horizontalLayout->itemAt(0)->geometry();
    const int h = place.height();
    return QRect(place.x(), (height() - h) / 2, NumberWidth, h);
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
    PaintGround(p);
    if (box) return;
    const QRect r = numberRect();
    p.drawPixmap(r.topLeft(), NumberPicture(r));
}

void MixControl::PaintGround(QPainter &p) const
{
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
