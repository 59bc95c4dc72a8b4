#include "setup/MixRouteWidget.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MixControl.h"

#include <QVBoxLayout>

MixRouteWidget::MixRouteWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName("MixRouteWidget");
    resize(288, 635);
    setWindowTitle("Form");
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    for (int r = 0; r < MixRowCount; ++r) {
        auto *c = new MixControl(this);
        c->SetMixRow(r);
        box->addWidget(c);
        cells << c;
        if (r == 6 || r == 7) {
            c->setEnabled(false);
            c->hide();
        }
    }
    QMetaObject::connectSlotsByName(this);
}

void MixRouteWidget::SetRoute(int mRoute)
{
    outIndex = mRoute;
    for (MixControl *c : cells) c->SetRoute(mRoute);
}

void MixRouteWidget::UpdateCtrls()
{
    for (MixControl *c : cells) c->UpdateCtrls();
    QList<int> activeIn, activeOut;
    int mainSource;
    {
        ModelLocker lock;
        activeIn = ActiveInList;
        activeOut = ActiveOutList;
        mainSource = SysData.MainSource;
    }
    const auto disable = [this](int r) { cells[r]->setEnabled(false); };
    for (int i = 0; i <= 18; ++i) {
        if (activeIn.contains(i)) continue;
        if (i < 3) {
            disable(2 * i);
            disable(2 * i + 1);
        } else {
            disable(i + 5);
        }
    }
    // Optical and coaxial never play together.
    if (mainSource == 0) {
        disable(2);
        disable(3);
    } else if (mainSource == 1) {
        disable(0);
        disable(1);
    }
    if (!activeOut.contains(outIndex))
        for (MixControl *c : cells) c->setEnabled(false);
}

QList<int> MixRouteWidget::GetRowPosList() const
{
    QList<int> pos;
    for (const MixControl *c : cells) {
        const QRect g = c->geometry();
        pos << (g.top() + g.bottom()) / 2 - 11;
    }
    return pos;
}
