/*
 * Builds one output's column of level cells and keeps it in step with the model. SetRoute gives
 * the column and its cells their output; UpdateCtrls then copies the needed model values and hands
 * them to ShowModel, which fills and enables the cells. Until a valid output is set, UpdateCtrls
 * does nothing.
 */
#include "setup/MixRouteWidget.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MixControl.h"

#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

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
    if (outIndex < 0 || outIndex >= OutCHCount) return;
    uint8_t levels[MixRowCount];
    QList<int> activeIn;
    bool outActive;
    int mainSource;
    {
        // One hold covers all four reads, so levels and enabling describe the same state; the
        // widgets change only after the lock is released.
        ModelLocker lock;
        std::copy(std::begin(CurGroup.Out[outIndex].MixLevel), std::end(CurGroup.Out[outIndex].MixLevel),
                  levels);
        activeIn = ActiveInList;
        outActive = ActiveOutList.contains(outIndex);
        mainSource = SysData.MainSource;
    }
    ShowModel(levels, activeIn, outActive, mainSource);
}

void MixRouteWidget::ShowLevels(const uint8_t *levels)
{
    for (int r = 0; r < cells.size() && r < MixRowCount; ++r) cells[r]->ShowLevel(levels[r]);
}

void MixRouteWidget::ShowModel(const uint8_t *levels, const QList<int> &activeIn, bool outActive,
                               int mainSource)
{
    ShowLevels(levels);
    // Each cell from the model as it is now, both ways: what becomes possible
    // is enabled again.
    for (int r = 0; r < cells.size(); ++r) {
        if (r == 6 || r == 7) continue; // no rows of their own
        // Rows 0 to 5 go two to an input, later rows one each: row 5 gives 5 / 2 = 2, row 8 gives
        // 8 - 5 = 3.
        const int input = r < 6 ? r / 2 : r - 5;
        bool on = outActive && activeIn.contains(input);
        // Optical and coaxial never play together.
        if ((mainSource == 0 && input == 1) || (mainSource == 1 && input == 0)) on = false;
        cells[r]->setEnabled(on);
    }
}

// Valid only once the layout has placed the cells. Entries 6 and 7 stay in the list to keep index
// equal to row, but hidden cells get no place from the layout.
QList<int> MixRouteWidget::GetRowPosList() const
{
    QList<int> pos;
    for (const MixControl *c : cells) {
        const QRect g = c->geometry();
        pos << (g.top() + g.bottom()) / 2 - 11;
    }
    return pos;
}
