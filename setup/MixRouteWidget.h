// One output column of the mixer: its 24 cells in source-row order. Rows 6
// and 7 carry no source; they exist, hidden and disabled, so that cell r is
// always row r.
#pragma once

#include <QList>
#include <QWidget>

class MixControl;

class MixRouteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MixRouteWidget(QWidget *parent = nullptr);

    void SetRoute(int mRoute);
    // Reloads the cells and disables those that may not be edited; never enables.
    void UpdateCtrls();
    // Per cell: its vertical centre in the column minus 11.
    QList<int> GetRowPosList() const;

    MixControl *cell(int row) const { return cells.value(row); }
    int route() const { return outIndex; }

private:
    QList<MixControl *> cells;
    int outIndex = -1;
};
